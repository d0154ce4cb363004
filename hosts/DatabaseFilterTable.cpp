// The current row, the batched enumeration and the lock bookkeeping shared by the database
// filter tables.
#include "hosts/DatabaseFilterTable.h"

#include <algorithm>
#include <cstring>

namespace orva {

// The order matters: MakeFilterTableSql selects the columns in it and numbers the parameters by
// position. "id" must stay first, since position 0 is left out of the written columns.
const char* const kFilterTableColumns[12] = {"id",   "parent_id", "sort_order",  "rubric",
                                             "name", "automatic_name", "conj",   "type",
                                             "variable", "array_index", "relation", "value"};

orva::Result CheckFilterTableName(const std::string& table) {
  if (IsValidIdentifier(table)) return {};
  return {false, "\"" + table + "\" cannot name a filter table: use at most " + std::to_string(kMaxIdentifierLength) +
                     " letters, digits and \"_\", the first not a digit"};
}

orva::Result CheckFilterTableColumns(const std::string& table, const std::vector<std::string>& columns) {
  std::vector<std::string> expected(std::begin(kFilterTableColumns), std::end(kFilterTableColumns));
  std::vector<std::string> found = columns;
  // With both lists sorted, the order of the columns in the database does not matter, while a
  // missing, additional or differently spelled column still makes them unequal.
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  if (found == expected) return {};
  const auto join = [](const auto& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
  };
  return {false, "table \"" + table + "\" is not a filter table: it has the columns " + join(columns) +
                     "; a filter table has exactly " +
                     join(std::vector<std::string>(std::begin(kFilterTableColumns), std::end(kFilterTableColumns)))};
}

SFilterTableSql MakeFilterTableSql(const std::string& table, SqlDialect dialect) {
  const bool sqlite = dialect == SqlDialect::kSqlite;
  // Parameter 3 is "?3" for SQLite and "$3" for PostgreSQL.
  const auto parameter = [&](int number) { return (sqlite ? "?" : "$") + std::to_string(number); };
  const std::string quoted = QuoteIdentifier(table);
  std::string columns;
  std::string insertColumns;
  std::string insertValues;
  std::string assignments;
  for (int column = 0; column < 12; ++column) {
    const std::string name = kFilterTableColumns[column];
    columns += (column ? ", " : "") + name;
    // The database assigns the identifier and INSERT returns it. The other columns take their
    // position as parameter number, from parent_id = 1 to value = 11, which leaves 12 for the
    // identifier in UPDATE.
    if (column == 0) continue;
    insertColumns += (column > 1 ? ", " : "") + name;
    insertValues += (column > 1 ? ", " : "") + parameter(column);
    assignments += (column > 1 ? ", " : "") + name + " = " + parameter(column);
  }
  // Rows whose numbers do not fit 32 bits (written by another program) are no filter rows. The
  // lookups by rubric and parent must still choose the index: SQLite, which would take a range
  // of identifiers for the better index, is kept from using these terms by a unary "+";
  // PostgreSQL weighs them by its statistics, and a "+" would make it misjudge them.
  std::string fits;
  // For SQLite the first term becomes "+id BETWEEN 1 AND 4294967295 AND ". The text ends in AND,
  // so every statement built on `select` must add a condition of its own.
  for (const char* column : {"id BETWEEN 1", "parent_id BETWEEN 0", "sort_order BETWEEN 0"})
    fits += std::string(sqlite ? "+" : "") + column + " AND 4294967295 AND ";
  const std::string select = "SELECT " + columns + " FROM " + quoted + " WHERE " + fits;
  // The initialisers fill SFilterTableSql by position, so they must follow the order of its
  // members.
  return SFilterTableSql{
      "INSERT INTO " + quoted + " (" + insertColumns + ") VALUES (" + insertValues + ") RETURNING id",
      "UPDATE " + quoted + " SET " + assignments + " WHERE id = " + parameter(12),
      select + "id = " + parameter(1),
      select + "rubric = " + parameter(1) + " AND parent_id = " + parameter(2) + " ORDER BY sort_order, id",
      "DELETE FROM " + quoted + " WHERE id = " + parameter(1),
      select + "rubric = " + parameter(1) + " AND parent_id = 0 AND id > " + parameter(2) + " ORDER BY id LIMIT " +
          parameter(3),
  };
}

// The full size of the row's value is copied, whatever it holds, so the caller's buffer must be at
// least that long; GetValue needs the same.
void CDatabaseFilterTable::SetValue(const unsigned char* value) { std::memcpy(m_row.value, value, sizeof m_row.value); }

void CDatabaseFilterTable::GetValue(unsigned char* value) { std::memcpy(value, m_row.value, sizeof m_row.value); }

void CDatabaseFilterTable::ForgetSubRows() { m_subRows.clear(); }

orva::Result TakeRowNumbers(const long long (&numbers)[3], SFilterRow& row) {
  const char* const names[] = {"identifier", "parent", "order"};
  UINT* const fields[] = {&row.id, &row.parent, &row.order};
  for (int column = 0; column < 3; ++column) {
    // An identifier starts at 1 because 0 marks a row not yet stored; a parent of 0 marks a root
    // row. Numbers {5, -1, 2} give "row 5 refused: its parent is not a whole number from 0 to
    // 4294967295". By then row.id is already 5, so a caller must discard the row after a failure.
    const long long lowest = column == 0 ? 1 : 0;
    if (numbers[column] < lowest || numbers[column] > 0xFFFFFFFFLL)
      return {false, "row " + std::to_string(numbers[0]) + " refused: its " + names[column] +
                         " is not a whole number from " + std::to_string(lowest) + " to 4294967295"};
    *fields[column] = UINT(numbers[column]);
  }
  return {};
}

// Returns false so that a caller can record a failure and leave in one statement. Within a
// transaction it also marks the whole transaction failed, which CommitTransaction and
// EndReadTransaction act on.
bool CDatabaseFilterTable::Failed(const orva::Result& failure) {
  m_lastFailure = failure;
  m_untakenFailure = failure;
  if (m_inTransaction || m_inReadTransaction) m_transactionFailed = true;
  return false;
}

bool CDatabaseFilterTable::CheckLockNotLost(const char* what) {
  // Only a lock that was held and then lost blocks the row; a row that was never locked passes.
  if (m_lostLocks.count(m_row.id) == 0) return true;
  return Failed("cannot " + std::string(what) + " row " + std::to_string(m_row.id) +
                ": its lock was lost with the connection to the database and another user holds it now");
}

bool CDatabaseFilterTable::CheckNotReading(const char* what) {
  if (!m_inReadTransaction) return true;
  const std::string row = m_row.id == 0 ? "a new row" : "row " + std::to_string(m_row.id);
  return Failed("cannot " + std::string(what) + " " + row + ": a read transaction is running");
}

int CDatabaseFilterTable::Update() {
  ForgetSubRows();
  if (!CheckNotReading("write")) return 0;
  // Identifier 0 has no stored row to replace and no lock to lose.
  if (m_row.id == 0) return InsertRow(m_row);
  return CheckLockNotLost("write") && ReplaceRow(m_row);
}

int CDatabaseFilterTable::Find(UINT id, int lock) {
  ForgetSubRows();
  // Read into a local row, so that a missing row or a refused lock leaves the current row
  // unchanged.
  SFilterRow row;
  if (id == 0 || !ReadRow(id, row)) return 0;
  // A lock already held is not taken again, so one Release is enough however often the row was
  // found.
  if (lock && !HoldsLock(id)) {
    if (!TryLock(id)) return 0;
    m_locks.insert(id);
    m_lostLocks.erase(id);
  }
  m_row = row;
  return 1;
}

int CDatabaseFilterTable::FindSub(const CString& rubric, UINT parent, UINT order) {
  // Rows are kept for one rubric at a time, since the map's key is the parent alone.
  if (m_subRubric.Compare(rubric) != 0) {
    ForgetSubRows();
    m_subRubric = rubric;
  }
  auto found = m_subRows.find(parent);
  if (found == m_subRows.end()) {
    std::vector<SFilterRow> rows;
    // A failed read is not kept, so the next call tries again. A parent without rows is kept as an
    // empty list and costs no second read.
    if (!ReadSubRows(rubric, parent, rows)) return 0;
    // A host's table that gives them in another order still finds each one.
    std::stable_sort(rows.begin(), rows.end(), [](const SFilterRow& a, const SFilterRow& b) { return a.order < b.order; });
    found = m_subRows.emplace(parent, std::move(rows)).first;
  }
  // The rows come by order, then identifier: the first of the order is found by halving.
  const std::vector<SFilterRow>& rows = found->second;
  // With orders 0, 1, 1, 3, asking for 1 gives the first of the two. Asking for 2 stops at the row
  // of order 3, which the test below turns into "not found".
  const auto row = std::lower_bound(rows.begin(), rows.end(), order,
                                    [](const SFilterRow& candidate, UINT wanted) { return candidate.order < wanted; });
  if (row == rows.end() || row->order != order) return 0;
  m_row = *row;
  return 1;
}

void CDatabaseFilterTable::Release() {
  // Giving up the row also ends its lost state, so this comes before the return for a row without
  // a lock.
  m_lostLocks.erase(m_row.id);
  if (!HoldsLock(m_row.id)) return;
  Unlock(m_row.id);
  m_locks.erase(m_row.id);
}

void CDatabaseFilterTable::UnlockAll() {
  for (UINT id : m_locks) Unlock(id);
  m_locks.clear();
  m_lostLocks.clear();
}

void CDatabaseFilterTable::RetakeLocks() {
  // A copy: taking a lock may meet a broken connection again and come back here.
  const std::set<UINT> held = m_locks;
  for (UINT id : held) {
    // The two sets stay disjoint. With 3 and 8 held and only 3 regained, m_locks keeps 3 and 8
    // moves to m_lostLocks, where CheckLockNotLost refuses to write or delete it.
    const bool taken = TryLock(id);
    (taken ? m_locks : m_lostLocks).insert(id);
    (taken ? m_lostLocks : m_locks).erase(id);
  }
}

int CDatabaseFilterTable::EnumFirst(const CString& rubric) {
  ForgetSubRows();
  m_enumRubric = rubric;
  // An empty batch makes FetchEnumBatch start after identifier 0, that is, at the first root row.
  m_enumBatch.clear();
  m_enumNext = 0;
  m_enumRunning = true;
  return NextEnumRow();
}

bool CDatabaseFilterTable::FetchEnumBatch() {
  // Each batch continues after the last identifier read, not at a row count, so rows added or
  // deleted between batches cause no skips or repeats among the others. This relies on the rows
  // coming by ascending identifier.
  const UINT after = m_enumBatch.empty() ? 0 : m_enumBatch.back().id;
  // A batch that was not full was the last one, which saves a query that would find nothing.
  if (!m_enumBatch.empty() && m_enumBatch.size() < std::size_t(kEnumBatch)) return false;
  std::vector<SFilterRow> rows;
  if (!ReadRootRows(m_enumRubric, after, kEnumBatch, rows) || rows.empty()) return false;
  m_enumBatch = std::move(rows);
  m_enumNext = 0;
  return true;
}

int CDatabaseFilterTable::EnumNext() { return NextEnumRow(); }

int CDatabaseFilterTable::NextEnumRow() {
  if (!m_enumRunning) return 0;
  if (m_enumNext >= m_enumBatch.size() && !FetchEnumBatch()) {
    EnumEnd();
    return 0;
  }
  // The row becomes the current one, so the caller may update or delete it between steps; the
  // enumeration goes on from its own batch.
  m_row = m_enumBatch[m_enumNext++];
  return 1;
}

void CDatabaseFilterTable::EnumEnd() {
  m_enumRunning = false;
  m_enumBatch.clear();
  m_enumNext = 0;
}

int CDatabaseFilterTable::Delete() {
  ForgetSubRows();
  // The tests run from left to right and stop at the first refusal, so DeleteRow sees only a
  // stored row, outside a read transaction, whose lock was not lost.
  return m_row.id != 0 && CheckNotReading("delete") && CheckLockNotLost("delete") && DeleteRow(m_row.id);
}

int CDatabaseFilterTable::Begin(bool& running, bool (CDatabaseFilterTable::*beginWork)()) {
  ForgetSubRows();
  // Transactions do not nest. As Failed runs while one is open, the attempt also marks the open
  // one failed, and its commit will roll back.
  if (m_inTransaction || m_inReadTransaction) return Failed("a transaction is already running");
  if (!(this->*beginWork)()) return 0;
  // `running` is the caller's flag for its kind of transaction, set only once the database has
  // really begun the work.
  running = true;
  m_transactionFailed = false;
  return 1;
}

int CDatabaseFilterTable::BeginTransaction() { return Begin(m_inTransaction, &CDatabaseFilterTable::BeginWork); }

int CDatabaseFilterTable::CommitTransaction() {
  ForgetSubRows();
  if (!m_inTransaction) return Failed("no transaction to commit");
  // One failed step is enough: nothing of the transaction is stored, even if later steps
  // succeeded.
  if (m_transactionFailed) {
    // m_lastFailure keeps the failure that spoiled the transaction.
    RollbackWork();
    m_inTransaction = false;
    return 0;
  }
  const bool committed = CommitWork();
  // A refused commit is rolled back at once, so that the next Begin does not meet a transaction
  // still open.
  if (!committed) RollbackWork();
  m_inTransaction = false;
  return committed;
}

int CDatabaseFilterTable::RollbackTransaction() {
  ForgetSubRows();
  // Having nothing to roll back counts as success, so cleanup code may call this without knowing
  // whether a transaction runs.
  if (!m_inTransaction) return 1;
  RollbackWork();
  m_inTransaction = false;
  return 1;
}

int CDatabaseFilterTable::BeginReadTransaction() {
  return Begin(m_inReadTransaction, &CDatabaseFilterTable::BeginReadWork);
}

int CDatabaseFilterTable::EndReadTransaction() {
  // Rows kept for FindSub were read in the snapshot that ends here.
  ForgetSubRows();
  if (!m_inReadTransaction) return Failed("no read transaction to end");
  // A read transaction has nothing to store, so rolling back is enough to end it.
  RollbackWork();
  m_inReadTransaction = false;
  // 0 tells the caller that an operation failed in between, so what it read may be incomplete.
  return !m_transactionFailed;
}

}  // namespace orva
