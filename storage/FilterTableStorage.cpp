// The table storage: flattens condition trees into rows of the host's CFilterTable and rebuilds
// them, with bounded depth and no loops whatever rows the table holds; every change of a filter
// is one transaction of the table, and every load one read transaction.
#include "storage/FilterTableStorage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"
#include "platform/Encoding.h"
#include "storage/ConditionDepth.h"

namespace {

// A linear search is enough because the path never grows past the depth bound.
bool Contains(const std::vector<UINT>& path, UINT id) { return std::find(path.begin(), path.end(), id) != path.end(); }

// "filter table: cannot WHAT: REASON" for the refusals that the storage itself finds.
orva::Result TableRefusal(const std::string& what, const std::string& reason) {
  return {false, "filter table: cannot " + what + ": " + reason};
}

// The orders that the children of `condition` take.
UINT ChildCount(const CCondition& condition) {
  UINT count = 0;
  if (condition.m_type == CCondition::eGroup)
    for ([[maybe_unused]] const CCondition& child : condition.Children()) ++count;
  return count;
}


}  // namespace

template <typename Work>
int CFilterTableStorage::InTransaction(const std::string& what, Work work) {
  static_cast<void>(m_table->TakeFailure());  // cleared: what fails from here on is this call's
  m_refusal = {};
  int committed = 0;
  if (m_table->BeginTransaction()) {
    committed = work() && m_table->CommitTransaction();
    if (!committed) m_table->RollbackTransaction();
  }
  if (committed) return Concluded({});
  return Concluded(TableFailure(what));
}

orva::Result CFilterTableStorage::TableFailure(const std::string& what) {
  orva::Result failure = m_table->TakeFailure();
  // The storage's own finding comes first: a table's failure after it is only its consequence.
  if (!m_refusal.ok) return std::exchange(m_refusal, orva::Result{});
  if (failure.ok) return TableRefusal(what, "the table refused the change without saying why");
  failure.message = "cannot " + what + ": " + failure.message;
  return failure;
}

CFilterTableStorage::CFilterTableStorage(CFilterTable* const table) { Open(table); }

int CFilterTableStorage::Open(void* const arg) {
  ForgetListing();
  m_table = static_cast<CFilterTable*>(arg);
  m_opened = m_table != nullptr;
  return m_opened;
}

void CFilterTableStorage::Close() {
  ForgetListing();
  m_table = nullptr;
  m_opened = 0;
}

void CFilterTableStorage::ForgetListing() { m_listing.reset(); }

// Reads the columns without moving the current row, so a caller can still ask for the row's
// identifier afterwards. The caller owns the result.
CCondition* CFilterTableStorage::CreateCondition() {
  CString name;
  CString variable;
  m_table->GetName(name);
  m_table->GetVariable(variable);
  auto* condition = new CCondition;
  condition->SetName(name, m_table->GetAutomaticName());
  condition->m_conj = m_table->GetConj();
  condition->SetType(static_cast<CCondition::Type>(m_table->GetType()));
  condition->SetVariable(variable);
  condition->m_arrayIndex = m_table->GetIndex();
  condition->m_relation = m_table->GetRelation();
  m_table->GetValue(condition->m_param);
  return condition;
}

// Sets every column, so nothing of the previously current row leaks into the one written. Nothing
// is stored before Update.
void CFilterTableStorage::FillTable(const CString& rubric, UINT id, UINT parent, UINT order,
                                    const CCondition* condition) {
  m_table->SetID(id);
  m_table->SetParentID(parent);
  m_table->SetOrder(order);
  m_table->SetRubric(rubric);
  m_table->SetName(condition->GetName());
  m_table->SetAutomaticName(condition->m_automaticName);
  m_table->SetConj(condition->m_conj);
  m_table->SetType(condition->m_type);
  m_table->SetVariable(condition->GetVariable());
  m_table->SetIndex(condition->m_arrayIndex);
  m_table->SetRelation(condition->m_relation);
  m_table->SetValue(condition->m_param);
}

int CFilterTableStorage::SaveCondition(const CString& rubric, UINT& id, UINT parent, UINT order,
                                       const CCondition* condition) {
  const bool isNew = id == 0;
  if (!isNew && !m_table->Find(id, 0)) return 0;
  FillTable(rubric, id, parent, order, condition);
  if (!m_table->Update()) return 0;
  if (isNew) {
    id = m_table->GetID();
    // A host's table may give again the identifier of a deleted row whose sub-condition rows
    // stayed; they are not this filter's, and go before its own are written. Below a test no
    // load ever looks.
    if (condition->m_type == CCondition::eGroup && !DeleteSubConditions(rubric, id, ChildCount(*condition))) return 0;
  }
  if (condition->m_type != CCondition::eGroup) return 1;
  UINT k = 0;
  for (const CCondition& child : condition->Children()) {
    UINT childId = 0;
    if (!SaveCondition(rubric, childId, id, k++, &child)) return 0;
  }
  return 1;
}

int CFilterTableStorage::FindRootRow(const CString& rubric, UINT id) {
  if (!m_table->Find(id, 0)) return 0;
  CString rowRubric;
  m_table->GetRubric(rowRubric);
  // Parent 0 marks a filter's root row, so the identifier of a sub-condition is refused even
  // within the right rubric.
  return m_table->GetParentID() == 0 && rowRubric.Compare(rubric) == 0;
}

int CFilterTableStorage::SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) {
  if (!m_opened || !condition) return 0;
  if (orva::IsDeeperThanStorable(*condition))
    return Concluded(TableRefusal("save the filter", "it is deeper than " + std::to_string(orva::kMaxConditionDepth) + " levels"));
  UINT savedId = id;
  ForgetListing();
  const int saved = InTransaction(savedId ? FilterWhat("save", savedId) : "save a new filter", [&] {
    if (savedId != 0 && !FindRootRow(rubric, savedId)) return Refuse(NoSuchFilter(rubric, "save", savedId));
    if (savedId != 0 && !DeleteSubConditions(rubric, savedId, ChildCount(*condition))) return 0;
    return SaveCondition(rubric, savedId, 0, 0, condition);
  });
  if (saved) id = savedId;
  return saved;
}

int CFilterTableStorage::DeleteSubConditions(const CString& rubric, UINT parent, UINT filledOrders) {
  std::vector<UINT> path{parent};
  return DeleteSubConditions(rubric, path, filledOrders);
}

int CFilterTableStorage::DeleteSubConditions(const CString& rubric, std::vector<UINT>& path, UINT filledOrders) {
  const UINT parent = path.back();
  UINT deleted = 0;
  bool foundAtOrder = false;
  for (UINT order = 0;;) {
    if (!m_table->FindSub(rubric, parent, order)) {
      // The rows end at the first order without one, as a load sees them; below `filledOrders`
      // they go on, since a load reaches them once the new rows fill the orders before.
      if (!foundAtOrder && order >= filledOrders) return 1;
      ++order;
      foundAtOrder = false;
      continue;
    }
    foundAtOrder = true;
    const UINT child = m_table->GetID();
    // A second row of one order (left by an interrupted save of an earlier version) goes too;
    // the same row found again means that the table did not delete it.
    if (child == deleted || Contains(path, child)) return 0;
    CString rowRubric;
    m_table->GetRubric(rowRubric);
    if (rowRubric.Compare(rubric) != 0 || m_table->GetParentID() != parent) return 0;
    if (path.size() >= std::size_t(orva::kMaxConditionDepth)) return 0;
    path.push_back(child);
    DeleteSubConditions(rubric, path, 0);
    path.pop_back();
    if (!m_table->Find(child, 0) || !m_table->Delete()) return 0;
    deleted = child;
  }
}

CCondition* CFilterTableStorage::LoadFilter(const CString& rubric, UINT& id, DRubric* rubricItem,
                                            CRelationsArray* relations) {
  if (!m_opened) return nullptr;
  if (!m_table->BeginReadTransaction()) return nullptr;
  UINT loadedId = id;
  std::unique_ptr<CCondition> condition(ReadFilter(rubric, loadedId));
  // A read that failed inside would have looked like a missing row: the tree may lack rows.
  if (!m_table->EndReadTransaction() || !condition) return nullptr;
  id = loadedId;
  if (rubricItem && relations) condition->PreProcess(rubricItem, relations);
  return condition.release();
}

CCondition* CFilterTableStorage::ReadFilter(const CString& rubric, UINT& id) {
  if (id == 0) {
    const int found = m_table->EnumFirst(rubric);
    m_table->EnumEnd();
    if (!found) return nullptr;
    // Readable after EnumEnd, which keeps the current row's columns.
    id = m_table->GetID();
  } else if (!FindRootRow(rubric, id)) {
    return nullptr;
  }
  // The root's columns are taken before the search for its children changes the current row.
  CCondition* condition = CreateCondition();
  LoadConjConditions(condition, rubric, id);
  return condition;
}

void CFilterTableStorage::LoadConjConditions(CCondition* group, const CString& rubric, UINT parent) {
  std::vector<UINT> path{parent};
  LoadConjConditions(group, rubric, path);
}

void CFilterTableStorage::LoadConjConditions(CCondition* group, const CString& rubric, std::vector<UINT>& path) {
  if (group->m_type != CCondition::eGroup) return;
  const UINT parent = path.back();
  UINT k = 0;
  if (!FindChildRow(rubric, parent, 0)) return;
  CConditionAppender children(*group);
  for (;;) {
    ++k;
    CCondition* condition = CreateCondition();
    children.Append(condition);
    const UINT id = m_table->GetID();
    if (Contains(path, id)) return;
    if (path.size() < std::size_t(orva::kMaxConditionDepth - 1)) {
      path.push_back(id);
      LoadConjConditions(condition, rubric, path);
      path.pop_back();
    }
    if (!FindChildRow(rubric, parent, k)) return;
  }
}

int CFilterTableStorage::FindChildRow(const CString& rubric, UINT parent, UINT order) {
  if (!m_table->FindSub(rubric, parent, order)) return 0;
  // A host's table that answers with another row (of another parent or rubric) attaches nothing.
  CString rowRubric;
  m_table->GetRubric(rowRubric);
  return m_table->GetParentID() == parent && rowRubric.Compare(rubric) == 0;
}

int CFilterTableStorage::DeleteFilter(const CString& rubric, UINT id) {
  if (!m_opened) return 0;
  ForgetListing();
  // The lock comes before any change, so that a filter that another user edits loses nothing.
  if (!TakeLock(FilterWhat("delete", id), id)) return 0;
  const int deleted = InTransaction(FilterWhat("delete", id), [&] {
    if (!FindRootRow(rubric, id)) return Refuse(NoSuchFilter(rubric, "delete", id));
    return DeleteSubConditions(rubric, id, 0) && m_table->Find(id, 0) && m_table->Delete() ? 1 : 0;
  });
  ReleaseRow(id);
  return deleted;
}

int CFilterTableStorage::RenameFilter(const CString& rubric, UINT id, const CString& name) {
  if (!m_opened) return 0;
  ForgetListing();
  if (!TakeLock(FilterWhat("rename", id), id)) return 0;
  // The row is read again inside the transaction, so that the columns written back with the
  // new name are the ones stored now.
  const int renamed = InTransaction(FilterWhat("rename", id), [&] {
    if (!FindRootRow(rubric, id)) return Refuse(NoSuchFilter(rubric, "rename", id));
    m_table->SetName(name);
    m_table->SetAutomaticName(name.IsEmpty() ? 1 : 0);
    return m_table->Update();
  });
  ReleaseRow(id);
  return renamed;
}

void CFilterTableStorage::ReleaseRow(UINT id) {
  // Release acts on the current row, which the transaction may have changed, so the row is found
  // again if needed, without taking another lock.
  if (m_table->GetID() == id || m_table->Find(id, 0)) m_table->Release();
}

int CFilterTableStorage::LockFilter(UINT id) {
  if (!m_opened) return 0;
  if (!TakeLock(FilterWhat("edit", id), id)) return 0;
  if (m_table->GetParentID() != 0) {
    m_table->Release();
    return Concluded(TableRefusal(FilterWhat("edit", id), "the row is a sub-condition, not a filter"));
  }
  return 1;
}

int CFilterTableStorage::TakeLock(const std::string& what, UINT id) {
  static_cast<void>(m_table->TakeFailure());  // cleared: what fails from here on is this call's
  if (id != 0 && m_table->Find(id, 1)) return Concluded({});
  orva::Result failure = m_table->TakeFailure();
  // Without a failure of the table the row is either missing or locked by another user.
  if (failure.ok && id != 0 && m_table->Find(id, 0)) return RefusedForLock("filter table", what);
  if (failure.ok) return Concluded(TableRefusal(what, "the table holds no such filter"));
  failure.message = "cannot " + what + ": " + failure.message;
  return Concluded(std::move(failure));
}

int CFilterTableStorage::Refuse(orva::Result refusal) {
  m_refusal = std::move(refusal);
  return 0;
}

orva::Result CFilterTableStorage::NoSuchFilter(const CString& rubric, const char* verb, UINT id) {
  return TableRefusal(FilterWhat(verb, id), "the rubric \"" + orva::AnsiToUtf8(rubric.str()) + "\" holds no such filter");
}

void CFilterTableStorage::UnlockFilter(UINT id) {
  if (!m_opened) return;
  if (m_table->Find(id, 0)) m_table->Release();
}

int CFilterTableStorage::EnumFilters(int index, const CString& rubric, CString& name, UINT& id) {
  if (!m_opened || index < 0) return 0;
  // An enumeration starts at 0 and reads the rubric's root rows once; the later calls, with the
  // loads and locks between them, read only the listing.
  if (index == 0 || !m_listing || m_listedRubric.Compare(rubric) != 0) ReadListing(rubric);
  if (std::size_t(index) >= m_listing->size()) return 0;
  id = (*m_listing)[std::size_t(index)].first;
  name = (*m_listing)[std::size_t(index)].second;
  return 1;
}

void CFilterTableStorage::ReadListing(const CString& rubric) {
  m_listing.emplace();
  m_listedRubric = rubric;
  for (int found = m_table->EnumFirst(rubric); found; found = m_table->EnumNext()) {
    CString name;
    m_table->GetName(name);
    m_listing->emplace_back(m_table->GetID(), name);
  }
  m_table->EnumEnd();
}
