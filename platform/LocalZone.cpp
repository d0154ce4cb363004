// The kept offsets: a direct-mapped table per thread (no lock, no allocation) of stretches of
// 2^16 seconds. A stretch whose two ends have the same offset holds it throughout: no zone of
// the time zone database changes its offset twice within 18 hours and back.
#include "platform/LocalZone.h"

#include <ctime>
#include <memory>
#include <mutex>

namespace orva {
namespace {

constexpr int kStretchBits = 16;
constexpr std::int64_t kStretchSeconds = std::int64_t(1) << kStretchBits;
constexpr std::size_t kTableSize = 4096;
// Local times lie within a day of UTC; a window this wide round one holds every offset that
// can turn it into a stamp.
constexpr std::int64_t kOffsetWindow = 16 * 3600;

enum class StretchState : std::int32_t { eUnknown = 0, eConstant, eChanging, eUnreachable };

struct Stretch {
  std::int64_t index;
  std::int32_t offset;
  StretchState state;
};

// What the C library's last tzset left: another zone gives other names or another offset.
struct ZoneIdentity {
  const char* standardName;
  const char* summerName;
  long standardOffset;
  int hasSummerTime;
  bool operator==(const ZoneIdentity&) const = default;
};

struct ThreadTable {
  ZoneIdentity zone;
  Stretch stretches[kTableSize];
};

// Beyond these the stretch arithmetic could overflow; the C library answers there itself.
constexpr std::int64_t kTableReach = std::int64_t(1) << 62;

thread_local std::unique_ptr<ThreadTable> tTable;

ZoneIdentity CurrentZone() { return {tzname[0], tzname[1], timezone, daylight}; }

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
  if (!first || !last) return {index, 0, StretchState::eUnreachable};
  if (*first != *last) return {index, 0, StretchState::eChanging};
  return {index, *first, StretchState::eConstant};
}

}  // namespace

std::optional<std::int32_t> LocalOffsetAt(std::int64_t stamp) {
  // The C library learns the zone at its first conversion: learn it before the first lookup.
  static std::once_flag zoneLoaded;
  std::call_once(zoneLoaded, [] { tzset(); });
  if (stamp <= -kTableReach || stamp >= kTableReach) return AskLibrary(stamp);
  if (!tTable) tTable = std::make_unique<ThreadTable>();
  ThreadTable& table = *tTable;
  if (const ZoneIdentity zone = CurrentZone(); !(zone == table.zone)) {
    for (Stretch& stretch : table.stretches) stretch.state = StretchState::eUnknown;
    table.zone = zone;
  }
  const std::int64_t index = FloorShift(stamp);
  Stretch& stretch = table.stretches[std::size_t(index) % kTableSize];
  if (stretch.state == StretchState::eUnknown || stretch.index != index) stretch = Learn(index);
  switch (stretch.state) {
    case StretchState::eConstant: return stretch.offset;
    case StretchState::eChanging: return AskLibrary(stamp);
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> UniqueStampOfLocalTime(std::int64_t localSeconds) {
  std::optional<std::int64_t> found;
  std::optional<std::int32_t> foundOffset;
  for (const std::int64_t probe : {localSeconds - kOffsetWindow, localSeconds, localSeconds + kOffsetWindow}) {
    const std::optional<std::int32_t> offset = LocalOffsetAt(probe);
    if (!offset) return std::nullopt;
    if (foundOffset && *foundOffset == *offset) continue;
    const std::int64_t stamp = localSeconds - *offset;
    if (LocalOffsetAt(stamp) != offset) continue;
    if (found) return std::nullopt;  // shown twice
    found = stamp;
    foundOffset = offset;
  }
  return found;
}

}  // namespace orva
