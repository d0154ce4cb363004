// Filter trees: the sibling ring, deep copies, resolution of names once per tree, and the
// evaluation of a tree on a mapped record.
#include "dictionary/Condition.h"

#include <cstring>

#include "dictionary/ConditionAppender.h"
#include "dictionary/ConditionProgram.h"
#include "dictionary/DictionaryStringIds.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "dictionary/ValueTypeInfo.h"
#include "platform/Resources.h"

CCondition::CCondition()
    : m_next(this),
      m_firstChild(nullptr),
      m_automaticName(0),
      m_type(eTest),
      m_conj(eAnd),
      m_arrayIndex(0),
      m_relation(0),
      m_param{} {}

CCondition::CCondition(const CCondition& other) : CCondition() {
  CopyNoRecurse(other);
  CopyChildrenOf(other);
}

CCondition& CCondition::operator=(const CCondition& other) {
  if (this == &other) return *this;
  // `other` may be one of this condition's descendants: copy it before deleting anything.
  CCondition copy(other);
  DeleteConjConditions();
  CopyNoRecurse(copy);
  m_firstChild = copy.m_firstChild;
  copy.m_firstChild = nullptr;
  return *this;
}

CCondition::~CCondition() {
  Remove();
  DeleteConjConditions();
}

void CCondition::CopyChildrenOf(const CCondition& other) {
  CConditionAppender appender(*this);
  for (const CCondition& child : other.Children()) appender.Append(new CCondition(child));
}

CCondition::Type CCondition::SetType(Type type) {
  const Type previous = GetType();
  m_type = type;
  return previous;
}

void CCondition::SetName(const CString& name, int automatic) {
  m_name = name;
  m_automaticName = automatic;
}

void CCondition::MoveAfter(CCondition* condition) {
  if (condition == this) return;
  Remove();
  m_next = condition->m_next;
  condition->m_next = this;
}

void CCondition::Remove() {
  if (m_next == this) return;
  GetPrevious()->m_next = m_next;
  m_next = this;
}

CCondition* CCondition::GetPrevious() const {
  CCondition* previous = m_next;
  while (previous->m_next != this) previous = previous->m_next;
  return previous;
}

void CCondition::DeleteConjConditions() {
  CCondition* child = m_firstChild;
  if (!child) return;
  m_firstChild = nullptr;
  // Each child leaves the ring alone before it is deleted, so that its destructor's Remove has
  // no ring to walk: deleting n children is linear.
  const CCondition* const first = child;
  for (;;) {
    CCondition* next = child->m_next;
    const bool last = next == first;
    child->m_next = child;
    delete child;
    if (last) return;
    child = next;
  }
}

void CCondition::DeleteFirstConjCondition() { delete RemoveFirstConjCondition(); }

CCondition* CCondition::RemoveFirstConjCondition() {
  CCondition* first = m_firstChild;
  if (!first) return nullptr;
  m_firstChild = first->m_next == first ? nullptr : first->m_next;
  first->Remove();
  return first;
}

void CCondition::AddConjCondition(CCondition* child) { CConditionAppender(*this).Append(child); }

int CCondition::GetConjConditionCount() const {
  int count = 0;
  for ([[maybe_unused]] const CCondition& child : Children()) ++count;
  return count;
}

void CCondition::SetToNextConj() { m_conj = m_conj == eAnd ? eOr : eAnd; }

void CCondition::CopyNoRecurse(const CCondition& source) {
  if (this == &source) return;
  m_automaticName = source.m_automaticName;
  m_type = source.m_type;
  m_conj = source.m_conj;
  m_variable = source.m_variable;
  m_arrayIndex = source.m_arrayIndex;
  m_relation = source.m_relation;
  std::memcpy(m_param, source.m_param, sizeof m_param);
  m_name = source.m_name;
  m_resolvedVariable = source.m_resolvedVariable;
  m_resolvedTest = source.m_resolvedTest;
  m_resolvedUserValue = source.m_resolvedUserValue;
  m_resolvedCheap = source.m_resolvedCheap;
  m_program = source.m_program;
}

namespace {

// The value types whose tests read one fixed-size number, boolean, character, time or GUID and
// nothing else. Not dates ("Date de" reads the clock) nor time stamps (converted through the
// time zone), not the texts (scanned) nor the every-record rows.
bool IsCheapTestType(LONG type) {
  const orva::ValueTypeInfo* info = orva::FindValueType(int(type));
  return info && info->fixedSize > 0 && type != eTypeDate && type != eTypeTimeStamp;
}

CString LibraryString(UINT id) {
  const std::string* text = orva::FindModuleString(orva::LibraryModule(), id);
  return text ? CString(*text) : CString();
}

}  // namespace

CString CCondition::DefaultConjString() { return LibraryString(IDS_DICO_DEFAULTCONJ); }

CString CCondition::DefaultAllVarsString() { return LibraryString(IDS_DICO_DEFAULTALLVARS); }

void CCondition::PreProcess(DRubric* rubric, CRelationsArray* relations) {
  PreProcessAt(rubric, relations, 1);
  m_program = orva::CConditionProgram::Build(*this, rubric, relations);
}

void CCondition::PreProcessAt(DRubric* rubric, CRelationsArray* relations, int depth) {
  m_resolvedVariable = nullptr;
  m_resolvedTest = nullptr;
  m_resolvedUserValue = 0;
  m_resolvedCheap = false;
  m_program.reset();
  if (depth > kMaxConditionDepth) return;
  if (m_type != eTest) {
    for (CCondition& child : Children()) child.PreProcessAt(rubric, relations, depth + 1);
    return;
  }
  const orva::SResolvedTest resolved = orva::ResolveTest(*this, rubric, relations);
  m_resolvedVariable = resolved.variable;
  m_resolvedTest = resolved.test;
  m_resolvedUserValue = resolved.userValue;
  m_resolvedCheap = resolved.test && IsCheapTestType(resolved.rowType);
}

std::size_t CCondition::MatchMany(const void* records, std::size_t stride, std::size_t count, std::size_t* matches,
                                  unsigned threads) const {
  std::shared_ptr<const orva::CConditionProgram> program = m_program;
  if (!program)
    program = orva::CConditionProgram::FromResolved(*this);
  else if (!program->Describes(*this))
    program = program->Rebuilt(*this);
  if (!program) return kMatchManyFailed;
  return program->MatchMany(records, stride, count, matches, threads);
}

int CCondition::Match(const void* record) const { return MatchAt(record, 1); }

int CCondition::MatchAt(const void* record, int depth) const {
  if (depth > kMaxConditionDepth) return 0;
  if (m_type == eTest) return MatchTest(record);
  // The children form runs joined by "and"; the group holds when one run holds (an empty group
  // holds). A child's conjunction joins it to the previous sibling, so an "or" child starts a new run.
  bool run = true;
  for (const CCondition& child : Children()) {
    if (&child != m_firstChild && child.m_conj != eAnd) {
      if (run) return 1;
      run = true;
    }
    // A test child is called directly: most children are tests, and a call less per child shows.
    // A cheap one is called whatever the run's state (the Tests are pure), so that the outcome of
    // the test before it costs no branch; the others are passed over once the run has failed.
    if (child.m_type == eTest && child.m_resolvedCheap)
      run = (child.MatchTest(record) != 0) & run;
    else if (run)
      run = (child.m_type == eTest ? child.MatchTest(record) : child.MatchAt(record, depth + 1)) != 0;
  }
  return run ? 1 : 0;
}
