// The SQL dialects a filter compiles to, and what differs between them: parameter markers,
// identifier quoting, and the a-to-z-only case folding that the relation tests use.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

namespace orva::sql {

// The two databases whose SQL the library writes.
enum class Dialect { eSqlite, ePostgres };

// True for a name that may stand as a table or column name: a letter or "_", then letters,
// digits or "_", at most 63 bytes (PostgreSQL's limit), ASCII only.
ORVA_EXPORT bool IsValidIdentifier(std::string_view name);
// The name in double quotes. Only for names IsValidIdentifier accepts.
ORVA_EXPORT std::string QuoteIdentifier(std::string_view name);

// The marker of parameter `number` (1-based) of SQL type `castType` ("bigint", "float8",
// "text"): "?NNN" in SQLite, "$NNN::type" in PostgreSQL.
ORVA_EXPORT std::string ParameterMarker(Dialect dialect, int number, std::string_view castType);

// `expression` with a to z turned to upper (or lower) case and no other character changed:
// SQLite's upper() and lower() fold ASCII only; PostgreSQL's depend on the locale, so translate()
// is used there. Comparisons of the results are byte for byte (COLLATE "C" in PostgreSQL).
ORVA_EXPORT std::string FoldUpper(Dialect dialect, std::string_view expression);
ORVA_EXPORT std::string FoldLower(Dialect dialect, std::string_view expression);
// The collation clause that makes text comparisons byte for byte ("" in SQLite).
ORVA_EXPORT const char* ByteCollation(Dialect dialect);

}  // namespace orva::sql
