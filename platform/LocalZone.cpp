// The kept offsets: a direct-mapped table per thread (no lock, no allocation) of stretches of
// 2^16 seconds. A stretch whose two ends have the same offset holds it throughout: no zone of
// the time zone database changes its offset twice within 18 hours and back. A second table
// keeps, per local day, whether its readings all turn into stamps at one offset.
#include "platform/LocalZone.h"

#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>

namespace orva {
namespace {

constexpr int kStretchBits = 16;
constexpr std::int64_t kStretchSeconds = std::int64_t(1) << kStretchBits;
constexpr std::size_t kTableSize = 4096;
// Local times lie within a day of UTC; a window this wide round one holds every offset that
// can turn it into a stamp.
constexpr std::int64_t kOffsetWindow = 16 * 3600;

enum class StretchState : std::int32_t { kUnknown = 0, kConstant, kChanging, kUnreachable };

struct Stretch {
  std::int64_t index;
  std::int32_t offset;
  StretchState state;
};

// Which zone the kept offsets belong to: the TZ entry of the environment (setenv puts a new
// string there; one added or removed moves the entries or the array) and what tzset read.
// The C library's other globals change with each conversion (tzname follows the stamp).
struct ZoneIdentity {
  char** environment = nullptr;
  std::size_t slot = 0;
  const char* entry = nullptr;
  long standardOffset = 0;
  int hasSummerTime = 0;

  bool IsCurrent() const {
    return environment && environ == environment && environ[slot] == entry && timezone == standardOffset &&
           daylight == hasSummerTime;
  }
};

// The zone as the environment names it now, loaded as mktime would load it.
ZoneIdentity LoadCurrentZone() {
  tzset();
  ZoneIdentity zone;
  zone.environment = environ;
  while (environ[zone.slot] && std::strncmp(environ[zone.slot], "TZ=", 3) != 0) ++zone.slot;
  zone.entry = environ[zone.slot];
  zone.standardOffset = timezone;
  zone.hasSummerTime = daylight;
  return zone;
}

// A local day (its clock readings from midnight to midnight) whose every reading is shown once,
// at one offset: a stamp of that day costs one look-up. Days keyed by their number.
struct Day {
  std::int64_t number;
  std::int32_t offset;
  bool known = false;  // the day was looked at
  bool uniform;        // every reading of the day is the stamp `offset` before it
};
constexpr std::size_t kDayTableSize = 1024;
constexpr std::int64_t kDaySeconds = 86400;

struct ThreadTable {
  ZoneIdentity zone;
  Stretch stretches[kTableSize];
  Day days[kDayTableSize];
};

// Beyond these the stretch arithmetic could overflow; the C library answers there itself.
constexpr std::int64_t kTableReach = std::int64_t(1) << 62;

thread_local std::unique_ptr<ThreadTable> gThreadTable;

std::optional<std::int32_t> AskLibrary(std::int64_t stamp) {
  const std::time_t seconds = stamp;
  std::tm broken{};
  if (seconds != stamp || !localtime_r(&seconds, &broken)) return std::nullopt;
  return std::int32_t(broken.tm_gmtoff);
}

std::int64_t FloorShift(std::int64_t value) { return value >> kStretchBits; }  // arithmetic shift: floor

Stretch Learn(std::int64_t index) {
  const std::optional<std::int32_t> first = AskLibrary(index * kStretchSeconds);
  const std::optional<std::int32_t> last = AskLibrary(index * kStretchSeconds + kStretchSeconds - 1);
  if (!first || !last) return {index, 0, StretchState::kUnreachable};
  if (*first != *last) return {index, 0, StretchState::kChanging};
  return {index, *first, StretchState::kConstant};
}

// The kept stretch `index`, learnt when its slot holds none or another.
Stretch& KeptStretch(ThreadTable& table, std::int64_t index) {
  Stretch& stretch = table.stretches[std::size_t(index) % kTableSize];
  if (stretch.state == StretchState::kUnknown || stretch.index != index) stretch = Learn(index);
  return stretch;
}

// The calling thread's table, for the zone that the environment names now.
ThreadTable& CurrentTable() {
  if (!gThreadTable) gThreadTable = std::make_unique<ThreadTable>();
  ThreadTable& table = *gThreadTable;
  if (!table.zone.IsCurrent()) {
    for (Stretch& stretch : table.stretches) stretch.state = StretchState::kUnknown;
    for (Day& day : table.days) day.known = false;
    table.zone = LoadCurrentZone();
  }
  return table;
}

std::optional<std::int32_t> OffsetIn(ThreadTable& table, std::int64_t stamp) {
  if (stamp <= -kTableReach || stamp >= kTableReach) return AskLibrary(stamp);
  const Stretch& stretch = KeptStretch(table, FloorShift(stamp));
  switch (stretch.state) {
    case StretchState::kConstant: return stretch.offset;
    case StretchState::kChanging: return AskLibrary(stamp);
    default: return std::nullopt;
  }
}

// The one stamp of `localSeconds`, from the offsets around it.
std::optional<std::int64_t> UniqueStampIn(ThreadTable& table, std::int64_t localSeconds) {
  // Mostly the zone keeps one offset across the window: one stamp to check.
  const std::optional<std::int32_t> before = OffsetIn(table, localSeconds - kOffsetWindow);
  const std::optional<std::int32_t> after = OffsetIn(table, localSeconds + kOffsetWindow);
  if (!before || !after) return std::nullopt;
  if (*before == *after) {
    if (OffsetIn(table, localSeconds - *before) == before) return localSeconds - *before;
    return std::nullopt;
  }
  std::optional<std::int64_t> found;
  for (const std::int32_t offset : {*before, *after}) {
    if (OffsetIn(table, localSeconds - offset) != offset) continue;
    if (found) return std::nullopt;  // shown twice
    found = localSeconds - offset;
  }
  return found;
}

// Whether every reading of local day `number` gets its stamp from one offset by UniqueStampIn:
// the stretches from a window before the day to a window after it keep one offset throughout.
Day LearnDay(ThreadTable& table, std::int64_t number) {
  Day day{number, 0, true, false};
  if (number <= -kTableReach / kDaySeconds || number >= kTableReach / kDaySeconds) return day;
  const std::int64_t first = number * kDaySeconds - kOffsetWindow, last = (number + 1) * kDaySeconds + kOffsetWindow;
  for (std::int64_t index = FloorShift(first); index <= FloorShift(last); ++index) {
    const Stretch& stretch = KeptStretch(table, index);
    if (stretch.state != StretchState::kConstant || (index != FloorShift(first) && stretch.offset != day.offset))
      return day;
    day.offset = stretch.offset;
  }
  day.uniform = true;
  return day;
}

}  // namespace

std::optional<std::int32_t> LocalOffsetAt(std::int64_t stamp) { return OffsetIn(CurrentTable(), stamp); }

std::optional<std::int64_t> UniqueStampOfLocalTime(std::int64_t localSeconds) {
  // One look at the zone, then mostly one at the day: this runs for every stamp of a file.
  ThreadTable& table = CurrentTable();
  const std::int64_t number = localSeconds >= 0 ? localSeconds / kDaySeconds : (localSeconds + 1) / kDaySeconds - 1;
  Day& day = table.days[std::size_t(number) % kDayTableSize];
  if (!day.known || day.number != number) day = LearnDay(table, number);
  if (day.uniform) return localSeconds - day.offset;
  return UniqueStampIn(table, localSeconds);
}

}  // namespace orva
