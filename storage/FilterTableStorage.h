// CFilterTableStorage: the storage that keeps filters in the host's database table, one row per
// condition linked by parent identifiers, through the host's CFilterTable (not owned; it must
// outlive the storage's use of it). Each save, delete and rename is one transaction of the
// table: all its rows are written or none. A load reads in one read transaction of the table, so
// that another user's save never shows half done; a load whose reads failed loads nothing.
// Trees deeper than orva::kMaxConditionDepth are refused when saved and cut there when loaded,
// as are rows whose parent chain loops back.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/FilterStorage.h"
#include "storage/FilterTable.h"

class ORVA_EXPORT CFilterTableStorage : public CFilterStorage {
 public:
  // Not opened, or opened on `table` (which must outlive the storage); a copy works on the same
  // table.
  CFilterTableStorage() = default;
  explicit CFilterTableStorage(CFilterTable* const table);
  CFilterTableStorage(const CFilterTableStorage& other) = default;
  CFilterTableStorage& operator=(const CFilterTableStorage& other) = default;
  // Leaves the table alone: neither closes nor deletes it.
  ~CFilterTableStorage() override = default;

  // `arg` is the host's CFilterTable; opened exactly when it is not null.
  int Open(void* const arg) override;
  void Close() override;
  int SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) override;
  CCondition* LoadFilter(const CString& rubric, UINT& id, DRubric* rubricItem, CRelationsArray* relations) override;
  int DeleteFilter(const CString& rubric, UINT id) override;
  int RenameFilter(const CString& rubric, UINT id, const CString& name) override;
  int LockFilter(UINT id) override;
  void UnlockFilter(UINT id) override;
  int EnumFilters(int index, const CString& rubric, CString& name, UINT& id) override;

 protected:
  // Drops the listing of the running enumeration: the table changed.
  void ForgetListing();
  // Reads the rubric's filters (identifier and name) into the listing, in the table's order.
  void ReadListing(const CString& rubric);
  // A new condition from the columns of the current row.
  CCondition* CreateCondition();
  void FillTable(const CString& rubric, UINT id, UINT parent, UINT order, const CCondition* condition);
  int SaveCondition(const CString& rubric, UINT& id, UINT parent, UINT order, const CCondition* condition);
  // Deletes the rows below `parent`, depth first, those at its first `filledOrders` orders even
  // past a missing one; 0 at a loop, a foreign row or a failed delete.
  int DeleteSubConditions(const CString& rubric, UINT parent, UINT filledOrders);
  void LoadConjConditions(CCondition* group, const CString& rubric, UINT parent);
  // The filter `id` (the rubric's first when 0, with `id` set to it) as the table holds it; null
  // when there is none.
  CCondition* ReadFilter(const CString& rubric, UINT& id);
  // Non-zero when the table has a row of the rubric below `parent` at `order`, which is then the
  // current row.
  int FindChildRow(const CString& rubric, UINT parent, UINT order);
  // Non-zero when `id` is a root row of the rubric; it is then the current row.
  int FindRootRow(const CString& rubric, UINT id);
  // Gives back this user's lock of row `id`.
  void ReleaseRow(UINT id);
  // Runs `work` (a callable returning non-zero on success) in one transaction of the table,
  // committed when it succeeded and rolled back otherwise; the result is whether it was committed,
  // and LastResult says why not (`what` the operation: "save filter 7").
  template <typename Work>
  int InTransaction(const std::string& what, Work work);
  // Why the operation `what` failed: the storage's own refusal, else the table's failure.
  orva::Result TableFailure(const std::string& what);
  // Takes this user's lock of row `id` for `what`; LastResult says why not (another user holds it).
  int TakeLock(const std::string& what, UINT id);
  // Records the storage's own reason for refusing inside a transaction; returns 0.
  int Refuse(orva::Result refusal);
  static orva::Result NoSuchFilter(const CString& rubric, const char* verb, UINT id);

  CFilterTable* m_table = nullptr;  // the host's table, or null when not opened
  // The running enumeration's filters, read when it started at index 0.
  std::optional<std::vector<std::pair<UINT, CString>>> m_listing;
  CString m_listedRubric;
  orva::Result m_refusal;  // found by the storage inside the running transaction

 private:
  // `path` holds the row identifiers from the root down to the group being worked on, to stop
  // at rows that loop back into it and at the depth bound.
  int DeleteSubConditions(const CString& rubric, std::vector<UINT>& path, UINT filledOrders);
  void LoadConjConditions(CCondition* group, const CString& rubric, std::vector<UINT>& path);
};
