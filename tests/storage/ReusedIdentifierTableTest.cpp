// The table storage over a host's table that gives a deleted row's identifier again, with the
// sub-condition rows of that row's former filter left behind: the whole conformance suite, and a
// new filter that never adopts rows it did not write.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/FilterTableStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/storage/StorageConformance.h"
#include "tests/support/MemoryFilterTable.h"

namespace orva::test {
namespace {

using NewIdentifiers = CMemoryFilterTable::NewIdentifiers;

// One table per place, kept until the process ends, as a host's database would be.
std::unique_ptr<CFilterStorage> MakeReusingStorage(const std::string& place, Opening opening) {
  if (opening == Opening::kNotOpened) return std::make_unique<CFilterTableStorage>();
  static std::map<std::string, std::unique_ptr<CMemoryFilterTable>> tables;
  auto& table = tables[place];
  if (!table) table = std::make_unique<CMemoryFilterTable>(NewIdentifiers::kLowestFree);
  return std::make_unique<CFilterTableStorage>(table.get());
}

using C = StorageConformance;
INSTANTIATE_TEST_SUITE_P(ReusingHostTable, StorageConformanceTest,
                         testing::Values(StorageConformance{"host table reusing identifiers", MakeReusingStorage,
                                                            C::NewIdentifier::kAssignedByHost,
                                                            C::EmptyRename::kStoresEmptyNameSetsAutomatic,
                                                            C::ResavedPosition::kKeepsPlace, C::Writing::kImmediately,
                                                            C::Locking::kRowLocks, C::RubricMatch::kExact}));

SFilterRow Row(UINT id, UINT parent, UINT order, const char* name, int type, const char* rubric = "R") {
  SFilterRow row;
  row.id = id;
  row.parent = parent;
  row.order = order;
  row.rubric = rubric;
  row.name = name;
  row.type = type;
  return row;
}

// Rows 2, 3 and 4 were deleted with their filter's root, their sub-conditions stayed: the next
// filter gets 2, its group 3, and would find the stale rows below both.
TEST(ReusedIdentifierTableTest, ANewFilterNeverAdoptsTheRowsOfItsIdentifiersFormerOwner) {
  CMemoryFilterTable table(NewIdentifiers::kLowestFree);
  table.Insert(Row(1, 0, 0, "kept", CCondition::eTest));
  table.Insert(Row(5, 2, 2, "stale below the filter", CCondition::eGroup));
  table.Insert(Row(6, 3, 1, "stale below the group", CCondition::eTest));
  table.Insert(Row(7, 5, 0, "stale deeper", CCondition::eTest));
  table.Insert(Row(8, 2, 3, "another rubric's row", CCondition::eTest, "S"));
  CFilterTableStorage storage(&table);

  auto inner = MakeGroup("inner", CCondition::eAnd, {MakeTest("x", "X", 0, 1).release()});
  auto filter = MakeGroup("new", CCondition::eOr, {inner.release(), MakeTest("y", "Y", 0, 2).release()});
  UINT id = 0;
  ASSERT_NE(0, storage.SaveFilter("R", id, filter.get())) << storage.LastResult().message;
  ASSERT_EQ(id, 2u) << "the table gave the deleted filter's identifier again";

  UINT loadedId = id;
  std::unique_ptr<CCondition> loaded(storage.LoadFilter("R", loadedId, nullptr, nullptr));
  ASSERT_TRUE(loaded);
  ExpectSameTree(*filter, *loaded);
  std::vector<std::string> names;
  for (const auto& [rowId, row] : table.Rows()) names.push_back(row.name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "new", "inner", "x", "y", "another rubric's row"}))
      << "the stale rows of rubric R go, the other rubric's row stays";
}

// A host's table whose sub-row reads ignore the rubric: a row of another rubric below a
// filter's identifier is never attached to it.
class RubricBlindTable : public CMemoryFilterTable {
 protected:
  bool ReadSubRows(const CString&, UINT parent, std::vector<SFilterRow>& rows) override {
    rows.clear();
    for (const auto& [id, row] : Rows())
      if (row.parent == parent) rows.push_back(row);
    return true;
  }
};

TEST(ReusedIdentifierTableTest, ALoadAttachesOnlyRowsOfTheFiltersOwnRubric) {
  RubricBlindTable table;
  table.Insert(Row(1, 0, 0, "filter", CCondition::eGroup));
  table.Insert(Row(2, 1, 0, "own", CCondition::eTest));
  table.Insert(Row(3, 1, 1, "foreign", CCondition::eTest, "S"));
  CFilterTableStorage storage(&table);
  UINT id = 1;
  std::unique_ptr<CCondition> loaded(storage.LoadFilter("R", id, nullptr, nullptr));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(ChildNames(loaded.get()), std::vector<std::string>{"own"});
}

}  // namespace
}  // namespace orva::test
