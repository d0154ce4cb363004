// Test databases for the filter tables over SQLite files and the test PostgreSQL server.
#include "tests/support/TableDatabases.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <pwd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "hosts/PostgresFilterTable.h"
#include "hosts/SqliteFilterTable.h"
#include "tests/support/SqliteFile.h"

namespace orva::test {

namespace {

// Turns "SELECT count(*) FROM {table}" into SELECT count(*) FROM "orva_test_4711_0". The name is
// inserted unescaped and the search resumes at the inserted text, so a name must contain neither a
// double quote nor the marker itself, which would keep the loop running forever.
std::string WithTable(std::string sql, const std::string& table) {
  const std::string marker = "{table}";
  for (std::size_t at = sql.find(marker); at != std::string::npos; at = sql.find(marker, at))
    sql.replace(at, marker.size(), "\"" + table + "\"");
  return sql;
}

// The process id separates test processes that share one PostgreSQL server, and the counter
// separates databases within a process: process 4711 gets orva_test_4711_0, then orva_test_4711_1.
std::string UniqueTableName() {
  static std::atomic<int> counter{0};
  return "orva_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

}  // namespace

// An empty ORVA_PG_CONNINFO counts as unset, a non-empty one overrides ORVA_PG_SKIP, and only the
// exact value "1" skips.
bool PostgresOptedOut() {
  const char* conninfo = std::getenv("ORVA_PG_CONNINFO");
  const char* skip = std::getenv("ORVA_PG_SKIP");
  return !(conninfo && *conninfo) && skip && std::string(skip) == "1";
}

std::string DatabaseName(Database database) { return database == Database::kSqlite ? "Sqlite" : "Postgres"; }

// Nothing is opened here; a bad location shows up later, in OpenTable or Query. Without a
// connection string m_unavailable is filled whether or not the cases are skipped, and m_skip only
// decides between skipping and failing.
TableDatabase::TableDatabase(Database database) : m_database(database), m_table(UniqueTableName()) {
  if (database == Database::kSqlite) {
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

// The SQLite file needs no step of its own, since it goes with m_directory.
TableDatabase::~TableDatabase() {
  if (m_database == Database::kPostgres && m_unavailable.empty()) {
    PGconn* connection = PQconnectdb(m_location.c_str());
    // DROP TABLE IF EXISTS raises a notice when the test never created the table; the empty
    // processor keeps it out of the test output.
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    if (PQstatus(connection) == CONNECTION_OK) PQclear(PQexec(connection, WithTable("DROP TABLE IF EXISTS {table}", m_table).c_str()));
    PQfinish(connection);
  }
}

std::unique_ptr<CDatabaseFilterTable> TableDatabase::OpenTable() const {
  if (m_database == Database::kSqlite) {
    auto table = std::make_unique<CSqliteFilterTable>();
    if (table->Open(m_location, m_table)) return table;
    ADD_FAILURE() << table->LastFailure().message;
  } else {
    auto table = std::make_unique<CPostgresFilterTable>();
    if (table->Open(m_location, m_table)) return table;
    ADD_FAILURE() << table->LastFailure().message;
  }
  return nullptr;
}

std::string TableDatabase::Query(const std::string& text) const {
  const std::string sql = WithTable(text, m_table);
  if (m_database == Database::kSqlite) return QuerySqliteFile(m_location, sql);
  std::string first;
  PGconn* connection = PQconnectdb(m_location.c_str());
  // Without a connection PQexec gives a null result, whose status reads as a fatal error, so a
  // failed connection is reported below like a failed statement.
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

// Each failing step records its reason in m_unavailable and returns normally, so the destructor
// still runs and removes whatever was made.
ThrowAwayPostgresServer::ThrowAwayPostgresServer() {
  std::vector<std::filesystem::path> bins;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
    if (std::filesystem::exists(entry.path() / "bin" / "initdb")) bins.push_back(entry.path() / "bin");
  if (bins.empty()) {
    m_unavailable = "no PostgreSQL server programs under /usr/lib/postgresql (scripts/install-deps installs them)";
    return;
  }
  // The last path in text order wins: of 15 and 16, the programs of 16 are used.
  std::sort(bins.begin(), bins.end());
  m_bin = bins.back().string();
  // Under /tmp: the socket's path must stay within the 107 bytes a Unix socket name may have.
  std::string pattern = "/tmp/orva-pgt.XXXXXX";
  if (!mkdtemp(pattern.data())) {
    m_unavailable = "cannot make a directory under /tmp";
    return;
  }
  m_directory = pattern;
  if (geteuid() == 0) {
    // The server refuses to run as root.
    if (!getpwnam("orvatest") &&
        std::system("useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin orvatest") != 0) {
      m_unavailable = "cannot create the user orvatest for the server";
      return;
    }
    // mkdtemp makes the directory for its owner alone, so orvatest could not enter it without the
    // chown.
    const passwd* user = getpwnam("orvatest");
    if (!user || chown(m_directory.c_str(), user->pw_uid, user->pw_gid) != 0) {
      m_unavailable = "cannot give " + m_directory + " to the user orvatest";
      return;
    }
    m_asServer = "runuser -u orvatest -- ";
  }
  if (!RunAsServer("'" + m_bin + "/initdb' -D '" + m_directory + "/data' -U orva --auth=trust -E UTF8 --locale=C --no-sync")) {
    m_unavailable = "initdb failed in " + m_directory;
    return;
  }
  // PostgreSQL takes the last value of a repeated setting, so appending overrides what initdb
  // wrote. The port merely becomes part of the socket's file name, so it does not clash with a
  // server elsewhere.
  std::ofstream(m_directory + "/data/postgresql.conf", std::ios::app)
      << "listen_addresses = ''\nunix_socket_directories = '" << m_directory << "'\nport = 5432\nfsync = off\n";
  m_conninfo = "host=" + m_directory + " port=5432 user=orva dbname=postgres";
  if (!Start()) m_unavailable = "the server in " + m_directory + " does not start";
}

ThrowAwayPostgresServer::~ThrowAwayPostgresServer() {
  // An immediate stop skips the shutdown checkpoint, which is no loss as the data is deleted next.
  if (m_running) RunAsServer("'" + m_bin + "/pg_ctl' -D '" + m_directory + "/data' -m immediate -w stop");
  std::error_code ignored;
  if (!m_directory.empty()) std::filesystem::remove_all(m_directory, ignored);
}

// The calling shell opens server.log, so it is written with the test's own rights even when
// m_asServer hands the command to orvatest.
bool ThrowAwayPostgresServer::RunAsServer(const std::string& command) const {
  return std::system((m_asServer + command + " >>'" + m_directory + "/server.log' 2>&1").c_str()) == 0;
}

// A failed stop leaves m_running true, so the destructor tries again.
bool ThrowAwayPostgresServer::Stop() {
  m_running = !RunAsServer("'" + m_bin + "/pg_ctl' -D '" + m_directory + "/data' -m fast -w stop");
  return !m_running;
}

// Waits up to 60 seconds for the server to be ready. The data directory and socket path outlast a
// Stop, so tables and m_conninfo remain valid after a restart.
bool ThrowAwayPostgresServer::Start() {
  m_running = RunAsServer("'" + m_bin + "/pg_ctl' -D '" + m_directory + "/data' -l '" + m_directory +
                          "/data/postmaster.log' -w -t 60 start");
  return m_running;
}

}  // namespace orva::test
