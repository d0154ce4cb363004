// The SQLite opener on real files: processes creating one new hive or filter table at the same
// moment all leave it in write-ahead-log mode, the read-only mode refuses writes but sees other
// connections' commits, the immutable mode reads a file without touching its directory, and
// every failure names the file.
#include "platform/SqliteDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hosts/SqliteFilterTable.h"
#include "platform/Registry.h"
#include "tests/support/PrivateHive.h"
#include "tests/support/ProcessesAtOnce.h"
#include "tests/support/StressRounds.h"

namespace orva::test {
namespace {

// Whether the file's header says write-ahead log (file format versions 2 and 2), as every later
// connection will find it.
bool HeaderSaysWriteAheadLog(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char header[20] = {};
  return file.read(header, sizeof header) && header[18] == 2 && header[19] == 2;
}

std::string Execute(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::string outcome = code == SQLITE_OK ? "ok" : message ? message : sqlite3_errstr(code);
  sqlite3_free(message);
  return outcome;
}

std::string FirstText(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  std::string text = "(no row)";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  if (sqlite3_step(statement) == SQLITE_ROW)
    text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  return text;
}

SqliteConnection OpenOrFail(const std::string& path, SqliteAccess access) {
  SqliteOpened opened = OpenSqlite(path, access);
  EXPECT_TRUE(opened) << opened.message;
  return std::move(opened.db);
}

struct Creator {
  const char* name;
  // Creates the store in `path` in this process; the reason when that fails.
  std::string (*create)(const std::string& path, int process);
};

const Creator kCreators[] = {
    {"Hive",
     [](const std::string& path, int process) -> std::string {
       setenv("ORVA_REGISTRY", path.c_str(), 1);
       HKEY key = nullptr;
       const std::string name = "Software\\Process" + std::to_string(process);
       const LONG error = RegCreateKeyEx(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                         &key, nullptr);
       if (error != ERROR_SUCCESS) return RegistryErrorReason(error);
       RegCloseKey(key);
       return "";
     }},
    {"FilterTable",
     [](const std::string& path, int) -> std::string {
       CSqliteFilterTable table;
       const Result opened = table.Open(path);
       return opened ? "" : opened.message;
     }},
};

class ConcurrentCreationTest : public testing::TestWithParam<Creator> {};

// Each process switches its own connection; one that met another's lock at that moment and went
// on in rollback-journal mode would create the file in that mode for good.
TEST_P(ConcurrentCreationTest, ProcessesCreatingOneNewFileAtOnceLeaveItInWriteAheadLogMode) {
  constexpr int kProcesses = 8;
  const int rounds = StressRounds(6);
  int failures = 0;
  int rollbackJournals = 0;
  for (int round = 0; round < rounds; ++round) {
    TemporaryDirectory directory;
    const std::string path = directory.File("store.db");
    const int failed = FailuresOfProcessesAtOnce(kProcesses, [&](int process) { return GetParam().create(path, process); });
    ASSERT_GE(failed, 0) << "a process could not be started";
    failures += failed;
    if (!HeaderSaysWriteAheadLog(path)) ++rollbackJournals;
  }
  EXPECT_EQ(failures, 0) << "of " << rounds * kProcesses << " processes";
  EXPECT_EQ(rollbackJournals, 0) << "of " << rounds << " files stayed in rollback-journal mode";
}

INSTANTIATE_TEST_SUITE_P(Stores, ConcurrentCreationTest, testing::ValuesIn(kCreators),
                         [](const auto& info) { return std::string(info.param.name); });

// A database in write-ahead-log mode holding one row.
class SqliteOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    m_writer = OpenOrFail(m_path, SqliteAccess::kReadWriteCreate);
    ASSERT_TRUE(m_writer);
    ASSERT_EQ("ok", Execute(m_writer.get(), "CREATE TABLE t(x); INSERT INTO t VALUES('first')"));
    const SqliteResult logged = UseWriteAheadLog(m_writer.get(), m_path);
    ASSERT_TRUE(logged) << logged.message;
    ASSERT_TRUE(HeaderSaysWriteAheadLog(m_path));
  }

  TemporaryDirectory m_directory;
  const std::string m_path = m_directory.File("data.db");
  SqliteConnection m_writer;
};

TEST_F(SqliteOpenerTest, ReadOnlyRefusesWritesAndSeesOtherConnectionsCommits) {
  SqliteConnection reader = OpenOrFail(m_path, SqliteAccess::kReadOnly);
  ASSERT_TRUE(reader);
  EXPECT_EQ("first", FirstText(reader.get(), "SELECT x FROM t"));
  EXPECT_EQ("attempt to write a readonly database", Execute(reader.get(), "INSERT INTO t VALUES('refused')"));
  EXPECT_EQ("attempt to write a readonly database", Execute(reader.get(), "CREATE TABLE u(y)"));
  const SqliteResult logged = UseWriteAheadLog(reader.get(), m_path);
  EXPECT_TRUE(logged) << "a database this connection may only read keeps its mode: " << logged.message;

  ASSERT_EQ("ok", Execute(m_writer.get(), "UPDATE t SET x = 'second'"));
  EXPECT_EQ("second", FirstText(reader.get(), "SELECT x FROM t"));
  EXPECT_EQ("1", FirstText(reader.get(), "SELECT count(*) FROM t"));
}

// A directory that this user may not write takes no file beside the database either.
TEST_F(SqliteOpenerTest, ImmutableReadsAFileAndMakesNothingBesideIt) {
  // Checkpointed and closed, as a file copied from elsewhere stands.
  m_writer.reset();
  const std::string directory = m_directory.File("shelf");
  std::filesystem::create_directory(directory);
  const std::string path = directory + "/data #1?.db";
  std::filesystem::copy_file(m_path, path);

  SqliteConnection reader = OpenOrFail(path, SqliteAccess::kImmutable);
  ASSERT_TRUE(reader);
  EXPECT_EQ("first", FirstText(reader.get(), "SELECT x FROM t"));
  EXPECT_EQ("attempt to write a readonly database", Execute(reader.get(), "INSERT INTO t VALUES('refused')"));
  reader.reset();
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator()))
      << "the immutable reader made a file beside the database";
}

TEST(SqliteOpenerFailureTest, EveryAccessNamesTheFileItCannotOpen) {
  TemporaryDirectory directory;
  const std::string path = directory.File("missing/data.db");
  for (const SqliteAccess access : {SqliteAccess::kReadWriteCreate, SqliteAccess::kReadOnly, SqliteAccess::kImmutable}) {
    const SqliteOpened opened = OpenSqlite(path, access);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(opened.db);
    EXPECT_EQ((opened.code & 0xFF), SQLITE_CANTOPEN);
    EXPECT_EQ(0u, opened.message.rfind(path + ": cannot open the database: unable to open database file", 0))
        << opened.message;
  }
}

TEST(SqliteOpenerFailureTest, AJournalModeThatCannotBeWriteAheadIsAFailure) {
  SqliteOpened opened = OpenSqlite(":memory:", SqliteAccess::kReadWriteCreate);
  ASSERT_TRUE(opened) << opened.message;
  const SqliteResult logged = UseWriteAheadLog(opened.db.get(), "in memory");
  EXPECT_FALSE(logged);
  EXPECT_EQ("in memory: cannot switch to the write-ahead log: the database stays in \"memory\" journal mode",
            logged.message);
}

}  // namespace
}  // namespace orva::test
