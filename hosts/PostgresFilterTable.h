// CPostgresFilterTable: the filter table shared by many users on many machines, one table in a
// PostgreSQL database reached through libpq. Row locks are session advisory locks, which the
// server drops when the session ends; TCP keepalives on the connection let it notice a client
// that died without closing it. One thread per object; the connection is never reopened
// behind the caller's back, since that would lose its locks silently.
#pragma once

#include <string>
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

  // Connects with a libpq connection string or URI, creates the table when missing (in the
  // current schema). False with LastError() saying why, also when the table exists with other
  // columns or `table` is not a plain identifier. Messages never repeat the connection string.
  bool Open(const std::string& conninfo, const std::string& table = "orva_filters");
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

 private:
  // Parameters of one statement: texts, and at most one binary value (the value column).
  struct SParameters {
    std::vector<std::string> values;
    int binaryIndex = -1;
  };

  void CloseAll();
  bool Fail(const std::string& what, pg_result* result = nullptr);
  // Runs a prepared statement; null (with LastError() set) unless it gave `expected`.
  pg_result* Run(const char* statement, const SParameters& parameters, int expected);
  pg_result* RunText(const std::string& sql, const SParameters& parameters, int expected);
  bool CreateOrCheckSchema(const std::string& table);
  bool ReadRows(pg_result* result, std::vector<SFilterRow>& rows);

  pg_conn* m_connection = nullptr;
  std::string m_lockSpace;  // first advisory-lock key: the table's object identifier
};

}  // namespace orva
