// CPostgresFilterTable: the filter table shared by many users on many machines, one table in a
// PostgreSQL database reached through libpq. Row locks are session advisory locks, which the
// server drops when the session ends; TCP keepalives on the connection let it notice a client
// that died without closing it. When the connection breaks (the server restarted, the network
// failed) the operation that meets it fails, unless it changes nothing and can run again on a
// new connection (a read transaction only at its start, so that its reads share one snapshot);
// the next operation connects again, and this user's locks are taken again or, when another
// user took one meanwhile, that row is not written. One thread per object.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hosts/DatabaseFilterTable.h"

struct pg_conn;
struct pg_result;

namespace orva {

class ORVA_EXPORT CPostgresFilterTable : public CDatabaseFilterTable {
 public:
  CPostgresFilterTable() = default;
  CPostgresFilterTable(const CPostgresFilterTable&) = delete;
  CPostgresFilterTable& operator=(const CPostgresFilterTable&) = delete;
  // Releases this user's locks and closes the connection.
  ~CPostgresFilterTable() override;

  // Connects with a libpq connection string (keyword=value pairs), a postgresql:// or
  // postgres:// URI, or a bare database name; the string is read by libpq before any
  // connection. Creates the table when missing (in the current schema). Not ok, saying why (the
  // result is LastFailure() then), also when the table exists with other columns or `table` is
  // not a plain identifier. No message quotes a value of the connection string.
  orva::Result Open(const std::string& conninfo, const std::string& table = "orva_filters");
  bool IsOpen() const { return m_connection != nullptr; }

 protected:
  bool InsertRow(SFilterRow& row) override;
  bool ReplaceRow(const SFilterRow& row) override;
  bool ReadRow(UINT id, SFilterRow& row) override;
  bool ReadSubRows(const CString& rubric, UINT parent, std::vector<SFilterRow>& rows) override;
  bool DeleteRow(UINT id) override;
  bool ReadRootRows(const CString& rubric, UINT after, int limit, std::vector<SFilterRow>& rows) override;
  bool TryLock(UINT id) override;
  void Unlock(UINT id) override;
  bool BeginWork() override;
  bool CommitWork() override;
  void RollbackWork() override;
  bool BeginReadWork() override;

 private:
  // Parameters of one statement: texts, and at most one binary value (the value column).
  struct SParameters {
    std::vector<std::string> values;
    int binaryIndex = -1;
  };

  // A value of the connection string, hidden from messages.
  struct SHidden {
    std::string value;
    bool secret = false;  // a password: hidden wherever it appears
  };
  // Whether a statement may run again on a new connection after the old one broke.
  enum class Retry { kSafe, kNever };

  void CloseAll();
  // Reads the connection string into m_options and m_hidden; false when libpq cannot read it.
  bool ReadConnectionOptions(const std::string& conninfo);
  std::string WithoutConnectionValues(std::string message) const;
  // Records the failure of `what`, ending with the server's or libpq's reason. Returns false.
  bool Fail(const std::string& what, pg_result* result = nullptr);
  // True when the connection works, connecting again when it broke outside a transaction.
  bool Connected();
  bool Reconnect();
  bool PrepareStatements();
  // Runs a prepared statement or SQL text; null (with LastFailure() set) unless it gave `expected`.
  pg_result* Execute(const char* statement, const std::string* sql, const SParameters& parameters, int expected,
                     Retry retry);
  pg_result* Run(const char* statement, const SParameters& parameters, int expected, Retry retry);
  pg_result* RunText(const std::string& sql, const SParameters& parameters, int expected, Retry retry = Retry::kNever);
  bool CreateOrCheckSchema(const std::string& table);
  bool ReadRows(pg_result* result, std::vector<SFilterRow>& rows);
  // Whether a write that needs to change row `id` did (a missing row is a failure with a reason).
  bool ChangedOneRow(pg_result* result, UINT id);

  pg_conn* m_connection = nullptr;
  std::vector<std::pair<std::string, std::string>> m_options;  // keyword, value
  std::vector<SHidden> m_hidden;                                // longest first
  std::vector<std::pair<std::string, std::string>> m_statements;  // name, SQL text
  std::string m_lockSpace;  // first advisory-lock key: the table's object identifier
};

}  // namespace orva
