// Date and time texts in the regional patterns: what reads, what falls back, and that every
// written text reads back to the same bytes.
#include "relations/DateTimeText.h"

#include "tests/relations/ValueTestSupport.h"

namespace orva::test {
namespace {

// ISO dates on top of the French settings: what is not overwritten here stays French. That is why
// TimeWriting expects a comma before the hundredths in "13:30:08,07". The date pattern, order and
// separator are set together, because they must describe the same date.
RegionalSettings IsoSettings() {
  RegionalSettings settings = RegionalSettingsForLanguage(kLangFrench);
  settings.shortDatePattern = "yyyy-MM-dd";
  settings.dateOrder = DateOrder::kYearMonthDay;
  settings.dateSeparator = "-";
  settings.timePattern = "HH:mm";
  return settings;
}

// The tables name a region by this value; SettingsOf builds its settings when the test body runs.
enum class Region { kFrench, kSwissGerman, kMonthFirst, kIso };

RegionalSettings SettingsOf(Region region) {
  switch (region) {
    case Region::kFrench: return RegionalSettingsForLanguage(kLangFrench);
    case Region::kSwissGerman: return RegionalSettingsForLanguage(kLangSwissGerman);
    case Region::kMonthFirst: return MonthFirstSettings();
    case Region::kIso: return IsoSettings();
  }
  // Reached just for a value outside the enumerators. With no default case, the compiler can warn
  // when a new Region has no settings.
  return {};
}

struct DateReadCase {
  const char* name;
  Region region;
  const char* text;
  // Day, month, year, whatever order the region writes them in; {} is the empty date.
  DateValue date;
};

// A text that fails gives the whole empty date, never the fields that did read: "29/02/2026"
// expects {}, not month 2 of 2026. The year needs its four digits, so "01/01/26" is refused while
// "01/01/0001" is year 1. The separator may differ from the region's own.
const DateReadCase kDateReadCases[] = {
    {"French", Region::kFrench, "31/12/2026", {31, 12, 2026}},
    {"FrenchSingleDigits", Region::kFrench, " 1/2/2026 ", {1, 2, 2026}},
    {"OtherSeparatorAccepted", Region::kFrench, "01.02.2026", {1, 2, 2026}},
    {"SwissGerman", Region::kSwissGerman, "29.02.2024", {29, 2, 2024}},
    {"MonthFirst", Region::kMonthFirst, "12/31/2026", {31, 12, 2026}},
    {"YearFirst", Region::kIso, "2026-03-05", {5, 3, 2026}},
    {"NoLeapDay", Region::kFrench, "29/02/2026", {}},
    {"MonthThirteen", Region::kFrench, "01/13/2026", {}},
    {"DayZero", Region::kFrench, "00/01/2026", {}},
    {"TwoDigitYear", Region::kFrench, "01/01/26", {}},
    {"YearZero", Region::kFrench, "01/01/0000", {}},
    {"FirstDay", Region::kFrench, "01/01/0001", {1, 1, 1}},
    {"TrailingText", Region::kFrench, "01/01/2026x", {}},
    {"TwoFields", Region::kFrench, "01/01", {}},
    {"Empty", Region::kFrench, "", {}},
    {"Letters", Region::kFrench, "hier", {}},
};

class DateReading : public testing::TestWithParam<DateReadCase> {};

TEST_P(DateReading, ReadsInTheRegionalOrderOrGivesTheEmptyDate) {
  EXPECT_EQ(ReadDateText(GetParam().text, SettingsOf(GetParam().region)), GetParam().date);
}

// The row's name becomes part of the test's name, so googletest needs it unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Texts, DateReading, testing::ValuesIn(kDateReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TimeReadCase {
  const char* name;
  Region region;
  const char* text;
  TimeValue time;  // hundredths, second, minute, hour
};

// An unreadable text gives {}, the same bytes as midnight, so the value alone does not tell the
// two apart. A single digit after the seconds counts tenths: "10:00:00.5" stores 50 hundredths. On
// the twelve-hour clock 1 PM is hour 13 and 12 am is hour 0. On the French clock "1:00 PM" expects
// {}, so it is refused whole and not read as one o'clock.
const TimeReadCase kTimeReadCases[] = {
    {"BareHour", Region::kFrench, "7", {0, 0, 0, 7}},
    {"BareHour23", Region::kFrench, "23", {0, 0, 0, 23}},
    {"BareNumber24IsUnreadable", Region::kFrench, "24", {}},
    {"Full", Region::kFrench, "23:59:59", {0, 59, 59, 23}},
    {"Hundredths", Region::kFrench, "23:59:59,99", {99, 59, 59, 23}},
    {"TenthsDigit", Region::kFrench, "10:00:00.5", {50, 0, 0, 10}},
    {"NoSeconds", Region::kFrench, "12:30", {0, 0, 30, 12}},
    {"MinuteSixty", Region::kFrench, "12:60", {}},
    {"ThreeDigitField", Region::kFrench, "12:300", {}},
    {"Letters", Region::kFrench, "midi", {}},
    {"Empty", Region::kFrench, "", {}},
    {"AfternoonOnTwelveHourClock", Region::kMonthFirst, "1:05:00 PM", {0, 0, 5, 13}},
    {"MidnightOnTwelveHourClock", Region::kMonthFirst, "12:00:00 am", {0, 0, 0, 0}},
    {"BareHourWithPeriod", Region::kMonthFirst, "7 PM", {0, 0, 0, 19}},
    {"HourThirteenWithPeriod", Region::kMonthFirst, "13:00 PM", {}},
    {"PeriodIgnoredOnTwentyFourHourClock", Region::kFrench, "1:00 PM", {}},
};

class TimeReading : public testing::TestWithParam<TimeReadCase> {};

TEST_P(TimeReading, ReadsHoursOrTheRegionalPatternOrGivesMidnight) {
  EXPECT_EQ(ReadTimeText(GetParam().text, SettingsOf(GetParam().region)), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(Texts, TimeReading, testing::ValuesIn(kTimeReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Year 26 is written "0026" because the reader refuses a two-digit year. The empty date gives an
// empty text, which reads back as the empty date.
TEST(DateWriting, FollowsThePatternWithFourDigitYears) {
  EXPECT_STREQ(DateText({5, 3, 26}, SettingsOf(Region::kFrench)), "05/03/0026");
  EXPECT_STREQ(DateText({5, 3, 2026}, SettingsOf(Region::kSwissGerman)), "05.03.2026");
  EXPECT_STREQ(DateText({5, 3, 2026}, SettingsOf(Region::kMonthFirst)), "3/5/2026");
  EXPECT_STREQ(DateText({5, 3, 2026}, SettingsOf(Region::kIso)), "2026-03-05");
  EXPECT_TRUE(DateText({}, SettingsOf(Region::kFrench)).IsEmpty());
}

// Values start with the hundredths, so {0, 5, 4, 3} is 03:04:05. Hundredths are added when they
// are not zero, after the region's decimal separator. The pattern HH:mm has no seconds, yet
// 13:30:08.07 is written with them, since dropping them would lose part of the value.
TEST(TimeWriting, FollowsThePatternAndKeepsWhatItCannotShow) {
  EXPECT_STREQ(TimeText({0, 5, 4, 3}, SettingsOf(Region::kFrench)), "03:04:05");
  EXPECT_STREQ(TimeText({99, 59, 59, 23}, SettingsOf(Region::kFrench)), "23:59:59,99");
  EXPECT_STREQ(TimeText({99, 59, 59, 23}, SettingsOf(Region::kSwissGerman)), "23:59:59.99");
  EXPECT_STREQ(TimeText({0, 0, 0, 0}, SettingsOf(Region::kMonthFirst)), "12:00:00 AM");
  EXPECT_STREQ(TimeText({0, 0, 30, 13}, SettingsOf(Region::kMonthFirst)), "1:30:00 PM");
  EXPECT_STREQ(TimeText({0, 0, 30, 13}, SettingsOf(Region::kIso)), "13:30");
  EXPECT_STREQ(TimeText({7, 8, 30, 13}, SettingsOf(Region::kIso)), "13:30:08,07");
}

class DateTimeRoundTrip : public testing::TestWithParam<Region> {};

TEST_P(DateTimeRoundTrip, WrittenTextReadsBackTheSameValue) {
  const RegionalSettings settings = SettingsOf(GetParam());
  // The first and last dates of four-digit years, a leap day, and the empty date.
  for (const DateValue date : {DateValue{1, 1, 1}, DateValue{31, 12, 9999}, DateValue{29, 2, 2024}, DateValue{}}) {
    EXPECT_EQ(ReadDateText(DateText(date, settings), settings), date) << DateText(date, settings).GetString();
  }
  // Each time strains some pattern: one second or one hundredth past midnight does not show in
  // HH:mm, and midnight and noon both read 12 on the twelve-hour clock, told apart by AM and PM.
  for (const TimeValue time : {TimeValue{99, 59, 59, 23}, TimeValue{}, TimeValue{1, 0, 0, 0}, TimeValue{0, 0, 0, 12},
                               TimeValue{0, 1, 0, 0}, TimeValue{50, 30, 15, 11}}) {
    EXPECT_EQ(ReadTimeText(TimeText(time, settings), settings), time) << TimeText(time, settings).GetString();
  }
}

INSTANTIATE_TEST_SUITE_P(Regions, DateTimeRoundTrip,
                         testing::Values(Region::kFrench, Region::kSwissGerman, Region::kMonthFirst, Region::kIso));

TEST(Now, TodayAndTheCurrentTimeComeFromThePinnedClockInLocalTime) {
  ScopedTimeZone zone("Europe/Zurich");
  // Zurich is one hour ahead of UTC in winter, so 23:30:15 on 31 December 2026 is 00:30:15 on 1
  // January 2027 there. Day, month and year all change, so a date taken in UTC would fail.
  ScopedClock clock(UtcTime(2026, 12, 31, 23, 30, 15));
  EXPECT_EQ(Today(), (DateValue{1, 1, 2027}));
  EXPECT_EQ(CurrentTime(), (TimeValue{0, 15, 30, 0}));
}

}  // namespace
}  // namespace orva::test
