// The SQL dialects the library writes (SQLite's and PostgreSQL's, for the filter tables and the
// compiled filters alike) and what differs between them: parameter markers, the one rule for the
// names of tables and columns and their quoting, and the a-to-z-only case folding of the text
// relations.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace orva {

// The two databases whose SQL the library writes.
enum class SqlDialect { kSqlite, kPostgres };

// The longest name of a table or column, in bytes: PostgreSQL's limit (it cuts longer names
// short), which SQLite, having none, accepts too.
constexpr std::size_t kMaxIdentifierLength = 63;

// True for a name that may stand as a table or column name in both dialects: a letter or "_",
// then letters, digits or "_", at most kMaxIdentifierLength bytes, ASCII only.
ORVA_EXPORT bool IsValidIdentifier(std::string_view name);
// The name in double quotes. Only for names IsValidIdentifier accepts.
ORVA_EXPORT std::string QuoteIdentifier(std::string_view name);

// The marker of parameter `number` (1-based) of SQL type `castType` ("bigint", "float8",
// "text"): "?NNN" in SQLite, "$NNN::type" in PostgreSQL.
ORVA_EXPORT std::string ParameterMarker(SqlDialect dialect, int number, std::string_view castType);

// `expression` with a to z turned to upper (or lower) case and no other character changed, as
// UpperAscii and LowerAscii do: SQLite's upper() and lower() fold ASCII only; PostgreSQL's depend
// on the locale, so translate() is used there. Comparisons of the results are byte for byte
// (COLLATE "C" in PostgreSQL).
ORVA_EXPORT std::string FoldUpper(SqlDialect dialect, std::string_view expression);
ORVA_EXPORT std::string FoldLower(SqlDialect dialect, std::string_view expression);
// The collation clause that makes text comparisons byte for byte ("" in SQLite).
ORVA_EXPORT const char* ByteCollation(SqlDialect dialect);

}  // namespace orva
