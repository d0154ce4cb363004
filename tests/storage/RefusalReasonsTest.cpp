// The true reason of a refused save or rename in LastResult, for the registry and the SQLite
// table storage: a write that fails on the disk (a file size limit, which holds for root too),
// a hive or database this user may only read (a process of another user), and one that another
// process keeps busy past the timeout.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "hosts/SqliteFilterTable.h"
#include "storage/FilterRegistryStorage.h"
#include "storage/FilterTableStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PrivateHive.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {

struct ReasonCase {
  const char* name;
  // An opened storage over the test's place (its directory; the hive is private to it).
  std::unique_ptr<CFilterStorage> (*make)(const std::string& place);
  const char* failedWrite;     // what the message says of a write the disk refused
  const char* readOnlySave;    // of a save into a store this user may only read
  const char* readOnlyRename;  // of a rename there
  const char* busy;            // of a save while another process keeps the store busy
  const char* file;            // the store's file in the place
};

void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

std::unique_ptr<CFilterStorage> MakeRegistry(const std::string&) {
  return std::make_unique<CFilterRegistryStorage>("Gestion");
}

class SqliteStorage : public CFilterTableStorage {
 public:
  explicit SqliteStorage(const std::string& path) {
    const orva::Result opened = m_opened.Open(path);
    EXPECT_TRUE(opened) << opened.message;
    Open(&m_opened);
  }

 private:
  CSqliteFilterTable m_opened;
};

std::unique_ptr<CFilterStorage> MakeSqlite(const std::string& place) {
  return std::make_unique<SqliteStorage>(place + "/filters.db");
}

const ReasonCase kReasonCases[] = {
    {"Registry", MakeRegistry, "reading or writing the hive file failed", "the hive is read-only for this user",
     "the hive is read-only for this user", "another process kept the hive busy past the timeout", "registry.db"},
    {"SqliteTable", MakeSqlite, "cannot commit: disk I/O error", "cannot write: attempt to write a readonly database",
     "cannot open the lock file for writing, so no filter can be locked: Permission denied", "database is locked",
     "filters.db"},
};

// A filter whose rows outgrow the size limit.
std::unique_ptr<CCondition> MakeLargeFilter() {
  auto group = MakeGroup("large", CCondition::eAnd, {});
  const std::string name(900, 'n');
  for (int i = 0; i < 200; ++i) group->AddConjCondition(MakeTest(name.c_str(), "V", 0, 1).release());
  return group;
}

class RefusalReasonsTest : public testing::TestWithParam<ReasonCase> {
 protected:
  std::unique_ptr<CFilterStorage> Make() const { return GetParam().make(m_hive.Directory().Path()); }
  // Saves a small filter so that every file of the place exists; its identifier.
  UINT Prepare() {
    auto storage = Make();
    UINT id = 0;
    EXPECT_TRUE(storage->SaveFilter("R", id, MakeTest("small", "V", 0, 1).get())) << storage->LastResult().message;
    return id;
  }
  PrivateHive m_hive;
};

TEST_P(RefusalReasonsTest, AWriteTheDiskRefusesIsNamedAsTheReason) {
  const UINT stored = Prepare();
  auto storage = Make();
  ASSERT_TRUE(storage->IsOpened());
  {
    const FileSizeLimit limit(64 * 1024);
    UINT id = 0;
    EXPECT_FALSE(storage->SaveFilter("R", id, MakeLargeFilter().get()));
  }
  const std::string& message = storage->LastResult().message;
  EXPECT_NE(message.find("cannot save a new filter: "), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().failedWrite), std::string::npos) << message;
  UINT loaded = stored;
  EXPECT_TRUE(std::unique_ptr<CCondition>(storage->LoadFilter("R", loaded, nullptr, nullptr))) << "the store stays usable";
}

// Run by a process of the unprivileged user "nobody" over root's files of mode 0644.
TEST_P(RefusalReasonsTest, AStoreThisUserMayOnlyReadIsNamedAsTheReason) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process of another user";
  const UINT stored = Prepare();
  ASSERT_EQ(chmod(m_hive.Directory().Path().c_str(), 0755), 0);
  const NobodysRun run = RunAsNobody([&] {
    auto storage = Make();
    UINT id = 0;
    std::string told = storage->SaveFilter("R", id, MakeTest("new", "V", 0, 1).get()) ? "saved" : "";
    told += "\n" + storage->LastResult().message;
    told += storage->RenameFilter("R", stored, "renamed") ? "\nrenamed" : "\n" + storage->LastResult().message;
    return told;
  });
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "exit " << WEXITSTATUS(run.status);
  const std::string& told = run.text;
  const std::size_t renamed = told.rfind('\n');
  ASSERT_NE(renamed, std::string::npos) << told;
  EXPECT_NE(told.substr(0, renamed).find(std::string("cannot save a new filter: ")), std::string::npos) << told;
  EXPECT_NE(told.substr(0, renamed).find(GetParam().readOnlySave), std::string::npos) << told;
  EXPECT_NE(told.substr(renamed).find("cannot rename filter " + std::to_string(stored)), std::string::npos) << told;
  EXPECT_NE(told.substr(renamed).find(GetParam().readOnlyRename), std::string::npos) << told;
}

// Another process holds the store's write lock (a transaction it never ends) until it is killed;
// the save waits out the timeout, then says why.
TEST_P(RefusalReasonsTest, AStoreAnotherProcessKeepsBusyIsNamedAsTheReason) {
  Prepare();
  const std::string file = m_hive.Directory().File(GetParam().file);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(ready[0]);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      _exit(2);
    if (write(ready[1], "y", 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(ready[1]);
  char held = 0;
  const bool holding = read(ready[0], &held, 1) == 1;
  close(ready[0]);
  auto storage = Make();
  UINT id = 0;
  const bool saved = holding && storage->SaveFilter("R", id, MakeTest("new", "V", 0, 1).get());
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  ASSERT_TRUE(holding) << "the other process could not take the write lock";
  EXPECT_FALSE(saved);
  const std::string& message = storage->LastResult().message;
  EXPECT_NE(message.find(file), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().busy), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Storages, RefusalReasonsTest, testing::ValuesIn(kReasonCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
