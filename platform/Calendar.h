// Gregorian calendar arithmetic on std::chrono, written once for the date fields, the date
// texts, the date tests and the SQL filters: month lengths, valid dates, day numbers, month
// shifts and the calendar date and time of a time stamp. Any thread (the local offsets come
// from localtime_r, which reads TZ, kept per thread by LocalZone.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>

#include "platform/LocalZone.h"

namespace orva {

// Days of `month` (1 to 12) in `year`, for any year.
int DaysInMonth(std::int64_t year, int month);
// Whether year/month/day is a day of the calendar.
bool IsValidDate(std::int64_t year, int month, int day);
// Days from 1970-01-01 to year/month/day, for any field values: a month outside 1 to 12 carries
// into the year, a day outside the month into the months around it (day 0 is the day before
// the 1st), so that distances between such dates stay those of a running day count.
std::int64_t DayNumber(std::int64_t year, int month, int day);
// `date` moved by `months`, the day clamped to the target month's length.
std::chrono::year_month_day ShiftMonths(const std::chrono::year_month_day& date, int months);
// year/month/day as chrono holds it; nothing when it is no day of the calendar or its year lies
// beyond chrono's (-32767 to 32767), which a chrono year would silently wrap.
std::optional<std::chrono::year_month_day> ChronoDate(std::int64_t year, int month, int day);

// Where a time stamp is read: in the system time zone (TZ, with its summer time) or in UTC.
enum class StampZone { kLocal, kUtc };

namespace detail {

inline bool InChronoYears(std::int64_t year) {
  return year >= int(std::chrono::year::min()) && year <= int(std::chrono::year::max());
}
// A day of the calendar in chrono's years as chrono holds it.
inline std::chrono::year_month_day ChronoDateOf(std::int64_t year, int month, int day) {
  return {std::chrono::year(int(year)), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
}
// The one call of the C library's calendar: false when `stamp` is beyond its reach.
inline bool BreakDown(std::int64_t stamp, StampZone zone, std::tm& broken) {
  const std::time_t seconds = stamp;
  if (seconds != stamp) return false;
  return zone == StampZone::kLocal ? localtime_r(&seconds, &broken) : gmtime_r(&seconds, &broken);
}

}  // namespace detail

// A time stamp as the clock of one zone shows it. The year is any the C library reaches, also
// beyond chrono's years, so that such stamps still order against the dates of date fields.
struct SCivilTime {
  std::int64_t year;
  int month;  // 1 to 12
  int day;    // 1 to 31
  std::chrono::seconds timeOfDay;  // since midnight; std::chrono::hh_mm_ss splits it
  std::chrono::seconds utcOffset;  // the zone's time minus UTC at that moment

  // The date as chrono holds it; nothing when the year lies beyond chrono's.
  std::optional<std::chrono::year_month_day> Date() const {
    if (!detail::InChronoYears(year)) return std::nullopt;
    return detail::ChronoDateOf(year, month, day);
  }
};

// `stamp` (seconds since 1970-01-01 00:00 UTC) broken down by the C library in `zone`; nothing
// when the stamp lies beyond its reach (a year that an int cannot hold).
std::optional<std::tm> BrokenDownTime(std::int64_t stamp, StampZone zone);

namespace detail {

// Stamps this close to 1970 have their calendar date in chrono's years (about 28,500 years).
constexpr std::int64_t kChronoStampReach = 900'000'000'000;

}  // namespace detail

// The calendar date, time of day and UTC offset of `stamp` in `zone`; nothing beyond the reach.
// Inline, so that a caller per record pays only for the fields it reads. Within chrono's years
// the date is chrono's count of days from the zone's clock reading; the C library breaks down
// the stamps beyond, with the same calendar.
inline std::optional<SCivilTime> CivilTimeOf(std::int64_t stamp, StampZone zone) {
  using std::chrono::seconds;
  if (stamp > -detail::kChronoStampReach && stamp < detail::kChronoStampReach) {
    const std::optional<std::int32_t> offset = zone == StampZone::kUtc ? std::optional<std::int32_t>(0) : LocalOffsetAt(stamp);
    if (!offset) return std::nullopt;
    const std::int64_t clock = stamp + *offset;
    const std::int64_t days = (clock >= 0 ? clock : clock - 86399) / 86400;
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
    return SCivilTime{int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())),
                      seconds(clock - days * 86400), seconds(*offset)};
  }
  std::tm broken{};
  if (!detail::BreakDown(stamp, zone, broken)) return std::nullopt;
  return SCivilTime{std::int64_t(broken.tm_year) + 1900, broken.tm_mon + 1, broken.tm_mday,
                    seconds(broken.tm_hour * 3600 + broken.tm_min * 60 + broken.tm_sec), seconds(broken.tm_gmtoff)};
}

// The local calendar date of `stamp` as chrono holds it; nothing beyond the C library's reach or
// chrono's years.
inline std::optional<std::chrono::year_month_day> LocalDateOf(std::int64_t stamp) {
  const std::optional<SCivilTime> local = CivilTimeOf(stamp, StampZone::kLocal);
  return local ? local->Date() : std::nullopt;
}

}  // namespace orva
