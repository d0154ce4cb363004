// Calendar arithmetic: chrono's civil calendar on a year brought into its range. The calendar
// repeats every 400 years (146097 days), which carries any year to one chrono holds.
#include "platform/Calendar.h"

namespace orva {
namespace {

// Does date arithmetic for years far outside chrono's range by moving each year to its equal in
// 2000 to 2399, letting chrono work there and adding the skipped cycles back as days. Functions
// that return chrono dates check the year's range first or start from a chrono date.
constexpr std::int64_t kCycleYears = 400;
constexpr std::int64_t kCycleDays = 146097;
constexpr std::int64_t kCycleBase = 2000;

// Rounds down for a positive divisor, where plain division rounds towards zero: -1 by 400 gives
// -1, not 0.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

// The year of the cycle from kCycleBase that falls as `year` does.
std::chrono::year CycleYear(std::int64_t year) {
  return std::chrono::year(int(year - FloorDiv(year, kCycleYears) * kCycleYears + kCycleBase));
}

}  // namespace

int DaysInMonth(std::int64_t year, int month) {
  using namespace std::chrono;
  return int(unsigned((CycleYear(year) / std::chrono::month(unsigned(month)) / last).day()));
}

bool IsValidDate(std::int64_t year, int month, int day) {
  // The month is checked first because DaysInMonth needs one from 1 to 12.
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::int64_t DayNumber(std::int64_t year, int month, int day) {
  using namespace std::chrono;
  // Counting in months carries the excess: month 14 of 2023 is index 24289, which gives February
  // 2024.
  const std::int64_t monthIndex = year * 12 + (month - 1);
  const std::int64_t fullYear = FloorDiv(monthIndex, 12);
  const auto monthOfYear = std::chrono::month(unsigned(monthIndex - fullYear * 12 + 1));
  const std::int64_t cycles = FloorDiv(fullYear, kCycleYears) - kCycleBase / kCycleYears;
  const sys_days first = CycleYear(fullYear) / monthOfYear / 1;
  return std::int64_t(first.time_since_epoch().count()) + cycles * kCycleDays + (day - 1);
}

std::optional<std::chrono::year_month_day> ChronoDate(std::int64_t year, int month, int day) {
  if (!detail::InChronoYears(year) || !IsValidDate(year, month, day)) return std::nullopt;
  return detail::ChronoDateOf(year, month, day);
}

std::optional<std::tm> BrokenDownTime(std::int64_t stamp, StampZone zone) {
  std::tm broken{};
  if (!detail::BreakDown(stamp, zone, broken)) return std::nullopt;
  return broken;
}

std::chrono::year_month_day ShiftMonths(const std::chrono::year_month_day& date, int months) {
  using namespace std::chrono;
  const year_month target = year_month(date.year(), date.month()) + std::chrono::months(months);
  const day last = year_month_day_last(target.year(), month_day_last(target.month())).day();
  // 31 January 2024 plus one month gives 29 February.
  return {target.year(), target.month(), date.day() < last ? date.day() : last};
}

}  // namespace orva
