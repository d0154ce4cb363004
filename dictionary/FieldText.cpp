// Reading and writing one field element as text. Every reading checks the whole cell and the
// range of its type before it writes the field.
#include "dictionary/FieldText.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include "dictionary/Relation.h"
#include "dictionary/ValueTypeInfo.h"
#include "platform/Calendar.h"
#include "platform/Encoding.h"
#include "platform/GuidText.h"
#include "platform/Unaligned.h"

namespace {

constexpr std::string_view kEmptyDateText = "0000-00-00";

using orva::LoadUnaligned;
using orva::StoreUnaligned;

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && ptr == end;
}

// A decimal "-12.5" as the integer 12.5 x 10^scale, with at most `scale` decimals.
bool ParseFixedPoint(std::string_view text, int scale, long long min, long long max, long long& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (whole.empty() || (dot != std::string_view::npos && fraction.empty()) || int(fraction.size()) > scale)
    return false;
  unsigned long long magnitude = 0;
  const auto accumulate = [&magnitude](char digit) {
    return digit >= '0' && digit <= '9' && !__builtin_mul_overflow(magnitude, 10u, &magnitude) &&
           !__builtin_add_overflow(magnitude, unsigned(digit - '0'), &magnitude);
  };
  for (const char digit : whole)
    if (!accumulate(digit)) return false;
  for (const char digit : fraction)
    if (!accumulate(digit)) return false;
  for (int padding = int(fraction.size()); padding < scale; ++padding)
    if (!accumulate('0')) return false;
  if (negative ? magnitude > static_cast<unsigned long long>(-(min + 1)) + 1 : magnitude > static_cast<unsigned long long>(max))
    return false;
  value = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
  return true;
}

std::string FormatFixedPoint(long long value, int scale) {
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  unsigned long long unit = 1;
  for (int i = 0; i < scale; ++i) unit *= 10;
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / unit);
  std::string fraction = std::to_string(magnitude % unit);
  fraction.insert(0, std::size_t(scale) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// Reads the fixed-width digits of `text` at the pattern's '9's; other pattern bytes must match.
bool ParsePattern(std::string_view text, std::string_view pattern, int* fields) {
  if (text.size() != pattern.size()) return false;
  int field = -1;
  bool inNumber = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '9') {
      if (text[i] < '0' || text[i] > '9') return false;
      if (!inNumber) fields[++field] = 0;
      inNumber = true;
      fields[field] = fields[field] * 10 + (text[i] - '0');
    } else {
      if (text[i] != pattern[i] && !(pattern[i] == 'T' && text[i] == ' ')) return false;
      inNumber = false;
    }
  }
  return true;
}

bool IsValidTime(int hour, int minute, int second) { return hour <= 23 && minute <= 59 && second <= 59; }

template <typename T>
bool ReadNumber(std::string_view text, void* field) {
  T value;
  if (!ParseNumber(text, value)) return false;
  StoreUnaligned(field, value);
  return true;
}

// A decimal held as an integer of type T counting 10^-scale units.
template <typename T>
bool ReadFixedPoint(std::string_view text, int scale, void* field) {
  long long value;
  if (!ParseFixedPoint(text, scale, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value)) return false;
  StoreUnaligned(field, T(value));
  return true;
}

bool ReadBoolean(std::string_view text, BYTE* field, std::size_t size) {
  if (text != "0" && text != "1") return false;
  std::memset(field, 0, size);
  field[0] = BYTE(text[0] - '0');
  return true;
}

// Whether a text field keeps room for a terminating zero or may be filled to its last byte.
enum class TextEnd { kTerminated, kFillsField };

// The cell's text into a text field of `capacity` bytes.
bool ReadText(std::string_view text, BYTE* field, int capacity, TextEnd end, std::string& error) {
  const bool terminated = end == TextEnd::kTerminated;
  const std::string ansi = orva::Utf8ToAnsi(text);
  // A text ends at its first zero byte: one inside would cut what is written back.
  if (ansi.find('\0') != std::string::npos) {
    error = "a text cannot hold a zero byte";
    return false;
  }
  const int room = terminated ? capacity - 1 : capacity;
  if (int(ansi.size()) > room) {
    error = "the text of " + std::to_string(ansi.size()) + " bytes does not fit " + std::to_string(room) +
            (terminated ? " bytes and its terminator" : " bytes");
    return false;
  }
  std::memset(field, 0, std::size_t(capacity));
  std::memcpy(field, ansi.data(), ansi.size());
  return true;
}

// "YYYY-MM-DDTHH:MM:SS" in local time, the same with "Z" in UTC, or a count of seconds.
bool ParseTimeStamp(std::string_view text, int64_t& seconds, std::string& error) {
  if (ParseNumber(text, seconds)) return true;
  const bool utc = text.ends_with('Z');
  if (utc) text.remove_suffix(1);
  int f[6];
  if (!ParsePattern(text, "9999-99-99T99:99:99", f) || !orva::IsValidDate(f[0], f[1], f[2]) || !IsValidTime(f[3], f[4], f[5]))
    return false;
  const std::int64_t clock = orva::DayNumber(f[0], f[1], f[2]) * 86400 + f[3] * 3600 + f[4] * 60 + f[5];
  if (utc) {
    seconds = clock;
    return true;
  }
  if (const std::optional<std::int64_t> stamp = orva::UniqueStampOfLocalTime(clock)) {
    seconds = *stamp;
    return true;
  }
  // A time the local clock skips or shows twice: mktime decides, as it always has.
  std::tm time{};
  time.tm_year = f[0] - 1900;
  time.tm_mon = f[1] - 1;
  time.tm_mday = f[2];
  time.tm_hour = f[3];
  time.tm_min = f[4];
  time.tm_sec = f[5];
  time.tm_isdst = -1;
  seconds = std::mktime(&time);
  // mktime moves a time that the local clock skips (the hour lost in spring) to another one.
  if (time.tm_year != f[0] - 1900 || time.tm_mon != f[1] - 1 || time.tm_mday != f[2] || time.tm_hour != f[3] ||
      time.tm_min != f[4] || time.tm_sec != f[5]) {
    error = "this local time does not exist in the system time zone";
    return false;
  }
  return true;
}

bool ReadTimeStamp(std::string_view text, void* field, std::string& error) {
  int64_t seconds = 0;
  if (!ParseTimeStamp(text, seconds, error)) return false;
  StoreUnaligned(field, seconds);
  return true;
}

const char* ExpectedForm(signed char type) {
  switch (type) {
    case eTypeInt32: case eTypeInt32b: case eTypeInt8: case eTypeUInt8: case eTypeInt16: case eTypeUInt16:
    case eTypeUInt32: case eTypeInt64: case eTypeUInt64: return "an integer in the range of the field";
    case eTypeDouble: case eTypeFloat: return "a real number with \".\" in the range of the field";
    case eTypeDecimal32: return "a decimal with at most 3 decimals in the range of the field";
    case eTypeDecimal64: return "a decimal with at most 7 decimals in the range of the field";
    case eTypeCurrency: return "a decimal with at most 4 decimals in the range of the field";
    case eTypeBoolInt: case eTypeBool8: return "0 or 1";
    case eTypeDate: return "a date YYYY-MM-DD";
    case eTypeTime: return "a time HH:MM:SS or HH:MM:SS.hh";
    case eTypeTimeStamp: return "a local date and time YYYY-MM-DDTHH:MM:SS (Z after it: in UTC) or a count of seconds";
    case eTypeGuid: return "a GUID {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    case eTypeChar: return "a single character";
    default: return "a value of a type that records cannot hold";
  }
}

bool ReadValue(signed char type, int capacity, std::string_view text, BYTE* field, std::string& error) {
  switch (type) {
    case eTypeInt32: case eTypeInt32b: return ReadNumber<int32_t>(text, field);
    case eTypeInt8: return ReadNumber<int8_t>(text, field);
    case eTypeUInt8: return ReadNumber<uint8_t>(text, field);
    case eTypeInt16: return ReadNumber<int16_t>(text, field);
    case eTypeUInt16: return ReadNumber<uint16_t>(text, field);
    case eTypeUInt32: return ReadNumber<uint32_t>(text, field);
    case eTypeInt64: return ReadNumber<int64_t>(text, field);
    case eTypeUInt64: return ReadNumber<uint64_t>(text, field);
    case eTypeDouble: return ReadNumber<double>(text, field);
    case eTypeFloat: return ReadNumber<float>(text, field);
    case eTypeDecimal32: return ReadFixedPoint<int32_t>(text, 3, field);
    case eTypeDecimal64: return ReadFixedPoint<int64_t>(text, 7, field);
    case eTypeCurrency: return ReadFixedPoint<int64_t>(text, 4, field);
    case eTypeBoolInt: return ReadBoolean(text, field, 4);
    case eTypeBool8: return ReadBoolean(text, field, 1);
    case eTypeDate: {
      int f[3];
      // Earlier versions wrote the empty date so.
      if (text == kEmptyDateText) {
        std::memset(field, 0, 4);
        return true;
      }
      if (!ParsePattern(text, "9999-99-99", f) || !orva::IsValidDate(f[0], f[1], f[2])) return false;
      field[0] = BYTE(f[2]);
      field[1] = BYTE(f[1]);
      StoreUnaligned(field + 2, uint16_t(f[0]));
      return true;
    }
    case eTypeTime: {
      int f[4] = {0, 0, 0, 0};
      if (!ParsePattern(text, "99:99:99", f) && !ParsePattern(text, "99:99:99.99", f)) return false;
      if (!IsValidTime(f[0], f[1], f[2])) return false;
      const BYTE bytes[4] = {BYTE(f[3]), BYTE(f[2]), BYTE(f[1]), BYTE(f[0])};
      std::memcpy(field, bytes, sizeof bytes);
      return true;
    }
    case eTypeTimeStamp: return ReadTimeStamp(text, field, error);
    case eTypeGuid: {
      GUID guid;
      // The reader stops at a zero byte, as it would in a string's copy; a short cell needs none.
      char copy[64];
      if (text.size() < sizeof copy) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
      }
      if (!orva::TextToGuid(text.size() < sizeof copy ? copy : std::string(text).c_str(), guid)) return false;
      StoreUnaligned(field, guid);
      return true;
    }
    case eTypeChar: {
      const std::string ansi = orva::Utf8ToAnsi(text);
      if (ansi.size() != 1) return false;
      field[0] = BYTE(ansi[0]);
      return true;
    }
    case eTypeText: case eTypeText2: case eTypeStringObject:
      return ReadText(text, field, capacity, TextEnd::kTerminated, error);
    case eTypeFixedText: return ReadText(text, field, capacity, TextEnd::kFillsField, error);
    default: return false;
  }
}

// The calendar form of `time` (local or UTC) when it has four-digit years, else empty.
std::string CalendarText(const std::optional<orva::SCivilTime>& time, const char* suffix) {
  if (!time || time->year < 0 || time->year > 9999) return std::string();
  char text[64];
  const std::chrono::hh_mm_ss clock(time->timeOfDay);
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", int(time->year), time->month, time->day,
                int(clock.hours().count()), int(clock.minutes().count()), int(clock.seconds().count()), suffix);
  return text;
}

// Local time when it reads back to the same seconds; the hour that repeats when the clocks go
// back does not, and is written in UTC; a time too far out for four-digit years as seconds.
std::string FormatTimeStamp(int64_t seconds) {
  int64_t readBack = 0;
  std::string error;
  for (const orva::StampZone zone : {orva::StampZone::kLocal, orva::StampZone::kUtc}) {
    const std::string text = CalendarText(orva::CivilTimeOf(seconds, zone), zone == orva::StampZone::kUtc ? "Z" : "");
    if (!text.empty() && ParseTimeStamp(text, readBack, error) && readBack == seconds) return text;
  }
  return std::to_string(seconds);
}

template <typename T>
std::string FormatReal(T value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::string FormatText(const BYTE* field, int capacity) {
  const void* zero = std::memchr(field, 0, std::size_t(capacity));
  const std::size_t length = zero ? std::size_t(static_cast<const BYTE*>(zero) - field) : std::size_t(capacity);
  return orva::AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(field), length));
}

// A variable built in code may declare a type without a record form, or a capacity smaller
// than its type: such a field is never read or written.
bool HasRecordForm(signed char type, int capacity) {
  const orva::ValueTypeInfo* info = orva::FindValueType(type);
  return info && capacity >= std::max(info->fixedSize, 1);
}

bool HasRecordForm(const DVariable& variable) { return HasRecordForm(variable.GetType(), variable.GetCapacity()); }

// Whether a text cell fits the field as ReadText would store it.
bool TextFits(std::string_view text, int capacity, TextEnd end) {
  const std::size_t room = std::size_t(end == TextEnd::kTerminated ? capacity - 1 : capacity);
  // Each Windows-1252 byte comes from at least one byte of UTF-8: a cell that fits as it is
  // needs no decoding.
  return std::memchr(text.data(), 0, text.size()) == nullptr &&
         (text.size() <= room || orva::AnsiLengthOfUtf8(text) <= room);
}

}  // namespace

CFieldCheck::CFieldCheck(const DVariable& variable)
    : m_type(variable.GetType()), m_capacity(variable.GetCapacity()), m_hasRecordForm(HasRecordForm(m_type, m_capacity)) {}

bool CFieldCheck::Accepts(std::string_view text) const {
  if (!m_hasRecordForm) return false;
  if (text.empty()) return true;
  switch (m_type) {
    case eTypeText: case eTypeText2: case eTypeStringObject:
      return TextFits(text, m_capacity, TextEnd::kTerminated);
    case eTypeFixedText: return TextFits(text, m_capacity, TextEnd::kFillsField);
    case eTypeChar: return orva::AnsiLengthOfUtf8(text) == 1;
    default: {
      // The fixed-size types: read into a field of their largest size that no record holds.
      alignas(16) BYTE scratch[16];
      std::string error;
      return ReadValue(m_type, m_capacity, text, scratch, error);
    }
  }
}

bool CheckField(const DVariable& variable, std::string_view text) { return CFieldCheck(variable).Accepts(text); }

bool ReadField(const DVariable& variable, int index, std::string_view text, void* record, std::string& error) {
  error.clear();
  if (!HasRecordForm(variable)) {
    error = "type code " + std::to_string(variable.GetType()) + " with capacity " +
            std::to_string(variable.GetCapacity()) + " has no record form";
    return false;
  }
  BYTE* field = variable.GetFieldAdrInMappedRecord(record, index);
  if (text.empty()) {
    std::memset(field, 0, std::size_t(variable.GetCapacity()));
    return true;
  }
  if (ReadValue(variable.GetType(), variable.GetCapacity(), text, field, error)) return true;
  if (error.empty()) error = "\"" + CellForMessage(text) + "\" is not " + ExpectedForm(variable.GetType());
  return false;
}

std::string FormatField(const DVariable& variable, int index, const void* record) {
  if (!HasRecordForm(variable)) return std::string();
  const BYTE* field = variable.GetFieldAdrInMappedRecord(record, index);
  char text[64];
  switch (variable.GetType()) {
    case eTypeInt32: case eTypeInt32b: return std::to_string(LoadUnaligned<int32_t>(field));
    case eTypeInt8: return std::to_string(LoadUnaligned<int8_t>(field));
    case eTypeUInt8: return std::to_string(LoadUnaligned<uint8_t>(field));
    case eTypeInt16: return std::to_string(LoadUnaligned<int16_t>(field));
    case eTypeUInt16: return std::to_string(LoadUnaligned<uint16_t>(field));
    case eTypeUInt32: return std::to_string(LoadUnaligned<uint32_t>(field));
    case eTypeInt64: return std::to_string(LoadUnaligned<int64_t>(field));
    case eTypeUInt64: return std::to_string(LoadUnaligned<uint64_t>(field));
    case eTypeDouble: return FormatReal(LoadUnaligned<double>(field));
    case eTypeFloat: return FormatReal(LoadUnaligned<float>(field));
    case eTypeDecimal32: return FormatFixedPoint(LoadUnaligned<int32_t>(field), 3);
    case eTypeDecimal64: return FormatFixedPoint(LoadUnaligned<int64_t>(field), 7);
    case eTypeCurrency: return FormatFixedPoint(LoadUnaligned<int64_t>(field), 4);
    case eTypeBoolInt: {
      const int32_t value = LoadUnaligned<int32_t>(field);
      return value != 0 && value != '0' ? "1" : "0";
    }
    case eTypeBool8: return field[0] ? "1" : "0";
    case eTypeDate:
      if (LoadUnaligned<uint32_t>(field) == 0) return std::string();
      std::snprintf(text, sizeof text, "%04u-%02u-%02u", LoadUnaligned<uint16_t>(field + 2), field[1], field[0]);
      return text;
    case eTypeTime:
      std::snprintf(text, sizeof text, "%02u:%02u:%02u", field[3], field[2], field[1]);
      if (field[0]) std::snprintf(text + 8, sizeof text - 8, ".%02u", field[0]);
      return text;
    case eTypeTimeStamp: return FormatTimeStamp(LoadUnaligned<int64_t>(field));
    case eTypeGuid: return std::string(orva::GuidToText(LoadUnaligned<GUID>(field)).str());
    case eTypeChar: return FormatText(field, 1);
    default: return FormatText(field, variable.GetCapacity());
  }
}

std::string ColumnName(const DVariable& variable, int index) {
  std::string name = orva::AnsiToUtf8(variable.GetDDFName().str());
  if (variable.GetElementCount() > 1) name += "[" + std::to_string(index) + "]";
  return name;
}

std::string CellForMessage(std::string_view cell) {
  constexpr std::size_t kShown = 40;
  if (cell.size() <= kShown) return std::string(cell);
  std::size_t cut = kShown;
  while (cut > 0 && (BYTE(cell[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
  return std::string(cell.substr(0, cut)) + "... (" + std::to_string(cell.size()) + " bytes)";
}
