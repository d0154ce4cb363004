// The windows of the relative-date relation "Date de": choices 1 and 2 use the first window
// (inside, outside), 3 and 4 the second, and so on; choice 0 is today itself. Shared by the
// relation's Test and by the SQL compiler, which turns a window into a range of dates.
#pragma once

#include <cstdint>
#include <iterator>

namespace orva {

// A window around today, bounds included: a number of days of distance, or a number of month
// shifts of `stepMonths` each, the day clamped to the month's length after each step.
struct SFromTodayWindow {
  int days;
  int stepMonths;
  int steps;
};

inline constexpr SFromTodayWindow kFromTodayWindows[] = {
    {1, 0, 0},   // a day
    {7, 0, 0},   // a week
    {0, 1, 1},   // a month
    {0, 1, 3},   // three months
    {0, 1, 6},   // six months
    {0, 12, 1},  // a year
};
inline constexpr std::int32_t kFromTodayChoices = 1 + 2 * std::int32_t(std::size(kFromTodayWindows));

}  // namespace orva
