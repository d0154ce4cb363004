// The date, time stamp and time tests: calendar order, quarters, local dates of time stamps in
// a pinned time zone, and the "Date de" windows around a pinned today.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "relations/Clock.h"
#include "relations/Tests.h"
#include "tests/relations/RelationTestFixture.h"
#include "tests/support/PinnedZone.h"

namespace {

using orva::test::OneFieldRecord;
using orva::test::PinnedZone;
using orva::test::ParamBlock;

// Runs the date, time and time stamp relations on one-field records against parameter blocks built
// byte by byte. Each case table feeds a parameterised test, which puts a field into a record, runs
// a relation on a block and compares the result with the row. The date and time builders write the
// smallest unit first and a year low byte first, so 2024 (0x07E8) becomes E8 07. Time stamps
// depend on the process's time zone, so the tests that use them hold a pinned zone while they run;
// the "Date de" tests pin the clock as well.
std::string DateBytes(int day, int month, int year) {
  return {char(day), char(month), char(year & 0xFF), char(year >> 8)};
}
// The hour comes last, so the first byte carries the least weight: 23:59:59.99 becomes 63 3B 3B 17
// in hexadecimal.
std::string TimeBytes(int hour, int minute, int second, int hundredths) {
  return {char(hundredths), char(second), char(minute), char(hour)};
}


// mktime reads the fields in the process's current zone, so a caller must hold a PinnedZone or the
// stamp varies with the machine.
std::int64_t LocalStamp(int day, int month, int year, int hour = 12, int minute = 0) {
  std::tm local{};
  local.tm_mday = day;
  // tm counts months from 0 and years from 1900: March 2023 goes in as 2 and 123.
  local.tm_mon = month - 1;
  local.tm_year = year - 1900;
  local.tm_hour = hour;
  local.tm_min = minute;
  // A negative value lets mktime decide whether summer time applies that day; 0 would read a
  // summer time as standard time.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// Copies the eight bytes as they lie in memory, so the field has the machine's own byte order.
std::string StampBytes(std::int64_t stamp) { return std::string(reinterpret_cast<const char*>(&stamp), 8); }

// `low` lies before `high`; a byte-wise comparison of the layouts would say the opposite.
struct SOrderCase {
  const char* name;
  orva::test::SComparisons tests;
  signed char type;
  int width;
  // A time stamp field holds eight stamp bytes but is compared with a four-byte date, so field and
  // block are given separately; for dates and times they are the same bytes.
  std::string lowField;
  std::string highField;
  std::string lowBlock;
  std::string highBlock;
};

class DateOrderTest : public testing::TestWithParam<SOrderCase> {
 protected:
  PinnedZone m_zone{"Europe/Zurich"};
};

// The low field against the high block must give -1, then the high field gives 0 against its own
// block and 1 against the low one.
TEST_P(DateOrderTest, SixComparisonsFollowTheCalendar) {
  const SOrderCase& c = GetParam();
  OneFieldRecord record(c.type, c.width);
  record.Put(c.lowField);
  orva::test::ExpectSixComparisons(record, c.tests, ParamBlock::Bytes(c.highBlock), -1);
  record.Put(c.highField);
  orva::test::ExpectSixComparisons(record, c.tests, ParamBlock::Bytes(c.highBlock), 0);
  orva::test::ExpectSixComparisons(record, c.tests, ParamBlock::Bytes(c.lowBlock), 1);
}

// Each pair differs where a first-byte comparison misleads: years 255 and 256 are FF 00 and 00 01,
// and 9:00:00.99 starts with 99 while 10:00 starts with 0. The stamps are literals because the
// table is built before any fixture pins the zone. The stamps before 1970 check rounding: -46800
// is 13 hours before the epoch, and dividing by 86400 with truncation towards zero would give day
// 0, 1 January 1970, instead of 31 December.
const SOrderCase kOrderCases[] = {
    {"DateMonthBeforeDay", ORVA_SIX(Date), eTypeDate, 4, DateBytes(31, 1, 2024), DateBytes(1, 2, 2024),
     DateBytes(31, 1, 2024), DateBytes(1, 2, 2024)},
    {"DateYearBeforeMonth", ORVA_SIX(Date), eTypeDate, 4, DateBytes(1, 12, 2023), DateBytes(1, 1, 2024),
     DateBytes(1, 12, 2023), DateBytes(1, 1, 2024)},
    {"DateHighYearByte", ORVA_SIX(Date), eTypeDate, 4, DateBytes(1, 1, 255), DateBytes(1, 1, 256), DateBytes(1, 1, 255),
     DateBytes(1, 1, 256)},
    // Zurich time: 2024-01-31 23:59 and 2024-02-01 00:01 (still 31 January in UTC).
    {"TimeStampLocalDate", ORVA_SIX(TimeStamp), eTypeTimeStamp, 8, StampBytes(1706741940), StampBytes(1706742060),
     DateBytes(31, 1, 2024), DateBytes(1, 2, 2024)},
    // Zurich time: 1969-12-30 12:00 and 1969-12-31 12:00.
    {"TimeStampBefore1970", ORVA_SIX(TimeStamp), eTypeTimeStamp, 8, StampBytes(-133200), StampBytes(-46800),
     DateBytes(30, 12, 1969), DateBytes(31, 12, 1969)},
    // Noon UTC on 40000-06-01 and 40000-06-02: years beyond chrono's still have their dates.
    {"TimeStampYear40000", ORVA_SIX(TimeStamp), eTypeTimeStamp, 8, StampBytes(1200124036800),
     StampBytes(1200124123200), DateBytes(1, 6, 40000), DateBytes(2, 6, 40000)},
    {"TimeHourBeforeHundredths", ORVA_SIX(Time), eTypeTime, 4, TimeBytes(9, 0, 0, 99), TimeBytes(10, 0, 0, 0),
     TimeBytes(9, 0, 0, 99), TimeBytes(10, 0, 0, 0)},
    {"TimeSecondBeforeHundredths", ORVA_SIX(Time), eTypeTime, 4, TimeBytes(10, 0, 1, 99), TimeBytes(10, 0, 2, 0),
     TimeBytes(10, 0, 1, 99), TimeBytes(10, 0, 2, 0)},
};

// GoogleTest needs the generated names to be unique and free of blanks and punctuation, which
// binds the `name` of each row.
INSTANTIATE_TEST_SUITE_P(Cases, DateOrderTest, testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTests, LastHundredthOfTheDayIsAfterMidnight) {
  OneFieldRecord record(eTypeTime, 4);
  record.Put(TimeBytes(23, 59, 59, 99));
  const ParamBlock midnight = ParamBlock::Bytes(TimeBytes(0, 0, 0, 0));
  EXPECT_EQ(record.Run(RelTestTimeLess, midnight), 0);
  EXPECT_EQ(record.Run(RelTestTimeGreater, midnight), 1);
}

struct SQuarterCase {
  const char* name;
  std::string date;
  // Counted from 0, so 0 to 3 are the valid choices.
  std::int32_t quarter;
  int expected;
};

// The rows sit on the quarter edges: month 3 still belongs to choice 0, month 4 to choice 1 and
// month 12 to choice 3. The empty date has month 0 and counts as first quarter. Choices 4 and -1
// must give 0, not wrap round to a real quarter.
const SQuarterCase kQuarterCases[] = {
    {"EmptyDateIsFirstQuarter", std::string(4, '\0'), 0, 1},
    {"MarchIsFirst", DateBytes(31, 3, 2024), 0, 1},
    {"AprilIsSecond", DateBytes(1, 4, 2024), 1, 1},
    {"AprilIsNotFirst", DateBytes(1, 4, 2024), 0, 0},
    {"DecemberIsFourth", DateBytes(31, 12, 2024), 3, 1},
    {"NoFifthQuarter", DateBytes(31, 12, 2024), 4, 0},
    {"NegativeChoice", DateBytes(1, 1, 2024), -1, 0},
};

class QuarterTest : public testing::TestWithParam<SQuarterCase> {};

TEST_P(QuarterTest, QuarterOfTheMonth) {
  OneFieldRecord record(eTypeDate, 4);
  record.Put(GetParam().date);
  EXPECT_EQ(record.Run(RelTestDateQuarter, ParamBlock::Of(GetParam().quarter)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuarterTest, testing::ValuesIn(kQuarterCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TimeStampTest : public testing::Test {
 protected:
  PinnedZone m_zone{"Europe/Zurich"};
  OneFieldRecord m_record{eTypeTimeStamp, 8};
};

// The UTC date would fail all three checks: it lies in 2023 and in the fourth quarter, choice 3.
TEST_F(TimeStampTest, ComparesTheLocalNotTheUniversalDate) {
  // 2023-12-31 23:30 UTC is 2024-01-01 00:30 in Zurich.
  m_record.Put(StampBytes(1704065400));
  EXPECT_EQ(m_record.Run(RelTestTimeStampEqual, ParamBlock::Bytes(DateBytes(1, 1, 2024))), 1);
  EXPECT_EQ(m_record.Run(RelTestTimeStampQuarter, ParamBlock::Of(std::int32_t(0))), 1);
  EXPECT_EQ(m_record.Run(RelTestTimeStampQuarter, ParamBlock::Of(std::int32_t(3))), 0);
}

// 65535 is the largest year two bytes can hold, and the all-zero date is the lowest block. A stamp
// past either end must not be clamped to it: clamping the maximum would make Equal return 1 and
// Greater return 0.
TEST_F(TimeStampTest, StampsBeyondTheCalendarLieOutsideEveryDate) {
  const ParamBlock latest = ParamBlock::Bytes(DateBytes(31, 12, 65535));
  const ParamBlock earliest = ParamBlock::Bytes(std::string(4, '\0'));
  m_record.Put(StampBytes(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(m_record.Run(RelTestTimeStampGreater, latest), 1);
  EXPECT_EQ(m_record.Run(RelTestTimeStampEqual, latest), 0);
  m_record.Put(StampBytes(std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(m_record.Run(RelTestTimeStampLess, earliest), 1);
}

// "Date de" with today pinned: each row names today, a date and the choices that hold.
struct SFromTodayCase {
  const char* name;
  std::string today;  // as date bytes
  std::string date;
  std::int32_t choice;
  int expected;
};

// Odd choices 1 to 11 are windows on both sides of today with their ends included: a day, a week,
// one, three and six months, a year. The even choice after each holds outside that window. Months
// are added one at a time, and a day lost in a short month stays lost: 31 May goes to 30 June, 30
// July, 30 August, so 31 August is out. The year is a single shift, so 31 January 2024 reaches 31
// January 2025; twelve steps would end on the 29th.
const SFromTodayCase kFromTodayCases[] = {
    {"TodayIsToday", DateBytes(15, 3, 2023), DateBytes(15, 3, 2023), 0, 1},
    {"YesterdayIsNotToday", DateBytes(15, 3, 2023), DateBytes(14, 3, 2023), 0, 0},
    {"DayWindowHoldsYesterday", DateBytes(1, 3, 2024), DateBytes(29, 2, 2024), 1, 1},
    {"DayWindowHoldsTomorrow", DateBytes(31, 12, 2023), DateBytes(1, 1, 2024), 1, 1},
    {"DayWindowMissesTwoDays", DateBytes(15, 3, 2023), DateBytes(13, 3, 2023), 1, 0},
    {"DayWindowMissesSameWeekday", DateBytes(15, 3, 2023), DateBytes(22, 3, 2023), 1, 0},
    {"MoreThanADayTwoDays", DateBytes(15, 3, 2023), DateBytes(17, 3, 2023), 2, 1},
    {"MoreThanADayToday", DateBytes(15, 3, 2023), DateBytes(15, 3, 2023), 2, 0},
    {"WeekWindowSevenDays", DateBytes(28, 12, 2023), DateBytes(4, 1, 2024), 3, 1},
    {"WeekWindowEightDays", DateBytes(28, 12, 2023), DateBytes(20, 12, 2023), 3, 0},
    {"MoreThanAWeekEightDays", DateBytes(28, 12, 2023), DateBytes(20, 12, 2023), 4, 1},
    {"MonthFromMarch31StartsFeb28", DateBytes(31, 3, 2023), DateBytes(28, 2, 2023), 5, 1},
    {"MonthFromMarch31MissesFeb27", DateBytes(31, 3, 2023), DateBytes(27, 2, 2023), 5, 0},
    {"MonthFromMarch31LeapStartsFeb29", DateBytes(31, 3, 2024), DateBytes(29, 2, 2024), 5, 1},
    {"MonthFromMarch31LeapMissesFeb28", DateBytes(31, 3, 2024), DateBytes(28, 2, 2024), 5, 0},
    {"MonthFromMarch31EndsApril30", DateBytes(31, 3, 2023), DateBytes(30, 4, 2023), 5, 1},
    {"MonthFromMarch31MissesMay1", DateBytes(31, 3, 2023), DateBytes(1, 5, 2023), 5, 0},
    {"MoreThanAMonthMay1", DateBytes(31, 3, 2023), DateBytes(1, 5, 2023), 6, 1},
    {"ThreeMonthsStepByStepEndAug30", DateBytes(31, 5, 2023), DateBytes(30, 8, 2023), 7, 1},
    {"ThreeMonthsStepByStepMissAug31", DateBytes(31, 5, 2023), DateBytes(31, 8, 2023), 7, 0},
    {"ThreeMonthsStartFeb28", DateBytes(31, 5, 2023), DateBytes(28, 2, 2023), 7, 1},
    {"MoreThanThreeMonthsAug31", DateBytes(31, 5, 2023), DateBytes(31, 8, 2023), 8, 1},
    {"SixMonthsEndInLeapFebruary", DateBytes(31, 8, 2023), DateBytes(29, 2, 2024), 9, 1},
    {"SixMonthsMissMarch1", DateBytes(31, 8, 2023), DateBytes(1, 3, 2024), 9, 0},
    {"SixMonthsStepByStepMissJan31", DateBytes(31, 7, 2023), DateBytes(31, 1, 2024), 9, 0},
    {"MoreThanSixMonthsMarch1", DateBytes(31, 8, 2023), DateBytes(1, 3, 2024), 10, 1},
    {"YearIsOneShiftNotTwelve", DateBytes(31, 1, 2024), DateBytes(31, 1, 2025), 11, 1},
    {"YearFromFeb29EndsFeb28", DateBytes(29, 2, 2024), DateBytes(28, 2, 2025), 11, 1},
    {"YearFromFeb29MissesMarch1", DateBytes(29, 2, 2024), DateBytes(1, 3, 2025), 11, 0},
    {"YearFromFeb29StartsFeb28", DateBytes(29, 2, 2024), DateBytes(28, 2, 2023), 11, 1},
    {"MoreThanAYearEmptyDate", DateBytes(29, 2, 2024), std::string(4, '\0'), 12, 1},
    {"MoreThanAYearInside", DateBytes(29, 2, 2024), DateBytes(1, 1, 2024), 12, 0},
    {"ChoiceThirteenMatchesNothing", DateBytes(15, 3, 2023), DateBytes(15, 3, 2023), 13, 0},
    {"NegativeChoiceMatchesNothing", DateBytes(15, 3, 2023), DateBytes(15, 3, 2023), -1, 0},
};

class FromTodayTest : public testing::TestWithParam<SFromTodayCase> {
 protected:
  // Today at 12:00 local time, in a zone whose offset differs from UTC.
  std::time_t Noon(const std::string& today) const {
    // Reading through unsigned bytes matters for the year: the low byte of 2023 is E7, which a
    // signed char would turn into -25 and spoil the OR below.
    const auto* b = reinterpret_cast<const BYTE*>(today.data());
    return LocalStamp(b[0], b[1], b[2] | (b[3] << 8));
  }
  // Noon here on 15 March 2023 is 22:00 UTC on 14 March, so a today taken from UTC would be a day
  // early.
  PinnedZone m_zone{"Pacific/Kiritimati"};
};

TEST_P(FromTodayTest, Date) {
  // The clock must be a named object: it has to stay pinned until Run has read today.
  const orva::ScopedClock clock(Noon(GetParam().today));
  OneFieldRecord record(eTypeDate, 4);
  record.Put(GetParam().date);
  EXPECT_EQ(record.Run(RelTestDateFromToday, ParamBlock::Of(GetParam().choice)), GetParam().expected);
}

// Runs the same rows as the date test, so both relations must agree on every window.
TEST_P(FromTodayTest, TimeStampByItsLocalDate) {
  const SFromTodayCase& c = GetParam();
  // mktime would normalise day 0 of month 0 to some other day, so the row could not test what it
  // names.
  if (c.date == std::string(4, '\0')) GTEST_SKIP() << "no time stamp has the empty date";
  const orva::ScopedClock clock(Noon(c.today));
  const auto* b = reinterpret_cast<const BYTE*>(c.date.data());
  // Late in the local evening: still that date here, already the next day in UTC.
  OneFieldRecord record(eTypeTimeStamp, 8);
  // The time of day must not count. In WeekWindowSevenDays the stamp lies seven days and eleven
  // and a half hours after the pinned noon, yet its date is still inside the window.
  record.Put(StampBytes(LocalStamp(b[0], b[1], b[2] | (b[3] << 8), 23, 30)));
  EXPECT_EQ(record.Run(RelTestTimeStampFromToday, ParamBlock::Of(c.choice)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FromTodayTest, testing::ValuesIn(kFromTodayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
