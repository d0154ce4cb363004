// The date tests (type 4), the time stamp tests (type 28, by their local calendar date), the
// time tests (type 5), the quarter and the relative-date ("Date de") tests.
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/Calendar.h"
#include "relations/Clock.h"
#include "relations/FromTodayWindows.h"
#include "relations/Tests.h"
#include "relations/TestsCommon.h"

using orva::ReadBlock;
using orva::detail::FieldBytes;

namespace {

constexpr std::size_t kDateSize = 4;       // day, month, year (16 bits)
constexpr std::size_t kTimeSize = 4;       // hundredths, second, minute, hour
constexpr std::size_t kTimeStampSize = 8;  // signed 64-bit seconds

// A calendar date. Ordinal() orders (year, month, day) as the calendar does; it equals the
// block's little-endian 32 bits (day, month, year) for every date a block can hold.
struct SDate {
  std::int64_t year;
  int month;
  int day;

  std::int64_t Ordinal() const { return year * 65536 + month * 256 + day; }
  bool operator==(const SDate&) const = default;
};

SDate BlockDate(const BYTE* bytes) { return {ReadBlock<std::uint16_t>(bytes + 2), bytes[1], bytes[0]}; }

// The local calendar date of a time stamp. A stamp too far out for the calendar lies before or
// after every date.
SDate TimeStampDate(const BYTE* bytes) {
  const auto stamp = ReadBlock<std::int64_t>(bytes);
  if (const std::optional<orva::SCivilTime> local = orva::CivilTimeOf(stamp, orva::StampZone::kLocal))
    return {local->year, local->month, local->day};
  constexpr auto kFarYear = std::numeric_limits<std::int64_t>::max() / 65536 - 1;
  return stamp < 0 ? SDate{-kFarYear, 0, 0} : SDate{kFarYear, 0, 0};
}

std::int64_t BlockDateOrdinal(const BYTE* bytes) { return BlockDate(bytes).Ordinal(); }
std::int64_t TimeStampOrdinal(const BYTE* bytes) { return TimeStampDate(bytes).Ordinal(); }
// (hundredths, second, minute, hour) read as little-endian 32 bits orders by hour first.
std::uint32_t TimeOrdinal(const BYTE* bytes) { return ReadBlock<std::uint32_t>(bytes); }

std::int64_t DayNumber(const SDate& date) { return orva::DayNumber(date.year, date.month, date.day); }

SDate FromChrono(const std::chrono::year_month_day& date) {
  return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

bool InWindow(const SDate& date, const std::chrono::year_month_day& today, const orva::SFromTodayWindow& window) {
  if (window.steps == 0) {
    const std::int64_t distance = DayNumber(date) - DayNumber(FromChrono(today));
    return distance <= window.days && -distance <= window.days;
  }
  std::chrono::year_month_day low = today;
  std::chrono::year_month_day high = today;
  for (int step = 0; step < window.steps; ++step) {
    low = orva::ShiftMonths(low, -window.stepMonths);
    high = orva::ShiftMonths(high, window.stepMonths);
  }
  return FromChrono(low).Ordinal() <= date.Ordinal() && date.Ordinal() <= FromChrono(high).Ordinal();
}

bool FromToday(const SDate& date, std::int32_t choice) {
  if (choice < 0 || choice >= orva::kFromTodayChoices) return false;
  const std::chrono::year_month_day todayDate = orva::ClockLocalToday();
  const SDate today = FromChrono(todayDate);
  if (choice == 0) return date == today;
  const bool inside = InWindow(date, todayDate, orva::kFromTodayWindows[(choice - 1) / 2]);
  return choice % 2 == 1 ? inside : !inside;
}

bool InQuarter(const SDate& date, const BYTE* block) {
  return (date.month - 1) / 3 == ReadBlock<std::int32_t>(block);
}

}  // namespace

extern "C" {

ORVA_COMPARISON_TESTS(Date, kDateSize, BlockDateOrdinal, BlockDateOrdinal)
ORVA_COMPARISON_TESTS(TimeStamp, kTimeStampSize, TimeStampOrdinal, BlockDateOrdinal)
ORVA_COMPARISON_TESTS(Time, kTimeSize, TimeOrdinal, TimeOrdinal)

int RelTestDateQuarter(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  BYTE scratch[kDateSize];
  return InQuarter(BlockDate(FieldBytes(record, variable, index, scratch)), block);
}
int RelTestTimeStampQuarter(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  BYTE scratch[kTimeStampSize];
  return InQuarter(TimeStampDate(FieldBytes(record, variable, index, scratch)), block);
}
int RelTestDateFromToday(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  BYTE scratch[kDateSize];
  return FromToday(BlockDate(FieldBytes(record, variable, index, scratch)), ReadBlock<std::int32_t>(block));
}
int RelTestTimeStampFromToday(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  BYTE scratch[kTimeStampSize];
  return FromToday(TimeStampDate(FieldBytes(record, variable, index, scratch)), ReadBlock<std::int32_t>(block));
}

}  // extern "C"
