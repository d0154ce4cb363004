// A filter whose root group holds many tests, saved, loaded back whole and in order, and
// deleted, through each storage: the loaders append each child in constant time. The XML file
// takes a hundred thousand; the hive and the table write a transaction per value or row, so
// they take fewer, enough to show every child in its place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"
#include "hosts/SqliteFilterTable.h"
#include "storage/FilterRegistryStorage.h"
#include "storage/FilterTableStorage.h"
#include "storage/FilterXMLStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {
namespace {


// Opens a storage over a place of the test's own; the returned object owns what it needs.
struct OpenedStorage {
  std::unique_ptr<CSqliteFilterTable> table;
  std::unique_ptr<CFilterStorage> storage;
};

struct StorageCase {
  const char* name;
  int children;
  std::function<OpenedStorage(const PrivateHive&)> open;
};

const StorageCase kStorages[] = {
    {"Registry", 1000, [](const PrivateHive&) { return OpenedStorage{nullptr, std::make_unique<CFilterRegistryStorage>("Large")}; }},
    {"Xml", 100000,
     [](const PrivateHive& hive) {
       auto storage = std::make_unique<CFilterXMLStorage>();
       std::string path = hive.Directory().File("filtres.xml");
       storage->Open(path.data());
       return OpenedStorage{nullptr, std::move(storage)};
     }},
    {"SqliteTable", 3000,
     [](const PrivateHive& hive) {
       auto table = std::make_unique<CSqliteFilterTable>();
       EXPECT_TRUE(table->Open(hive.Directory().File("filtres.db")));
       auto storage = std::make_unique<CFilterTableStorage>();
       storage->Open(table.get());
       return OpenedStorage{std::move(table), std::move(storage)};
     }},
};

class WideGroupTest : public testing::TestWithParam<StorageCase> {
 protected:
  PrivateHive m_hive;
};

TEST_P(WideGroupTest, EveryChildComesBackInOrderAndTheFilterIsDeleted) {
  const int kChildren = GetParam().children;
  OpenedStorage opened = GetParam().open(m_hive);
  ASSERT_TRUE(opened.storage->IsOpened());
  CCondition root;
  root.SetType(CCondition::eGroup);
  root.SetName("Large", 0);
  CConditionAppender appender(root);
  for (int i = 0; i < kChildren; ++i) {
    auto* test = new CCondition;
    test->SetVariable("NUM");
    test->m_arrayIndex = i;
    test->m_conj = i % 2;
    appender.Append(test);
  }
  UINT id = 0;
  ASSERT_NE(0, opened.storage->SaveFilter(kRubric, id, &root));

  std::unique_ptr<CCondition> loaded(opened.storage->LoadFilter(kRubric, id, nullptr, nullptr));
  ASSERT_NE(nullptr, loaded);
  const CCondition* child = loaded->m_firstChild;
  ASSERT_NE(nullptr, child);
  for (int i = 0; i < kChildren; ++i, child = child->m_next) {
    ASSERT_EQ(i, child->m_arrayIndex);
    ASSERT_EQ(i == 0 ? child->m_conj : i % 2, child->m_conj) << "child " << i;
    ASSERT_EQ(i == kChildren - 1, child->m_next == loaded->m_firstChild) << "child " << i;
  }
  loaded.reset();
  EXPECT_NE(0, opened.storage->DeleteFilter(kRubric, id));
  UINT gone = id;
  EXPECT_EQ(nullptr, std::unique_ptr<CCondition>(opened.storage->LoadFilter(kRubric, gone, nullptr, nullptr)));
}

INSTANTIATE_TEST_SUITE_P(Storages, WideGroupTest, testing::ValuesIn(kStorages),
                         [](const testing::TestParamInfo<StorageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
