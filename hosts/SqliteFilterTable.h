// CSqliteFilterTable: the embedded filter table, one table in a SQLite database file. Row locks
// are open-file-description locks on one byte per row of a lock file beside the database
// (PATH-locks), so they hold between processes and between table objects of one process, and
// the kernel drops them when their holder ends. One thread per object.
#pragma once

#include <memory>
#include <string>

#include "hosts/DatabaseFilterTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orva {

class ORVA_EXPORT CSqliteFilterTable : public CDatabaseFilterTable {
 public:
  CSqliteFilterTable();
  CSqliteFilterTable(const CSqliteFilterTable&) = delete;
  CSqliteFilterTable& operator=(const CSqliteFilterTable&) = delete;
  // Releases this user's locks and closes the database.
  ~CSqliteFilterTable() override;

  // Opens the database file (created when missing), creates the table when missing and opens
  // the lock file. False with LastError() naming the file or the table when that fails, also
  // when the table exists with other columns or `table` is not a plain identifier.
  bool Open(const std::string& path, const std::string& table = "orva_filters");
  bool IsOpen() const { return m_db != nullptr; }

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
  struct SStatements;

  void CloseAll();
  // Closes everything after a failed Open; LastError() keeps saying why. Returns false.
  bool CloseKeepingError();
  bool Fail(const std::string& what);
  bool Exec(const char* sql);
  bool CreateOrCheckSchema(const std::string& table);
  // Runs a prepared write statement as its own immediate transaction; the number of changed
  // rows goes to `changes`.
  bool WriteInTransaction(sqlite3_stmt* statement, int& changes);
  // Steps a bound query to its first row; false when there is none or the read failed.
  bool StepToRow(sqlite3_stmt* statement, SFilterRow& row, const std::string& what);
  bool StepAllRows(sqlite3_stmt* statement, std::vector<SFilterRow>& rows, const std::string& what);

  sqlite3* m_db = nullptr;
  int m_lockFile = -1;
  std::string m_path;
  std::unique_ptr<SStatements> m_statements;
};

}  // namespace orva
