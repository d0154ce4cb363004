// CDatabaseFilterTable: what the SQLite and PostgreSQL filter tables share: the current row,
// the enumeration of a rubric's root rows in identifier order (read in batches, so no cursor
// stays open between calls), the rows below a parent read at once for the FindSub calls of one
// load (dropped at every Find, enumeration start and write) and this user's row locks. The
// derived classes read and write rows and take and drop the locks in their database. A
// transaction in which a database call failed is never committed, since FindSub can report a
// failed read only as "no row"; a read transaction in which one failed ends reporting it. Locks
// that died with a lost connection are taken again when it comes back; a row whose lock another
// user took meanwhile is not written. One thread per object.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hosts/SqlDialect.h"
#include "platform/Result.h"
#include "storage/FilterTable.h"

namespace orva {

// One row of the filter table; texts are Windows-1252 here and UTF-8 in the database.
struct SFilterRow {
  UINT id = 0;            // the condition's identifier (a filter's is the filter's)
  UINT parent = 0;        // the identifier of the group above, 0 for a filter
  UINT order = 0;         // the position among the group's children
  CString rubric;         // the rubric's DDF name
  CString name;           // the condition's name
  int automaticName = 0;  // 1 when the name is composed from the test
  int conj = 0;           // CCondition::eAnd or eOr, with the sibling before
  int type = 0;           // CCondition::eTest or eGroup
  CString variable;       // the test's variable, a DDF name
  int index = 0;          // the element of an array variable
  WORD relation = 0;      // the catalogue row
  BYTE value[80] = {};    // the parameter block
};

// Column names of the filter table, in the order of SFilterRow, for schema checks and messages.
ORVA_EXPORT extern const char* const kFilterTableColumns[12];

// Ok when `table` can name a filter table in both databases (IsValidIdentifier), so that it may
// be quoted into SQL text; otherwise the message says the rule.
ORVA_EXPORT orva::Result CheckFilterTableName(const std::string& table);

// Whether `columns` are the filter table's; the message of a failure names the table.
ORVA_EXPORT orva::Result CheckFilterTableColumns(const std::string& table, const std::vector<std::string>& columns);

// Stores the identifier, parent and order read from the database into `row`; not ok, saying
// why, when one of them does not fit (a row written by another program): the row is refused,
// never truncated into another row's identifier.
ORVA_EXPORT orva::Result TakeRowNumbers(const long long (&numbers)[3], SFilterRow& row);

// The statements both databases run, over the quoted table name, with parameters written in the
// database's way ("?1", "$1"). The row's columns are parameters 1 to 11 in the order of
// SFilterRow after the identifier; the identifier, when needed, is parameter 12. The reads
// skip rows whose numbers do not fit 32 bits.
struct SFilterTableSql {
  std::string insert;     // returns the new identifier
  std::string replace;    // 1-11 columns, 12 identifier
  std::string read;       // 1 identifier
  std::string readSub;    // 1 rubric, 2 parent: the rows below it in order
  std::string remove;     // 1 identifier
  std::string readRoots;  // 1 rubric, 2 identifier above, 3 limit
};
// The statements of the filter table named `table` in the SQL of SQLite or PostgreSQL.
ORVA_EXPORT SFilterTableSql MakeFilterTableSql(const std::string& table, SqlDialect dialect);

class ORVA_EXPORT CDatabaseFilterTable : public CFilterTable {
 public:
  void SetID(UINT id) override { m_row.id = id; }
  void SetParentID(UINT parent) override { m_row.parent = parent; }
  void SetOrder(UINT order) override { m_row.order = order; }
  void SetRubric(const CString& rubric) override { m_row.rubric = rubric; }
  void SetName(const CString& name) override { m_row.name = name; }
  void SetAutomaticName(int automatic) override { m_row.automaticName = automatic; }
  void SetConj(int conj) override { m_row.conj = conj; }
  void SetType(int type) override { m_row.type = type; }
  void SetVariable(const CString& variable) override { m_row.variable = variable; }
  void SetIndex(int index) override { m_row.index = index; }
  void SetRelation(int relation) override { m_row.relation = static_cast<WORD>(relation); }
  void SetValue(const unsigned char* value) override;

  UINT GetID() override { return m_row.id; }
  UINT GetParentID() override { return m_row.parent; }
  UINT GetOrder() override { return m_row.order; }
  void GetRubric(CString& rubric) override { rubric = m_row.rubric; }
  void GetName(CString& name) override { name = m_row.name; }
  int GetAutomaticName() override { return m_row.automaticName; }
  int GetConj() override { return m_row.conj; }
  int GetType() override { return m_row.type; }
  void GetVariable(CString& variable) override { variable = m_row.variable; }
  int GetIndex() override { return m_row.index; }
  WORD GetRelation() override { return m_row.relation; }
  void GetValue(unsigned char* value) override;

  int Update() override;
  int Find(UINT id, int lock) override;
  int FindSub(const CString& rubric, UINT parent, UINT order) override;
  void Release() override;
  int EnumFirst(const CString& rubric) override;
  int EnumNext() override;
  void EnumEnd() override;
  int Delete() override;
  int BeginTransaction() override;
  int CommitTransaction() override;
  int RollbackTransaction() override;
  // Writes fail while a read transaction runs, and no transaction begins inside another.
  int BeginReadTransaction() override;
  int EndReadTransaction() override;

  // What the last failing database call said (connection lost, constraint, disk full), with the
  // errno where a file call failed; ok when none failed since Open.
  const orva::Result& LastFailure() const { return m_lastFailure; }
  orva::Result TakeFailure() override { return std::exchange(m_untakenFailure, orva::Result{}); }
  // Non-zero when this user holds the lock of row `id`.
  bool HoldsLock(UINT id) const { return m_locks.count(id) != 0; }

 protected:
  // Root rows of the enumeration read per database call.
  static constexpr int kEnumBatch = 256;

  // Each returns false on failure (with m_lastFailure set when the database failed).
  virtual bool InsertRow(SFilterRow& row) = 0;  // sets row.id
  virtual bool ReplaceRow(const SFilterRow& row) = 0;  // false when no row has row.id
  virtual bool ReadRow(UINT id, SFilterRow& row) = 0;
  // The rubric's rows with that parent, by order, then identifier.
  virtual bool ReadSubRows(const CString& rubric, UINT parent, std::vector<SFilterRow>& rows) = 0;
  virtual bool DeleteRow(UINT id) = 0;
  // Up to `limit` root rows of the rubric with identifiers above `after`, in identifier order.
  virtual bool ReadRootRows(const CString& rubric, UINT after, int limit, std::vector<SFilterRow>& rows) = 0;
  // Takes row `id`'s lock for this user; false while another user holds it.
  virtual bool TryLock(UINT id) = 0;
  virtual void Unlock(UINT id) = 0;
  // The database's own transaction; each returns false on failure. A table of rows without
  // transactions (one kept in memory, say) keeps these, which do nothing.
  virtual bool BeginWork() { return true; }
  virtual bool CommitWork() { return true; }
  virtual void RollbackWork() {}
  // The database's read transaction: one snapshot for every read until RollbackWork ends it
  // (nothing was written); this user's row locks are neither taken nor dropped by it.
  virtual bool BeginReadWork() { return true; }

  // Records why a database call failed (the message ends with the database's reason); a
  // running transaction will then not commit. Returns false.
  bool Failed(const orva::Result& failure);
  bool Failed(const std::string& message) { return Failed(orva::Result{false, message}); }
  // Runs `cleanUp` (a rollback, a close) after a failure, whose record it must not replace:
  // LastFailure() stays as before; returns it.
  template <typename CleanUp>
  orva::Result KeepingLastFailure(CleanUp cleanUp) {
    const orva::Result failure = m_lastFailure;
    const orva::Result untaken = m_untakenFailure;
    cleanUp();
    m_lastFailure = failure;
    m_untakenFailure = untaken;
    return failure;
  }
  bool InTransaction() const { return m_inTransaction; }
  bool InReadTransaction() const { return m_inReadTransaction; }
  // Drops every lock this user holds (before the connection closes).
  void UnlockAll();
  // After a new connection: takes this user's locks again; those that another user took in
  // between are lost, and their rows are not written until this user locks them again.
  void RetakeLocks();

  orva::Result m_lastFailure;  // what LastFailure returns

 private:
  orva::Result m_untakenFailure;  // the last failure since the last TakeFailure

  // False (with the reason) when this user's lock of the current row was lost with a connection.
  bool CheckLockNotLost(const char* what);
  // False (with the reason) while a read transaction runs, in which nothing is written.
  bool CheckNotReading(const char* what);

  // Begins a write or read transaction (`running` says which runs) with the database's own.
  int Begin(bool& running, bool (CDatabaseFilterTable::*beginWork)());

  bool FetchEnumBatch();
  int NextEnumRow();
  void ForgetSubRows();

  SFilterRow m_row;
  std::set<UINT> m_locks;
  std::set<UINT> m_lostLocks;
  bool m_inTransaction = false;
  bool m_inReadTransaction = false;
  bool m_transactionFailed = false;  // of the running write or read transaction
  bool m_enumRunning = false;
  CString m_enumRubric;
  std::vector<SFilterRow> m_enumBatch;
  std::size_t m_enumNext = 0;  // of the batch: the row that EnumNext makes current
  CString m_subRubric;
  std::map<UINT, std::vector<SFilterRow>> m_subRows;  // by parent, for m_subRubric
};

}  // namespace orva
