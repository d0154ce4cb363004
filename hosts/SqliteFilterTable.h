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

enum class SqliteAccess;

class ORVA_EXPORT CSqliteFilterTable : public CDatabaseFilterTable {
 public:
  CSqliteFilterTable();
  CSqliteFilterTable(const CSqliteFilterTable&) = delete;
  CSqliteFilterTable& operator=(const CSqliteFilterTable&) = delete;
  // Releases this user's locks and closes the database.
  ~CSqliteFilterTable() override;

  // Opens the database file (created when missing), creates the table when missing and opens
  // the lock file. Not ok, with the message naming the file or the table, when that fails, also
  // when the table exists with other columns or `table` is not a plain identifier; the result
  // is LastFailure() then. A database (or a directory) that this user may only read still
  // opens: filters list and load, and writes fail with SQLite's reason; when the lock file
  // cannot be opened for writing, every Find with a lock fails with LastFailure() saying so.
  // Several processes may open a new database at once.
  orva::Result Open(const std::string& path, const std::string& table = "orva_filters");
  // Opens an existing database for reading only: nothing is created or changed, neither the
  // database and its table nor the lock file or the journal's files; writes and locks fail. A
  // file that is not there, or a database without the table, is not ok, the message naming it.
  orva::Result OpenForReading(const std::string& path, const std::string& table = "orva_filters");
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
  bool BeginWork() override;
  bool CommitWork() override;
  void RollbackWork() override;
  bool BeginReadWork() override;

 private:
  struct SStatements;

  void CloseAll();
  orva::Result OpenAs(const std::string& path, const std::string& table, bool forReading);
  // The database opened for reading only, its table checked; false with LastFailure() when not.
  bool OpenExistingForReading(const std::string& table);
  // Records the failure of `what`, ending with SQLite's reason. Returns false.
  bool Fail(const std::string& what);
  // (Re)opens the connection to m_path; false with LastFailure() when that fails.
  bool OpenConnection(SqliteAccess access);
  void OpenLockFile();
  // Sets the journal mode and creates or checks the table; several processes may do it at once.
  // Returns SQLite's result code.
  int SetUpDatabase(const std::string& table);
  // Whether SQLite's result code says that this user may not write the database or its directory.
  static bool IsWriteRefused(int code);
  // Opens the database again, for reading only, as a file that does not change.
  bool OpenAsItStands();
  // These return SQLite's result code too.
  int SetWalMode();
  int ReadColumnNames(const std::string& table, std::vector<std::string>& columns);
  // Runs a statement that gives no rows.
  bool Step(sqlite3_stmt* statement, const char* what);
  // Runs a prepared write statement inside the running transaction, or as its own immediate
  // transaction; the number of changed rows goes to `changes`.
  bool WriteInTransaction(sqlite3_stmt* statement, int& changes);
  // Runs a bound write statement that must change row `id` (a missing row is a failure with a
  // reason), as WriteInTransaction does.
  bool WriteOneRow(sqlite3_stmt* statement, UINT id);
  // Steps a bound query to its first row; false when there is none or the read failed.
  bool StepToRow(sqlite3_stmt* statement, SFilterRow& row, const std::string& what);
  bool StepAllRows(sqlite3_stmt* statement, std::vector<SFilterRow>& rows, const std::string& what);

  sqlite3* m_db = nullptr;
  int m_lockFile = -1;
  orva::Result m_lockFailure;  // why there is no lock file
  std::string m_path;
  std::unique_ptr<SStatements> m_statements;
};

}  // namespace orva
