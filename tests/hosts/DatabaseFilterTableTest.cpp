// The SQLite and PostgreSQL filter tables themselves: the schema they create and refuse, texts in
// UTF-8, identifiers the database gives, row locks between processes that die with their
// holder, rows written by other programs, and what a read transaction refuses and keeps.
#include "hosts/DatabaseFilterTable.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "hosts/PostgresFilterTable.h"
#include "hosts/SqliteFilterTable.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {

// Exercises the filter tables against real databases, mostly with two handles on one table, so
// that what one user wrote or locked is judged through another handle or a plain SQL query. A
// handle carries one current row: the setters fill it, Update writes it, and Find or FindSub moves
// it, so the order of these calls decides which row an Update or Delete touches. The tests of this
// fixture run once for each database; those on read transactions build their own database from a
// pair of parameters. The tests at the end cover what belongs to one database alone, such as the
// lock file or a connection string.
class DatabaseFilterTableTest : public testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    ORVA_REQUIRE_DATABASE(m_database);
    m_table = m_database.OpenTable();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
    // m_table without checking it for null.
    ASSERT_TRUE(m_table);
  }

  // Inserts a root row of rubric CLIENTS and returns its identifier.
  UINT InsertRoot(const CString& name) {
    // Identifier 0 makes Update insert a row and take the identifier the database gives; any other
    // value makes it replace the row of that identifier.
    m_table->SetID(0);
    m_table->SetParentID(0);
    m_table->SetOrder(0);
    m_table->SetRubric("CLIENTS");
    m_table->SetName(name);
    const BYTE value[80] = {};
    m_table->SetValue(value);
    // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in a
    // function returning UINT.
    EXPECT_TRUE(m_table->Update()) << m_table->LastFailure().message;
    return m_table->GetID();
  }

  // Opens the table as another program would, by its own kind and location; null, with `error`
  // saying why, when it does not open.
  std::unique_ptr<CDatabaseFilterTable> OpenOther(const std::string& table, std::string& error) {
    // Generic so that one body serves both table classes; the returned pointer converts to the
    // base class by a move. The message is copied before the result is tested, so it is there when
    // null is returned.
    const auto open = [&](auto other) -> std::unique_ptr<CDatabaseFilterTable> {
      const orva::Result opened = other->Open(m_database.Location(), table);
      error = opened.message;
      if (!opened) return nullptr;
      return other;
    };
    if (m_database.Kind() == Database::kSqlite) return open(std::make_unique<CSqliteFilterTable>());
    return open(std::make_unique<CPostgresFilterTable>());
  }

  // Declared before m_table on purpose: members are destroyed in reverse order, so the table
  // handle goes while its database object still exists.
  TableDatabase m_database{GetParam()};
  std::unique_ptr<CDatabaseFilterTable> m_table;
};

TEST_P(DatabaseFilterTableTest, TextsAreStoredAsUtf8AndComeBackAsTheyWere) {
  // The bytes are Windows-1252. The literal is split after \xE9 because a hex escape takes every
  // hex digit that follows, and the next letter is an e.
  const UINT id = InsertRoot("Ann\xE9" "e \x80 \x81");
  // The raw query shows the stored bytes without the table's conversion: E9 becomes C3 A9, 80 is
  // the euro sign and becomes E2 82 AC, and 81, which has no character in Windows-1252, is kept as
  // U+0081, C2 81.
  EXPECT_EQ(m_database.Query("SELECT name FROM {table} WHERE id = " + std::to_string(id)),
            "Ann\xC3\xA9" "e \xE2\x82\xAC \xC2\x81");
  // A second handle has to fetch the row from the database, so the text cannot come from what the
  // first one still holds in memory.
  auto other = m_database.OpenTable();
  ASSERT_TRUE(other->Find(id, 0));
  CString name;
  other->GetName(name);
  EXPECT_EQ(name.str(), "Ann\xE9" "e \x80 \x81");
}

TEST_P(DatabaseFilterTableTest, IdentifiersComeFromTheDatabaseAndAreNotReused) {
  const UINT first = InsertRoot("a");
  const UINT second = InsertRoot("b");
  EXPECT_NE(first, 0u);
  EXPECT_GT(second, first);
  ASSERT_TRUE(m_table->Find(second, 0));
  ASSERT_TRUE(m_table->Delete());
  EXPECT_FALSE(m_table->Find(second, 0));
  EXPECT_FALSE(m_table->Delete()) << "the row is gone";
  // The deleted row had the highest identifier, the one case where a database that takes the
  // highest present value plus one would hand out the same number again.
  EXPECT_GT(InsertRoot("c"), second);
  m_table->SetID(second);
  EXPECT_FALSE(m_table->Update()) << "replacing a row that is not there";
}

TEST_P(DatabaseFilterTableTest, FindSubSeesTheRowsAsThisUserLastWroteThem) {
  const UINT root = InsertRoot("root");
  // The rubric is not set here: the handle keeps CLIENTS from InsertRoot. A change that cleared
  // the fields after Update would make the FindSub calls below miss.
  const auto insertChild = [&](UINT order, const char* name) {
    m_table->SetID(0);
    m_table->SetParentID(root);
    m_table->SetOrder(order);
    m_table->SetName(name);
    EXPECT_TRUE(m_table->Update()) << m_table->LastFailure().message;
    return m_table->GetID();
  };
  const UINT first = insertChild(0, "first");
  ASSERT_TRUE(m_table->FindSub("CLIENTS", root, 0));
  // Asked while order 1 is still free, so that an answer remembered from this miss would make the
  // same question fail after the insert below.
  EXPECT_FALSE(m_table->FindSub("CLIENTS", root, 1));
  insertChild(1, "second");
  ASSERT_TRUE(m_table->FindSub("CLIENTS", root, 1));
  // Order 0 is looked up last to make the first child the current row again, since Delete removes
  // the current row.
  ASSERT_TRUE(m_table->FindSub("CLIENTS", root, 0));
  EXPECT_EQ(m_table->GetID(), first);
  ASSERT_TRUE(m_table->Delete());
  EXPECT_FALSE(m_table->FindSub("CLIENTS", root, 0));
  // The child at order 1 still exists, so only the case of the rubric's letters can make this
  // miss.
  EXPECT_FALSE(m_table->FindSub("clients", root, 1)) << "the rubric compares exactly";
  // Another user's rows appear from this user's next Find on.
  auto other = m_database.OpenTable();
  other->SetID(0);
  other->SetParentID(root);
  other->SetOrder(2);
  other->SetRubric("CLIENTS");
  ASSERT_TRUE(other->Update());
  // This Find is what lets the other user's row be seen; the FindSub after it is not promised to
  // see that row without it.
  ASSERT_TRUE(m_table->Find(root, 0));
  EXPECT_TRUE(m_table->FindSub("CLIENTS", root, 2));
}

TEST_P(DatabaseFilterTableTest, ReopeningFindsTheTableAndOtherColumnsAreRefused) {
  const UINT id = InsertRoot("kept");
  std::string error;
  EXPECT_TRUE(OpenOther(m_database.TableName(), error)) << error;
  // The row must survive a second opening, which shows that opening an existing table neither
  // recreates nor empties it.
  ASSERT_TRUE(m_table->Find(id, 0));

  // A table with a foreign column, and without most of the expected ones, must be refused with a
  // message that names the odd column, here owner.
  m_database.Query("CREATE TABLE " + m_database.TableName() + "_other (id INTEGER PRIMARY KEY, name TEXT, owner TEXT)");
  EXPECT_FALSE(OpenOther(m_database.TableName() + "_other", error));
  EXPECT_NE(error.find("is not a filter table"), std::string::npos) << error;
  EXPECT_NE(error.find("owner"), std::string::npos) << error;
  m_database.Query("DROP TABLE " + m_database.TableName() + "_other");

  for (const char* name : {"", "1abc", "x\"; DROP TABLE y; --", "name with space"}) {
    EXPECT_FALSE(OpenOther(name, error)) << name;
    EXPECT_NE(error.find("cannot name a filter table"), std::string::npos) << error;
  }
}

// A name as long as PostgreSQL keeps whole names a table in both databases, its index made
// beside it; one byte more is refused before the database sees it (PostgreSQL would cut it
// short, so that two long names would share one table).
TEST_P(DatabaseFilterTableTest, TableNamesAreAcceptedUpToSixtyThreeBytes) {
  std::string longest = m_database.TableName() + "_";
  // Pads the name with n to exactly 63 bytes; the one n added at the end of the test makes it 64.
  longest.resize(63, 'n');
  std::string error;
  {
    std::unique_ptr<CDatabaseFilterTable> table = OpenOther(longest, error);
    ASSERT_TRUE(table) << error;
    table->SetID(0);
    table->SetRubric("CLIENTS");
    table->SetName("longest");
    ASSERT_TRUE(table->Update()) << table->LastFailure().message;
    // Opening the same name again while the first handle is open covers the path where the table
    // and its index already exist.
    std::unique_ptr<CDatabaseFilterTable> again = OpenOther(longest, error);
    ASSERT_TRUE(again) << error;
    ASSERT_TRUE(again->Find(table->GetID(), 0));
    CString name;
    again->GetName(name);
    EXPECT_EQ(name.str(), "longest");
  }
  EXPECT_EQ(m_database.Query("SELECT count(*) FROM \"" + longest + "\""), "1");
  m_database.Query("DROP TABLE \"" + longest + "\"");

  EXPECT_FALSE(OpenOther(longest + "n", error));
  EXPECT_NE(error.find("cannot name a filter table: use at most 63 letters"), std::string::npos) << error;
}

TEST_P(DatabaseFilterTableTest, TwoUsersLockRowsAgainstEachOther) {
  const UINT id = InsertRoot("a");
  auto other = m_database.OpenTable();
  ASSERT_TRUE(m_table->Find(id, 1));
  // The row is now locked twice by one user, yet the single Release below must free it: locks are
  // not counted.
  EXPECT_TRUE(m_table->Find(id, 1)) << "the holder finds its row again";
  EXPECT_FALSE(other->Find(id, 1));
  // A Find without a lock reads the row whoever holds it. It also makes the row current in the
  // other handle, so the Release that follows has a row it could wrongly free.
  EXPECT_TRUE(other->Find(id, 0));
  other->Release();
  EXPECT_FALSE(other->Find(id, 1)) << "a release by another user frees nothing";
  ASSERT_TRUE(m_table->Find(id, 0));
  m_table->Release();
  EXPECT_TRUE(other->Find(id, 1));
  // The other user still holds the lock taken on the line above; destroying the handle without a
  // Release must give it up.
  other.reset();
  EXPECT_TRUE(m_table->Find(id, 1)) << "closing a table releases its locks";
}

TEST_P(DatabaseFilterTableTest, ALockDiesWithItsKilledHolder) {
  const UINT id = InsertRoot("a");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child opens a connection of its own, reports over the pipe only once Find has answered,
  // then sleeps until killed. It never returns into GoogleTest, and no destructor of its handle
  // runs.
  if (child == 0) {
    auto holder = m_database.OpenTable();
    const char answer = holder && holder->Find(id, 1) ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    for (;;) pause();
  }
  // With the parent's write end closed, the read below returns 0 if the child dies before
  // answering, instead of blocking forever.
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  ASSERT_EQ(answer, 'y');
  EXPECT_FALSE(m_table->Find(id, 1)) << "the other process holds the row";
  // SIGKILL cannot be caught, so the lock can only go through the system or the server noticing
  // the death, not through cleanup code.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // The server notices the closed connection on its own schedule: wait for it, within reason.
  bool locked = false;
  // At most 200 attempts 50 ms apart, about 10 seconds of waiting; the loop ends at the first Find
  // that gets the lock.
  for (int attempt = 0; attempt < 200 && !locked; ++attempt) {
    locked = m_table->Find(id, 1);
    if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(locked);
}

// What a user tries inside a read transaction: writes are refused, a lock is taken and kept.
struct InsideReadCase {
  const char* name;
  enum Attempt { kBeginWrite, kReplaceRow, kInsertRow, kDeleteRow, kLockRow } attempt;
  const char* refusal;  // in LastFailure() when refused; null when the attempt succeeds
};

class InsideReadTest : public testing::TestWithParam<std::tuple<Database, InsideReadCase>> {};

TEST_P(InsideReadTest, WritesAreRefusedAndLocksKept) {
  const auto& [kind, c] = GetParam();
  TableDatabase database(kind);
  ORVA_REQUIRE_DATABASE(database);
  auto table = database.OpenTable();
  ASSERT_TRUE(table);
  const BYTE value[80] = {};
  table->SetID(0);
  table->SetRubric("CLIENTS");
  table->SetName("before");
  table->SetValue(value);
  ASSERT_TRUE(table->Update()) << table->LastFailure().message;
  const UINT id = table->GetID();

  ASSERT_TRUE(table->BeginReadTransaction()) << table->LastFailure().message;
  // Makes the row current inside the read, so that the replace and delete attempts have a valid
  // target and fail only because of the transaction.
  ASSERT_TRUE(table->Find(id, 0));
  int done = 0;
  switch (c.attempt) {
    case InsideReadCase::kBeginWrite:
      done = table->BeginTransaction();
      break;
    case InsideReadCase::kReplaceRow:
      table->SetName("changed");
      done = table->Update();
      break;
    case InsideReadCase::kInsertRow:
      // Turns the same Update from a replacement into an insert, which is refused with a message
      // of its own.
      table->SetID(0);
      done = table->Update();
      break;
    case InsideReadCase::kDeleteRow:
      done = table->Delete();
      break;
    case InsideReadCase::kLockRow:
      done = table->Find(id, 1);
      break;
  }
  const bool refused = c.refusal != nullptr;
  EXPECT_EQ(done, refused ? 0 : 1);
  if (refused) {
    EXPECT_NE(table->LastFailure().message.find(c.refusal), std::string::npos) << table->LastFailure().message;
  }
  EXPECT_EQ(table->EndReadTransaction(), refused ? 0 : 1) << "the end of the read reports the failed call";

  EXPECT_EQ(database.CountRows(), 1);
  EXPECT_EQ(database.Query("SELECT name FROM {table}"), "before");
  auto other = database.OpenTable();
  // Where the attempt was refused nobody holds the row, so the other user gets the lock; after
  // kLockRow it must fail. The handle is then closed, which frees any lock it took.
  EXPECT_EQ(other->Find(id, 1), refused ? 1 : 0) << "the lock taken in the read outlives it";
  other.reset();
  ASSERT_TRUE(table->BeginTransaction()) << "after the read, a write begins: " << table->LastFailure().message;
  EXPECT_TRUE(table->RollbackTransaction());
}

const InsideReadCase kInsideReadCases[] = {
    {"AWriteTransactionDoesNotBegin", InsideReadCase::kBeginWrite, "a transaction is already running"},
    {"ARowIsNotReplaced", InsideReadCase::kReplaceRow, "cannot write row"},
    {"ARowIsNotInserted", InsideReadCase::kInsertRow, "cannot write a new row: a read transaction is running"},
    {"ARowIsNotDeleted", InsideReadCase::kDeleteRow, "cannot delete row"},
    {"ALockIsTakenAndKept", InsideReadCase::kLockRow, nullptr},
};

// Two databases times five attempts give ten tests, each named by its database and its case.
INSTANTIATE_TEST_SUITE_P(Cases, InsideReadTest,
                         testing::Combine(testing::Values(Database::kSqlite, Database::kPostgres),
                                          testing::ValuesIn(kInsideReadCases)),
                         [](const auto& info) {
                           return DatabaseName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Databases, DatabaseFilterTableTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& info) { return DatabaseName(info.param); });

TEST(SqliteFilterTableTest, RowsWrittenByAnotherProgramAreReadWithoutHarm) {
  TableDatabase database(Database::kSqlite);
  // The same columns without the constraints, and a row with wrong types and a short value.
  database.Query(
      "CREATE TABLE {table} (id INTEGER PRIMARY KEY, parent_id, sort_order, rubric, name, automatic_name, conj,"
      " type, variable, array_index, relation, value)");
  // SQLite keeps these values as given, since the columns declare no type: a blob as name, a text
  // as automatic name, NULL as conj, a number as variable, a relation too large for 16 bits and a
  // value of two bytes.
  database.Query("INSERT INTO {table} VALUES (5, 0, 0, 'CLIENTS', X'FFFE41', 'yes', NULL, 1, 42, 'x', 70000, X'0102')");
  auto table = database.OpenTable();
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->Find(5, 0));
  CString name;
  table->GetName(name);
  // FF and FE can never occur in UTF-8 and each come back as a question mark; 41 is the letter A.
  EXPECT_EQ(name.str(), "??A");
  EXPECT_EQ(table->GetConj(), 0);
  // Left uninitialised, so the zeros checked at positions 2 and 79 must come from GetValue filling
  // up the two stored bytes.
  BYTE value[80];
  table->GetValue(value);
  EXPECT_EQ(value[0], 1);
  EXPECT_EQ(value[1], 2);
  EXPECT_EQ(value[2], 0);
  EXPECT_EQ(value[79], 0);
}

TEST(SqliteFilterTableTest, TheLockFileSitsBesideTheDatabaseAndLocksNothingElse) {
  TemporaryDirectory directory;
  const std::string path = directory.File("filters.db");
  CSqliteFilterTable first;
  CSqliteFilterTable second;
  ASSERT_TRUE(first.Open(path)) << first.LastFailure().message;
  ASSERT_TRUE(second.Open(path)) << second.LastFailure().message;
  EXPECT_TRUE(std::filesystem::exists(path + "-locks"));
  first.SetID(0);
  first.SetRubric("CLIENTS");
  ASSERT_TRUE(first.Update());
  const UINT id = first.GetID();
  ASSERT_TRUE(first.Find(id, 1));
  // The other user still writes the database while the row is locked.
  second.SetID(0);
  second.SetRubric("CLIENTS");
  // A row lock is no lock on the database: another user can still insert while the row is held,
  // but cannot lock that row.
  EXPECT_TRUE(second.Update()) << second.LastFailure().message;
  EXPECT_FALSE(second.Find(id, 1));
}

TEST(SqliteFilterTableTest, AFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
  TemporaryDirectory directory;
  const std::string path = directory.File("filters.db");
  const std::string garbage(4096, '\x5A');
  std::ofstream(path, std::ios::binary) << garbage;
  CSqliteFilterTable table;
  EXPECT_FALSE(table.Open(path));
  EXPECT_NE(table.LastFailure().message.find(path), std::string::npos) << table.LastFailure().message;
  // A table whose Open failed must answer a Find with failure.
  EXPECT_FALSE(table.Find(1, 0));
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), garbage);
}

// Files SQLite or the lock cannot use: the failure keeps the system's error with its text.
struct SqliteFileFailure {
  const char* name;
  const char* file;        // beside the database, made a directory first; null: none
  const char* database;    // the database's name in the test's directory
  bool opens;              // Open succeeds and a locked Find fails
  int systemError;
};

const SqliteFileFailure kSqliteFileFailures[] = {
    {"DatabaseInAMissingDirectory", nullptr, "missing/filters.db", false, ENOENT},
    {"DatabaseThatIsADirectory", "filters.db", "filters.db", false, EISDIR},
    {"LockFileThatIsADirectory", "filters.db-locks", "filters.db", true, EISDIR},
};

class SqliteFileFailureTest : public testing::TestWithParam<SqliteFileFailure> {};

TEST_P(SqliteFileFailureTest, KeepsTheSystemsError) {
  TemporaryDirectory directory;
  if (GetParam().file) {
    // Puts a directory where a file is expected, which gives EISDIR when it is opened for writing.
    ASSERT_EQ(0, mkdir(directory.File(GetParam().file).c_str(), 0755));
  }
  CSqliteFilterTable table;
  const orva::Result opened = table.Open(directory.File(GetParam().database));
  ASSERT_EQ(opened.ok, GetParam().opens) << opened.message;
  if (GetParam().opens) {
    table.SetID(0);
    table.SetRubric("R");
    // Writing works in the case that opens, because only a locked Find needs the lock file. The
    // failure checked below is therefore the one left by that Find.
    ASSERT_TRUE(table.Update()) << table.LastFailure().message;
    EXPECT_FALSE(table.Find(table.GetID(), 1));
  }
  const orva::Result& failure = table.LastFailure();
  EXPECT_FALSE(failure);
  EXPECT_EQ(failure.systemError, GetParam().systemError) << failure.message;
  EXPECT_NE(failure.message.find(std::strerror(GetParam().systemError)), std::string::npos) << failure.message;
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteFileFailureTest, testing::ValuesIn(kSqliteFileFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PostgresFilterTableTest, ABadConnectionStringGivesAClearErrorWithoutRepeatingIt) {
  CPostgresFilterTable table;
  // A host that begins with a slash is a socket directory to libpq, so the attempt fails locally
  // without reaching any network; the timeout bounds it in any case.
  EXPECT_FALSE(table.Open("host=/nonexistent-socket-dir port=1 password=secret-word connect_timeout=2"));
  EXPECT_NE(table.LastFailure().message.find("cannot connect"), std::string::npos) << table.LastFailure().message;
  EXPECT_EQ(table.LastFailure().message.find("secret-word"), std::string::npos);
  EXPECT_FALSE(table.Find(1, 0));
}

}  // namespace
}  // namespace orva::test
