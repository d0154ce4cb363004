// The clock seam: the system clock unless a test has pinned it.
#include "relations/Clock.h"

#include <atomic>

#include "platform/Calendar.h"

namespace orva {
namespace {

std::atomic<bool> gPinned{false};
std::atomic<std::time_t> gPinnedTime{0};

}  // namespace

std::time_t ClockNow() { return gPinned.load() ? gPinnedTime.load() : std::time(nullptr); }

std::tm ClockLocalNow() { return BrokenDownTime(ClockNow(), StampZone::kLocal).value_or(std::tm{}); }

std::chrono::year_month_day ClockLocalToday() {
  return LocalDateOf(ClockNow()).value_or(std::chrono::year(1970) / 1 / 1);
}

ScopedClock::ScopedClock(std::time_t now) : m_previousPinned(gPinned.load()), m_previous(gPinnedTime.load()) {
  // The time goes in before the flag, so a thread that sees the clock newly pinned reads this time
  // and not the value gPinnedTime held before.
  gPinnedTime.store(now);
  gPinned.store(true);
}

// Nested pins must end in the reverse order of their creation, since each object puts back the
// state it found.
ScopedClock::~ScopedClock() {
  gPinnedTime.store(m_previous);
  gPinned.store(m_previousPinned);
}

}  // namespace orva
