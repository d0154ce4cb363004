// The SQLite filter table as other processes and other users meet it: many processes opening a
// new database at the same moment, and a user who may only read the database or its directory
// (the test drops root's rights in a child process, since root may write anything).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "dictionary/Condition.h"
#include "hosts/SqliteFilterTable.h"
#include "storage/FilterTableStorage.h"
#include "tests/support/PrivateHive.h"
#include "tests/support/ProcessesAtOnce.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/StressRounds.h"

namespace orva::test {
namespace {

// Every round gets a directory of its own, so the twelve processes race to create a file that does
// not exist yet. Reusing one path would test that race only in the first round. Each process
// returns an empty string for success or its table's message, and the failures add up over the
// rounds.
TEST(SqliteFilterTableProcessesTest, ProcessesOpeningANewDatabaseAtOnceAllSucceed) {
  constexpr int kProcesses = 12;
  const int rounds = StressRounds(4);
  int failures = 0;
  for (int round = 0; round < rounds; ++round) {
    TemporaryDirectory directory;
    const std::string path = directory.File("filters.db");
    const int failed = FailuresOfProcessesAtOnce(kProcesses, [&path](int) -> std::string {
      CSqliteFilterTable table;
      return table.Open(path) ? "" : table.LastFailure().message;
    });
    // A negative count must stop the test before it is added, or it would cancel real failures
    // from other rounds in the sum.
    ASSERT_GE(failed, 0) << "a process could not be started";
    failures += failed;
  }
  EXPECT_EQ(failures, 0) << "of " << rounds * kProcesses << " opens";
}

struct ReadOnlyCase {
  const char* name;
  mode_t directoryMode;
  mode_t databaseMode;
  bool lockFileExists;
};

class SqliteReadOnlyTest : public testing::TestWithParam<ReadOnlyCase> {};

TEST_P(SqliteReadOnlyTest, FiltersListAndLoadAndLocksFailClearly) {
  const ReadOnlyCase& c = GetParam();
  TemporaryDirectory directory;
  const std::string path = directory.File("filters.db");
  UINT id = 0;
  {
    // The database is written with full rights, and this block closes the table before any mode
    // changes.
    CSqliteFilterTable table;
    ASSERT_TRUE(table.Open(path)) << table.LastFailure().message;
    CFilterTableStorage storage(&table);
    CCondition filter;
    filter.SetName("Clients actifs", 0);
    ASSERT_TRUE(storage.SaveFilter("CLIENTS", id, &filter));
  }
  // Without the lock file, locking would have to create one in a directory that allows no new
  // entries; with it, the file is there but has mode 0444. The removal comes before the
  // directory's chmod because deleting a file needs write permission on its directory.
  if (!c.lockFileExists) std::filesystem::remove(path + "-locks");
  ASSERT_EQ(chmod(path.c_str(), c.databaseMode), 0);
  if (c.lockFileExists) {
    ASSERT_EQ(chmod((path + "-locks").c_str(), c.databaseMode), 0);
  }
  ASSERT_EQ(chmod(directory.Path().c_str(), c.directoryMode), 0);

  // The child can only hand back text, so each step appends its outcome to one string and the
  // parent checks it afterwards. A failed open ends the child's work at once, since the later
  // steps need the table.
  const std::string seen = RunAsNobody([&] {
    CSqliteFilterTable table;
    if (!table.Open(path)) return "open failed: " + table.LastFailure().message;
    CFilterTableStorage storage(&table);
    CString name;
    UINT listed = 0;
    std::string text = storage.EnumFilters(0, "CLIENTS", name, listed) ? "listed " + name.str() : "not listed";
    UINT loaded = id;
    std::unique_ptr<CCondition> filter(storage.LoadFilter("CLIENTS", loaded, nullptr, nullptr));
    text += filter ? "; loaded " + filter->GetName().str() : "; not loaded: " + table.LastFailure().message;
    text += storage.LockFilter(id) ? "; locked" : "; lock failed: " + table.LastFailure().message;
    CCondition another;
    UINT newId = 0;
    text += storage.SaveFilter("CLIENTS", newId, &another) ? "; saved" : "; save failed: " + table.LastFailure().message;
    return text;
  }).text;
  // Write permission comes back here because the files in a 0555 directory could not be deleted by
  // an ordinary user.
  chmod(directory.Path().c_str(), 0700);
  // The cut at "; lock" fits both "; locked" and "; lock failed", so this line judges the reads
  // alone.
  EXPECT_EQ(seen.substr(0, seen.find("; lock")), "listed Clients actifs; loaded Clients actifs");
  EXPECT_NE(seen.find("; lock failed: " + path + "-locks: cannot open the lock file for writing"), std::string::npos)
      << seen;
  EXPECT_NE(seen.find("; save failed: " + path + ": "), std::string::npos) << seen;
  EXPECT_NE(seen.find("readonly"), std::string::npos) << "the save's message ends with SQLite's reason: " << seen;
}

INSTANTIATE_TEST_SUITE_P(Modes, SqliteReadOnlyTest,
                         testing::Values(ReadOnlyCase{"ReadOnlyDatabaseFile", 0777, 0444, true},
                                         ReadOnlyCase{"ReadOnlyDirectory", 0555, 0444, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
