// CCondition: a node of a filter tree. A test compares one variable (or one element of an
// array variable) with its parameter block through a relation; a group joins its children with
// "and" or "or". Siblings form a circular list (a lone condition is a ring of one); a group
// owns its children. Not thread-safe; Match and MatchMany may run on any thread once PreProcess has run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "dictionary/Relation.h"
#include "platform/CString.h"
#include "platform/Win32Types.h"

class CRelationsArray;
class DRubric;
class DVariable;
namespace orva {
class CConditionProgram;
}

// Deepest tree that PreProcess resolves and Match evaluates; a condition below this level
// matches no record.
constexpr int kMaxConditionDepth = 256;

class ORVA_EXPORT CCondition {
 public:
  // Fixed to int: a stored filter may carry any type number, and it must stay a valid value.
  enum Type : int { eTest = 0, eGroup = 1 };
  enum Conj { eAnd = 0, eOr = 1 };

  // A test with an empty name, automatic naming off, conjunction "and", no variable, index 0,
  // relation 0 and an all-zero parameter block, alone in its ring.
  CCondition();
  // Deep copy: the fields and the whole sub-tree; the copy is alone in its ring.
  CCondition(const CCondition& other);
  // Deep assignment: deletes this condition's children, copies the fields and the sub-tree of
  // `other`; this condition keeps its place in its own ring.
  CCondition& operator=(const CCondition& other);
  // Takes the condition out of its ring and deletes its children.
  virtual ~CCondition();

  // Fields the library reads and writes directly, in their persistent order.
  CCondition* m_next;
  CCondition* m_firstChild;
  int m_automaticName;
  int m_type;
  int m_conj;
  CString m_variable;  // the variable's DDF name; empty for "every variable"
  int m_arrayIndex;
  WORD m_relation;
  BYTE m_param[kParamBlockSize];

  // The kind of the condition (a test or a group), its name with its automatic-naming flag (1:
  // the editors compose it from the test's fields) and the DDF name of its variable.
  Type SetType(Type type);
  Type GetType() const { return static_cast<Type>(m_type); }
  void SetName(const CString& name, int automatic);
  const CString& GetName() const { return m_name; }
  void SetVariable(const CString& ddfName) { m_variable = ddfName; }
  const CString& GetVariable() const { return m_variable; }

  // Resolves variable names and relation rows of the whole sub-tree once, so that Match does no
  // lookup and no allocation. Run after a tree is loaded or edited, before Match. A test stays
  // unresolved (it matches no record) when its relation is not valid in `relations`, when the
  // rubric has no variable of its name, when its array index lies outside the variable, or
  // when the relation's value type does not fit the variable (CRelationsArray::RelationTypeOf).
  void PreProcess(DRubric* rubric, CRelationsArray* relations);
  // Rebuilds the name of an automatically named condition from its own fields: the variable's
  // header, "[index]" for arrays, the relation name and the formatted parameter, separated by
  // single spaces. Does nothing for a condition that is not automatically named.
  void FormatAutomaticName(DRubric* rubric, CRelationsArray* relations);

  // Non-zero when `record` (a mapped record of the rubric given to PreProcess) satisfies the
  // sub-tree: a group joins its children in sibling order, "and" binding tighter than "or";
  // an empty group matches every record; an unresolved test matches none. Allocates nothing
  // and may run on any thread while the tree and the rubric stay unchanged.
  int Match(const void* record) const;

  // What MatchMany returns when it could not have its scratch memory.
  static constexpr std::size_t kMatchManyFailed = SIZE_MAX;
  // Tests `count` records at once: record i starts at records + i * stride. Writes the positions
  // of the matching ones, in increasing order, to `matches` (room for `count`) and returns how
  // many match: the records Match accepts. Runs on `threads` threads (0: one per core) when
  // there are enough records. Evaluates the program PreProcess built beside the tree; a tree
  // edited since (through any member or a field) is evaluated as it now stands, resolved
  // against the rubric and catalogue of that PreProcess. A sub-tree that PreProcess did not
  // start from is evaluated with the resolutions its conditions hold. Allocates per call,
  // never per record.
  std::size_t MatchMany(const void* records, std::size_t stride, std::size_t count, std::size_t* matches,
                        unsigned threads = 1) const;

  // Ring operations. MoveAfter takes this condition out of its ring and puts it right after
  // `condition` in that one's ring. Remove takes it out, leaving a ring of one. GetPrevious is
  // the sibling whose next is this one (this one itself when alone).
  void MoveAfter(CCondition* condition);
  void Remove();
  CCondition* GetPrevious() const;

  // Children: delete all; delete the first; unlink the first without deleting it (it is
  // returned, alone in its ring, or null when there are no children).
  void DeleteConjConditions();
  void DeleteFirstConjCondition();
  CCondition* RemoveFirstConjCondition();
  // Appends `child` (taken out of its ring) as the last child; it walks the ring to find the
  // last one, so a caller that appends many children uses a CConditionAppender. The ring
  // operations know no parent: a caller that unlinks or deletes a first child itself also
  // updates its group. DeleteConjConditions is linear in the number of children.
  void AddConjCondition(CCondition* child);
  int GetConjConditionCount() const;
  template <typename Node>
  class ChildRange;
  // The children in sibling order, for a range-for: `for (const CCondition& child : group.Children())`.
  // The loop's body must not unlink or delete the child it is visiting.
  ChildRange<CCondition> Children();
  ChildRange<const CCondition> Children() const;

  // Advances the conjunction to its next value: "and" becomes "or" and "or" becomes "and".
  void SetToNextConj();
  // Copies the fields of `source` but not its children or ring links.
  void CopyNoRecurse(const CCondition& source);

  // Display texts of a group and of the every-variable choice, from the library's strings.
  static CString DefaultConjString();
  static CString DefaultAllVarsString();

 private:
  void CopyChildrenOf(const CCondition& other);
  void PreProcessAt(DRubric* rubric, CRelationsArray* relations, int depth);
  int MatchAt(const void* record, int depth) const;
  int MatchTest(const void* record) const {
    return m_resolvedTest && m_resolvedTest(record, m_resolvedVariable, m_arrayIndex, m_param, m_resolvedUserValue) ? 1 : 0;
  }

  CString m_name;
  // Set by PreProcess: the variable and the row's Test, or null when the test cannot match.
  DVariable* m_resolvedVariable = nullptr;
  RelTestFunction m_resolvedTest = nullptr;
  long m_resolvedUserValue = 0;
  // Set by PreProcess for a test that reads one small fixed-size field: Match evaluates it even
  // once its run has failed, which costs less than a branch on the run that cannot be predicted.
  bool m_resolvedCheap = false;
  // Set by PreProcess on the condition it was called on: the tree prepared for MatchMany.
  std::shared_ptr<const orva::CConditionProgram> m_program;

  friend class orva::CConditionProgram;
};

// A view of a group's sibling ring from its first child; a test or an empty group has none.
template <typename Node>
class CCondition::ChildRange {
 public:
  // A forward iterator over the ring, from the first child until the ring comes round.
  class iterator {
   public:
    // The standard iterator's types, operations and comparison.
    using value_type = Node;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(Node* current, Node* first) : m_current(current), m_first(first) {}
    Node& operator*() const { return *m_current; }
    Node* operator->() const { return m_current; }
    iterator& operator++() {
      m_current = m_current->m_next == m_first ? nullptr : m_current->m_next;
      return *this;
    }
    iterator operator++(int) {
      iterator previous = *this;
      ++*this;
      return previous;
    }
    bool operator==(const iterator& other) const { return m_current == other.m_current; }

   private:
    Node* m_current = nullptr;
    Node* m_first = nullptr;
  };

  // The range of the ring that starts at `first` (null: no child), its ends and its emptiness.
  explicit ChildRange(Node* first) : m_first(first) {}
  iterator begin() const { return iterator(m_first, m_first); }
  iterator end() const { return iterator(); }
  bool empty() const { return m_first == nullptr; }

 private:
  Node* m_first;
};

inline CCondition::ChildRange<CCondition> CCondition::Children() { return ChildRange<CCondition>(m_firstChild); }
inline CCondition::ChildRange<const CCondition> CCondition::Children() const {
  return ChildRange<const CCondition>(m_firstChild);
}
