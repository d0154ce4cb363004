// The kept zone offsets against the C library itself, in Europe/Zurich and America/Santiago:
// every ten minutes of years with clock changes, random stamps of five centuries and stamps far
// out give localtime_r's offset and calendar fields; every minute of the days when the clocks
// change, read as a local time stamp, gives what mktime gave (the same stamp, or the same
// refusal of a time the clock skips). A change of TZ drops what was kept.
#include "platform/LocalZone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dictionary/FieldText.h"
#include "dictionary/Relation.h"
#include "platform/Calendar.h"
#include "tests/support/PinnedZone.h"

namespace {

using orva::test::PinnedZone;

std::tm LibraryLocalTime(std::int64_t stamp) {
  const std::time_t seconds = stamp;
  std::tm broken{};
  localtime_r(&seconds, &broken);
  return broken;
}

// A time stamp text read as the record files read it before: mktime, which moves a time the
// clock skips, refused when it moved. Nothing for such a time.
std::optional<std::int64_t> ReadWithMktime(int year, int month, int day, int hour, int minute) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_isdst = -1;
  const std::time_t stamp = std::mktime(&time);
  if (time.tm_year != year - 1900 || time.tm_mon != month - 1 || time.tm_mday != day || time.tm_hour != hour ||
      time.tm_min != minute)
    return std::nullopt;
  return std::int64_t(stamp);
}

class LocalZoneTest : public testing::TestWithParam<const char*> {
 protected:
  void ExpectLibraryAnswers(std::int64_t stamp) {
    const std::tm broken = LibraryLocalTime(stamp);
    ASSERT_EQ(orva::LocalOffsetAt(stamp), std::optional<std::int32_t>(std::int32_t(broken.tm_gmtoff))) << stamp;
    const std::optional<orva::SCivilTime> civil = orva::CivilTimeOf(stamp, orva::StampZone::kLocal);
    ASSERT_TRUE(civil) << stamp;
    ASSERT_EQ(civil->year, broken.tm_year + 1900) << stamp;
    ASSERT_EQ(civil->month, broken.tm_mon + 1) << stamp;
    ASSERT_EQ(civil->day, broken.tm_mday) << stamp;
    ASSERT_EQ(civil->timeOfDay.count(), broken.tm_hour * 3600 + broken.tm_min * 60 + broken.tm_sec) << stamp;
    ASSERT_EQ(civil->utcOffset.count(), broken.tm_gmtoff) << stamp;
  }

  PinnedZone m_zone{GetParam()};
};

TEST_P(LocalZoneTest, GivesTheCLibrarysOffsetsAndFields) {
  const std::int64_t start2024 = 1704067200;
  for (std::int64_t stamp = start2024 - 86400; stamp < start2024 + 2 * 366 * 86400; stamp += 600)
    ExpectLibraryAnswers(stamp);
  std::mt19937_64 random(20270103);
  const std::int64_t fiveCenturies = std::int64_t(500) * 365 * 86400;
  for (int i = 0; i < 200000; ++i)
    ExpectLibraryAnswers(std::int64_t(random() % std::uint64_t(2 * fiveCenturies)) - fiveCenturies);
  for (const std::int64_t far : {std::int64_t(-62135596800), std::int64_t(253402300799), std::int64_t(-1),
                                 std::int64_t(0), std::int64_t(899'999'999'999), std::int64_t(-899'999'999'999)})
    ExpectLibraryAnswers(far);
}

// The days of 2020 to 2030 whose local midnight and next midnight differ in offset.
std::vector<std::int64_t> ClockChangeDays() {
  std::vector<std::int64_t> days;
  for (std::int64_t stamp = 1577836800; stamp < 1893456000; stamp += 86400)
    if (LibraryLocalTime(stamp).tm_gmtoff != LibraryLocalTime(stamp + 86400).tm_gmtoff) days.push_back(stamp);
  return days;
}

TEST_P(LocalZoneTest, ReadsEveryMinuteOfTheClockChangeDaysAsMktimeDid) {
  DVariable when("WHEN", "Quand", VariableLayout{eTypeTimeStamp, 8, 1, 0, 0});
  const std::vector<std::int64_t> days = ClockChangeDays();
  ASSERT_GE(days.size(), 18u) << "two changes a year";
  int skipped = 0, repeated = 0;
  for (const std::int64_t day : days) {
    for (std::int64_t stamp = day - 86400; stamp < day + 2 * 86400; stamp += 60) {
      // Each minute of the local clock on those days, shown or not.
      const std::tm shown = LibraryLocalTime(stamp);
      for (int hourShift : {0, 1}) {
        const int hour = (shown.tm_hour + hourShift) % 24;
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00", shown.tm_year + 1900, shown.tm_mon + 1,
                      shown.tm_mday, hour, shown.tm_min);
        const std::optional<std::int64_t> expected =
            ReadWithMktime(shown.tm_year + 1900, shown.tm_mon + 1, shown.tm_mday, hour, shown.tm_min);
        std::int64_t field = 0;
        const orva::Result readResult = ReadField(when, 0, text, &field);
        const bool read = readResult.ok;
        ASSERT_EQ(read, expected.has_value()) << text << ": " << readResult.message;
        if (read) {
          ASSERT_EQ(field, *expected) << text;
        }
        skipped += read ? 0 : 1;
        const std::int64_t clock =
            orva::DayNumber(shown.tm_year + 1900, shown.tm_mon + 1, shown.tm_mday) * 86400 + hour * 3600 + shown.tm_min * 60;
        repeated += read && !orva::UniqueStampOfLocalTime(clock) ? 1 : 0;
      }
    }
  }
  EXPECT_GT(skipped, 0) << "the times the clock skips are refused";
  EXPECT_GT(repeated, 0) << "the times the clock shows twice are read too";
}

TEST_P(LocalZoneTest, RandomLocalTimesReadAsMktimeReadThem) {
  DVariable when("WHEN", "Quand", VariableLayout{eTypeTimeStamp, 8, 1, 0, 0});
  std::mt19937 random(3012027);
  for (int i = 0; i < 100000; ++i) {
    const int year = 1800 + int(random() % 400), month = 1 + int(random() % 12), day = 1 + int(random() % 28);
    const int hour = int(random() % 24), minute = int(random() % 60);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00", year, month, day, hour, minute);
    const std::optional<std::int64_t> expected = ReadWithMktime(year, month, day, hour, minute);
    std::int64_t field = 0;
    ASSERT_EQ(ReadField(when, 0, text, &field).ok, expected.has_value()) << text;
    if (expected) {
      ASSERT_EQ(field, *expected) << text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalZoneTest, testing::Values("Europe/Zurich", "America/Santiago"),
                         [](const auto& info) { return std::string(info.param).substr(info.param[0] == 'E' ? 7 : 8); });

TEST(LocalZoneChangeTest, AChangeOfZoneDropsTheKeptOffsets) {
  const std::int64_t newYear2024 = 1704067200;
  {
    const PinnedZone zurich("Europe/Zurich");
    EXPECT_EQ(orva::LocalOffsetAt(newYear2024), 3600);
  }
  {
    const PinnedZone santiago("America/Santiago");
    EXPECT_EQ(orva::LocalOffsetAt(newYear2024), -10800);
  }
  const PinnedZone zurich("Europe/Zurich");
  EXPECT_EQ(orva::LocalOffsetAt(newYear2024), 3600);
}

}  // namespace
