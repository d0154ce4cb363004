// How the library opens a SQLite database file, in one place for the hive, the filter table and
// the record databases: the open modes, the busy timeout every connection waits on, and the
// switch to the write-ahead log, tried again while another connection holds the file.
#pragma once

#include <memory>
#include <string>

#include "platform/Result.h"

struct sqlite3;

namespace orva {

// How long a connection waits for another connection's lock before a call answers "busy"; the
// switch to the write-ahead log tries for as long.
constexpr int kSqliteBusyTimeoutMs = 10000;

enum class SqliteAccess {
  // Read and written, created when missing. A file that this user may only read still opens,
  // for reading (sqlite3_db_readonly tells), and writes fail with SQLite's reason.
  kReadWriteCreate,
  // An existing file, never written by this connection; other connections may write it meanwhile.
  kReadOnly,
  // An existing file that nobody writes while it is open: read without locks, and without the
  // files beside it that a write-ahead log needs (so a directory this user may not write does).
  kImmutable,
};

struct SqliteCloser {
  void operator()(sqlite3* db) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;

// A result that also keeps SQLite's extended result code of the failure (SQLITE_OK on success),
// for callers that tell their own error codes from it.
struct SqliteResult : Result {
  int code = 0;
};

struct SqliteOpened : SqliteResult {
  SqliteConnection db;  // null on failure
};

// Opens the file `path` (a plain path, never a URI) with the busy timeout and extended result
// codes set. On failure no connection is left: "PATH: cannot open the database: REASON".
SqliteOpened OpenSqlite(const std::string& path, SqliteAccess access);

// Puts the database in write-ahead-log mode, so that readers go on while one connection writes,
// with synchronous NORMAL (syncs at checkpoints: a power cut may lose the last commits but never
// corrupts the file). Another connection holding the file makes the switch answer "busy" at once
// instead of waiting, so it is tried again until the busy timeout; the mode it ends in is checked.
// A database that this user may only read keeps the mode it has. Run it after a first read, so
// that a database already in that mode is not written. `path` names the file in the message.
SqliteResult UseWriteAheadLog(sqlite3* db, const std::string& path);

// The failure of `what` on `db` (opened from `path`): "PATH: WHAT: SQLite's reason", with the
// system's reason where SQLite's says a file could not be opened or used (otherwise errno may be
// left from a harmless probe for a file that is not there).
SqliteResult SqliteFailure(sqlite3* db, const std::string& path, const std::string& what);

}  // namespace orva
