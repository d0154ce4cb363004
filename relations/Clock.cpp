// The clock seam: the system clock unless a test has pinned it.
#include "relations/Clock.h"

#include <atomic>

namespace orva {
namespace {

std::atomic<bool> gPinned{false};
std::atomic<std::time_t> gPinnedTime{0};

}  // namespace

std::time_t ClockNow() { return gPinned.load() ? gPinnedTime.load() : std::time(nullptr); }

std::tm ClockLocalNow() {
  const std::time_t now = ClockNow();
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

ScopedClock::ScopedClock(std::time_t now) : m_previousPinned(gPinned.load()), m_previous(gPinnedTime.load()) {
  gPinnedTime.store(now);
  gPinned.store(true);
}

ScopedClock::~ScopedClock() {
  gPinnedTime.store(m_previous);
  gPinned.store(m_previousPinned);
}

}  // namespace orva
