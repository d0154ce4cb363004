// Shared pieces of the value tests: parameter blocks built from bytes or values, and a fixture
// that pins the user-interface language for the duration of a test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Encoding.h"
#include "platform/RegionalSettings.h"
#include "platform/Resources.h"
#include "relations/Clock.h"
#include "relations/ParamBlock.h"
#include "tests/support/PinnedZone.h"

namespace orva::test {

using Block = std::array<BYTE, kParamBlockSize>;

// A block whose leading bytes are `bytes` and whose other bytes are `fill`.
inline Block BlockOf(const std::vector<BYTE>& bytes, BYTE fill = 0) {
  Block block;
  block.fill(fill);
  std::copy(bytes.begin(), bytes.end(), block.begin());
  return block;
}

template <typename T>
Block BlockWith(T value, BYTE fill = 0) {
  Block block;
  block.fill(fill);
  WriteBlock(block.data(), value);
  return block;
}

inline Block BlockWithText(const char* text, BYTE fill = 0) {
  Block block;
  block.fill(fill);
  WriteBlockText(block.data(), text);
  return block;
}

// Pins the user-interface language, restoring the previous one afterwards.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(LANGID language) : m_previous(GetUILanguage()) { SetUILanguage(language); }
  ~ScopedLanguage() { SetUILanguage(m_previous); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  LANGID m_previous;
};

// Pins the regional settings, dropping the pin afterwards.
class ScopedRegionalSettings {
 public:
  explicit ScopedRegionalSettings(const RegionalSettings& settings) { SetRegionalSettings(settings); }
  explicit ScopedRegionalSettings(LANGID language) { SetRegionalSettings(RegionalSettingsForLanguage(language)); }
  ~ScopedRegionalSettings() { ResetRegionalSettings(); }
  ScopedRegionalSettings(const ScopedRegionalSettings&) = delete;
  ScopedRegionalSettings& operator=(const ScopedRegionalSettings&) = delete;
};

// The zone pin under the name the value tests use.
using ScopedTimeZone = PinnedZone;


// Seconds since 1970 of a UTC date and time, for pinning the clock.
inline std::time_t UtcTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  return timegm(&utc);
}

// The settings of a 12-hour, month-first region, for patterns the two languages do not use.
inline RegionalSettings MonthFirstSettings() {
  RegionalSettings settings;
  settings.shortDatePattern = "M/d/yyyy";
  settings.dateOrder = DateOrder::kMonthDayYear;
  settings.dateSeparator = "/";
  settings.timePattern = "h:mm:ss tt";
  settings.timeSeparator = ":";
  settings.decimalSeparator = ".";
  settings.thousandsSeparator = ",";
  return settings;
}

}  // namespace orva::test
