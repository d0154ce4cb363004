// The system time zone's offset from UTC without a call into the C library per time stamp:
// what localtime_r answers is kept per thread for stretches of about 18 hours, so that a file
// of stamps asks the C library (and takes its lock) a few times per stretch it covers, with
// exactly its answers. A stretch in which the offset changes is asked each time. When TZ
// changes, the zone is loaded again (tzset, as mktime does) and the kept answers dropped.
#pragma once

#include <cstdint>
#include <optional>

namespace orva {

// The local time minus UTC at `stamp`, in seconds, as localtime_r gives it; nothing when the
// stamp lies beyond the C library's reach.
std::optional<std::int32_t> LocalOffsetAt(std::int64_t stamp);

// The one stamp at which the local clock shows `localSeconds` (its reading as seconds since
// 1970-01-01 00:00, as if it were UTC). Nothing when there is not exactly one: the clock skips
// that time or shows it twice (the caller asks mktime, which decides those cases).
std::optional<std::int64_t> UniqueStampOfLocalTime(std::int64_t localSeconds);

}  // namespace orva
