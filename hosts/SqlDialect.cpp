// Dialect details of the filter tables and the filter compiler.
#include "hosts/SqlDialect.h"

namespace orva {

namespace {

// Pure functions that build pieces of SQL text, keep no state and run nothing. QuoteIdentifier
// escapes nothing, so a name must pass IsValidIdentifier first, which refuses quote characters.
constexpr const char* kLowerLetters = "'abcdefghijklmnopqrstuvwxyz'";
// translate() pairs the two alphabets by position, so both need the same order and length;
// PostgreSQL deletes a character that has no counterpart.
constexpr const char* kUpperLetters = "'ABCDEFGHIJKLMNOPQRSTUVWXYZ'";

bool IsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

bool IsValidIdentifier(std::string_view name) {
  // The empty test comes first because name[0] needs at least one character. "_a1" passes, "1a"
  // does not.
  if (name.empty() || name.size() > kMaxIdentifierLength || !IsLetter(name[0])) return false;
  for (char ch : name)
    if (!IsLetter(ch) && !IsDigit(ch)) return false;
  return true;
}

std::string QuoteIdentifier(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::string ParameterMarker(SqlDialect dialect, int number, std::string_view castType) {
  // Number 2 with "bigint" gives "?2" here, where castType is ignored, and "$2::bigint" below.
  if (dialect == SqlDialect::kSqlite) return "?" + std::to_string(number);
  return "$" + std::to_string(number) + "::" + std::string(castType);
}

std::string FoldUpper(SqlDialect dialect, std::string_view expression) {
  if (dialect == SqlDialect::kSqlite) return "upper(" + std::string(expression) + ")";
  return "translate(" + std::string(expression) + ", " + kLowerLetters + ", " + kUpperLetters + ")";
}

std::string FoldLower(SqlDialect dialect, std::string_view expression) {
  if (dialect == SqlDialect::kSqlite) return "lower(" + std::string(expression) + ")";
  return "translate(" + std::string(expression) + ", " + kUpperLetters + ", " + kLowerLetters + ")";
}

// The leading space lets the clause be appended directly to an expression.
const char* ByteCollation(SqlDialect dialect) { return dialect == SqlDialect::kSqlite ? "" : " COLLATE \"C\""; }

}  // namespace orva
