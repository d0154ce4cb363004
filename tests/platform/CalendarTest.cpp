// Calendar arithmetic: day numbers against known dates (also far out of chrono's year range,
// and field values outside the calendar, which carry), month lengths and clamped month shifts.
#include "platform/Calendar.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

struct SDayNumberCase {
  const char* name;
  std::int64_t year;
  int month;
  int day;
  std::int64_t dayNumber;
};

constexpr SDayNumberCase kDayNumbers[] = {
    {"Epoch", 1970, 1, 1, 0},
    {"DayBeforeEpoch", 1969, 12, 31, -1},
    {"LeapDay2000", 2000, 2, 29, 11016},
    {"FirstOfMarch1900", 1900, 3, 1, -25508},
    {"YearOne", 1, 1, 1, -719162},
    {"LastDayOf65535", 65535, 12, 31, 23217003},
    {"DayZeroIsTheDayBefore", 2024, 3, 0, 19782},
    {"MonthZeroIsDecemberBefore", 2024, 0, 31, 19722},
    {"MonthThirteenIsJanuaryAfter", 2023, 13, 1, 19723},
    {"MonthFifteenIsMarchAfter", 2023, 15, 1, 19783},
    {"Day40CarriesIntoTheNextMonth", 2024, 1, 40, 19762},
};

class DayNumberTest : public testing::TestWithParam<SDayNumberCase> {};

TEST_P(DayNumberTest, CountsDaysFromTheEpoch) {
  const SDayNumberCase& row = GetParam();
  EXPECT_EQ(orva::DayNumber(row.year, row.month, row.day), row.dayNumber);
}

INSTANTIATE_TEST_SUITE_P(Dates, DayNumberTest, testing::ValuesIn(kDayNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarTest, DayNumbersAgreeWithChronoOverFourCenturies) {
  for (sys_days day = sys_days(1800y / 1 / 1); day < sys_days(2201y / 1 / 1); day += days(1)) {
    const year_month_day date(day);
    ASSERT_EQ(orva::DayNumber(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))),
              day.time_since_epoch().count());
  }
}

TEST(CalendarTest, MonthLengthsAndValidDatesFollowTheLeapYears) {
  EXPECT_EQ(orva::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(orva::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(orva::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(orva::DaysInMonth(60000, 2), 29) << "years beyond chrono's range";
  EXPECT_EQ(orva::DaysInMonth(2023, 4), 30);
  EXPECT_TRUE(orva::IsValidDate(2024, 2, 29));
  EXPECT_FALSE(orva::IsValidDate(2023, 2, 29));
  EXPECT_FALSE(orva::IsValidDate(2023, 13, 1));
  EXPECT_FALSE(orva::IsValidDate(2023, 1, 0));
}

TEST(CalendarTest, MonthShiftsClampTheDay) {
  EXPECT_EQ(orva::ShiftMonths(2024y / 1 / 31, 1), 2024y / 2 / 29);
  EXPECT_EQ(orva::ShiftMonths(2023y / 3 / 31, -1), 2023y / 2 / 28);
  EXPECT_EQ(orva::ShiftMonths(2023y / 12 / 15, 1), 2024y / 1 / 15);
  EXPECT_EQ(orva::ShiftMonths(2024y / 2 / 29, -12), 2023y / 2 / 28);
}

}  // namespace
