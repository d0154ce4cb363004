// SQL run straight on a SQLite file, behind the code under test: fixtures that damage a hive or
// a table as a bad disk or another program might, and counts of what the file holds.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/SqliteDatabase.h"

namespace orva::test {

// Runs `sql` (one statement) on the file through a connection of its own. Returns the first
// column of the first row as text, or "" when there is none; adds a failure when it fails.
inline std::string QuerySqliteFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string first;
  sqlite3_open(path.c_str(), &db);
  sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << path << ": " << sql << ": " << sqlite3_errmsg(db);
  } else {
    int step = sqlite3_step(statement);
    if (step == SQLITE_ROW && sqlite3_column_text(statement, 0))
      first = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    while (step == SQLITE_ROW) step = sqlite3_step(statement);
    if (step != SQLITE_DONE) ADD_FAILURE() << path << ": " << sql << ": " << sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return first;
}

}  // namespace orva::test
