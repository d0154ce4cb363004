// The date and time column numbers, both ways.
#include "sql/ColumnEncoding.h"

#include <string>

#include "platform/Calendar.h"
#include "platform/Unaligned.h"

namespace orva::sql {

// Takes the bytes as they lie and checks nothing: day 15, month 8 and year 2026 give 20260815.
std::int64_t DateColumnNumber(const BYTE* field) {
  return std::int64_t(LoadUnaligned<std::uint16_t>(field + 2)) * 10000 + field[1] * 100 + field[0];
}

std::int64_t DateColumnNumber(const std::chrono::year_month_day& date) {
  return std::int64_t(int(date.year())) * 10000 + unsigned(date.month()) * 100 + unsigned(date.day());
}

// Rests on integer division: 20260815 / 100 is 202608, and % 100 leaves 8. The empty date gives 0.
std::string DateColumnMonthSql(const std::string& column) { return "((" + column + " / 100) % 100)"; }

bool IsDateColumnNumber(std::int64_t number) {
  if (number == 0) return true;
  // The upper bound is 31 December 65535; past it the year would be cut when written as two bytes.
  if (number < 0 || number > 65535LL * 10000 + 1231) return false;
  return IsValidDate(number / 10000, int(number / 100 % 100), int(number % 100));
}

// The number must have passed IsDateColumnNumber, as DecodeField sees to.
void WriteDateColumnNumber(std::int64_t number, BYTE* field) {
  field[0] = BYTE(number % 100);
  field[1] = BYTE(number / 100 % 100);
  StoreUnaligned(field + 2, std::uint16_t(number / 10000));
}

std::int64_t TimeColumnNumber(const BYTE* field) {
  return std::int64_t(field[3]) * 1000000 + field[2] * 10000 + field[1] * 100 + field[0];
}

// 13050925 becomes 25 hundredths, 9 seconds, 5 minutes and 13 hours.
void WriteTimeColumnNumber(std::int64_t number, BYTE* field) {
  field[0] = BYTE(number % 100);
  field[1] = BYTE(number / 100 % 100);
  field[2] = BYTE(number / 10000 % 100);
  field[3] = BYTE(number / 1000000);
}

}  // namespace orva::sql
