// The date and time relations: Format in the regional patterns with today and now for the
// empty values, Get's fallbacks and Set's texts.
#include "relations/RelationFunctions.h"

#include "relations/DateTimeText.h"
#include "relations/ParamControl.h"
#include "tests/relations/ControlReadingFixture.h"

namespace orva::test {
namespace {

// Runs the Format, Get and Set relations for dates and times on raw parameter blocks. An all-zero
// value has a different effect in each: Format shows today or the current time for it, Get stores
// it for a text it can't read, and Set shows an empty text for the date but 00:00:00 for the time.
// The Format tests therefore pin region, zone and clock together, while the Get and Set tests need
// only the region.
class DateTimeFormat : public testing::Test {
 protected:
  ScopedRegionalSettings m_region{kLangFrench};
  ScopedTimeZone m_zone{"Europe/Paris"};
  // Paris is already on summer time on this day, so the local time is 16:05:09.
  ScopedClock m_clock{UtcTime(2026, 3, 31, 14, 5, 9)};
};

// The text starts out filled, so a relation that appended to it or left it alone would fail the
// comparison.
CString Formatted(RelFormatFunction format, const Block& block) {
  CString text("previous");
  format(block.data(), nullptr, nullptr, text, 0);
  return text;
}

TEST_F(DateTimeFormat, DateInTheShortDatePattern) {
  // EA 07 is the year low byte first: 0x07EA is 2026.
  EXPECT_STREQ(Formatted(RelFormatDate, BlockOf({5, 3, 0xEA, 0x07})), "05/03/2026");
  ScopedRegionalSettings german(kLangSwissGerman);
  EXPECT_STREQ(Formatted(RelFormatDate, BlockOf({5, 3, 0xEA, 0x07})), "05.03.2026");
}

TEST_F(DateTimeFormat, EmptyDateShowsToday) {
  EXPECT_STREQ(Formatted(RelFormatDate, BlockOf({0, 0, 0, 0}, 0x41)), "31/03/2026");
}

TEST_F(DateTimeFormat, TimeInTheTimePattern) {
  EXPECT_STREQ(Formatted(RelFormatTime, BlockOf({0, 5, 4, 3})), "03:04:05");
  EXPECT_STREQ(Formatted(RelFormatTime, BlockOf({99, 59, 59, 23})), "23:59:59,99");
}

TEST_F(DateTimeFormat, MidnightShowsTheCurrentLocalTime) {
  EXPECT_STREQ(Formatted(RelFormatTime, BlockOf({0, 0, 0, 0}, 0x41)), "16:05:09");
}

// Only four zero bytes stand for "now"; a single hundredth is enough to make it a time of its own.
TEST_F(DateTimeFormat, HundredthOfASecondAfterMidnightIsShownAsItself) {
  EXPECT_STREQ(Formatted(RelFormatTime, BlockOf({1, 0, 0, 0})), "00:00:00,01");
}

// A refused text stores zeros and does not leave the old bytes in place, so "25:00" stores the
// same value as a typed midnight.
const ReadingCase kDateTimeReadingCases[] = {
    {"Date", RelGetDate, "05/03/2026", {5, 3, 0xEA, 0x07}},
    {"UnreadableDateIsEmpty", RelGetDate, "demain", {0, 0, 0, 0}},
    {"EmptyTextIsTheEmptyDate", RelGetDate, "", {0, 0, 0, 0}},
    {"Time", RelGetTime, "23:59:59,99", {99, 59, 59, 23}},
    {"BareHour", RelGetTime, "9", {0, 0, 0, 9}},
    {"UnreadableTimeIsMidnight", RelGetTime, "25:00", {0, 0, 0, 0}},
};

class DateTimeReading : public ControlReading {};

TEST_P(DateTimeReading, ReadsTheRegionalText) { ExpectReading(); }

INSTANTIATE_TEST_SUITE_P(DatesAndTimes, DateTimeReading, testing::ValuesIn(kDateTimeReadingCases), RowName);

TEST(DateTimeSet, ShowsTheRegionalTexts) {
  ScopedRegionalSettings region(kLangSwissGerman);
  ParamControlFixture controls;
  RelSetDate(&controls.m_edit, BlockOf({5, 3, 0xEA, 0x07}).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "05.03.2026");
  RelSetDate(&controls.m_edit, BlockOf({0, 0, 0, 0}).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "");
  RelSetTime(&controls.m_edit, BlockOf({0, 0, 0, 0}).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "00:00:00");
}

}  // namespace
}  // namespace orva::test
