// Dialect details of the filter compiler.
#include "sql/SqlDialect.h"

namespace orva::sql {

namespace {

// Answers, for a given Dialect, how names, parameter markers, case folding and collation are
// written in SQL. The functions keep no state and return text to splice into a larger statement;
// only IsValidIdentifier checks its input.
constexpr std::size_t kMaxIdentifier = 63;
// translate() pairs these two lists by place, so both must keep the same length and order.
constexpr const char* kLowerLetters = "'abcdefghijklmnopqrstuvwxyz'";
constexpr const char* kUpperLetters = "'ABCDEFGHIJKLMNOPQRSTUVWXYZ'";

bool IsLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

// The empty test comes before name[0] is read. "a1" passes, "1a" fails on its first character.
bool IsValidIdentifier(std::string_view name) {
  if (name.empty() || name.size() > kMaxIdentifier || !IsLetter(name[0])) return false;
  for (char ch : name)
    if (!IsLetter(ch) && !IsDigit(ch)) return false;
  return true;
}

std::string QuoteIdentifier(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Number 3 with "bigint" gives "?3" or "$3::bigint"; SQLite ignores the type.
std::string ParameterMarker(Dialect dialect, int number, std::string_view castType) {
  if (dialect == Dialect::eSqlite) return "?" + std::to_string(number);
  return "$" + std::to_string(number) + "::" + std::string(castType);
}

std::string FoldUpper(Dialect dialect, std::string_view expression) {
  if (dialect == Dialect::eSqlite) return "upper(" + std::string(expression) + ")";
  return "translate(" + std::string(expression) + ", " + kLowerLetters + ", " + kUpperLetters + ")";
}

std::string FoldLower(Dialect dialect, std::string_view expression) {
  if (dialect == Dialect::eSqlite) return "lower(" + std::string(expression) + ")";
  return "translate(" + std::string(expression) + ", " + kUpperLetters + ", " + kLowerLetters + ")";
}

// The leading space lets callers append the clause directly to an expression.
const char* ByteCollation(Dialect dialect) { return dialect == Dialect::eSqlite ? "" : " COLLATE \"C\""; }

}  // namespace orva::sql
