// Pins the process's time zone (TZ) for a test's lifetime, with the real zone rules of tzdata;
// time stamps and today are local to it. The previous setting comes back at the end.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace orva::test {

class PinnedZone {
 public:
  explicit PinnedZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) m_previous = previous, m_hadPrevious = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~PinnedZone() {
    if (m_hadPrevious) setenv("TZ", m_previous.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  PinnedZone(const PinnedZone&) = delete;
  PinnedZone& operator=(const PinnedZone&) = delete;

 private:
  std::string m_previous;
  bool m_hadPrevious = false;
};

}  // namespace orva::test
