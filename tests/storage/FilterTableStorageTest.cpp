// The table storage over both database tables: how trees become rows and come back, the
// enumeration position, root-row checks, row locks between users, failed writes and reads, and
// the bounds on loops and depth whatever rows the table holds.
#include "storage/FilterTableStorage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "dictionary/Condition.h"
#include "hosts/PostgresFilterTable.h"
#include "hosts/SqliteFilterTable.h"
#include "storage/ConditionDepth.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/storage/StorageConformance.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {

// Builds a condition without calling SetType, so it keeps the type a new CCondition has; the tests
// below use it as a childless node or as a one-row filter.
std::unique_ptr<CCondition> Leaf(const char* name, const char* variable = "CLI_NOM") {
  auto test = std::make_unique<CCondition>();
  test->SetName(name, 0);
  test->SetVariable(variable);
  test->m_relation = 7;
  return test;
}

// Takes over the children: each release() gives the raw pointer to AddConjCondition, so the group
// must be the one to free them. They are linked in vector order, and that order is what a save
// turns into the order numbers of the rows.
std::unique_ptr<CCondition> Group(const char* name, int conj, std::vector<std::unique_ptr<CCondition>> children) {
  auto group = std::make_unique<CCondition>();
  group->SetType(CCondition::eGroup);
  group->SetName(name, 0);
  group->m_conj = conj;
  for (auto& child : children) group->AddConjCondition(child.release());
  return group;
}

// A chain of groups `levels` deep, the root being the first level.
std::unique_ptr<CCondition> Chain(int levels) {
  auto root = Group("level 1", 0, {});
  CCondition* deepest = root.get();
  // Counting starts at 2 because the root is level 1: Chain(3) adds two groups and Chain(1) adds
  // none.
  for (int level = 2; level <= levels; ++level) {
    auto* group = new CCondition;
    group->SetType(CCondition::eGroup);
    // The raw pointer goes to its parent before the next turn, so the root owns the whole chain
    // and `deepest` only points into it.
    deepest->AddConjCondition(group);
    deepest = group;
  }
  return root;
}

// Each test sees one table three ways: m_storage is the code under test, m_table looks at single
// rows beneath it, and m_database counts rows whoever wrote them. A test can thus check what was
// stored without relying on the load it also tests.
class FilterTableStorageTest : public TableStorageTest {
 protected:
  // Saves a new filter of the rubric and returns its identifier.
  UINT SaveNew(const CCondition& tree, const char* rubric = "CLIENTS") {
    // Identifier 0 asks for a new filter, and the save writes the assigned identifier back into
    // `id`. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value, so after a failed save the test goes on.
    UINT id = 0;
    EXPECT_TRUE(m_storage.SaveFilter(rubric, id, &tree));
    EXPECT_NE(id, 0u);
    return id;
  }

  // `id` is a copy, so callers can pass a constant or a temporary and their own identifier stays
  // as it was. The result is null when the load is refused.
  std::unique_ptr<CCondition> Load(UINT id, const char* rubric = "CLIENTS") {
    return std::unique_ptr<CCondition>(m_storage.LoadFilter(rubric, id, nullptr, nullptr));
  }
};

TEST_P(FilterTableStorageTest, SavingWritesTheRootFirstThenTheChildrenInOrder) {
  std::vector<std::unique_ptr<CCondition>> children;
  children.push_back(Leaf("a"));
  children.push_back(Leaf("b"));
  children.push_back(Leaf("c"));
  const UINT root = SaveNew(*Group("filter", 1, std::move(children)));
  // Starting from the root's identifier makes the first comparison below check that the root was
  // written before child "a"; the later ones compare each child with the one before it.
  UINT previous = root;
  const char* const names[] = {"a", "b", "c"};
  for (UINT order = 0; order < 3; ++order) {
    // FindSub makes the row it finds the current one of m_table, and GetName, GetParentID and
    // GetID then read from that row, so they must follow a successful find.
    ASSERT_TRUE(m_table->FindSub("CLIENTS", root, order));
    CString name;
    m_table->GetName(name);
    EXPECT_EQ(name.str(), names[order]);
    EXPECT_EQ(m_table->GetParentID(), root);
    EXPECT_GT(m_table->GetID(), previous) << "rows are written in tree order";
    previous = m_table->GetID();
  }
  // Orders run from 0 to 2, so 3 is the first free one. The count of 4 is the root and its three
  // children, which rules out stray rows that no order lookup would meet.
  EXPECT_FALSE(m_table->FindSub("CLIENTS", root, 3));
  EXPECT_EQ(m_database.CountRows(), 4);
}

TEST_P(FilterTableStorageTest, EveryFieldComesBackWithNestedGroups) {
  auto first = Leaf("", "ECH_DATE");
  first->m_automaticName = 1;
  first->m_arrayIndex = 3;
  first->m_relation = 65535;
  // The cast keeps the low eight bits, so the pattern wraps: i = 6 gives 222 and i = 7 gives 259,
  // stored as 3. It holds a zero byte and bytes above 127, which a storage treating the block as
  // text would cut or change.
  for (int i = 0; i < kParamBlockSize; ++i) first->m_param[i] = BYTE(i * 37);
  // The literal is split because a hex escape takes every hex digit after it: without the break,
  // the "c" after \xC9 and the "a" after \xE9 would become part of the escape. These bytes are not
  // valid UTF-8, so the name checks that single-byte text survives both databases.
  first->SetName(CString("\xC9" "ch\xE9" "ance \x80"), 1);
  std::vector<std::unique_ptr<CCondition>> inner;
  inner.push_back(std::move(first));
  inner.push_back(Leaf("inner b"));
  std::vector<std::unique_ptr<CCondition>> outer;
  outer.push_back(Group("inner", 1, std::move(inner)));
  outer.push_back(Leaf("outer b"));
  const auto tree = Group("Clients actifs", 0, std::move(outer));

  const auto loaded = Load(SaveNew(*tree));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetName().str(), "Clients actifs");
  EXPECT_EQ(ChildNames(loaded.get()), (std::vector<std::string>{"inner", "outer b"}));
  // Follows the first child at both levels: `group` is "inner" and `test` is the leaf with the
  // unusual values. Both pointers stay owned by `loaded`.
  const CCondition* group = loaded->m_firstChild;
  EXPECT_EQ(group->m_type, CCondition::eGroup);
  EXPECT_EQ(group->m_conj, 1);
  const CCondition* test = group->m_firstChild;
  ASSERT_TRUE(test);
  EXPECT_EQ(test->GetName().str(), "\xC9" "ch\xE9" "ance \x80");
  EXPECT_EQ(test->m_automaticName, 1);
  EXPECT_EQ(test->GetVariable().str(), "ECH_DATE");
  EXPECT_EQ(test->m_arrayIndex, 3);
  EXPECT_EQ(test->m_relation, 65535);
  for (int i = 0; i < kParamBlockSize; ++i) EXPECT_EQ(test->m_param[i], BYTE(i * 37)) << "byte " << i;
  EXPECT_EQ(ChildNames(group), (std::vector<std::string>{"\xC9" "ch\xE9" "ance \x80", "inner b"}));
}

TEST_P(FilterTableStorageTest, ResavingKeepsTheRootAndReplacesEverySubConditionRow) {
  std::vector<std::unique_ptr<CCondition>> children;
  children.push_back(Leaf("old a"));
  children.push_back(Leaf("old b"));
  UINT id = SaveNew(*Group("filter", 0, std::move(children)));
  ASSERT_TRUE(m_table->FindSub("CLIENTS", id, 0));
  // Remembered so that the test can tell a replaced row from one updated in place: after the
  // second save this identifier must be gone and order 0 must belong to another one.
  const UINT oldChild = m_table->GetID();

  std::vector<std::unique_ptr<CCondition>> replacement;
  replacement.push_back(Leaf("new a"));
  // SaveFilter may write to `id`, so the old value is kept to prove that replacing a filter does
  // not give it a new identifier.
  const UINT before = id;
  ASSERT_TRUE(m_storage.SaveFilter("CLIENTS", id, Group("filter 2", 0, std::move(replacement)).get()));
  EXPECT_EQ(id, before);
  EXPECT_FALSE(m_table->Find(oldChild, 0));
  ASSERT_TRUE(m_table->FindSub("CLIENTS", id, 0));
  EXPECT_NE(m_table->GetID(), oldChild);
  // One root and one new child. A count of 3 or 4 would mean that old children were left behind,
  // even if the load did not show them.
  EXPECT_EQ(m_database.CountRows(), 2);
  EXPECT_EQ(ChildNames(Load(id).get()), (std::vector<std::string>{"new a"}));
}

TEST_P(FilterTableStorageTest, ResavingRemovesTheRowsThatAnEarlierInterruptedSaveLeft) {
  std::vector<std::unique_ptr<CCondition>> children;
  children.push_back(Leaf("a"));
  children.push_back(Leaf("b"));
  UINT id = SaveNew(*Group("filter", 0, std::move(children)));
  // Second rows of orders 0 and 1, as two saves that ran at once used to leave.
  for (const UINT order : {0u, 1u}) {
    // With identifier 0, Update inserts a row instead of overwriting the current one. After the
    // loop orders 0 and 1 each have two rows, which a save deleting only one row per order would
    // not fully remove.
    m_table->SetID(0);
    m_table->SetParentID(id);
    m_table->SetOrder(order);
    m_table->SetRubric("CLIENTS");
    m_table->SetName("stale");
    ASSERT_TRUE(m_table->Update()) << m_table->LastFailure().message;
  }
  std::vector<std::unique_ptr<CCondition>> replacement;
  replacement.push_back(Leaf("new a"));
  replacement.push_back(Leaf("new b"));
  ASSERT_TRUE(m_storage.SaveFilter("CLIENTS", id, Group("filter", 0, std::move(replacement)).get()));
  // Five rows stood before this save: the root, "a", "b" and two named "stale". Three must remain,
  // the root and the two new children.
  EXPECT_EQ(m_database.CountRows(), 3);
  EXPECT_EQ(ChildNames(Load(id).get()), (std::vector<std::string>{"new a", "new b"}));
}

TEST_P(FilterTableStorageTest, RootRowsEnumerateInIdentifierOrderAcrossManyRows) {
  std::vector<UINT> saved;
  for (int i = 0; i < 600; ++i) saved.push_back(SaveNew(*Leaf(("f" + std::to_string(i)).c_str())));
  // Saved last, so it comes after the 600 in identifier order. If the enumeration ignored the
  // rubric, index 600 below would find this filter instead of reporting the end.
  SaveNew(*Leaf("other rubric"), "FOURNISSEURS");
  CString name;
  UINT id = 0;
  for (int i = 0; i < 600; ++i) {
    ASSERT_TRUE(m_storage.EnumFilters(i, "CLIENTS", name, id)) << i;
    EXPECT_EQ(id, saved[std::size_t(i)]);
    EXPECT_EQ(name.str(), "f" + std::to_string(i));
  }
  EXPECT_FALSE(m_storage.EnumFilters(600, "CLIENTS", name, id));
}

// Counts the enumeration calls the storage makes on a real table.
class CountingTable : public CSqliteFilterTable {
 public:
  // Both overrides count and then do the real read, so the storage gets true rows while the test
  // sees how often it went to the table.
  int EnumFirst(const CString& rubric) override {
    ++firsts;
    return CSqliteFilterTable::EnumFirst(rubric);
  }
  int EnumNext() override {
    ++nexts;
    return CSqliteFilterTable::EnumNext();
  }
  int firsts = 0;
  int nexts = 0;
};

// One enumeration reads the root rows once, whatever the order of the indexes asked and the
// loads and locks between them; index 0 starts a new one, and a change forgets the listing.
TEST(FilterTableEnumerationTest, AnEnumerationReadsTheTableOnceAndAChangeReadsItAgain) {
  // Declared before the table, so it is destroyed after it: the database file is closed before its
  // directory goes.
  TemporaryDirectory directory;
  CountingTable table;
  ASSERT_TRUE(table.Open(directory.File("filters.db"))) << table.LastFailure().message;
  CFilterTableStorage storage(&table);
  // The identifiers start at 0, so each save in the next line makes a new filter and writes its
  // identifier into the vector.
  std::vector<UINT> ids(3);
  for (UINT& id : ids) ASSERT_TRUE(storage.SaveFilter("CLIENTS", id, Leaf("f").get()));
  CString name;
  UINT id = 0;
  // The indexes go forward, repeat and step back, with a load, a lock and an unlock after each.
  // All five answers must come from the one listing begun at index 0.
  for (int index : {0, 1, 2, 2, 1}) {
    ASSERT_TRUE(storage.EnumFilters(index, "CLIENTS", name, id));
    EXPECT_EQ(id, ids[std::size_t(index)]);
    UINT loaded = id;
    // The temporary pointer frees the loaded tree at once; the load matters only for what it might
    // do to the listing.
    std::unique_ptr<CCondition>(storage.LoadFilter("CLIENTS", loaded, nullptr, nullptr));
    EXPECT_NE(storage.LockFilter(id), 0);
    storage.UnlockFilter(id);
  }
  // Both indexes lie outside the three filters. They are asked before the counts are checked, so
  // they also show that a refused index starts no new read.
  EXPECT_FALSE(storage.EnumFilters(3, "CLIENTS", name, id));
  EXPECT_FALSE(storage.EnumFilters(-1, "CLIENTS", name, id));
  EXPECT_EQ(table.firsts, 1);
  EXPECT_EQ(table.nexts, 3) << "two rows after the first, and the end";
  ASSERT_TRUE(storage.EnumFilters(0, "CLIENTS", name, id));
  EXPECT_EQ(table.firsts, 2) << "index 0 starts a new enumeration";
  UINT added = 0;
  ASSERT_TRUE(storage.SaveFilter("CLIENTS", added, Leaf("g").get()));
  // Index 3 is asked directly, without going through 0. It can succeed only if the save dropped
  // the old three-row listing, and the third EnumFirst below is that fresh read.
  ASSERT_TRUE(storage.EnumFilters(3, "CLIENTS", name, id));
  EXPECT_EQ(id, added) << "a save forgets the listing";
  EXPECT_EQ(table.firsts, 3);
}

TEST_P(FilterTableStorageTest, RubricNamesCompareExactly) {
  const UINT id = SaveNew(*Leaf("a"), "CLIENTS");
  UINT asked = id;
  // The wrong spellings differ by case here and by one trailing space in the delete, so a
  // comparison that folds case or trims blanks would be caught. The last line shows that the
  // filter is still there under its exact rubric.
  EXPECT_FALSE(m_storage.LoadFilter("clients", asked, nullptr, nullptr));
  CString name;
  EXPECT_FALSE(m_storage.EnumFilters(0, "Clients", name, asked));
  EXPECT_FALSE(m_storage.RenameFilter("clients", id, "x"));
  EXPECT_FALSE(m_storage.DeleteFilter("CLIENTS ", id));
  EXPECT_TRUE(Load(id, "CLIENTS"));
}

TEST_P(FilterTableStorageTest, ASubConditionIdentifierIsNoFilter) {
  std::vector<std::unique_ptr<CCondition>> children;
  children.push_back(Leaf("a"));
  const UINT root = SaveNew(*Group("filter", 0, std::move(children)));
  ASSERT_TRUE(m_table->FindSub("CLIENTS", root, 0));
  UINT sub = m_table->GetID();
  EXPECT_FALSE(Load(sub));
  EXPECT_FALSE(m_storage.LockFilter(sub));
  EXPECT_FALSE(m_storage.DeleteFilter("CLIENTS", sub));
  // Accepting this save would turn a child row of another filter into a root. The two checks after
  // it show that the refusals left both rows and the parent's tree as they were.
  EXPECT_FALSE(m_storage.SaveFilter("CLIENTS", sub, Leaf("x").get()));
  EXPECT_EQ(m_database.CountRows(), 2);
  EXPECT_EQ(ChildNames(Load(root).get()), (std::vector<std::string>{"a"}));
}

TEST_P(FilterTableStorageTest, RenameAndDelete) {
  std::vector<std::unique_ptr<CCondition>> children;
  children.push_back(Group("inner", 0, {}));
  // back() still points at the group just moved into the vector, so the leaf is added below it
  // before the whole tree is saved.
  children.back()->AddConjCondition(Leaf("deep").release());
  const UINT id = SaveNew(*Group("filter", 0, std::move(children)));
  // An empty name is accepted and sets the automatic flag to 1; the real name given afterwards
  // must clear it to 0, not merely change the text.
  ASSERT_TRUE(m_storage.RenameFilter("CLIENTS", id, ""));
  auto loaded = Load(id);
  EXPECT_EQ(loaded->GetName().str(), "");
  EXPECT_EQ(loaded->m_automaticName, 1);
  ASSERT_TRUE(m_storage.RenameFilter("CLIENTS", id, "Renamed"));
  EXPECT_EQ(Load(id)->m_automaticName, 0);

  // 0 stands for no filter, so the delete must refuse it. The real delete then has to remove three
  // rows on three levels, "filter", "inner" and "deep", and must not keep the lock on a row that
  // no longer exists.
  EXPECT_FALSE(m_storage.DeleteFilter("CLIENTS", 0));
  EXPECT_TRUE(m_storage.DeleteFilter("CLIENTS", id));
  EXPECT_EQ(m_database.CountRows(), 0);
  EXPECT_FALSE(m_table->HoldsLock(id));
}

TEST_P(FilterTableStorageTest, ALockedFilterCannotBeTakenByAnotherUser) {
  std::vector<std::unique_ptr<CCondition>> children;
  children.push_back(Leaf("a"));
  children.push_back(Leaf("b"));
  const UINT id = SaveNew(*Group("filter", 0, std::move(children)));
  // A second table object over the same database acts as another user, because locks belong to the
  // table object that took them. `other` uses it by pointer, so it is declared after it and
  // destroyed first.
  auto otherTable = m_database.OpenTable();
  ASSERT_TRUE(otherTable);
  CFilterTableStorage other(otherTable.get());

  ASSERT_TRUE(m_storage.LockFilter(id));
  EXPECT_TRUE(m_storage.LockFilter(id)) << "the holder may lock again";
  EXPECT_FALSE(other.LockFilter(id));
  // Neither call is preceded by a lock of its own: rename and delete take the row lock themselves,
  // which is why they fail while the first user holds it.
  EXPECT_FALSE(other.RenameFilter("CLIENTS", id, "taken"));
  EXPECT_FALSE(other.DeleteFilter("CLIENTS", id));
  EXPECT_EQ(m_database.CountRows(), 3) << "a refused delete removes no condition of the filter";
  UINT asked = id;
  EXPECT_TRUE(std::unique_ptr<CCondition>(other.LoadFilter("CLIENTS", asked, nullptr, nullptr)))
      << "reading needs no lock";

  m_storage.UnlockFilter(id);
  ASSERT_TRUE(other.LockFilter(id));
  EXPECT_FALSE(m_storage.LockFilter(id));
  other.UnlockFilter(id);
  // This user holds no lock here, so the rename takes one for itself. The next line proves it was
  // given back, as the other user could not lock the filter otherwise.
  EXPECT_TRUE(m_storage.RenameFilter("CLIENTS", id, "mine"));
  EXPECT_TRUE(other.LockFilter(id)) << "rename releases its lock";
}

TEST_P(FilterTableStorageTest, ATreeDeeperThanTheBoundIsRefusedWhole) {
  // The bound is inclusive: a tree of exactly kMaxConditionDepth levels is saved and comes back
  // whole, while one level more is refused below, with `id` still 0 and no row of its upper levels
  // written.
  EXPECT_EQ(Depth(*Load(SaveNew(*Chain(kMaxConditionDepth)))), kMaxConditionDepth);
  const int rows = m_database.CountRows();
  UINT id = 0;
  EXPECT_FALSE(m_storage.SaveFilter("CLIENTS", id, Chain(kMaxConditionDepth + 1).get()));
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(m_database.CountRows(), rows);
}

TEST_P(FilterTableStorageTest, ADeeperChainOfRowsLoadsCutAtTheBound) {
  const UINT root = SaveNew(*Chain(kMaxConditionDepth));
  // Each group of the chain has a single child of order 0, so following order 0 until nothing is
  // found ends at the lowest row.
  UINT deepest = root;
  while (m_table->FindSub("CLIENTS", deepest, 0)) deepest = m_table->GetID();
  // These rows go in through the table because SaveFilter would refuse a tree this deep. Each new
  // row becomes the parent of the next, since after an insert GetID gives the identifier just
  // assigned.
  for (int extra = 0; extra < 20; ++extra) {
    m_table->SetID(0);
    m_table->SetParentID(deepest);
    m_table->SetOrder(0);
    m_table->SetType(CCondition::eGroup);
    ASSERT_TRUE(m_table->Update());
    deepest = m_table->GetID();
  }
  // Rows below the bound do not make the load fail: it returns the upper levels and leaves out the
  // twenty added ones. The delete must cope with the same chain and still report success.
  EXPECT_EQ(Depth(*Load(root)), kMaxConditionDepth);
  EXPECT_TRUE(m_storage.DeleteFilter("CLIENTS", root));
}

// A real table whose n-th insert or delete fails, as on a full disk or a broken connection.
template <typename Table>
class FailingWrites : public Table {
 public:
  // The indexes count calls over the life of the table object, not per operation, so a test needs
  // a fresh object that has written nothing yet.
  int failingInsert = -1;  // counted from 0; -1 for none
  int failingDelete = -1;

 protected:
  bool InsertRow(SFilterRow& row) override {
    // The counter is compared before it grows, so a value of 2 fails the third insert and no
    // other; -1 never matches, as counting starts at 0. Failed is reached through `this->` because
    // the base class depends on the template parameter.
    return m_inserts++ == failingInsert ? this->Failed("injected: the disk is full") : Table::InsertRow(row);
  }
  bool DeleteRow(UINT id) override {
    return m_deletes++ == failingDelete ? this->Failed("injected: the disk is full") : Table::DeleteRow(id);
  }

 private:
  int m_inserts = 0;
  int m_deletes = 0;
};

// Names one operation and the single write in it that fails. The index that does not apply is -1.
struct FailingWriteCase {
  const char* name;
  enum Operation { kReplace, kSaveNew, kDelete } operation;
  int failingInsert;
  int failingDelete;
};

class FailingWriteTest : public testing::TestWithParam<std::tuple<Database, FailingWriteCase>> {};

// Saves a filter through an ordinary table, then runs one operation through a failing table on the
// same rows and checks that nothing changed. It returns void so that ASSERT can be used, which
// leaves only this function when it fails.
template <typename Table>
void CheckNothingChangesWhenAWriteFails(const TableDatabase& database, const FailingWriteCase& c) {
  std::vector<std::unique_ptr<CCondition>> children;
  for (const char* name : {"a", "b", "c"}) children.push_back(Leaf(name));
  const auto before = Group("before", 0, std::move(children));
  UINT id = 0;
  {
    // The block ends the first table before the failing one opens, so its four inserts are not
    // counted and it holds nothing on the rows.
    auto table = database.OpenTable();
    ASSERT_TRUE(table);
    ASSERT_TRUE(CFilterTableStorage(table.get()).SaveFilter("CLIENTS", id, before.get()));
  }
  FailingWrites<Table> table;
  ASSERT_TRUE(table.Open(database.Location(), database.TableName())) << table.LastFailure().message;
  table.failingInsert = c.failingInsert;
  table.failingDelete = c.failingDelete;
  CFilterTableStorage storage(&table);
  std::vector<std::unique_ptr<CCondition>> otherChildren;
  for (const char* name : {"x", "y", "z", "w"}) otherChildren.push_back(Leaf(name));
  const auto after = Group("after", 1, std::move(otherChildren));
  // Each operation gets its own variable: newId stays 0 unless the save of a new filter changes
  // it, and `id` is kept for the checks that follow.
  UINT newId = 0;
  UINT sameId = id;
  const int result = c.operation == FailingWriteCase::kReplace   ? storage.SaveFilter("CLIENTS", sameId, after.get())
                     : c.operation == FailingWriteCase::kSaveNew ? storage.SaveFilter("CLIENTS", newId, after.get())
                                                                 : storage.DeleteFilter("CLIENTS", id);
  EXPECT_EQ(result, 0);
  EXPECT_NE(table.LastFailure().message.find("injected: the disk is full"), std::string::npos) << table.LastFailure().message;
  // In the new-filter case the root row is inserted before the failure and already has an
  // identifier. The caller must not receive it, since that row is undone.
  EXPECT_EQ(newId, 0u);
  EXPECT_EQ(database.CountRows(), 4) << "no row was written or deleted";
  // The load uses the same table that just failed, so it also shows that the connection is usable
  // again after the failed change was given up.
  UINT loadedId = id;
  std::unique_ptr<CCondition> loaded(storage.LoadFilter("CLIENTS", loadedId, nullptr, nullptr));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetName().str(), "before");
  EXPECT_EQ(ChildNames(loaded.get()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(table.HoldsLock(id)) << "a failed delete gives its lock back";
}

// Calls `check` with std::type_identity of the filter table class of the database.
template <typename Check>
void WithTableClass(Database kind, Check check) {
  // Turns the run-time database kind into a compile-time type. type_identity carries the class
  // without creating a table, so `check` is compiled for both classes and runs for one.
  if (kind == Database::kSqlite)
    check(std::type_identity<CSqliteFilterTable>{});
  else
    check(std::type_identity<CPostgresFilterTable>{});
}

TEST_P(FailingWriteTest, AFailedWriteLeavesTheFilterAsItWas) {
  const Database kind = std::get<0>(GetParam());
  const FailingWriteCase& c = std::get<1>(GetParam());
  TableDatabase database(kind);
  ORVA_REQUIRE_DATABASE(database);
  WithTableClass(kind, [&](auto table) {
    // `decltype(table)::type` unpacks the class again; the value of `table` itself is not used.
    CheckNothingChangesWhenAWriteFails<typename decltype(table)::type>(database, c);
  });
}

// The indexes follow the order of the writes. A replace inserts only children, so insert 2 is "z";
// a new filter inserts its root first, so insert 1 is "x". A delete removes the children as 0, 1
// and 2 and the root as 3. If that order changes, these numbers must change too: an index that is
// never reached lets the operation succeed and the test fail.
const FailingWriteCase kFailingWrites[] = {
    {"RemovingTheSecondOldRowOfAReplace", FailingWriteCase::kReplace, -1, 1},
    {"TheThirdNewRowOfAReplace", FailingWriteCase::kReplace, 2, -1},
    {"TheSecondRowOfANewFilter", FailingWriteCase::kSaveNew, 1, -1},
    {"TheRootRowOfADelete", FailingWriteCase::kDelete, -1, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, FailingWriteTest,
                         testing::Combine(testing::Values(Database::kSqlite, Database::kPostgres),
                                          testing::ValuesIn(kFailingWrites)),
                         [](const auto& info) {
                           // Joins the database name and the case name, because two databases
                           // times four cases need eight different test names.
                           return DatabaseName(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

// A real table whose n-th read of the rows below a parent fails, as on a broken connection.
template <typename Table>
class FailingSubReads : public Table {
 public:
  // Fails the read of sub-rows `read` (counted from 0) from now on; -1 for none.
  void FailSubRead(int read) {
    // Setting the counter back to 0 leaves out the reads made by earlier operations, such as the
    // save that prepares the filter, so `read` counts within the next load.
    m_failingSubRead = read;
    m_subReads = 0;
  }

 protected:
  bool ReadSubRows(const CString& rubric, UINT parent, std::vector<SFilterRow>& rows) override {
    // The counter passes the chosen index once, so one read fails and later ones go to the real
    // table. That is what lets the same object load successfully afterwards.
    return m_subReads++ == m_failingSubRead ? this->Failed("injected: the connection broke")
                                          : Table::ReadSubRows(rubric, parent, rows);
  }

 private:
  int m_failingSubRead = -1;
  int m_subReads = 0;
};

struct FailingSubReadCase {
  const char* name;
  int failingSubRead;
};

class FailingSubReadTest : public testing::TestWithParam<std::tuple<Database, FailingSubReadCase>> {};

// A load whose read of some rows failed loads nothing, rather than the tree without those rows.
template <typename Table>
void CheckAFailedReadLoadsNothing(const TableDatabase& database, const FailingSubReadCase& c) {
  std::vector<std::unique_ptr<CCondition>> inner;
  for (const char* name : {"x", "y"}) inner.push_back(Leaf(name));
  std::vector<std::unique_ptr<CCondition>> children;
  children.push_back(Leaf("a"));
  children.push_back(Group("g", 1, std::move(inner)));
  children.push_back(Leaf("c"));
  const auto filter = Group("whole", 0, std::move(children));
  FailingSubReads<Table> table;
  ASSERT_TRUE(table.Open(database.Location(), database.TableName())) << table.LastFailure().message;
  CFilterTableStorage storage(&table);
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("CLIENTS", id, filter.get())) << table.LastFailure().message;
  // Armed only after the save, so that the filter is stored whole and the failure falls in the
  // load.
  table.FailSubRead(c.failingSubRead);
  UINT loadedId = id;
  std::unique_ptr<CCondition> loaded(storage.LoadFilter("CLIENTS", loadedId, nullptr, nullptr));
  EXPECT_FALSE(loaded) << "loaded " << (loaded ? loaded->GetConjConditionCount() : 0) << " children";
  const std::string& failure = table.LastFailure().message;
  EXPECT_NE(failure.find("injected: the connection broke"), std::string::npos) << failure;
  // Nothing is reset in between: the second load must neither reuse partial rows from the first
  // nor stay in its failed state.
  loaded.reset(storage.LoadFilter("CLIENTS", loadedId, nullptr, nullptr));
  ASSERT_TRUE(loaded) << "the next load reads again: " << table.LastFailure().message;
  EXPECT_EQ(ChildNames(loaded.get()), (std::vector<std::string>{"a", "g", "c"}));
  // The second child is the group "g"; `&*` turns the iterator into the pointer that ChildNames
  // takes. This checks the nested rows too, which the names one level up would not show.
  EXPECT_EQ(ChildNames(&*std::next(loaded->Children().begin())), (std::vector<std::string>{"x", "y"}));
}

TEST_P(FailingSubReadTest, AFailedReadLoadsNothing) {
  const Database kind = std::get<0>(GetParam());
  const FailingSubReadCase& c = std::get<1>(GetParam());
  TableDatabase database(kind);
  ORVA_REQUIRE_DATABASE(database);
  WithTableClass(kind, [&](auto table) { CheckAFailedReadLoadsNothing<typename decltype(table)::type>(database, c); });
}

// Read 0 fetches the rows below the root and read 1 those below "g". In the second case part of
// the tree has already been read when the failure comes, and it must be dropped rather than
// returned.
const FailingSubReadCase kFailingSubReads[] = {
    {"TheRootsChildren", 0},
    {"TheNestedGroupsChildren", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, FailingSubReadTest,
                         testing::Combine(testing::Values(Database::kSqlite, Database::kPostgres),
                                          testing::ValuesIn(kFailingSubReads)),
                         [](const auto& info) {
                           return DatabaseName(std::get<0>(info.param)) + std::get<1>(info.param).name;
                         });

// A table made by another program: the filter table's columns without its constraints, so that
// identifiers, parents and orders may be 0, negative or beyond 32 bits.
class ForeignRowsTest : public testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    ORVA_REQUIRE_DATABASE(m_database);
    const bool sqlite = GetParam() == Database::kSqlite;
    // Both statements list the columns in the same order, because Insert gives values without
    // column names. BY DEFAULT lets PostgreSQL accept the explicit identifiers of the tests, which
    // GENERATED ALWAYS would refuse.
    m_database.Query(sqlite ? "CREATE TABLE {table} (id INTEGER PRIMARY KEY, parent_id INTEGER, sort_order INTEGER,"
                              " rubric TEXT, name TEXT, automatic_name INTEGER, conj INTEGER, type INTEGER,"
                              " variable TEXT, array_index INTEGER, relation INTEGER, value BLOB)"
                            : "CREATE TABLE {table} (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
                              " parent_id bigint, sort_order bigint, rubric text, name text, automatic_name integer,"
                              " conj integer, type integer, variable text, array_index integer, relation integer,"
                              " value bytea)");
    m_table = m_database.OpenTable();
    ASSERT_TRUE(m_table);
    m_storage.Open(m_table.get());
  }

  // Takes 64-bit numbers and writes plain SQL, going around the storage's own 32-bit fields. A
  // parent of 0 makes a root row. `name` goes between quotes as it is, so it must not contain one.
  void Insert(long long id, long long parent, long long order, const char* name, int type) {
    const std::string value = GetParam() == Database::kSqlite ? "zeroblob(80)" : "decode(repeat('00', 80), 'hex')";
    m_database.Query("INSERT INTO {table} VALUES (" + std::to_string(id) + ", " + std::to_string(parent) + ", " +
                     std::to_string(order) + ", 'CLIENTS', '" + name + "', 0, 0, " + std::to_string(type) +
                     ", 'V', 0, 1, " + value + ")");
  }

  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    CString name;
    UINT id = 0;
    // Asks for rising indexes until the storage reports the end, giving entries such as "1 first".
    // The identifier is part of the text so that a row listed under a shortened number would show.
    for (int index = 0; m_storage.EnumFilters(index, "CLIENTS", name, id); ++index)
      names.push_back(std::to_string(id) + " " + name.str());
    return names;
  }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // storage goes before the table it points to, and the table before its database.
  TableDatabase m_database{GetParam()};
  std::unique_ptr<CDatabaseFilterTable> m_table;
  CFilterTableStorage m_storage;
};

TEST_P(ForeignRowsTest, RowsWhoseNumbersDoNotFit32BitsNeverStandForAnotherRow) {
  constexpr long long k2To32 = 4294967296LL;
  // Filters 1 and 2 are the only rows whose numbers all fit and are usable. Every row after them
  // would collide with one of these two, or land below it, if its numbers were cut to 32 bits:
  // 4294967297 would become 1.
  Insert(1, 0, 0, "first", CCondition::eGroup);
  Insert(2, 0, 0, "second", CCondition::eGroup);
  Insert(k2To32 + 1, 0, 0, "too big", CCondition::eGroup);  // would be cut to 1
  Insert(0, 1, 0, "zero", CCondition::eGroup);  // as a group, the rubric's root rows would be its children
  Insert(k2To32 + 3, 2, 0, "big child", CCondition::eTest);  // would be cut to 3
  Insert(5, 2, k2To32, "big order", CCondition::eTest);  // would be cut to order 0
  Insert(6, k2To32 + 2, 0, "big parent", CCondition::eTest);  // would be a child of 2

  EXPECT_EQ(Listed(), (std::vector<std::string>{"1 first", "2 second"}));
  // Filter 1 has only the row with identifier 0 below it, and filter 2 only rows with an
  // identifier, order or parent out of range, so both must load as empty groups.
  for (UINT id : {1u, 2u}) {
    std::unique_ptr<CCondition> loaded(m_storage.LoadFilter("CLIENTS", id, nullptr, nullptr));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ChildNames(loaded.get()), std::vector<std::string>{}) << "no refused row and no other filter";
  }
  EXPECT_FALSE(m_table->Find(3, 0));
  EXPECT_TRUE(m_storage.DeleteFilter("CLIENTS", 1));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"2 second"})) << "deleting filter 1 deleted no other filter";
  // Counted by SQL because the storage does not list this row. Had its identifier been cut to 1
  // anywhere in the delete, it would have gone together with filter 1.
  EXPECT_EQ(m_database.Query("SELECT count(*) FROM {table} WHERE id = " + std::to_string(k2To32 + 1)), "1");
}

TEST_P(ForeignRowsTest, ANewIdentifierBeyond32BitsFailsTheSaveAndWritesNothing) {
  // 4294967295 is the largest 32-bit identifier and still valid, so this row must stay listed at
  // the end; the next one assigned would be 4294967296.
  Insert(4294967295LL, 0, 0, "last", CCondition::eTest);
  // SQLite picks one more than the largest identifier in the table, but a PostgreSQL sequence does
  // not notice identifiers inserted by hand, so it is moved forward here to reach the same limit.
  if (GetParam() == Database::kPostgres) m_database.Query("SELECT setval(pg_get_serial_sequence('{table}', 'id'), 4294967295)");
  UINT id = 0;
  EXPECT_FALSE(m_storage.SaveFilter("CLIENTS", id, Leaf("new").get()));
  EXPECT_EQ(id, 0u);
  EXPECT_NE(m_table->LastFailure().message.find("does not fit 32 bits"), std::string::npos) << m_table->LastFailure().message;
  // The identifier is known only once the database has assigned it, so the refused row must be
  // taken back; a count of 2 would mean it stayed.
  EXPECT_EQ(m_database.CountRows(), 1);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"4294967295 last"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, ForeignRowsTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& info) { return DatabaseName(info.param); });

// A host table whose identifiers are not unique, as a damaged or foreign table may be: the only
// way a row can come back as its own child or as its own ancestor.
class DamagedTable : public CDatabaseFilterTable {
 public:
  // Appends without looking for an existing identifier, which is how the duplicates arise. Fields
  // not set here keep the defaults of SFilterRow.
  void Add(UINT id, UINT parent, UINT order, const char* name, int type) {
    SFilterRow row;
    row.id = id;
    row.parent = parent;
    row.order = order;
    row.rubric = "CLIENTS";
    row.name = name;
    row.type = type;
    m_rows.push_back(row);
  }
  std::size_t RowCount() const { return m_rows.size(); }

 protected:
  // The loop tests only load and delete, so writing is refused outright.
  bool InsertRow(SFilterRow&) override { return false; }
  bool ReplaceRow(const SFilterRow&) override { return false; }
  // The first row added with the identifier wins. A test must therefore add the proper chain
  // before the looping row, or a lookup of identifier 1 could return the wrong one.
  bool ReadRow(UINT id, SFilterRow& row) override {
    return Take([&](const SFilterRow& candidate) { return candidate.id == id; }, row);
  }
  bool ReadSubRows(const CString& rubric, UINT parent, std::vector<SFilterRow>& rows) override {
    for (const SFilterRow& row : m_rows)
      if (row.rubric.Compare(rubric) == 0 && row.parent == parent) rows.push_back(row);
    // The sort is stable, so rows of equal order keep the order in which they were added and the
    // result does not vary.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    return true;
  }
  // Removes every row with the identifier, duplicates included, and reports success even when
  // there was none.
  bool DeleteRow(UINT id) override {
    std::erase_if(m_rows, [&](const SFilterRow& row) { return row.id == id; });
    return true;
  }
  bool ReadRootRows(const CString&, UINT, int, std::vector<SFilterRow>&) override { return true; }
  bool TryLock(UINT) override { return true; }
  void Unlock(UINT) override {}

 private:
  template <typename Match>
  bool Take(Match match, SFilterRow& row) {
    for (const SFilterRow& candidate : m_rows)
      if (match(candidate)) {
        row = candidate;
        return true;
      }
    return false;
  }
  std::vector<SFilterRow> m_rows;
};

// Searches the node itself first and then each subtree in order, returning the first match or
// null. The pointer belongs to the tree and is valid only as long as it is.
const CCondition* FindByName(const CCondition* condition, const char* name) {
  if (condition->GetName().Compare(name) == 0) return condition;
  for (const CCondition& child : condition->Children())
    if (const CCondition* found = FindByName(&child, name)) return found;
  return nullptr;
}

struct LoopCase {
  const char* name;
  UINT loopParent;  // the row below which a row claims an identifier of its own chain
  UINT loopId;
  UINT loopOrder;
  std::vector<std::string> childrenOfLoopParent;
  bool deleteFails;  // the looping row is a direct child of the root row
};

class FilterTableLoopTest : public testing::TestWithParam<LoopCase> {};

TEST_P(FilterTableLoopTest, LoadingStopsAtTheLoopingRow) {
  const LoopCase& loop = GetParam();
  DamagedTable table;
  // Indexed by row identifier, so names[3] is "inner"; the empty entry fills place 0, which no row
  // uses.
  const char* const names[] = {"", "filter", "group", "inner"};
  table.Add(1, 0, 0, "filter", CCondition::eGroup);
  table.Add(2, 1, 0, "group", CCondition::eGroup);
  table.Add(3, 2, 0, "inner", CCondition::eGroup);
  table.Add(loop.loopId, loop.loopParent, loop.loopOrder, "loop", CCondition::eGroup);
  // A sibling placed right behind the looping row. The expected lists never contain it, so they
  // show that reading this parent's children ends at the loop instead of skipping one row.
  table.Add(4, loop.loopParent, loop.loopOrder + 1, "after the loop", CCondition::eTest);
  CFilterTableStorage storage(&table);
  UINT id = 1;
  std::unique_ptr<CCondition> loaded(storage.LoadFilter("CLIENTS", id, nullptr, nullptr));
  ASSERT_TRUE(loaded);
  const CCondition* parent = FindByName(loaded.get(), names[loop.loopParent]);
  ASSERT_TRUE(parent);
  EXPECT_EQ(ChildNames(parent), loop.childrenOfLoopParent);
  EXPECT_EQ(ChildNames(FindByName(parent, "loop")), std::vector<std::string>{}) << "the looping row stays a leaf";
  // Deleting must end as well, whatever the loop. It is refused only where the root's own
  // identifier appears again directly below the root.
  EXPECT_EQ(storage.DeleteFilter("CLIENTS", 1), loop.deleteFails ? 0 : 1);
}

// In the first case row 1 lies below row 1: its children by order are "group", "loop" and "after
// the loop", and the last is not loaded. The others hang the loop below row 3 and claim identifier
// 3, its parent 2 or the root 1, so the check must cover the whole chain of ancestors and not just
// the direct parent.
INSTANTIATE_TEST_SUITE_P(
    Loops, FilterTableLoopTest,
    testing::Values(LoopCase{"SelfParentBelowTheRoot", 1, 1, 1, {"group", "loop"}, true},
                    LoopCase{"SelfParentDeeper", 3, 3, 0, {"loop"}, false},
                    LoopCase{"TwoRowLoop", 3, 2, 0, {"loop"}, false},
                    LoopCase{"LoopBackToTheRoot", 3, 1, 0, {"loop"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One table per place of the suite, kept (and for PostgreSQL dropped) until the process ends.
template <Database kKind>
std::unique_ptr<CFilterStorage> MakeTableStorage(const std::string& place, Opening opening) {
  if (opening == Opening::kNotOpened) return std::make_unique<CFilterTableStorage>();
  // There is one map for each database kind, as each instantiation has its own static. Asking
  // again for the same place finds the same database, so what one storage saved is there for the
  // next one opened on it.
  static std::map<std::string, std::unique_ptr<TableDatabase>> databases;
  auto& database = databases[place];
  if (!database) database = std::make_unique<TableDatabase>(kKind);
  // Records the failure and returns an unopened storage rather than null, so the suite's calls
  // still have an object to work on.
  if (!database->Unavailable().empty()) {
    ADD_FAILURE() << database->Unavailable();
    return std::make_unique<CFilterTableStorage>();
  }
  // Each call opens a new table object, so two storages of one place act as two users, and the
  // returned storage keeps its table alive.
  return std::make_unique<OwningTableStorage>(database->OpenTable());
}

using C = StorageConformance;
// Every instantiation of MakeTableStorage has the same signature, so the type taken from the
// SQLite one also accepts the PostgreSQL one.
constexpr StorageConformance TableConformance(const char* name, decltype(&MakeTableStorage<Database::kSqlite>) make) {
  return {name,
          make,
          C::NewIdentifier::kAssignedByHost,
          C::EmptyRename::kStoresEmptyNameSetsAutomatic,
          C::ResavedPosition::kKeepsPlace,  // both tables enumerate root rows in identifier order
          C::Writing::kImmediately,
          C::Locking::kRowLocks,
          C::RubricMatch::kExact};
}

std::vector<StorageConformance> TableConformances() {
  // SQLite must stay first: the test names of this suite are chosen by index, 0 being "Sqlite" and
  // anything else "Postgres".
  std::vector<StorageConformance> storages{TableConformance("SQLite table", MakeTableStorage<Database::kSqlite>)};
  if (!PostgresOptedOut())
    storages.push_back(TableConformance("PostgreSQL table", MakeTableStorage<Database::kPostgres>));
  return storages;
}

INSTANTIATE_TEST_SUITE_P(Table, StorageConformanceTest, testing::ValuesIn(TableConformances()),
                         [](const auto& info) { return info.index == 0 ? "Sqlite" : "Postgres"; });

INSTANTIATE_TEST_SUITE_P(Databases, FilterTableStorageTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& info) { return DatabaseName(info.param); });

}  // namespace
}  // namespace orva::test
