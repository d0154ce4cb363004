// The record tables over SQLite (prepared statements) and PostgreSQL (COPY to load, text-format
// results to read). Both build their statements from the mapping's validated, quoted names.
#include "sql/RecordDatabase.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/SqliteDatabase.h"

namespace orva::sql {

namespace {

// The row number column ties the load and read paths together. Load numbers records from 0, or
// from NextRow when appending, Fill writes that number as the first value of each row, and
// SelectStatement sorts by it, so records come back in the order they were loaded. The quotes are
// part of the constant because it is pasted into SQL as it stands.
constexpr const char* kRowColumn = "\"_row\"";

// Returns an empty string when the names can be used, otherwise the message to report. Load,
// Select and Count call it before building SQL, because QuoteIdentifier may only be given names
// that IsValidIdentifier accepts.
std::string CheckNames(const std::string& table, const CColumnMapping& mapping) {
  if (!IsValidIdentifier(table)) return "\"" + table + "\" is not a valid table name";
  std::string missing;
  if (!mapping.IsComplete(missing)) return "the element " + missing + " has no column";
  // A mapped column of this name would be declared twice in CREATE TABLE, next to the row number.
  for (const SColumn& column : mapping.Columns())
    if (column.name == "_row") return "the column name \"_row\" is the table's own";
  return std::string();
}

std::string CreateStatement(const std::string& table, const CColumnMapping& mapping, SqlDialect dialect) {
  // SQLite needs the exact word INTEGER here: only INTEGER PRIMARY KEY makes the column the
  // table's own 64-bit row id. In PostgreSQL INTEGER has 32 bits, hence bigint there to hold the
  // std::int64_t row numbers.
  std::string sql = "CREATE TABLE " + QuoteIdentifier(table) + " (" + kRowColumn +
                    (dialect == SqlDialect::kPostgres ? " bigint" : " INTEGER") +
                    " PRIMARY KEY";
  // Leaving NOT NULL off the real columns lets a NaN be stored. On the others the constraint makes
  // the database refuse a NULL, which fails the load.
  for (const SColumn& column : mapping.Columns())
    sql += ", " + QuoteIdentifier(column.name) + " " + ColumnType(*column.variable, dialect) +
           (ColumnKindOf(*column.variable) == ColumnKind::kReal ? "" : " NOT NULL");  // NULL is NaN
  return sql + ")";
}

// The row column and every mapped column, in parentheses: what an insert names, so that a table
// of other columns refuses the records.
std::string ColumnList(const CColumnMapping& mapping) {
  std::string list = std::string(" (") + kRowColumn;
  for (const SColumn& column : mapping.Columns()) list += ", " + QuoteIdentifier(column.name);
  return list + ")";
}

// Result column i is mapping column i, with the row number left out of the list; both Select
// methods decode by that position. The clause is inserted as text, so it must be a non-empty
// expression whose markers match the filter's parameters.
std::string SelectStatement(const std::string& table, const CColumnMapping& mapping, const SCompiledFilter& filter) {
  std::string sql = "SELECT ";
  bool first = true;
  for (const SColumn& column : mapping.Columns()) {
    sql += (first ? "" : ", ") + QuoteIdentifier(column.name);
    first = false;
  }
  return sql + " FROM " + QuoteIdentifier(table) + " WHERE " + filter.where + " ORDER BY " + kRowColumn;
}

std::string CountStatement(const std::string& table, const SCompiledFilter& filter) {
  return "SELECT count(*) FROM " + QuoteIdentifier(table) + " WHERE " + filter.where;
}

// Encodes every field of one record; the message names the record and the element.
bool EncodeRecord(const CColumnMapping& mapping, const void* record, int position, std::vector<SqlValue>& values,
                  std::string& error) {
  // The vector is reused from record to record, so it is emptied first. On success it holds one
  // value per mapped column, in mapping order, which is the order ColumnList names them.
  values.clear();
  for (const SColumn& column : mapping.Columns()) {
    SqlValue value;
    if (const orva::Result encoded = EncodeField(*column.variable, column.index, record, value); !encoded) {
      // Records are counted from 1 in messages and from the start of this load: position 0 reads
      // "record 1", even when an append writes it as row 500.
      error = "record " + std::to_string(position + 1) + ", column " + column.name + ": " + encoded.message;
      return false;
    }
    values.push_back(std::move(value));
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
class CSqliteRecordDatabase : public CRecordDatabase {
 public:
  // Takes ownership of the handle, which the destructor closes.
  explicit CSqliteRecordDatabase(sqlite3* db) : m_db(db) {}
  ~CSqliteRecordDatabase() override { sqlite3_close_v2(m_db); }
  SqlDialect GetDialect() const override { return SqlDialect::kSqlite; }

  orva::Result Execute(const std::string& statement) override {
    char* message = nullptr;
    if (sqlite3_exec(m_db, statement.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
    // SQLite allocates the message, so it is copied into the result before being freed. It can be
    // null, in which case the connection's last error text is used; sqlite3_free accepts null.
    orva::Result result{false, "SQLite: " + std::string(message ? message : sqlite3_errmsg(m_db))};
    sqlite3_free(message);
    return result;
  }


  // Rows are decoded straight into `records` as they are stepped. After a failure `records` keeps
  // what was added so far, including the row whose field did not decode, so a caller must not take
  // its contents as a complete answer.
  orva::Result Select(const std::string& table, const CColumnMapping& mapping, const SCompiledFilter& filter,
                   CRecordSet& records) override {
    if (const std::string error = CheckNames(table, mapping); !error.empty()) return {false, error};
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, SelectStatement(table, mapping, filter).c_str(), -1, &statement, nullptr) != SQLITE_OK)
      return Error("cannot read the table");
    for (std::size_t i = 0; i < filter.parameters.size(); ++i) Bind(statement, int(i) + 1, filter.parameters[i]);
    orva::Result result;
    int step;
    // The result is tested before stepping, so a failed decode ends the loop without fetching
    // another row.
    while (result && (step = sqlite3_step(statement)) == SQLITE_ROW) {
      void* record = records.AddRecord();
      for (int i = 0; i < int(mapping.Columns().size()); ++i) {
        const SColumn& column = mapping.Columns()[std::size_t(i)];
        if (const orva::Result decoded = DecodeField(*column.variable, column.index, Cell(statement, i), record); !decoded)
          result = {false, "table " + table + ", column " + column.name + ": " + decoded.message};
      }
    }
    // The loop also ends on a database error, which only the last step code tells apart from the
    // end of the rows. After a failed decode that code is still SQLITE_ROW, and testing `result`
    // first keeps the decode message.
    if (result && step != SQLITE_DONE) result = Error("cannot read the table");
    sqlite3_finalize(statement);
    return result;
  }

  // The count is a single step of one statement, so `stop` can only be asked from inside it,
  // through SQLite's progress handler. `count` is written only on success.
  orva::Result Count(const std::string& table, const CColumnMapping& mapping, const SCompiledFilter& filter,
                  std::uint64_t& count,
                  const std::function<bool()>& stop) override {
    if (const std::string error = CheckNames(table, mapping); !error.empty()) return {false, error};
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, CountStatement(table, filter).c_str(), -1, &statement, nullptr) != SQLITE_OK)
      return Error("cannot count the table's rows");
    for (std::size_t i = 0; i < filter.parameters.size(); ++i) Bind(statement, int(i) + 1, filter.parameters[i]);
    // Every thousand steps of the database's program: a true `stop` interrupts the statement.
    constexpr int kStepsBetweenChecks = 1000;
    // The handler gets the address of the caller's `stop`. A non-zero return makes sqlite3_step
    // fail as interrupted, which then takes the ordinary error path below.
    if (stop)
      sqlite3_progress_handler(m_db, kStepsBetweenChecks,
                               [](void* asked) { return (*static_cast<const std::function<bool()>*>(asked))() ? 1 : 0; },
                               const_cast<std::function<bool()>*>(&stop));
    const int step = sqlite3_step(statement);
    orva::Result result;
    if (step == SQLITE_ROW) count = std::uint64_t(sqlite3_column_int64(statement, 0));
    else result = Error("cannot count the table's rows");
    // The handler belongs to the connection, not to the statement. Left in place, it would call a
    // `stop` that may no longer exist during the next statement.
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    sqlite3_finalize(statement);
    return result;
  }

 private:
  // Reads the connection's most recent error, so another SQLite call made between the failure and
  // this one may replace the reason.
  orva::Result Error(const std::string& what) { return {false, what + ": " + sqlite3_errmsg(m_db)}; }

  // IMMEDIATE takes the write lock at once instead of at the first write. No other connection can
  // then add rows between NextRow's reading of the last number and the inserts, and a busy
  // database is reported before any work is done.
  const char* BeginWriting() const override { return "BEGIN IMMEDIATE"; }

  // With rows 0 to 4 the maximum is 4 and the next row is 5. On an empty table MAX is NULL, NULL +
  // 1 is NULL too, and COALESCE turns it into 0. A missing table fails when the statement is
  // prepared, which is how an append to it is refused.
  orva::Result NextRow(const std::string& table, std::int64_t& next) override {
    const std::string sql = std::string("SELECT COALESCE(MAX(") + kRowColumn + ") + 1, 0) FROM " + QuoteIdentifier(table);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
      return Error("cannot read the table " + table);
    const bool read = sqlite3_step(statement) == SQLITE_ROW;
    if (read) next = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return read ? orva::Result{} : Error("cannot read the table " + table);
  }

  // One statement is prepared and then bound, stepped and reset for each record. The source's
  // result, its own failure or an insert's, is returned only after the statement is finalized,
  // since an unfinished statement could get in the way of ending the transaction.
  orva::Result Fill(const std::string& table, const CColumnMapping& mapping, const RecordBatchSource& source,
                 std::int64_t firstRow) override {
    std::string sql = "INSERT INTO " + QuoteIdentifier(table) + ColumnList(mapping) + " VALUES (?1";
    // Marker 1 is the row number, so column i takes marker i + 2: two columns give VALUES (?1, ?2,
    // ?3).
    for (std::size_t i = 0; i < mapping.Columns().size(); ++i) sql += ", ?" + std::to_string(i + 2);
    sql += ")";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return Error("cannot insert");
    std::vector<SqlValue> values;
    // Counts across batches, not within one. With firstRow 10, batches of 3 and 2 records become
    // rows 10 to 12 and 13 to 14.
    int position = 0;
    const orva::Result result = source([&](const CRecordSet& records) -> orva::Result {
      for (int i = 0; i < records.GetCount(); ++i, ++position) {
        std::string error;
        if (!EncodeRecord(mapping, records.GetRecord(i), position, values, error)) return {false, error};
        sqlite3_bind_int64(statement, 1, firstRow + position);
        // A reset keeps the old bindings. Each record supplies a value for every column, nulls
        // included, so nothing of the record before it remains.
        for (std::size_t k = 0; k < values.size(); ++k) Bind(statement, int(k) + 2, values[k]);
        orva::Result inserted;
        // The error text is taken before the reset, and the reset runs on failure as well.
        if (sqlite3_step(statement) != SQLITE_DONE) inserted = Error("cannot insert record " + std::to_string(position + 1));
        sqlite3_reset(statement);
        if (!inserted) return inserted;
      }
      return {};
    });
    sqlite3_finalize(statement);
    return result;
  }

  static void Bind(sqlite3_stmt* statement, int number, const SqlValue& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(statement, number, *whole);
    else if (const auto* real = std::get_if<double>(&value)) sqlite3_bind_double(statement, number, *real);
    else if (const auto* text = std::get_if<std::string>(&value))
      sqlite3_bind_text(statement, number, text->data(), int(text->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(statement, number);
  }

  // Goes by the type of the stored value, not by the column's declared type, because SQLite can
  // keep values of different types in one column. DecodeField then gets the value as it was found.
  static SqlValue Cell(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
      case SQLITE_INTEGER: return std::int64_t(sqlite3_column_int64(statement, column));
      case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
      case SQLITE_NULL: return std::monostate();
      default: {
        // The text is asked for before its length: sqlite3_column_text may convert the value, and
        // the byte count must be that of the converted form. Using the count keeps any zero bytes
        // inside the text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return std::string(text ? text : "", std::size_t(sqlite3_column_bytes(statement, column)));
      }
    }
  }

  sqlite3* m_db;
};

// ---------------------------------------------------------------------------------------------
// Text forms of values for PostgreSQL parameters and COPY; reals with every digit they need.
std::string PostgresText(const SqlValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  if (const auto* real = std::get_if<double>(&value)) {
    // The spelling printf gives an infinity varies between C libraries; these are words PostgreSQL
    // reads.
    if (std::isinf(*real)) return *real > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // Seventeen significant digits bring back the same double when read: 0.1 is written
    // 0.10000000000000001. The longest results, such as -1.7976931348623157e+308, have 24
    // characters and fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", *real);
    return buffer;
  }
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::string();
}

// One field of a COPY line in text format.
void AppendCopyField(std::string& line, const SqlValue& value) {
  // An unescaped \N is COPY's null. A text that really consists of \N has its backslash doubled
  // below, and an empty text adds nothing between the tabs, so the three stay distinct.
  if (std::holds_alternative<std::monostate>(value)) {
    line += "\\N";
    return;
  }
  // A tab ends a field and a newline ends a row, so inside a value they must be escaped, as must
  // the backslash that starts an escape.
  for (char ch : PostgresText(value)) {
    switch (ch) {
      case '\\': line += "\\\\"; break;
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      default: line += ch;
    }
  }
}

class CPostgresRecordDatabase : public CRecordDatabase {
 public:
  // Takes ownership of the connection, which the destructor finishes.
  explicit CPostgresRecordDatabase(PGconn* connection) : m_connection(connection) {}
  ~CPostgresRecordDatabase() override { PQfinish(m_connection); }
  SqlDialect GetDialect() const override { return SqlDialect::kPostgres; }

  orva::Result Execute(const std::string& statement) override {
    PGresult* result = PQexec(m_connection, statement.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    // The reason for a failure is also kept by the connection, where Error reads it, so the result
    // can be cleared first.
    PQclear(result);
    return ok ? orva::Result{} : Error("PostgreSQL");
  }


  orva::Result Select(const std::string& table, const CColumnMapping& mapping, const SCompiledFilter& filter,
                   CRecordSet& records) override {
    if (const std::string error = CheckNames(table, mapping); !error.empty()) return {false, error};
    std::vector<std::string> texts;
    // All texts are stored before any pointer is taken. Taking c_str() while the vector still
    // grows would leave pointers into strings that have moved.
    for (const SqlValue& value : filter.parameters) texts.push_back(PostgresText(value));
    std::vector<const char*> values;
    for (const std::string& text : texts) values.push_back(text.c_str());
    // No parameter types are passed, as the markers in the SQL carry their own casts. Parameters
    // and results are in text format, which needs no lengths and is what Cell parses. The whole
    // result is held in memory until PQclear.
    PGresult* rows = PQexecParams(m_connection, SelectStatement(table, mapping, filter).c_str(), int(values.size()),
                                  nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(rows) != PGRES_TUPLES_OK) {
      PQclear(rows);
      return Error("cannot read the table");
    }
    orva::Result result;
    for (int row = 0; result && row < PQntuples(rows); ++row) {
      void* record = records.AddRecord();
      for (int i = 0; i < int(mapping.Columns().size()); ++i) {
        const SColumn& column = mapping.Columns()[std::size_t(i)];
        if (const orva::Result decoded = DecodeField(*column.variable, column.index, Cell(rows, row, i, *column.variable), record); !decoded)
          result = {false, "table " + table + ", column " + column.name + ": " + decoded.message};
      }
    }
    PQclear(rows);
    return result;
  }

  // Sends the query without waiting, so that `stop` can be asked while the server works, then
  // collects the answer. The connection is usable for another statement only once its results have
  // been read to the end.
  orva::Result Count(const std::string& table, const CColumnMapping& mapping, const SCompiledFilter& filter,
                  std::uint64_t& count,
                  const std::function<bool()>& stop) override {
    if (const std::string error = CheckNames(table, mapping); !error.empty()) return {false, error};
    std::vector<std::string> texts;
    for (const SqlValue& value : filter.parameters) texts.push_back(PostgresText(value));
    std::vector<const char*> values;
    for (const std::string& text : texts) values.push_back(text.c_str());
    if (!PQsendQueryParams(m_connection, CountStatement(table, filter).c_str(), int(values.size()), nullptr,
                           values.data(), nullptr, nullptr, 0))
      return Error("cannot count the table's rows");
    // While the server counts: every few milliseconds a true `stop` asks the server to cancel.
    constexpr int kMillisecondsBetweenChecks = 5;
    bool cancelled = false;
    // Each turn waits until data arrives or the interval passes, then takes in what came. Once the
    // connection is no longer busy, PQgetResult will not block.
    while (PQisBusy(m_connection)) {
      pollfd socket{PQsocket(m_connection), POLLIN, 0};
      poll(&socket, 1, kMillisecondsBetweenChecks);
      if (!PQconsumeInput(m_connection)) break;
      // After a cancel request the loop goes on without asking `stop` again, because the server
      // still has to answer, with an error or with the finished count.
      if (cancelled || !stop || !stop()) continue;
      if (PGcancel* cancel = PQgetCancel(m_connection)) {
        char reason[256];
        PQcancel(cancel, reason, int(sizeof reason));
        PQfreeCancel(cancel);
      }
      // Set even when no cancel object could be had, so the request is tried once and the count is
      // then simply waited for.
      cancelled = true;
    }
    // Failure is assumed until a one-row result turns it into success. A count that finished
    // before the cancel reached the server therefore still succeeds.
    orva::Result result = Error("cannot count the table's rows");
    while (PGresult* rows = PQgetResult(m_connection)) {
      if (PQresultStatus(rows) == PGRES_TUPLES_OK && PQntuples(rows) == 1) {
        count = std::strtoull(PQgetvalue(rows, 0, 0), nullptr, 10);
        result = {};
      }
      PQclear(rows);
    }
    return result;
  }


 private:
  orva::Result Error(const std::string& what) {
    // libpq ends its messages with a newline, trimmed here so the reason can end a one-line
    // message.
    std::string reason = PQerrorMessage(m_connection);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    return {false, what + ": " + reason};
  }

  const char* BeginWriting() const override { return "BEGIN"; }

  orva::Result NextRow(const std::string& table, std::int64_t& next) override {
    const std::string sql = std::string("SELECT COALESCE(MAX(") + kRowColumn + ") + 1, 0) FROM " + QuoteIdentifier(table);
    PGresult* rows = PQexec(m_connection, sql.c_str());
    const bool read = PQresultStatus(rows) == PGRES_TUPLES_OK && PQntuples(rows) == 1;
    if (read) next = std::strtoll(PQgetvalue(rows, 0, 0), nullptr, 10);
    PQclear(rows);
    return read ? orva::Result{} : Error("cannot read the table " + table);
  }

  // Streams the records through one COPY. Once the server has accepted it, the connection takes
  // only copy data until PQputCopyEnd, so a failure inside the source must still pass through the
  // ending below and not return early.
  orva::Result Fill(const std::string& table, const CColumnMapping& mapping, const RecordBatchSource& source,
                 std::int64_t firstRow) override {
    PGresult* started =
        PQexec(m_connection, ("COPY " + QuoteIdentifier(table) + ColumnList(mapping) + " FROM STDIN").c_str());
    const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
    PQclear(started);
    if (!copying) return Error("cannot load the table");
    std::vector<SqlValue> values;
    std::string lines;
    int position = 0;
    // The lines go to the server a megabyte or a batch at a time, not one call per line.
    constexpr std::size_t kSentAtOnce = std::size_t(1) << 20;
    // True when there was nothing to send or libpq took the data. The buffer is emptied either
    // way.
    const auto send = [&] {
      const bool sent = lines.empty() || PQputCopyData(m_connection, lines.data(), int(lines.size())) == 1;
      lines.clear();
      return sent;
    };
    orva::Result result = source([&](const CRecordSet& records) -> orva::Result {
      for (int i = 0; i < records.GetCount(); ++i, ++position) {
        std::string error;
        if (!EncodeRecord(mapping, records.GetRecord(i), position, values, error)) return {false, error};
        // The row number comes first and the values follow in mapping order, as ColumnList names
        // them in the COPY statement.
        lines += std::to_string(firstRow + position);
        for (const SqlValue& value : values) {
          lines += '\t';
          AppendCopyField(lines, value);
        }
        lines += '\n';
        if (lines.size() >= kSentAtOnce && !send()) return {false, "cannot load the table"};
      }
      // Sends what is left of the batch, so the buffer starts empty for the next one.
      if (!send()) return {false, "cannot load the table"};
      return {};
    });
    // A null message ends the COPY normally. Any other text makes the server fail it, so records
    // already sent before an encoding or source failure are not kept.
    PQputCopyEnd(m_connection, result ? nullptr : result.message.c_str());
    // Results are read until null even after a failure, as the COMMIT or ROLLBACK that follows
    // needs a free connection. A failure already held in `result` is kept, since the server's
    // error would only echo it.
    while (PGresult* finished = PQgetResult(m_connection)) {
      if (PQresultStatus(finished) != PGRES_COMMAND_OK && result) result = Error("cannot load the table");
      PQclear(finished);
    }
    return result;
  }

  // Every value arrives as text, so the mapped element's column kind decides how it is parsed.
  // Null is checked first because PQgetvalue returns an empty string for it, the same as for an
  // empty text.
  static SqlValue Cell(PGresult* rows, int row, int column, const DVariable& variable) {
    if (PQgetisnull(rows, row, column)) return std::monostate();
    const char* text = PQgetvalue(rows, row, column);
    switch (ColumnKindOf(variable)) {
      case ColumnKind::kInteger: return std::int64_t(std::strtoll(text, nullptr, 10));
      case ColumnKind::kReal: return std::strtod(text, nullptr);
      case ColumnKind::kText: break;
    }
    return std::string(text);
  }

  PGconn* m_connection;
};

}  // namespace

orva::Result CRecordDatabase::Load(const std::string& table, const CColumnMapping& mapping, const CRecordSet& records,
                                LoadMode mode) {
  // Wraps the set as a source of a single batch, so both forms of Load share one path.
  return Load(table, mapping, [&records](const RecordBatchInsert& insert) { return insert(records); }, mode);
}

orva::Result CRecordDatabase::Load(const std::string& table, const CColumnMapping& mapping, const RecordBatchSource& source,
                                LoadMode mode) {
  // Names are checked before the transaction opens, so a refusal here leaves nothing to roll back.
  if (const std::string error = CheckNames(table, mapping); !error.empty()) return {false, error};
  // If the transaction could not start, the load ends here without a ROLLBACK.
  if (orva::Result begun = Execute(BeginWriting()); !begun) return begun;
  std::int64_t firstRow = 0;
  orva::Result result;
  // The drop is inside the transaction, and both databases can undo it: if a later step fails, the
  // old table is back with its rows.
  if (mode == LoadMode::kReplace) result = Execute("DROP TABLE IF EXISTS " + QuoteIdentifier(table));
  // Appending only looks up the next row number and never creates the table. The other modes
  // create it and keep firstRow at 0; in kCreate an existing table makes that statement fail.
  if (result)
    result = mode == LoadMode::kAppend ? NextRow(table, firstRow) : Execute(CreateStatement(table, mapping, GetDialect()));
  if (result) result = Fill(table, mapping, source, firstRow);
  // A failed COMMIT goes on to the ROLLBACK as well, so the connection is not left inside a
  // transaction.
  if (result) result = Execute("COMMIT");
  // The failure that stopped the load is the one to tell; the rollback's own would hide it.
  if (!result) static_cast<void>(Execute("ROLLBACK"));
  return result;
}

orva::Result OpenRecordDatabase(const std::string& name, std::unique_ptr<CRecordDatabase>& database) {
  // Closes any database the caller still held, and makes sure each failure below leaves the
  // pointer null.
  database.reset();
  if (name.rfind("sqlite:", 0) == 0) {
    SqliteOpened opened = OpenSqlite(name.substr(7), SqliteAccess::kReadWriteCreate);
    if (!opened) return orva::Result(opened);
    // Ownership of the handle passes from the opener's holder to the new object, whose destructor
    // closes it.
    database = std::make_unique<CSqliteRecordDatabase>(opened.db.release());
    return {};
  }
  if (name.rfind("postgres:", 0) == 0) {
    const std::string conninfo = name.substr(9);
    char* parseError = nullptr;
    // The string is parsed once before connecting so that a malformed one gets a fixed message.
    // libpq's own parse error can repeat parts of the string, so it is freed unread.
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parseError);
    PQfreemem(parseError);
    if (!options) return {false, "the PostgreSQL connection string is malformed"};
    PQconninfoFree(options);
    PGconn* connection = PQconnectdb(conninfo.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
      // The message belongs to the connection and must be copied before PQfinish, which is due
      // even when connecting failed.
      std::string reason = PQerrorMessage(connection);
      while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
      PQfinish(connection);
      return {false, "cannot connect to the PostgreSQL database: " + reason};
    }
    database = std::make_unique<CPostgresRecordDatabase>(connection);
    return {};
  }
  return {false, "\"" + name.substr(0, name.find(':')) + "\" is not sqlite:PATH or postgres:CONNINFO"};
}

}  // namespace orva::sql
