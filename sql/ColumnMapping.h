// Where each field element of a rubric's records lives in a database table, and how its value
// is written there. Every variable element has one column; the column's encoding follows the
// variable's value type (see EncodeField). The default mapping names the column after the
// variable's DDF name, with "_i" appended for element i of an array.
//
// A mapping file changes column names, one line per element:
//     # comment
//     TABLE orders_2026            (optional: the default table name of `orvafilter`)
//     ORDER_NO order_number
//     QUARTER_QTY[2] q3_quantity
// Lines are "NAME COLUMN" or "NAME[i] COLUMN"; elements not named keep their default column.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "dictionary/Rubric.h"
#include "dictionary/Variable.h"
#include "hosts/SqlDialect.h"
#include "platform/Result.h"

namespace orva::sql {

// A value as it goes to or comes from a database: NULL, an integer, a real or UTF-8 text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// The column of one field element.
struct SColumn {
  const DVariable* variable;  // the rubric's variable
  int index;           // element of the variable
  std::string name;    // a valid identifier
};

// Which column of a record table holds each field element of a rubric.
class ORVA_EXPORT CColumnMapping {
 public:
  // One column per element of every variable of `rubric`, in dictionary order, named by the
  // default rule. Variables whose DDF name is no valid identifier get no column until a
  // mapping file names one (IsComplete() tells).
  explicit CColumnMapping(const DRubric& rubric);

  // Every column, in dictionary order.
  const std::vector<SColumn>& Columns() const { return m_columns; }
  // The column of element `index` of `variable`, or null when it has none.
  const SColumn* Find(const DVariable* variable, int index) const;
  // False while some element has no column; `missing` then names the first one.
  bool IsComplete(std::string& missing) const;
  const std::string& TableName() const { return m_tableName; }

  // Reads a mapping file over the defaults. On failure the message is "PATH:LINE: what is
  // wrong" (or why the file cannot be read, with the errno) and the mapping is left as it was.
  orva::Result ReadFile(const std::string& path);
  orva::Result ReadText(const std::string& text, const std::string& source);

 private:
  const DRubric& m_rubric;
  std::vector<SColumn> m_columns;
  std::string m_tableName;
};

// What a column for `variable` holds: integers, reals (NULL for NaN) or text.
enum class ColumnKind { kInteger, kReal, kText };
ORVA_EXPORT ColumnKind ColumnKindOf(const DVariable& variable);

// The SQL type of a column for `variable` ("INTEGER", "BLOB" for reals, "TEXT" in SQLite; "bigint",
// "double precision", "text COLLATE \"C\"" in PostgreSQL).
ORVA_EXPORT std::string ColumnType(const DVariable& variable, SqlDialect dialect);

// The column value of element `index` of `variable` in `record`:
//   integers, decimals (their scaled integer), booleans, characters (the byte)  integer
//   unsigned 64-bit                                   integer, the same 64 bits read as signed
//   reals                                             real; NULL for NaN
//   dates                                             integer YYYYMMDD, 0 for the empty date
//   times                                             integer HHMMSSCC (hundredths)
//   time stamps                                       integer seconds since 1970 UTC
//   texts (0, 7, 9, 24)                               UTF-8 text, up to the first zero
//   GUIDs                                             text in registry form
// Fails, saying why, when the field holds what the encoding cannot carry (a date or time part
// above 99).
ORVA_EXPORT orva::Result EncodeField(const DVariable& variable, int index, const void* record, SqlValue& value);
// The reverse: writes `value` into the field. Fails, saying why, for a value of another kind or
// one that does not fit the field.
ORVA_EXPORT orva::Result DecodeField(const DVariable& variable, int index, const SqlValue& value, void* record);

}  // namespace orva::sql
