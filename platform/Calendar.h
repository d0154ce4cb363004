// Gregorian calendar arithmetic on std::chrono, written once for the date fields, the date
// texts, the date tests and the SQL filters: month lengths, valid dates, day numbers and month
// shifts. Pure functions; any thread.
#pragma once

#include <chrono>
#include <cstdint>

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

}  // namespace orva
