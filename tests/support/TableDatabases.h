// Test databases for the filter tables: a SQLite file in a temporary directory, or a table of
// its own (unique name, dropped at the end) on the PostgreSQL server that ORVA_PG_CONNINFO
// names. Without that variable the PostgreSQL cases fail, unless ORVA_PG_SKIP=1 asks to skip
// them on a machine without a server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hosts/DatabaseFilterTable.h"
#include "storage/FilterTableStorage.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {

enum class Database { kSqlite, kPostgres };

std::string DatabaseName(Database database);
// True when the PostgreSQL cases are to be skipped: no ORVA_PG_CONNINFO and ORVA_PG_SKIP=1.
bool PostgresOptedOut();

class TableDatabase {
 public:
  explicit TableDatabase(Database database);
  TableDatabase(const TableDatabase&) = delete;
  TableDatabase& operator=(const TableDatabase&) = delete;
  ~TableDatabase();

  // Empty when the database can be used; else why not (the test then fails or skips).
  const std::string& Unavailable() const { return m_unavailable; }
  bool ShouldSkip() const { return m_skip; }

  // A new user of the table: its own connection (or file handles). Null when it cannot open;
  // the reason is added to the test's failures.
  std::unique_ptr<CDatabaseFilterTable> OpenTable() const;

  // Runs SQL text on the database outside the filter table (fixtures: hostile rows, counts);
  // "{table}" in `sql` stands for the quoted table name. Returns the first column of the
  // first row, or "" when there is none; adds a failure when the statement fails.
  std::string Query(const std::string& sql) const;
  int CountRows() const { return std::stoi(Query("SELECT count(*) FROM {table}")); }

  Database Kind() const { return m_database; }
  // Where a table is: the SQLite file path or the PostgreSQL connection string.
  const std::string& Location() const { return m_location; }
  const std::string& TableName() const { return m_table; }

 private:
  Database m_database;
  TemporaryDirectory m_directory;
  std::string m_location;
  std::string m_table;
  std::string m_unavailable;
  bool m_skip = false;
};

// A table storage opened over a table of its own, which it keeps as long as it lives.
class OwningTableStorage : public CFilterTableStorage {
 public:
  explicit OwningTableStorage(std::unique_ptr<CDatabaseFilterTable> table) : m_owned(std::move(table)) {
    Open(m_owned.get());
  }

 private:
  std::unique_ptr<CDatabaseFilterTable> m_owned;
};

// A PostgreSQL server of the test's own, for tests that stop and start it (the shared server of
// scripts/pg-cluster serves other suites at the same time and is never touched): initdb into a
// temporary directory under /tmp, a Unix socket in it and no TCP listener, run as the
// unprivileged user orvatest when the test runs as root. Stopped and removed at the end.
class ThrowAwayPostgresServer {
 public:
  ThrowAwayPostgresServer();
  ThrowAwayPostgresServer(const ThrowAwayPostgresServer&) = delete;
  ThrowAwayPostgresServer& operator=(const ThrowAwayPostgresServer&) = delete;
  ~ThrowAwayPostgresServer();

  // Empty when the server runs; else why not (no server binaries on this machine, say).
  const std::string& Unavailable() const { return m_unavailable; }
  const std::string& Conninfo() const { return m_conninfo; }
  // A fast stop ends every session, as a restart of the server by its administrator does.
  bool Stop();
  bool Start();

 private:
  // Runs a server program as the server's user; true when it succeeded.
  bool RunAsServer(const std::string& command) const;

  std::string m_directory;
  std::string m_bin;
  std::string m_asServer;  // the prefix that runs a command as the server's user
  std::string m_conninfo;
  std::string m_unavailable;
  bool m_running = false;
};

// Skips or fails the current test when the database cannot be used.
#define ORVA_REQUIRE_DATABASE(db)                                     \
  do {                                                                \
    if ((db).ShouldSkip()) GTEST_SKIP() << (db).Unavailable();        \
    if (!(db).Unavailable().empty()) FAIL() << (db).Unavailable();    \
  } while (0)

// A fixture over the database of the test's parameter: one user's table and the table storage
// over it.
class TableStorageTest : public testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    ORVA_REQUIRE_DATABASE(m_database);
    m_table = m_database.OpenTable();
    ASSERT_TRUE(m_table);
    m_storage.Open(m_table.get());
  }

  TableDatabase m_database{GetParam()};
  std::unique_ptr<CDatabaseFilterTable> m_table;
  CFilterTableStorage m_storage;
};

}  // namespace orva::test
