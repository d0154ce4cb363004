// A table of a rubric's records in SQLite or PostgreSQL, in the columns of a CColumnMapping:
// created and loaded from mapped records in one transaction, and read back through a compiled
// filter in record order. A column "_row" keeps each record's position. One thread at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dictionary/RecordFile.h"
#include "platform/Result.h"
#include "sql/ColumnMapping.h"
#include "sql/FilterCompiler.h"

namespace orva::sql {

// The result of a database operation; `message` says what failed, ending with the database's
// own reason, and never quotes the connection string.
using SqlResult = orva::Result;

// Inserts a batch of records after those inserted before; a failure names the record.
using RecordBatchInsert = std::function<SqlResult(const CRecordSet& records)>;
// Hands the records to load to `insert` a batch after another (a file read as a stream, say),
// and returns the first failure, its own or the insert's.
using RecordBatchSource = std::function<SqlResult(const RecordBatchInsert& insert)>;

// A database that holds record tables: SQLite or PostgreSQL.
class ORVA_EXPORT CRecordDatabase {
 public:
  virtual ~CRecordDatabase() = default;
  // The SQL this database speaks.
  virtual Dialect GetDialect() const = 0;

  // Creates table `table` with one column per mapped element (the mapping must be complete)
  // and inserts `records` in one transaction; a table of that name already there is an error.
  SqlResult Load(const std::string& table, const CColumnMapping& mapping, const CRecordSet& records);
  // The same with the records in batches from `source`, inserted through one prepared
  // statement (SQLite) or one COPY (PostgreSQL), in the one transaction.
  SqlResult Load(const std::string& table, const CColumnMapping& mapping, const RecordBatchSource& source);
  // Appends to `records` the rows of `table` that `filter` selects, in record order.
  virtual SqlResult Select(const std::string& table, const CColumnMapping& mapping, const SCompiledFilter& filter,
                           CRecordSet& records) = 0;
  // Runs a statement without parameters or result rows (tests and benchmarks: indexes).
  virtual SqlResult Execute(const std::string& statement) = 0;

 protected:
  // The statement that starts a write transaction.
  virtual const char* BeginWriting() const = 0;
  // Creates the table and writes the records of `source`, inside Load's transaction.
  virtual SqlResult CreateAndFill(const std::string& table, const CColumnMapping& mapping,
                                  const RecordBatchSource& source) = 0;
};

// Opens "sqlite:PATH" (the file is created when missing) or "postgres:CONNINFO" (a libpq
// connection string or URI). On failure `database` stays null.
ORVA_EXPORT SqlResult OpenRecordDatabase(const std::string& name, std::unique_ptr<CRecordDatabase>& database);

}  // namespace orva::sql
