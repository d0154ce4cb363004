// A table of a rubric's records in SQLite or PostgreSQL, in the columns of a CColumnMapping:
// created and loaded from mapped records in one transaction, and read back through a compiled
// filter in record order. A column "_row" keeps each record's position. One thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dictionary/RecordFile.h"
#include "platform/Result.h"
#include "sql/ColumnMapping.h"
#include "sql/FilterCompiler.h"

namespace orva::sql {

// What Load does with a table of that name: refuse it, replace it with the records, or add the
// records after its rows.
enum class LoadMode { kCreate, kReplace, kAppend };

// Inserts a batch of records after those inserted before; a failure names the record.
using RecordBatchInsert = std::function<orva::Result(const CRecordSet& records)>;
// Hands the records to load to `insert` a batch after another (a file read as a stream, say),
// and returns the first failure, its own or the insert's.
using RecordBatchSource = std::function<orva::Result(const RecordBatchInsert& insert)>;

// A database that holds record tables: SQLite or PostgreSQL. The message of a failed operation
// says what failed, ending with the database's own reason, and never quotes the connection
// string.
class ORVA_EXPORT CRecordDatabase {
 public:
  virtual ~CRecordDatabase() = default;
  // The SQL this database speaks.
  virtual SqlDialect GetDialect() const = 0;

  // Creates table `table` with one column per mapped element (the mapping must be complete)
  // and inserts `records` in one transaction; a table of that name already there is an error
  // (kCreate), is dropped first (kReplace), or receives the records after its own (kAppend: a
  // missing table is an error then, and so is one without the mapped columns).
  orva::Result Load(const std::string& table, const CColumnMapping& mapping, const CRecordSet& records,
                 LoadMode mode = LoadMode::kCreate);
  // The same with the records in batches from `source`, inserted through one prepared
  // statement (SQLite) or one COPY (PostgreSQL), in the one transaction.
  orva::Result Load(const std::string& table, const CColumnMapping& mapping, const RecordBatchSource& source,
                 LoadMode mode = LoadMode::kCreate);
  // Appends to `records` the rows of `table` that `filter` selects, in record order.
  virtual orva::Result Select(const std::string& table, const CColumnMapping& mapping, const SCompiledFilter& filter,
                           CRecordSet& records) = 0;
  // Runs a statement without parameters or result rows (tests and benchmarks: indexes).
  virtual orva::Result Execute(const std::string& statement) = 0;
  // Counts the rows of `table` that `filter` selects (an exact filter counts the records Match
  // accepts). `stop`, when given, is asked now and then while the database counts: true
  // abandons the count (SQLite interrupts it, PostgreSQL's server is asked to cancel it), which
  // then fails unless it had finished already.
  virtual orva::Result Count(const std::string& table, const CColumnMapping& mapping, const SCompiledFilter& filter,
                  std::uint64_t& count,
                          const std::function<bool()>& stop = {}) = 0;

 protected:
  // The statement that starts a write transaction.
  virtual const char* BeginWriting() const = 0;
  // Writes the records of `source`, inside Load's transaction, the first as row `firstRow`.
  virtual orva::Result Fill(const std::string& table, const CColumnMapping& mapping, const RecordBatchSource& source,
                         std::int64_t firstRow) = 0;
  // The row number after the last row of `table`, 0 when it has none.
  virtual orva::Result NextRow(const std::string& table, std::int64_t& next) = 0;
};

// Opens "sqlite:PATH" (the file is created when missing) or "postgres:CONNINFO" (a libpq
// connection string or URI). On failure `database` stays null; the message never quotes the
// connection string.
ORVA_EXPORT orva::Result OpenRecordDatabase(const std::string& name, std::unique_ptr<CRecordDatabase>& database);

}  // namespace orva::sql
