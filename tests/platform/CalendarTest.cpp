// Calendar arithmetic: day numbers against known dates (also far out of chrono's year range,
// and field values outside the calendar, which carry), month lengths, clamped month shifts,
// chrono dates of field values, and the civil time of time stamps in pinned real zones.
#include "platform/Calendar.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/PinnedZone.h"

namespace {

using namespace std::chrono;

// The year has 64 bits and the month and day are plain integers, so a row can hold values that
// chrono's types could not.
struct SDayNumberCase {
  const char* name;
  std::int64_t year;
  int month;
  int day;
  std::int64_t dayNumber;
};

// The carrying rows can be checked against 1 January 2024, which is day 19723. Day 40 of that
// January is 39 days later, 19762, or 9 February. Month 15 of 2023 is March 2024, whose first day
// is 19783, and day 0 of that March is 29 February, 19782.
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

// The range covers 1800, 1900, 2100 and 2200, which are not leap years, and 2000, which is. ASSERT
// stops at the first wrong day, where EXPECT could report some 146,000 of them.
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
  // 60000 is divisible by 400, so it is a leap year although it is a century.
  EXPECT_EQ(orva::DaysInMonth(60000, 2), 29) << "years beyond chrono's range";
  EXPECT_EQ(orva::DaysInMonth(2023, 4), 30);
  EXPECT_TRUE(orva::IsValidDate(2024, 2, 29));
  EXPECT_FALSE(orva::IsValidDate(2023, 2, 29));
  EXPECT_FALSE(orva::IsValidDate(2023, 13, 1));
  EXPECT_FALSE(orva::IsValidDate(2023, 1, 0));
}

// A day that the target month lacks becomes that month's last day: 31 January 2024 plus one month
// gives 29 February. Days that exist are kept, and a shift past December carries into the year.
TEST(CalendarTest, MonthShiftsClampTheDay) {
  EXPECT_EQ(orva::ShiftMonths(2024y / 1 / 31, 1), 2024y / 2 / 29);
  EXPECT_EQ(orva::ShiftMonths(2023y / 3 / 31, -1), 2023y / 2 / 28);
  EXPECT_EQ(orva::ShiftMonths(2023y / 12 / 15, 1), 2024y / 1 / 15);
  EXPECT_EQ(orva::ShiftMonths(2024y / 2 / 29, -12), 2023y / 2 / 28);
}

struct SChronoDateCase {
  const char* name;
  std::int64_t year;
  int month;
  int day;
  bool isDate;
};

// A chrono year is stored in 16 bits and runs from -32767 to 32767. Year 33000 is no leap year,
// but cut to 16 bits it becomes -32536, which is one. The range therefore has to be checked before
// the conversion, or 29 February 33000 would pass as a date.
constexpr SChronoDateCase kChronoDates[] = {
    {"Ordinary", 2024, 3, 15, true},
    {"LeapDay", 2024, 2, 29, true},
    {"NoLeapDayIn2023", 2023, 2, 29, false},
    {"NoLeapDayIn1900", 1900, 2, 29, false},
    {"MonthThirteen", 2024, 13, 1, false},
    {"DayZero", 2024, 1, 0, false},
    {"LastDayOfChronosLastYear", 32767, 12, 31, true},
    {"FirstYearBeyondChrono", 32768, 1, 1, false},
    {"LeapDayOfAYearThatWrapsToALeapYear", 33000, 2, 29, false},
    {"YearBelowChrono", -32768, 1, 1, false},
};

class ChronoDateTest : public testing::TestWithParam<SChronoDateCase> {};

TEST_P(ChronoDateTest, HoldsOnlyDaysOfChronosYears) {
  const SChronoDateCase& row = GetParam();
  const std::optional<year_month_day> date = orva::ChronoDate(row.year, row.month, row.day);
  // Presence is compared first, so rows without a date end here and the field checks below have a
  // value to read.
  ASSERT_EQ(date.has_value(), row.isDate);
  if (!date) return;
  EXPECT_TRUE(date->ok());
  EXPECT_EQ(int(date->year()), row.year);
  EXPECT_EQ(unsigned(date->month()), unsigned(row.month));
  EXPECT_EQ(unsigned(date->day()), unsigned(row.day));
}

INSTANTIATE_TEST_SUITE_P(Dates, ChronoDateTest, testing::ValuesIn(kChronoDates),
                         [](const auto& info) { return std::string(info.param.name); });

// What a clock in `zone` shows at `stamp`; a zero month means the stamp is beyond reach.
struct SCivilTimeCase {
  const char* name;
  const char* zone;
  // The zone is pinned even for rows read as UTC, which shows that kUtc ignores it.
  orva::StampZone read;
  std::int64_t stamp;
  std::int64_t year;
  int month, day, hour, minute, second;
  int offsetSeconds;
  bool hasChronoDate;
};

constexpr std::int64_t kYear40000 = 1200110860800;  // 40000-01-01 00:00 UTC

// Four rows share the stamp 1704065400, which is 23:30 UTC on 31 December 2023. Adding each offset
// gives the clock: 3600 makes it 00:30 on New Year's Day in Zurich, 50400 makes it 13:30 in
// Kiritimati, and -10800 makes it 20:30 the evening before in Santiago. Stamp -1 must round down
// to the previous day, giving 23:59:59 and not a negative time.
constexpr SCivilTimeCase kCivilTimes[] = {
    {"ZurichWinterIsAlreadyNewYear", "Europe/Zurich", orva::StampZone::kLocal, 1704065400, 2024, 1, 1, 0, 30, 0, 3600, true},
    {"ZurichSummerTime", "Europe/Zurich", orva::StampZone::kLocal, 1719835200, 2024, 7, 1, 14, 0, 0, 7200, true},
    {"UtcOfTheSameStamp", "Europe/Zurich", orva::StampZone::kUtc, 1704065400, 2023, 12, 31, 23, 30, 0, 0, true},
    {"KiritimatiFourteenHoursAhead", "Pacific/Kiritimati", orva::StampZone::kLocal, 1704065400, 2024, 1, 1, 13, 30, 0,
     50400, true},
    {"SantiagoBehindUtc", "America/Santiago", orva::StampZone::kLocal, 1704065400, 2023, 12, 31, 20, 30, 0, -10800, true},
    {"SecondBeforeTheEpoch", "UTC", orva::StampZone::kLocal, -1, 1969, 12, 31, 23, 59, 59, 0, true},
    {"YearBeyondChronoKeepsItsYear", "UTC", orva::StampZone::kUtc, kYear40000 + 3661, 40000, 1, 1, 1, 1, 1, 0, false},
    {"LargestStampIsBeyondReach", "UTC", orva::StampZone::kLocal, std::numeric_limits<std::int64_t>::max(), 0, 0, 0, 0,
     0, 0, 0, false},
    {"SmallestStampIsBeyondReach", "UTC", orva::StampZone::kUtc, std::numeric_limits<std::int64_t>::min(), 0, 0, 0, 0,
     0, 0, 0, false},
};

class CivilTimeTest : public testing::TestWithParam<SCivilTimeCase> {};

TEST_P(CivilTimeTest, ShowsTheStampAsTheZonesClock) {
  const SCivilTimeCase& row = GetParam();
  // The pinned zone has to be in place before the first conversion and stay until LocalDateOf has
  // run, since both read local time.
  const orva::test::PinnedZone zone(row.zone);
  const std::optional<orva::SCivilTime> time = orva::CivilTimeOf(row.stamp, row.read);
  ASSERT_EQ(time.has_value(), row.month != 0);
  if (!time) return;
  EXPECT_EQ(time->year, row.year);
  EXPECT_EQ(time->month, row.month);
  EXPECT_EQ(time->day, row.day);
  EXPECT_EQ(time->timeOfDay, hours(row.hour) + minutes(row.minute) + seconds(row.second));
  EXPECT_EQ(time->utcOffset.count(), row.offsetSeconds);
  const std::optional<year_month_day> date = time->Date();
  // A civil time can exist without a chrono date: the stamp in year 40000 keeps its year and time
  // of day, yet Date() is empty.
  ASSERT_EQ(date.has_value(), row.hasChronoDate);
  // LocalDateOf takes no zone argument and reads local time, so only the kLocal rows can be
  // compared with it.
  if (row.read == orva::StampZone::kLocal) {
    EXPECT_EQ(orva::LocalDateOf(row.stamp), date);
  }
  // The expected date is built only when one exists, because a year such as 40000 does not fit
  // chrono's year.
  if (date) {
    EXPECT_EQ(*date, year(int(row.year)) / month(unsigned(row.month)) / day(unsigned(row.day)));
  }
}

INSTANTIATE_TEST_SUITE_P(Stamps, CivilTimeTest, testing::ValuesIn(kCivilTimes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
