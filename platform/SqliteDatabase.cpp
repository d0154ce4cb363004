// The one SQLite opener: open flags per access, busy timeout, extended result codes, and the
// write-ahead-log switch with its retries and its check.
#include "platform/SqliteDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace orva {

namespace {

// "file:" URI of `path` that reads it as an unchanging file. The characters that a URI gives a
// meaning are written as %XX; an absolute path gets an empty authority, so that one starting
// with "//" is not read as a host name.
std::string ImmutableUri(const std::string& path) {
  std::string uri = path.rfind('/', 0) == 0 ? "file://" : "file:";
  for (const char ch : path) {
    if (ch == '%' || ch == '?' || ch == '#') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(ch));
      uri += code;
    } else {
      uri += ch;
    }
  }
  return uri + "?immutable=1";
}

bool IsBusy(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

// Asks for the write-ahead log once: SQLite's result code, and the journal mode that the
// database is in afterwards in `mode`.
int AskForWriteAheadLog(sqlite3* db, std::string& mode) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      mode = text ? text : "";
      code = SQLITE_OK;
    }
  }
  // The step's code is the one to tell; finalizing only repeats it.
  static_cast<void>(sqlite3_finalize(statement));
  return code == SQLITE_OK ? code : sqlite3_extended_errcode(db);
}

}  // namespace

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqliteResult SqliteFailure(sqlite3* db, const std::string& path, const std::string& what) {
  std::string reason = db ? sqlite3_errmsg(db) : "out of memory";
  const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
  const int primary = code & 0xFF;
  const int systemError = db && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) ? sqlite3_system_errno(db) : 0;
  if (systemError != 0) reason += std::string(" (") + std::strerror(systemError) + ")";
  SqliteResult failure;
  static_cast<Result&>(failure) = {false, path + ": " + what + ": " + reason, systemError};
  failure.code = code;
  return failure;
}

SqliteOpened OpenSqlite(const std::string& path, SqliteAccess access) {
  sqlite3* db = nullptr;
  int code = SQLITE_OK;
  switch (access) {
    case SqliteAccess::kReadWriteCreate:
      code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      break;
    case SqliteAccess::kReadOnly:
      code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
      break;
    case SqliteAccess::kImmutable:
      code = sqlite3_open_v2(ImmutableUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      break;
  }
  SqliteOpened opened;
  opened.db.reset(db);
  if (code != SQLITE_OK) {
    static_cast<SqliteResult&>(opened) = SqliteFailure(db, path, "cannot open the database");
    opened.db.reset();
    return opened;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
  return opened;
}

SqliteResult UseWriteAheadLog(sqlite3* db, const std::string& path) {
  if (sqlite3_db_readonly(db, "main") == 1) return {};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSqliteBusyTimeoutMs);
  for (;;) {
    std::string mode;
    const int code = AskForWriteAheadLog(db, mode);
    if (code == SQLITE_OK && mode == "wal") break;
    if (code == SQLITE_OK) {
      SqliteResult kept;
      static_cast<Result&>(kept) = {
          false, path + ": cannot switch to the write-ahead log: the database stays in \"" + mode + "\" journal mode"};
      kept.code = SQLITE_ERROR;
      return kept;
    }
    if (!IsBusy(code) || std::chrono::steady_clock::now() >= deadline)
      return SqliteFailure(db, path, "cannot switch to the write-ahead log");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return SqliteFailure(db, path, "cannot set the synchronous mode");
  return {};
}

}  // namespace orva
