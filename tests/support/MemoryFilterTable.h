// A host's filter table held in memory, enough of a database for the table storage's logic:
// rows in a map, locks always granted, and new identifiers given after the highest row or, as
// some hosts' tables do, the lowest free one again (the identifier of a deleted row).
#pragma once

#include <map>
#include <vector>

#include "hosts/DatabaseFilterTable.h"

namespace orva::test {

class CMemoryFilterTable : public CDatabaseFilterTable {
 public:
  enum class NewIdentifiers { kAfterTheHighest, kLowestFree };

  explicit CMemoryFilterTable(NewIdentifiers identifiers = NewIdentifiers::kAfterTheHighest)
      : m_identifiers(identifiers) {}
  void Insert(const SFilterRow& row) { m_rows[row.id] = row; }
  const std::map<UINT, SFilterRow>& Rows() const { return m_rows; }

 protected:
  bool InsertRow(SFilterRow& row) override {
    row.id = m_rows.empty() ? 1 : m_rows.rbegin()->first + 1;
    if (m_identifiers == NewIdentifiers::kLowestFree)
      for (row.id = 1; m_rows.count(row.id) != 0;) ++row.id;
    if (row.id == 0) return false;
    m_rows[row.id] = row;
    return true;
  }
  bool ReplaceRow(const SFilterRow& row) override {
    const auto found = m_rows.find(row.id);
    if (found == m_rows.end()) return false;
    found->second = row;
    return true;
  }
  bool ReadRow(UINT id, SFilterRow& row) override {
    const auto found = m_rows.find(id);
    if (found == m_rows.end()) return false;
    row = found->second;
    return true;
  }
  bool ReadSubRows(const CString& rubric, UINT parent, std::vector<SFilterRow>& rows) override {
    rows.clear();
    std::multimap<UINT, const SFilterRow*> byOrder;
    for (const auto& [id, row] : m_rows)
      if (row.parent == parent && row.rubric == rubric) byOrder.emplace(row.order, &row);
    for (const auto& [order, row] : byOrder) rows.push_back(*row);
    return true;
  }
  bool DeleteRow(UINT id) override { return m_rows.erase(id) == 1; }
  bool ReadRootRows(const CString& rubric, UINT after, int limit, std::vector<SFilterRow>& rows) override {
    rows.clear();
    for (auto row = m_rows.upper_bound(after); row != m_rows.end() && int(rows.size()) < limit; ++row)
      if (row->second.parent == 0 && row->second.rubric == rubric) rows.push_back(row->second);
    return true;
  }
  bool TryLock(UINT) override { return true; }
  void Unlock(UINT) override {}

 private:
  NewIdentifiers m_identifiers;
  std::map<UINT, SFilterRow> m_rows;
};

}  // namespace orva::test
