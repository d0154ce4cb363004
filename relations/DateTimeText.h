// Date and time texts of the parameter controls, in the user's regional patterns: a date is
// read and written with a four-digit year; a time keeps its hundredths (written after the
// seconds when not zero) so that writing and reading it back gives the same four bytes.
// Pure functions of their arguments, any thread.
#pragma once

#include "platform/CString.h"
#include "platform/RegionalSettings.h"
#include "platform/Win32Types.h"

namespace orva {

// The block layouts: a date is day, month, year (16 bits); all zero is the empty date.
struct DateValue {
  BYTE day = 0;
  BYTE month = 0;
  WORD year = 0;
  bool IsEmpty() const { return day == 0 && month == 0 && year == 0; }
  friend bool operator==(const DateValue&, const DateValue&) = default;
};

// A time is hundredths, second, minute, hour.
struct TimeValue {
  BYTE hundredths = 0;
  BYTE second = 0;
  BYTE minute = 0;
  BYTE hour = 0;
  bool IsZero() const { return hundredths == 0 && second == 0 && minute == 0 && hour == 0; }
  friend bool operator==(const TimeValue&, const TimeValue&) = default;
};

DateValue ReadDateBlock(const BYTE* block);
void WriteDateBlock(BYTE* block, const DateValue& date);
TimeValue ReadTimeBlock(const BYTE* block);
void WriteTimeBlock(BYTE* block, const TimeValue& time);

// Reads day, month and four-digit year in the settings' date order, separated by single
// non-digit characters (the regional separator or another); an unreadable text or a day that
// the calendar does not have gives the empty date.
DateValue ReadDateText(const char* text, const RegionalSettings& settings);
// The date in the short date pattern; the empty date gives an empty text.
CString DateText(const DateValue& date, const RegionalSettings& settings);

// A bare number below 24 is an hour. Otherwise hour, minute, optional second and optional
// hundredths (one or two digits after "," or "."), with "AM"/"PM" after them on a 12-hour
// pattern; an unreadable text gives 00:00:00.00.
TimeValue ReadTimeText(const char* text, const RegionalSettings& settings);
// The time in the time pattern, followed by the hundredths after the regional decimal
// separator when they are not zero.
CString TimeText(const TimeValue& time, const RegionalSettings& settings);

// Today's date and the current time from the clock seam (relations/Clock.h).
DateValue Today();
TimeValue CurrentTime();

}  // namespace orva
