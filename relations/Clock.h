// The clock that relative dates and "now" displays read: the system clock, which tests pin
// with ScopedClock. Any thread may read it; pinning belongs to the test's main thread.
#pragma once

#include <chrono>
#include <ctime>

#include "platform/Export.h"

namespace orva {

// Seconds since 1970-01-01 00:00 UTC: the system time, or the pinned time.
ORVA_EXPORT std::time_t ClockNow();
// ClockNow() as a local calendar date and time (the system time zone, localtime_r); all zero
// when the clock lies beyond the calendar.
ORVA_EXPORT std::tm ClockLocalNow();
// The local calendar date of ClockNow(), the today of relative dates; 1970-01-01 when the clock
// lies beyond the calendar.
ORVA_EXPORT std::chrono::year_month_day ClockLocalToday();

// Pins ClockNow() to `now` for the object's lifetime (restores the previous pin after).
class ORVA_EXPORT ScopedClock {
 public:
  // Pins the clock to `now` (seconds since 1970-01-01 00:00 UTC).
  explicit ScopedClock(std::time_t now);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  bool m_previousPinned;
  std::time_t m_previous;
};

}  // namespace orva
