// The SQLite filter table: prepared statements with bound parameters, writes in immediate
// transactions under a busy timeout (the caller's, or one per write), and byte-range locks on
// the lock file.
#include "hosts/SqliteFilterTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Encoding.h"
#include "platform/SqliteDatabase.h"
#include "toolkit/FileLock.h"

namespace orva {

namespace {

// Resets a statement when the call that used it ends, so that it never holds a read open.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

void BindText(sqlite3_stmt* statement, int number, const CString& text) {
  const std::string utf8 = AnsiToUtf8(text.str());
  sqlite3_bind_text(statement, number, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
}

void BindRow(sqlite3_stmt* statement, const SFilterRow& row) {
  sqlite3_bind_int64(statement, 1, row.parent);
  sqlite3_bind_int64(statement, 2, row.order);
  BindText(statement, 3, row.rubric);
  BindText(statement, 4, row.name);
  sqlite3_bind_int(statement, 5, row.automaticName);
  sqlite3_bind_int(statement, 6, row.conj);
  sqlite3_bind_int(statement, 7, row.type);
  BindText(statement, 8, row.variable);
  sqlite3_bind_int(statement, 9, row.index);
  sqlite3_bind_int(statement, 10, row.relation);
  sqlite3_bind_blob(statement, 11, row.value, sizeof row.value, SQLITE_TRANSIENT);
}

CString ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return CString(Utf8ToAnsi(std::string_view(text ? text : "", text ? std::size_t(bytes) : 0)));
}

// A row as stored; values of the wrong type or size (a row written by another program) are
// read as SQLite converts them, and a value column that is not 80 bytes is cut or zero-filled.
// Identifier, parent and order must be integers that fit 32 bits: otherwise the row is refused.
orva::Result ReadColumns(sqlite3_stmt* statement, SFilterRow& row) {
  long long numbers[3];
  for (int column = 0; column < 3; ++column)
    numbers[column] = sqlite3_column_type(statement, column) == SQLITE_INTEGER ? sqlite3_column_int64(statement, column) : -1;
  if (orva::Result taken = TakeRowNumbers(numbers, row); !taken) return taken;
  row.rubric = ColumnText(statement, 3);
  row.name = ColumnText(statement, 4);
  row.automaticName = sqlite3_column_int(statement, 5);
  row.conj = sqlite3_column_int(statement, 6);
  row.type = sqlite3_column_int(statement, 7);
  row.variable = ColumnText(statement, 8);
  row.index = sqlite3_column_int(statement, 9);
  row.relation = WORD(sqlite3_column_int(statement, 10));
  const void* value = sqlite3_column_blob(statement, 11);
  const int bytes = std::min<int>(sqlite3_column_bytes(statement, 11), sizeof row.value);
  if (value && bytes > 0) std::memcpy(row.value, value, std::size_t(bytes));
  return {};
}

const char* const kCreateSqliteTable =
    " (id INTEGER PRIMARY KEY AUTOINCREMENT CHECK (id BETWEEN 1 AND 4294967295),"
    " parent_id INTEGER NOT NULL CHECK (parent_id BETWEEN 0 AND 4294967295),"
    " sort_order INTEGER NOT NULL CHECK (sort_order BETWEEN 0 AND 4294967295),"
    " rubric TEXT NOT NULL, name TEXT NOT NULL, automatic_name INTEGER NOT NULL,"
    " conj INTEGER NOT NULL, type INTEGER NOT NULL, variable TEXT NOT NULL,"
    " array_index INTEGER NOT NULL, relation INTEGER NOT NULL CHECK (relation BETWEEN 0 AND 65535),"
    " value BLOB NOT NULL CHECK (length(value) = 80))";

}  // namespace

// A prepared statement, finalized with its owner. Outside the file's unnamed namespace, because
// the table's statements (a type the header names) hold it.
struct SqliteStatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

struct CSqliteFilterTable::SStatements {
  Statement begin, beginRead, commit, rollback, insert, replace, read, readSub, remove, readRoots;
};

CSqliteFilterTable::CSqliteFilterTable() = default;

CSqliteFilterTable::~CSqliteFilterTable() { CloseAll(); }

void CSqliteFilterTable::CloseAll() {
  UnlockAll();
  m_lockFailure = {};
  m_statements.reset();
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
  if (m_lockFile >= 0) ::close(m_lockFile);
  m_lockFile = -1;
}

bool CSqliteFilterTable::Fail(const std::string& what) {
  if (!m_db) return Failed(m_path + ": " + what + ": the database is not open");
  return Failed(orva::SqliteFailure(m_db, m_path, what));
}

bool CSqliteFilterTable::OpenConnection(SqliteAccess access) {
  if (m_db) sqlite3_close(m_db);
  orva::SqliteOpened opened = orva::OpenSqlite(m_path, access);
  m_db = opened.db.release();
  return opened || Failed(opened);
}

orva::Result CSqliteFilterTable::Open(const std::string& path, const std::string& table) {
  return OpenAs(path, table, false);
}

orva::Result CSqliteFilterTable::OpenForReading(const std::string& path, const std::string& table) {
  return OpenAs(path, table, true);
}

orva::Result CSqliteFilterTable::OpenAs(const std::string& path, const std::string& table, bool forReading) {
  CloseAll();
  m_path = path;
  m_lastFailure = {};
  if (const orva::Result named = CheckFilterTableName(table); !named) {
    m_lastFailure = named;
    return m_lastFailure;
  }
  if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) {
    m_lastFailure = {false, "\"" + path + "\": a filter table needs a plain database file path"};
    return m_lastFailure;
  }
  if (forReading) {
    if (!OpenExistingForReading(table)) return KeepingLastFailure([this] { CloseAll(); });
  } else if (!OpenConnection(SqliteAccess::kReadWriteCreate)) {
    // A database that this user may only read opens for reading: filters list and load, and
    // every write fails with the database's reason.
    return KeepingLastFailure([this] { CloseAll(); });
  } else {
    OpenLockFile();
    const int setUp = SetUpDatabase(table);
    if (setUp != SQLITE_OK && !(IsWriteRefused(setUp) && OpenAsItStands() && SetUpDatabase(table) == SQLITE_OK))
      return KeepingLastFailure([this] { CloseAll(); });
  }
  const SFilterTableSql sql = MakeFilterTableSql(table, SqlDialect::kSqlite);
  // A read takes no write lock: in WAL mode its snapshot is fixed at its first read and other
  // users write meanwhile; in rollback-journal mode its shared lock holds writers off until it
  // ends (under the busy timeout).
  const std::string begin = "BEGIN IMMEDIATE", beginRead = "BEGIN DEFERRED", commit = "COMMIT", rollback = "ROLLBACK";
  m_statements = std::make_unique<SStatements>();
  const std::pair<Statement*, const std::string*> statements[] = {
      {&m_statements->begin, &begin},         {&m_statements->beginRead, &beginRead},
      {&m_statements->commit, &commit},
      {&m_statements->rollback, &rollback},   {&m_statements->insert, &sql.insert},
      {&m_statements->replace, &sql.replace}, {&m_statements->read, &sql.read},
      {&m_statements->readSub, &sql.readSub}, {&m_statements->remove, &sql.remove},
      {&m_statements->readRoots, &sql.readRoots}};
  for (const auto& [statement, text] : statements) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(m_db, text->c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK) {
      Fail("cannot prepare \"" + *text + "\"");
      return KeepingLastFailure([this] { CloseAll(); });
    }
    statement->reset(prepared);
  }
  m_lastFailure = {};
  return {};
}

bool CSqliteFilterTable::OpenExistingForReading(const std::string& table) {
  struct stat status {};
  if (::stat(m_path.c_str(), &status) != 0)
    return Failed(orva::SystemFailure(m_path + ": cannot open the database", errno));
  // Without a write-ahead log nobody writes the database now: it is read as it stands, which
  // makes no file beside it. A log there (a writer at work) is read through, as the writer
  // made the files that this needs.
  const bool logged = ::access((m_path + "-wal").c_str(), F_OK) == 0;
  if (!OpenConnection(logged ? SqliteAccess::kReadOnly : SqliteAccess::kImmutable)) return false;
  m_lockFailure = {false, m_path + ": the database is opened for reading only, so no filter can be locked"};
  std::vector<std::string> columns;
  if (ReadColumnNames(table, columns) != SQLITE_OK) return false;
  if (columns.empty()) return Failed({false, m_path + ": the database has no filter table \"" + table + "\""});
  if (const orva::Result fits = CheckFilterTableColumns(table, columns); !fits)
    return Failed({false, m_path + ": " + fits.message});
  return true;
}

void CSqliteFilterTable::OpenLockFile() {
  const std::string lockPath = m_path + "-locks";
  m_lockFile = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (m_lockFile < 0)
    m_lockFailure =
        orva::SystemFailure(lockPath + ": cannot open the lock file for writing, so no filter can be locked", errno);
}

bool CSqliteFilterTable::IsWriteRefused(int code) {
  return (code & 0xFF) == SQLITE_READONLY || (code & 0xFF) == SQLITE_CANTOPEN;
}

bool CSqliteFilterTable::OpenAsItStands() {
  // In a directory that this user may not write, SQLite cannot make the files beside a WAL
  // database that even a read needs. Nobody writes the database then (a writer would have made
  // them), so it is read as an unchanging file; writes that come later are seen by the next Open.
  return OpenConnection(SqliteAccess::kImmutable);
}

int CSqliteFilterTable::SetUpDatabase(const std::string& table) {
  std::vector<std::string> columns;
  int code = ReadColumnNames(table, columns);
  if (code != SQLITE_OK) return code;
  if (!columns.empty()) {
    if (const orva::Result fits = CheckFilterTableColumns(table, columns); !fits) {
      m_lastFailure = {false, m_path + ": " + fits.message};
      return SQLITE_ERROR;
    }
    return SetWalMode();
  }
  if ((code = SetWalMode()) != SQLITE_OK) return code;
  if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    code = sqlite3_extended_errcode(m_db);
    Fail("cannot create the filter table \"" + table + "\"");
    return code;
  }
  // Another process may have created the table while this one waited: it is checked then.
  code = ReadColumnNames(table, columns);
  if (code == SQLITE_OK && !columns.empty()) {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return SetUpDatabase(table);
  }
  if (code == SQLITE_OK) {
    // The name was checked to be a plain identifier, so quoting it makes it safe SQL text.
    const std::string quoted = QuoteIdentifier(table);
    const std::string create = "CREATE TABLE " + quoted + kCreateSqliteTable + "; CREATE INDEX \"" + table + "_sub\" ON " +
                               quoted + " (rubric, parent_id, sort_order); COMMIT";
    if (sqlite3_exec(m_db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return SQLITE_OK;
    code = sqlite3_extended_errcode(m_db);
    Fail("cannot create the filter table \"" + table + "\"");
  }
  // The failure was recorded above; the rollback only tidies up and must not replace it.
  static_cast<void>(KeepingLastFailure([this] {
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }));
  return code;
}

int CSqliteFilterTable::SetWalMode() {
  const orva::SqliteResult logged = orva::UseWriteAheadLog(m_db, m_path);
  if (!logged) Failed(logged);
  return logged.code;
}

int CSqliteFilterTable::ReadColumnNames(const std::string& table, std::vector<std::string>& columns) {
  columns.clear();
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(m_db, "SELECT name FROM pragma_table_info(?1)", -1, &prepared, nullptr) != SQLITE_OK) {
    const int code = sqlite3_extended_errcode(m_db);
    Fail("cannot read the columns of \"" + table + "\"");
    return code;
  }
  Statement info(prepared);
  sqlite3_bind_text(prepared, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  int step;
  while ((step = sqlite3_step(prepared)) == SQLITE_ROW)
    columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0)));
  if (step == SQLITE_DONE) return SQLITE_OK;
  const int code = sqlite3_extended_errcode(m_db);
  Fail("cannot read the columns of \"" + table + "\"");
  return code;
}

bool CSqliteFilterTable::Step(sqlite3_stmt* statement, const char* what) {
  ResetOnExit reset{statement};
  return sqlite3_step(statement) == SQLITE_DONE || Fail(what);
}

bool CSqliteFilterTable::BeginWork() {
  return IsOpen() ? Step(m_statements->begin.get(), "cannot begin a write") : Fail("cannot begin a write");
}

bool CSqliteFilterTable::BeginReadWork() {
  return IsOpen() ? Step(m_statements->beginRead.get(), "cannot begin a read") : Fail("cannot begin a read");
}

bool CSqliteFilterTable::CommitWork() { return Step(m_statements->commit.get(), "cannot commit"); }

void CSqliteFilterTable::RollbackWork() {
  // A failed commit may have ended the transaction already; the first failure's message stays.
  if (!m_db || sqlite3_get_autocommit(m_db)) return;
  const auto rollBack = [this] { Step(m_statements->rollback.get(), "cannot roll back"); };
  if (m_lastFailure.ok)
    rollBack();
  else
    static_cast<void>(KeepingLastFailure(rollBack));  // the failure that led here stays the one told
}

bool CSqliteFilterTable::WriteInTransaction(sqlite3_stmt* statement, int& changes) {
  ResetOnExit resetStatement{statement};
  if (!IsOpen()) return Fail("cannot write");
  const bool own = !InTransaction();
  if (own && !BeginWork()) return false;
  int step = sqlite3_step(statement);
  while (step == SQLITE_ROW) step = sqlite3_step(statement);
  if (step != SQLITE_DONE) {
    Fail("cannot write");
    if (own) RollbackWork();
    return false;
  }
  changes = sqlite3_changes(m_db);
  if (own && !CommitWork()) {
    RollbackWork();
    return false;
  }
  return true;
}

bool CSqliteFilterTable::InsertRow(SFilterRow& row) {
  if (!IsOpen()) return Fail("cannot write");
  sqlite3_stmt* statement = m_statements->insert.get();
  BindRow(statement, row);
  int changes = 0;
  if (!WriteInTransaction(statement, changes)) return false;
  const long long id = sqlite3_last_insert_rowid(m_db);
  // A table made by another program may hand out identifiers beyond 32 bits.
  long long numbers[3] = {id, row.parent, row.order};
  if (changes != 1 || !TakeRowNumbers(numbers, row))
    return Failed(m_path + ": cannot write a new row: the table gave it the identifier " + std::to_string(id) +
                  ", which does not fit 32 bits");
  return true;
}

bool CSqliteFilterTable::WriteOneRow(sqlite3_stmt* statement, UINT id) {
  int changes = 0;
  return WriteInTransaction(statement, changes) &&
         (changes == 1 || Failed(m_path + ": cannot write row " + std::to_string(id) + ": there is no such row"));
}

bool CSqliteFilterTable::ReplaceRow(const SFilterRow& row) {
  if (!IsOpen()) return Fail("cannot write");
  sqlite3_stmt* statement = m_statements->replace.get();
  BindRow(statement, row);
  sqlite3_bind_int64(statement, 12, row.id);
  return WriteOneRow(statement, row.id);
}

bool CSqliteFilterTable::DeleteRow(UINT id) {
  if (!IsOpen()) return Fail("cannot delete");
  sqlite3_stmt* statement = m_statements->remove.get();
  sqlite3_bind_int64(statement, 1, id);
  return WriteOneRow(statement, id);
}

bool CSqliteFilterTable::StepToRow(sqlite3_stmt* statement, SFilterRow& row, const std::string& what) {
  std::vector<SFilterRow> rows;
  if (!StepAllRows(statement, rows, what) || rows.empty()) return false;
  row = rows.front();
  return true;
}

bool CSqliteFilterTable::StepAllRows(sqlite3_stmt* statement, std::vector<SFilterRow>& rows, const std::string& what) {
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    SFilterRow row;
    if (const orva::Result read = ReadColumns(statement, row); !read)
      return Failed(m_path + ": cannot read " + what + ": " + read.message);
    rows.push_back(row);
  }
  return step == SQLITE_DONE || Fail("cannot read " + what);
}

bool CSqliteFilterTable::ReadRow(UINT id, SFilterRow& row) {
  if (!IsOpen()) return Fail("cannot read");
  sqlite3_stmt* statement = m_statements->read.get();
  ResetOnExit reset{statement};
  sqlite3_bind_int64(statement, 1, id);
  return StepToRow(statement, row, "row " + std::to_string(id));
}

bool CSqliteFilterTable::ReadSubRows(const CString& rubric, UINT parent, std::vector<SFilterRow>& rows) {
  if (!IsOpen()) return Fail("cannot read");
  sqlite3_stmt* statement = m_statements->readSub.get();
  ResetOnExit reset{statement};
  BindText(statement, 1, rubric);
  sqlite3_bind_int64(statement, 2, parent);
  return StepAllRows(statement, rows, "the rows below " + std::to_string(parent));
}

bool CSqliteFilterTable::ReadRootRows(const CString& rubric, UINT after, int limit, std::vector<SFilterRow>& rows) {
  if (!IsOpen()) return Fail("cannot read");
  sqlite3_stmt* statement = m_statements->readRoots.get();
  ResetOnExit reset{statement};
  BindText(statement, 1, rubric);
  sqlite3_bind_int64(statement, 2, after);
  sqlite3_bind_int(statement, 3, limit);
  return StepAllRows(statement, rows, "the filters");
}

bool CSqliteFilterTable::TryLock(UINT id) {
  if (!IsOpen()) return Fail("cannot lock row " + std::to_string(id));
  if (m_lockFile < 0) return Failed(m_lockFailure);
  if (SetByteLock(m_lockFile, id, F_WRLCK) == 0) return true;
  if (errno != EAGAIN && errno != EACCES)
    Failed(orva::SystemFailure(m_path + "-locks: cannot lock row " + std::to_string(id), errno));
  return false;
}

void CSqliteFilterTable::Unlock(UINT id) {
  if (m_lockFile >= 0) SetByteLock(m_lockFile, id, F_UNLCK);
}

}  // namespace orva
