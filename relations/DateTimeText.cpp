// Date and time texts: a small reader of numbers between separators, and a writer driven by the
// regional patterns' letters (d, M, y, H, h, m, s, t; anything else is copied).
#include "relations/DateTimeText.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Calendar.h"
#include "relations/Clock.h"
#include "relations/ParamBlock.h"

namespace orva {
namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The numbers of `text` separated by single non-digit characters, each with its digit count;
// false when anything else is met.
struct Number {
  int value;
  int digits;
};

// Numbers and separators must alternate, starting and ending with a number: "12/03/2024" gives
// {12, 2}, {3, 2}, {2024, 4}. On false, `numbers` may hold the part read so far, so callers must
// not use it.
bool ReadNumbers(std::string_view text, std::vector<Number>& numbers) {
  numbers.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    if (!numbers.empty()) {
      if (IsDigit(text[at])) return false;
      ++at;
    }
    Number number{0, 0};
    // Stopping at five digits keeps the value at 99999 or less, so it cannot overflow; a sixth
    // digit is refused by the next test.
    for (; at < text.size() && IsDigit(text[at]) && number.digits < 5; ++at, ++number.digits)
      number.value = number.value * 10 + (text[at] - '0');
    // Zero digits means a leading, doubled or trailing separator: "12/" fails here because the
    // separator is consumed and no number follows.
    if (number.digits == 0 || (at < text.size() && IsDigit(text[at]))) return false;
    numbers.push_back(number);
  }
  return !numbers.empty();
}

// A null text counts as empty. The view points into the caller's characters, and the casts are
// needed because std::isspace is undefined for negative char values.
std::string_view Trimmed(const char* text) {
  std::string_view view(text ? text : "");
  while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front()))) view.remove_prefix(1);
  while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back()))) view.remove_suffix(1);
  return view;
}

// Removes a trailing AM or PM marker (any case); 0 none, 1 AM, 2 PM.
int TakeDayPeriod(std::string_view& text) {
  if (text.size() < 2) return 0;
  const char first = char(std::toupper(static_cast<unsigned char>(text[text.size() - 2])));
  const char second = char(std::toupper(static_cast<unsigned char>(text.back())));
  if (second != 'M' || (first != 'A' && first != 'P')) return 0;
  // The blanks before the marker must go too: "10:30 PM" has to become "10:30", since a trailing
  // blank would read as a separator with no number after it.
  text.remove_suffix(2);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return first == 'A' ? 1 : 2;
}

// ReadTimeText accepts an AM or PM marker only when this holds. With other patterns the marker
// stays in the text and makes ReadNumbers fail.
bool IsTwelveHourPattern(const CString& pattern) { return pattern.Find('h') >= 0 || pattern.Find('t') >= 0; }

// The width is a minimum and never cuts: 7 with width 2 gives "07", 2024 with width 2 gives
// "2024".
void AppendNumber(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  if (int(digits.size()) < width) out.append(std::size_t(width) - digits.size(), '0');
  out += digits;
}

// Writes `pattern`: each run of one letter is a field, the rest is copied; `field` gives a
// field's number (or -1 for a letter that is no field) and its shortest width.
template <typename FieldFunction>
std::string WritePattern(const CString& pattern, FieldFunction field) {
  std::string out;
  const std::string& text = pattern.str();
  for (std::size_t at = 0; at < text.size();) {
    std::size_t run = 1;
    while (at + run < text.size() && text[at + run] == text[at]) ++run;
    // Text between apostrophes is copied without them and never offered to `field`, so "yyyy'y'"
    // writes 2024y. Without a closing apostrophe, the rest of the pattern is copied.
    if (text[at] == '\'') {
      const std::size_t close = text.find('\'', at + 1);
      out.append(text, at + 1, (close == std::string::npos ? text.size() : close) - at - 1);
      at = close == std::string::npos ? text.size() : close + 1;
      continue;
    }
    if (!field(out, text[at], int(run))) out.append(run, text[at]);
    at += run;
  }
  return out;
}

}  // namespace

DateValue ReadDateBlock(const BYTE* block) { return DateValue{block[0], block[1], ReadBlock<WORD>(block + 2)}; }

void WriteDateBlock(BYTE* block, const DateValue& date) {
  block[0] = date.day;
  block[1] = date.month;
  WriteBlock<WORD>(block + 2, date.year);
}

// The braces fill the fields in declaration order, which is also the order of the bytes in the
// block.
TimeValue ReadTimeBlock(const BYTE* block) { return TimeValue{block[0], block[1], block[2], block[3]}; }

void WriteTimeBlock(BYTE* block, const TimeValue& time) {
  block[0] = time.hundredths;
  block[1] = time.second;
  block[2] = time.minute;
  block[3] = time.hour;
}

DateValue ReadDateText(const char* text, const RegionalSettings& settings) {
  std::vector<Number> numbers;
  if (!ReadNumbers(Trimmed(text), numbers) || numbers.size() != 3) return DateValue{};
  // These are positions in `numbers`, set for day-month-year; the two tests below move only the
  // parts that differ in the other orders.
  int day = 0, month = 1, year = 2;
  if (settings.dateOrder == DateOrder::kMonthDayYear) day = 1, month = 0;
  if (settings.dateOrder == DateOrder::kYearMonthDay) year = 0, day = 2;
  const Number& y = numbers[std::size_t(year)];
  const Number& m = numbers[std::size_t(month)];
  const Number& d = numbers[std::size_t(day)];
  // The year needs four digits so that no century has to be guessed, and "0000" is refused too.
  // The year is thus at most 9999 and fits its WORD.
  if (y.digits != 4 || y.value == 0 || m.digits > 2 || d.digits > 2) return DateValue{};
  if (!orva::IsValidDate(y.value, m.value, d.value)) return DateValue{};
  return DateValue{BYTE(d.value), BYTE(m.value), WORD(y.value)};
}

CString DateText(const DateValue& date, const RegionalSettings& settings) {
  if (date.IsEmpty()) return CString();
  return CString(WritePattern(settings.shortDatePattern, [&](std::string& out, char letter, int run) {
    switch (letter) {
      case 'd': AppendNumber(out, date.day, run); return true;
      case 'M': AppendNumber(out, date.month, run); return true;
      // The run length is ignored: even a "yy" pattern writes four digits, because ReadDateText
      // accepts no other year.
      case 'y': AppendNumber(out, date.year, 4); return true;
      default: return false;
    }
  }));
}

TimeValue ReadTimeText(const char* text, const RegionalSettings& settings) {
  std::string_view view = Trimmed(text);
  const int period = IsTwelveHourPattern(settings.timePattern) ? TakeDayPeriod(view) : 0;
  std::vector<Number> numbers;
  if (!ReadNumbers(view, numbers) || numbers.size() > 4) return TimeValue{};
  for (const Number& number : numbers)
    if (number.digits > 2) return TimeValue{};
  // A lone number with a marker goes on to the twelve-hour rule: "15" returns 15:00 here, while "3
  // PM" becomes 15:00 below.
  if (numbers.size() == 1 && period == 0) return numbers[0].value < 24 ? TimeValue{0, 0, 0, BYTE(numbers[0].value)} : TimeValue{};
  // Minutes, seconds and hundredths that were not typed become zero, and indexes 1 to 3 are valid
  // from here on.
  numbers.resize(4, Number{0, 2});
  int hour = numbers[0].value;
  if (period != 0) {
    if (hour < 1 || hour > 12) return TimeValue{};
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12
    // and 3 PM gives 15.
    hour = hour % 12 + (period == 2 ? 12 : 0);
  }
  // One digit stands for tenths: "10:30:15,5" gives 50 hundredths and "10:30:15,05" gives 5. Two
  // digits cannot exceed 99, so the range test below leaves hundredths out.
  const int hundredths = numbers[3].digits == 1 ? numbers[3].value * 10 : numbers[3].value;
  if (hour > 23 || numbers[1].value > 59 || numbers[2].value > 59) return TimeValue{};
  return TimeValue{BYTE(hundredths), BYTE(numbers[2].value), BYTE(numbers[1].value), BYTE(hour)};
}

CString TimeText(const TimeValue& time, const RegionalSettings& settings) {
  const bool patternHasSeconds = settings.timePattern.Find('s') >= 0;
  // What the pattern cannot show is written after its last field, so that reading gives it back.
  enum class Seconds { kWritten, kShownAlready };
  // With an "HH:mm" pattern, ":" and ",", 14:05:00.25 becomes "14:05:00,25". The zero seconds are
  // written as well, because ReadTimeText takes hundredths only as the fourth number.
  const auto appendTail = [&](std::string& text, Seconds seconds) {
    if (seconds == Seconds::kWritten) {
      text += settings.timeSeparator.str();
      AppendNumber(text, time.second, 2);
    }
    if (time.hundredths) {
      text += settings.decimalSeparator.str();
      AppendNumber(text, time.hundredths, 2);
    }
  };
  std::string out = WritePattern(settings.timePattern, [&](std::string& text, char letter, int run) {
    switch (letter) {
      case 'H': AppendNumber(text, time.hour, run); return true;
      case 'h': AppendNumber(text, time.hour % 12 == 0 ? 12 : time.hour % 12, run); return true;
      case 'm':
        AppendNumber(text, time.minute, run);
        if (!patternHasSeconds && (time.second || time.hundredths)) appendTail(text, Seconds::kWritten);
        return true;
      case 's':
        AppendNumber(text, time.second, run);
        // The hundredths go directly after the seconds and not at the end of the text, so an AM or
        // PM marker stays last, where TakeDayPeriod looks for it.
        appendTail(text, Seconds::kShownAlready);
        return true;
      case 't': text += time.hour < 12 ? "AM" : "PM"; return true;
      default: return false;
    }
  });
  return CString(std::move(out));
}

DateValue Today() {
  const std::chrono::year_month_day today = ClockLocalToday();
  return DateValue{BYTE(unsigned(today.day())), BYTE(unsigned(today.month())), WORD(int(today.year()))};
}

TimeValue CurrentTime() {
  const std::optional<SCivilTime> now = CivilTimeOf(ClockNow(), StampZone::kLocal);
  // A clock beyond the calendar gives 00:00:00.00, the same value as midnight.
  if (!now) return TimeValue{};
  const std::chrono::hh_mm_ss clock(now->timeOfDay);
  // The clock counts whole seconds, so the hundredths are zero.
  return TimeValue{0, BYTE(clock.seconds().count()), BYTE(clock.minutes().count()), BYTE(clock.hours().count())};
}

}  // namespace orva
