// The regional settings that parameter reading and display follow: short date pattern, time
// pattern, decimal and thousands separators. One process-wide value; hosts and tests may pin it.
// User-interface thread only.
#pragma once

#include "platform/CString.h"
#include "platform/Win32Types.h"

namespace orva {

enum class DateOrder { kDayMonthYear, kMonthDayYear, kYearMonthDay };

// Patterns use the letters of the Windows pickers: "dd/MM/yyyy", "HH:mm:ss" (hh and tt for a
// 12-hour clock). The year is always four digits. Texts are Windows-1252.
struct RegionalSettings {
  CString shortDatePattern;
  DateOrder dateOrder = DateOrder::kDayMonthYear;
  CString dateSeparator;
  CString timePattern;
  CString timeSeparator;
  CString decimalSeparator;
  CString thousandsSeparator;
};

// The settings in force: the override when one is set, else the process default.
ORVA_EXPORT const RegionalSettings& GetRegionalSettings();
// Pins the settings until ResetRegionalSettings.
ORVA_EXPORT void SetRegionalSettings(const RegionalSettings& settings);
// Drops the override; the default is computed again on the next read (environment and UI
// language may have changed meanwhile).
ORVA_EXPORT void ResetRegionalSettings();

// The defaults of a user-interface language: French dd/MM/yyyy, HH:mm:ss, "," and " "; Swiss
// German dd.MM.yyyy, HH:mm:ss, "." and "'".
ORVA_EXPORT RegionalSettings RegionalSettingsForLanguage(LANGID language);

// The process default: date and time from the locale that LC_ALL, LC_TIME or LANG names, the
// separators from the one LC_ALL, LC_NUMERIC or LANG names, each when it is a real locale
// (not "C" or "POSIX" and known to the system); the rest from the user-interface language.
ORVA_EXPORT RegionalSettings RegionalSettingsFromEnvironment();

}  // namespace orva
