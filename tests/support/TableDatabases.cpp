// Test databases for the filter tables over SQLite files and the test PostgreSQL server.
#include "tests/support/TableDatabases.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "hosts/PostgresFilterTable.h"
#include "hosts/SqliteFilterTable.h"
#include "tests/support/SqliteFile.h"

namespace orva::test {

namespace {

std::string WithTable(std::string sql, const std::string& table) {
  const std::string marker = "{table}";
  for (std::size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker, at))
    sql.replace(at, marker.size(), "\"" + table + "\"");
  return sql;
}

std::string UniqueTableName() {
  static std::atomic<int> counter{0};
  return "orva_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

}  // namespace

bool PostgresOptedOut() {
  const char* conninfo = std::getenv("ORVA_PG_CONNINFO");
  const char* skip = std::getenv("ORVA_PG_SKIP");
  return !(conninfo && *conninfo) && skip && std::string(skip) == "1";
}

std::string DatabaseName(Database database) { return database == Database::eSqlite ? "Sqlite" : "Postgres"; }

TableDatabase::TableDatabase(Database database) : m_database(database), m_table(UniqueTableName()) {
  if (database == Database::eSqlite) {
    m_location = m_directory.File("filters.db");
    return;
  }
  const char* conninfo = std::getenv("ORVA_PG_CONNINFO");
  if (conninfo && *conninfo) {
    m_location = conninfo;
    return;
  }
  m_skip = PostgresOptedOut();
  m_unavailable =
      "ORVA_PG_CONNINFO is not set: run the suites through scripts/pg-cluster (or set ORVA_PG_SKIP=1 to skip "
      "the PostgreSQL cases on this machine)";
}

TableDatabase::~TableDatabase() {
  if (m_database == Database::ePostgres && m_unavailable.empty()) {
    PGconn* connection = PQconnectdb(m_location.c_str());
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    if (PQstatus(connection) == CONNECTION_OK) PQclear(PQexec(connection, WithTable("DROP TABLE IF EXISTS {table}", m_table).c_str()));
    PQfinish(connection);
  }
}

std::unique_ptr<CDatabaseFilterTable> TableDatabase::OpenTable() const {
  if (m_database == Database::eSqlite) {
    auto table = std::make_unique<CSqliteFilterTable>();
    if (table->Open(m_location, m_table)) return table;
    ADD_FAILURE() << table->LastError();
  } else {
    auto table = std::make_unique<CPostgresFilterTable>();
    if (table->Open(m_location, m_table)) return table;
    ADD_FAILURE() << table->LastError();
  }
  return nullptr;
}

std::string TableDatabase::Query(const std::string& text) const {
  const std::string sql = WithTable(text, m_table);
  if (m_database == Database::eSqlite) return QuerySqliteFile(m_location, sql);
  std::string first;
  PGconn* connection = PQconnectdb(m_location.c_str());
  PGresult* result = PQexec(connection, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  if (status == PGRES_TUPLES_OK && PQntuples(result) > 0)
    first = PQgetvalue(result, 0, 0);
  else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
    ADD_FAILURE() << sql << ": " << PQerrorMessage(connection);
  PQclear(result);
  PQfinish(connection);
  return first;
}

}  // namespace orva::test
