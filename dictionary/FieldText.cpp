// Reading and writing one field element as text. Every reading checks the whole cell and the
// range of its type before it writes the field.
#include "dictionary/FieldText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <type_traits>

#include "dictionary/Relation.h"
#include "dictionary/ValueTypeInfo.h"
#include "platform/Calendar.h"
#include "platform/Encoding.h"
#include "platform/GuidText.h"
#include "platform/LocalZone.h"
#include "platform/Unaligned.h"

namespace {

// Converts one element of a record's field to text and back, with the variable's type code
// choosing the form. ReadField and FormatField both check first that the type and capacity allow
// it, then locate the element in the record. Reading goes through ReadValue to a parser for the
// type, and writing formats the stored bytes directly. A parser that fails either words the error
// itself or leaves it empty, in which case ReadField describes the expected form. Time stamps tie
// the two directions together, as a calendar text is written only if the parser reads the same
// seconds from it.
constexpr std::string_view kEmptyDateText = "0000-00-00";

using orva::LoadUnaligned;
using orva::StoreUnaligned;

// The value of the `count` decimal digits at `digits`, or -1 when one of them is no digit.
[[gnu::always_inline]] inline int FixedDigits(const char* digits, int count) {
  int value = 0;
  unsigned notDigit = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned digit = unsigned(static_cast<unsigned char>(digits[i])) - '0';
    notDigit |= digit > 9 ? 1u : 0u;
    value = value * 10 + int(digit);
  }
  return notDigit ? -1 : value;
}

// Whether the 8 bytes of `word` are decimal digits: each has '3' as its high half, and adding 6
// to its low half does not carry into the high one.
bool AreEightDigits(std::uint64_t word) {
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0ULL;
  return ((word & kHighHalves) | (((word + 0x0606060606060606ULL) & kHighHalves) >> 4)) == 0x3333333333333333ULL;
}

// The value of the 8 digits of `word`, its first digit in its lowest byte: pairs, then fours,
// then the eight, by multiplications of the halves.
std::uint64_t EightDigitsValue(std::uint64_t word) {
  constexpr std::uint64_t kLowBytes = 0x000000FF000000FFULL;
  word -= 0x3030303030303030ULL;
  word = word * 10 + (word >> 8);
  return ((((word & kLowBytes) * 0x000F424000000064ULL) + (((word >> 16) & kLowBytes) * 0x0000271000000001ULL)) >> 32) &
         0xFFFFFFFFULL;
}

// The decimal digits from `at` (to `end` at most) into `value`; where they end, or null when
// they do not fit 64 bits.
[[gnu::always_inline]] inline const char* LeadingDigits(const char* at, const char* end, std::uint64_t& value) {
  std::uint64_t read = 0;
  // 19 digits cannot overflow: eight at a time while the cell holds eight more of them (on a
  // little-endian machine, where the first is the lowest byte), then one by one; the digits
  // after the 19th are checked.
  const char* const unchecked = end - at > 19 ? at + 19 : end;
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t word;
    while (unchecked - at >= 8 && (std::memcpy(&word, at, 8), AreEightDigits(word))) {
      read = read * 100000000 + EightDigitsValue(word);
      at += 8;
    }
  }
  for (; at != unchecked; ++at) {
    const unsigned digit = unsigned(static_cast<unsigned char>(*at)) - '0';
    if (digit > 9) break;
    read = read * 10 + digit;
  }
  if (at == unchecked)
    for (; at != end; ++at) {
      const unsigned digit = unsigned(static_cast<unsigned char>(*at)) - '0';
      if (digit > 9) break;
      if (__builtin_mul_overflow(read, 10u, &read) || __builtin_add_overflow(read, digit, &read)) return nullptr;
    }
  value = read;
  return at;
}

template <typename T>
constexpr std::uint64_t kLargestNegative = std::uint64_t(-(std::int64_t(std::numeric_limits<T>::min()) + 1)) + 1;

// Whether a magnitude with its sign lies in T's range.
template <typename T>
bool InRange(bool negative, std::uint64_t magnitude) {
  return negative ? magnitude <= kLargestNegative<T> : magnitude <= std::uint64_t(std::numeric_limits<T>::max());
}

// What a number cell in its usual form reads as: another form (for the full reading to decide),
// or a value in the type's range or beyond it.
enum class PlainForm { kOther, kInRange, kOutOfRange };

// `magnitude` with its sign as T, when T holds it.
template <typename T>
[[gnu::always_inline]] inline PlainForm SignedValue(bool negative, std::uint64_t magnitude, T& value) {
  if (!InRange<T>(negative, magnitude)) return PlainForm::kOutOfRange;
  value = negative ? T(0ULL - magnitude) : T(magnitude);
  return PlainForm::kInRange;
}

// A number of 1 to 8 bytes, read without a loop over its bytes: a short cell's length then
// costs no branch that a column of varying lengths would mispredict.
constexpr std::size_t kShortNumber = 8;

// The bytes of a cell of 1 to 8 bytes as a word, its first byte lowest, zeros above: loads that
// overlap, the same bytes twice where they do.
[[gnu::always_inline]] inline std::uint64_t ShortCellWord(const char* text, std::size_t size) {
  if (size >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, text, 4);
    std::memcpy(&high, text + size - 4, 4);
    return low | (std::uint64_t(high) << (8 * (size - 4)));
  }
  const auto byte = [text](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(text[i])); };
  return byte(0) | byte(size / 2) << (8 * (size / 2)) | byte(size - 1) << (8 * (size - 1));
}

// The value of the `count` (1 to 8) digits in the low bytes of `word`, or -1 when one of them
// is no digit: moved to the top, '0's below them, read as eight digits.
[[gnu::always_inline]] inline std::int64_t ShortDigitsValue(std::uint64_t word, std::size_t count) {
  const unsigned shift = unsigned(8 * (kShortNumber - count));
  word = (word << shift) | ((0x3030303030303030ULL >> 1) >> (63 - shift));
  return AreEightDigits(word) ? std::int64_t(EightDigitsValue(word)) : -1;
}

// A number of 1 to 8 bytes, digits with perhaps one '.' between them, as its digits' value and
// the count of digits after the '.'; false in any other form.
[[gnu::always_inline]] inline bool ShortDecimal(const char* text, std::size_t size, std::uint64_t& units,
                                                std::size_t& fractionDigits) {
  std::uint64_t word = ShortCellWord(text, size);
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t notDot = word ^ 0x2E2E2E2E2E2E2E2EULL;
  const std::uint64_t dots = ~(((notDot & kLows) + kLows) | notDot | kLows) & (~0ULL >> (64 - 8 * size));
  std::size_t digits = size;
  fractionDigits = 0;
  if (dots) {
    const std::size_t dot = std::size_t(std::countr_zero(dots)) / 8;
    if ((dots & (dots - 1)) || dot == 0 || dot == size - 1) return false;
    // The '.' taken out: the bytes after it move down by one.
    const std::uint64_t before = (std::uint64_t(1) << (8 * dot)) - 1;
    word = (word & before) | ((word >> 8) & ~before);
    fractionDigits = size - dot - 1;
    digits = size - 1;
  }
  const std::int64_t value = ShortDigitsValue(word, digits);
  units = std::uint64_t(value);
  return value >= 0;
}

// The usual form of an integer: digits, after a '-' for a signed type; what ParseNumber reads
// of it, without from_chars.
template <typename T>
[[gnu::always_inline]] inline PlainForm PlainInteger(std::string_view text, T& value) {
  const char* const end = text.data() + text.size();
  const bool negative = std::is_signed_v<T> && !text.empty() && text[0] == '-';
  const char* const digits = text.data() + (negative ? 1 : 0);
  if (const std::size_t count = std::size_t(end - digits); count > 0 && count <= kShortNumber) {
    const std::int64_t magnitude = ShortDigitsValue(ShortCellWord(digits, count), count);
    return magnitude < 0 ? PlainForm::kOther : SignedValue(negative, std::uint64_t(magnitude), value);
  }
  std::uint64_t magnitude = 0;
  const char* const digitsEnd = LeadingDigits(digits, end, magnitude);
  if (digitsEnd != end || digitsEnd == digits) return PlainForm::kOther;
  return SignedValue(negative, magnitude, value);
}

// The usual form of a decimal of kScale decimals held as T: digits, perhaps a '.' and at most
// kScale digits, after a '-'; what ParseFixedPoint reads of it.
template <typename T, int kScale>
[[gnu::always_inline]] inline PlainForm PlainFixedPoint(std::string_view text, T& value) {
  constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  const char* const end = text.data() + text.size();
  const bool negative = !text.empty() && text[0] == '-';
  const char* const digits = text.data() + (negative ? 1 : 0);
  if (const std::size_t count = std::size_t(end - digits); count > 0 && count <= kShortNumber) {
    std::uint64_t units;
    std::size_t fractionDigits;
    if (!ShortDecimal(digits, count, units, fractionDigits) || fractionDigits > kScale) return PlainForm::kOther;
    return SignedValue(negative, units * kPowers[kScale - fractionDigits], value);
  }
  std::uint64_t whole = 0, fraction = 0;
  const char* const dot = LeadingDigits(digits, end, whole);
  // At most 19 digits with the fraction filled up: the units fit 64 bits.
  if (!dot || dot == digits || dot - digits + kScale > 19) return PlainForm::kOther;
  std::ptrdiff_t fractionDigits = 0;
  if (dot != end) {
    const char* const fractionEnd = *dot == '.' ? LeadingDigits(dot + 1, end, fraction) : nullptr;
    fractionDigits = fractionEnd - dot - 1;
    if (fractionEnd != end || fractionDigits == 0 || fractionDigits > kScale) return PlainForm::kOther;
  }
  return SignedValue(negative, whole * kPowers[kScale] + fraction * kPowers[kScale - fractionDigits], value);
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  // std::from_chars does not accept a leading plus sign, so it is taken off first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed, so "12 " and "1,5" fail. Range is judged by T itself: "256"
  // gives an error for a uint8_t, and a minus sign is refused for unsigned types.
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
  // Digits are required on both sides of a point, so ".5" and "5." fail. Too many decimals are
  // refused rather than rounded, even when they are zeros: "1.5000" does not pass at scale 3.
  if (whole.empty() || (dot != std::string_view::npos && fraction.empty()) || int(fraction.size()) > scale)
    return false;
  // Unsigned, so that it can hold the magnitude of the smallest long long, which is one more than
  // the largest positive value.
  unsigned long long magnitude = 0;
  const auto accumulate = [&magnitude](char digit) {
    return digit >= '0' && digit <= '9' && !__builtin_mul_overflow(magnitude, 10u, &magnitude) &&
           !__builtin_add_overflow(magnitude, unsigned(digit - '0'), &magnitude);
  };
  for (const char digit : whole)
    if (!accumulate(digit)) return false;
  for (const char digit : fraction)
    if (!accumulate(digit)) return false;
  // Missing decimals become zeros, which brings the number to the full scale: "-12.5" at scale 3
  // has collected 125, gains two zeros to reach 12500, and ends as -12500.
  for (int padding = int(fraction.size()); padding < scale; ++padding)
    if (!accumulate('0')) return false;
  // Negating min directly would overflow for the smallest long long, hence the detour through min
  // + 1. For a 32-bit min of -2147483648 it gives 2147483647 + 1, the exact magnitude allowed.
  if (negative ? magnitude > static_cast<unsigned long long>(-(min + 1)) + 1 : magnitude > static_cast<unsigned long long>(max))
    return false;
  value = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
  return true;
}

std::string FormatFixedPoint(long long value, int scale) {
  const bool negative = value < 0;
  // Subtracting in unsigned arithmetic gives the right magnitude even for the smallest long long,
  // which has no positive counterpart.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  unsigned long long unit = 1;
  for (int i = 0; i < scale; ++i) unit *= 10;
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / unit);
  std::string fraction = std::to_string(magnitude % unit);
  // The remainder as a number has lost its leading zeros, which carry weight after the point.
  // 12050 at scale 3 splits into 12 and 50; padding restores "050", trimming the end leaves "05",
  // and the result is "12.05".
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
      // Each run of 9s opens a new entry, so fields needs room for as many numbers as the pattern
      // has runs: three for a date, four for a time with hundredths.
      if (!inNumber) fields[++field] = 0;
      inNumber = true;
      fields[field] = fields[field] * 10 + (text[i] - '0');
    } else {
      // A space is accepted where the pattern has T, so "2024-01-05 10:00:00" reads like the form
      // with T.
      if (text[i] != pattern[i] && !(pattern[i] == 'T' && text[i] == ' ')) return false;
      inNumber = false;
    }
  }
  return true;
}

// Upper bounds are enough because the numbers come from ParsePattern, which reads digits only and
// so never gives a negative. A second of 60 is refused.
bool IsValidTime(int hour, int minute, int second) { return hour <= 23 && minute <= 59 && second <= 59; }

template <typename T>
bool ReadNumber(std::string_view text, void* field) {
  T value;
  if constexpr (std::is_integral_v<T>) {
    if (const PlainForm form = PlainInteger(text, value); form != PlainForm::kOther) {
      if (form == PlainForm::kInRange) StoreUnaligned(field, value);
      return form == PlainForm::kInRange;
    }
  }
  if (!ParseNumber(text, value)) return false;
  StoreUnaligned(field, value);
  return true;
}

// A decimal held as an integer of type T counting 10^-kScale units.
template <typename T, int kScale>
bool ReadFixedPoint(std::string_view text, void* field) {
  T value;
  if (const PlainForm form = PlainFixedPoint<T, kScale>(text, value); form != PlainForm::kOther) {
    if (form == PlainForm::kInRange) StoreUnaligned(field, value);
    return form == PlainForm::kInRange;
  }
  long long read;
  if (!ParseFixedPoint(text, kScale, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), read)) return false;
  StoreUnaligned(field, T(read));
  return true;
}

bool ReadBoolean(std::string_view text, BYTE* field, std::size_t size) {
  if (text != "0" && text != "1") return false;
  // Clears the whole field before setting its first byte, so that no old byte of a 4-byte boolean
  // stays behind and makes a "0" read as true.
  std::memset(field, 0, size);
  field[0] = BYTE(text[0] - '0');
  return true;
}

// Whether a text field keeps room for a terminating zero or may be filled to its last byte.
enum class TextEnd { kTerminated, kFillsField };

// The cell's text into a text field of `capacity` bytes.
bool ReadText(std::string_view text, BYTE* field, int capacity, TextEnd end, std::string& error) {
  const bool terminated = end == TextEnd::kTerminated;
  // ASCII is its own Windows-1252; other cells mostly fit the stack: no allocation per cell.
  char onStack[256];
  std::string onHeap;
  const char* ansi = text.data();
  std::size_t length = text.size();
  if (!orva::IsAscii(text)) {
    char* decoded = onStack;
    if (text.size() > sizeof onStack) {
      onHeap.resize(text.size());
      decoded = onHeap.data();
    }
    length = orva::Utf8ToAnsi(text, decoded);
    ansi = decoded;
  }
  // A text ends at its first zero byte: one inside would cut what is written back.
  if (std::memchr(ansi, 0, length)) {
    error = "a text cannot hold a zero byte";
    return false;
  }
  const int room = terminated ? capacity - 1 : capacity;
  if (length > std::size_t(room)) {
    error = "the text of " + std::to_string(length) + " bytes does not fit " + std::to_string(room) +
            (terminated ? " bytes and its terminator" : " bytes");
    return false;
  }
  std::memset(field, 0, std::size_t(capacity));
  std::memcpy(field, ansi, length);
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
  // Parsing goes into a local so that the record's field changes only after the text has been
  // accepted.
  int64_t seconds = 0;
  if (!ParseTimeStamp(text, seconds, error)) return false;
  StoreUnaligned(field, seconds);
  return true;
}

// Completes ReadField's message after "is not". The text kinds have no entry because ReadText
// words each of its failures itself; another type added to ReadValue needs its wording here.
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
    case eTypeDecimal32: return ReadFixedPoint<int32_t, 3>(text, field);
    case eTypeDecimal64: return ReadFixedPoint<int64_t, 7>(text, field);
    case eTypeCurrency: return ReadFixedPoint<int64_t, 4>(text, field);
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
  // Without a precision, to_chars writes the shortest text that reads back to the same value of
  // type T. A float must therefore be formatted as a float: widened to double, 0.1f would show its
  // extra digits.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::string FormatText(const BYTE* field, int capacity) {
  const void* zero = std::memchr(field, 0, std::size_t(capacity));
  // A text that fills its field has no zero byte, so the search stops at the capacity and the
  // whole field is taken.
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

// Whether `text` holds a zero byte: a word at a time, as cells are mostly short.
[[gnu::always_inline]] inline bool HasZeroByte(std::string_view text) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
  const auto zeroIn = [](std::uint64_t word) { return ~(((word & kLows) + kLows) | word | kLows) != 0; };
  const std::size_t size = text.size();
  if (size < 8) {
    // Two words of four bytes that overlap, or the bytes one by one.
    if (size < 4) return std::memchr(text.data(), 0, size) != nullptr;
    std::uint32_t first, last;
    std::memcpy(&first, text.data(), 4);
    std::memcpy(&last, text.data() + size - 4, 4);
    return zeroIn(0xFFFFFFFF00000000ULL | first) || zeroIn(0xFFFFFFFF00000000ULL | last);
  }
  std::uint64_t word;
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    std::memcpy(&word, text.data() + at, 8);
    if (zeroIn(word)) return true;
  }
  std::memcpy(&word, text.data() + size - 8, 8);  // the last bytes, some a second time
  return zeroIn(word);
}

// Whether a text cell fits the field as ReadText would store it.
[[gnu::always_inline]] inline bool TextFits(std::string_view text, int capacity, TextEnd end) {
  const std::size_t room = std::size_t(end == TextEnd::kTerminated ? capacity - 1 : capacity);
  // Each Windows-1252 byte comes from at least one byte of UTF-8: a cell that fits as it is
  // needs no decoding.
  return !HasZeroByte(text) && (text.size() <= room || orva::AnsiLengthOfUtf8(text) <= room);
}

// ---- The form checks of CFieldCheck, one per kind of type, for cells that are not empty.

// The exact check of the fixed-size types: ReadValue into a field that no record holds.
bool AcceptsByReading(std::string_view text, signed char type, int capacity) {
  alignas(16) BYTE scratch[16];
  std::string error;
  return ReadValue(type, capacity, text, scratch, error);
}

template <typename T>
[[gnu::always_inline]] inline bool AcceptsInteger(std::string_view text, signed char type, int capacity) {
  T value;
  const PlainForm form = PlainInteger(text, value);
  return form == PlainForm::kOther ? AcceptsByReading(text, type, capacity) : form == PlainForm::kInRange;
}

template <typename T, int kScale>
[[gnu::always_inline]] inline bool AcceptsFixedPoint(std::string_view text, signed char type, int capacity) {
  T value;
  const PlainForm form = PlainFixedPoint<T, kScale>(text, value);
  return form == PlainForm::kOther ? AcceptsByReading(text, type, capacity) : form == PlainForm::kInRange;
}

// A real of digits that fit 64 bits, perhaps a '.' and at most 20 digits, after a '-': zero,
// or between 10^-20 and 2^64, within the range of a float and of a double whatever the digits.
// Other forms are read.
[[gnu::always_inline]] inline bool AcceptsReal(std::string_view text, signed char type, int capacity) {
  const char* const end = text.data() + text.size();
  const char* const digits = text.data() + (text[0] == '-' ? 1 : 0);
  std::uint64_t value = 0;
  if (const std::size_t count = std::size_t(end - digits); count > 0 && count <= kShortNumber) {
    std::size_t fractionDigits;
    return ShortDecimal(digits, count, value, fractionDigits) || AcceptsByReading(text, type, capacity);
  }
  const char* digitsEnd = LeadingDigits(digits, end, value);
  if (digitsEnd && digitsEnd != digits && digitsEnd != end && *digitsEnd == '.' && end - digitsEnd - 1 <= 20) {
    const char* const fraction = digitsEnd + 1;
    digitsEnd = LeadingDigits(fraction, end, value);
    if (digitsEnd == fraction) digitsEnd = nullptr;  // "5." is read
  }
  return (digitsEnd == end && digits != end) || AcceptsByReading(text, type, capacity);
}

[[gnu::always_inline]] inline bool AcceptsBoolean(std::string_view text, signed char, int) { return text == "0" || text == "1"; }

[[gnu::always_inline]] inline bool AcceptsDate(std::string_view text, signed char, int) {
  if (text.size() != kEmptyDateText.size() || text[4] != '-' || text[7] != '-') return false;
  const int year = FixedDigits(text.data(), 4), month = FixedDigits(text.data() + 5, 2), day = FixedDigits(text.data() + 8, 2);
  if (year < 0 || month < 0 || day < 0) return false;
  return (year == 0 && month == 0 && day == 0) || orva::IsValidDate(year, month, day);
}

// "HH:MM:SS" at `text`, valid, into seconds since midnight; -1 otherwise.
[[gnu::always_inline]] inline int ClockSeconds(const char* text) {
  if (text[2] != ':' || text[5] != ':') return -1;
  const int hour = FixedDigits(text, 2), minute = FixedDigits(text + 3, 2), second = FixedDigits(text + 6, 2);
  if (hour < 0 || minute < 0 || second < 0 || !IsValidTime(hour, minute, second)) return -1;
  return hour * 3600 + minute * 60 + second;
}

[[gnu::always_inline]] inline bool AcceptsTime(std::string_view text, signed char, int) {
  if (text.size() == 11) return text[8] == '.' && FixedDigits(text.data() + 9, 2) >= 0 && ClockSeconds(text.data()) >= 0;
  return text.size() == 8 && ClockSeconds(text.data()) >= 0;
}

// The calendar form, in UTC or at a local time that the clocks show once; a count of seconds
// and the local times that the clocks skip or show twice are read.
[[gnu::always_inline]] inline bool AcceptsTimeStamp(std::string_view text, signed char type, int capacity) {
  const bool utc = text.size() == 20 && text[19] == 'Z';
  if ((text.size() != 19 && !utc) || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' '))
    return AcceptsByReading(text, type, capacity);
  const int year = FixedDigits(text.data(), 4), month = FixedDigits(text.data() + 5, 2), day = FixedDigits(text.data() + 8, 2);
  const int clock = ClockSeconds(text.data() + 11);
  if (year < 0 || month < 0 || day < 0 || clock < 0 || !orva::IsValidDate(year, month, day)) return false;
  if (utc || orva::UniqueStampOfLocalTime(orva::DayNumber(year, month, day) * 86400 + clock)) return true;
  return AcceptsByReading(text, type, capacity);
}

[[gnu::always_inline]] inline bool AcceptsGuid(std::string_view text, signed char type, int capacity) {
  // The reading stops at a zero byte: a longer cell may still hold a GUID before one.
  return orva::IsGuidText(text) || (text.size() > std::size_t(orva::kGuidTextLength) && AcceptsByReading(text, type, capacity));
}

[[gnu::always_inline]] inline bool AcceptsCharacter(std::string_view text, signed char, int) {
  return (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) || orva::AnsiLengthOfUtf8(text) == 1;
}

[[gnu::always_inline]] inline bool AcceptsTerminatedText(std::string_view text, signed char, int capacity) {
  return TextFits(text, capacity, TextEnd::kTerminated);
}

[[gnu::always_inline]] inline bool AcceptsFixedText(std::string_view text, signed char, int capacity) {
  return TextFits(text, capacity, TextEnd::kFillsField);
}

bool AcceptsNothing(std::string_view, signed char, int) { return false; }

// A column's cells through one form check, which the loop inlines.
template <CFieldCheck::FormCheck kAccepts>
std::size_t FirstRejectedBy(const orva::SCsvCell* cells, std::size_t count, signed char type, int capacity,
                            std::string& scratch) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view text = orva::CsvCellText(cells[i], scratch);
    if (!text.empty() && !kAccepts(text, type, capacity)) return i;
  }
  return count;
}

// A variable without a record form refuses even the empty cell.
std::size_t FirstCell(const orva::SCsvCell*, std::size_t, signed char, int, std::string&) { return 0; }

struct SFormChecks {
  CFieldCheck::FormCheck cell;
  CFieldCheck::ColumnCheck column;
};

template <CFieldCheck::FormCheck kAccepts>
constexpr SFormChecks kChecks = {kAccepts, FirstRejectedBy<kAccepts>};

SFormChecks FormChecksOf(signed char type) {
  switch (type) {
    case eTypeInt32: case eTypeInt32b: return kChecks<AcceptsInteger<int32_t>>;
    case eTypeInt8: return kChecks<AcceptsInteger<int8_t>>;
    case eTypeUInt8: return kChecks<AcceptsInteger<uint8_t>>;
    case eTypeInt16: return kChecks<AcceptsInteger<int16_t>>;
    case eTypeUInt16: return kChecks<AcceptsInteger<uint16_t>>;
    case eTypeUInt32: return kChecks<AcceptsInteger<uint32_t>>;
    case eTypeInt64: return kChecks<AcceptsInteger<int64_t>>;
    case eTypeUInt64: return kChecks<AcceptsInteger<uint64_t>>;
    case eTypeDouble: case eTypeFloat: return kChecks<AcceptsReal>;
    case eTypeDecimal32: return kChecks<AcceptsFixedPoint<int32_t, 3>>;
    case eTypeDecimal64: return kChecks<AcceptsFixedPoint<int64_t, 7>>;
    case eTypeCurrency: return kChecks<AcceptsFixedPoint<int64_t, 4>>;
    case eTypeBoolInt: case eTypeBool8: return kChecks<AcceptsBoolean>;
    case eTypeDate: return kChecks<AcceptsDate>;
    case eTypeTime: return kChecks<AcceptsTime>;
    case eTypeTimeStamp: return kChecks<AcceptsTimeStamp>;
    case eTypeGuid: return kChecks<AcceptsGuid>;
    case eTypeChar: return kChecks<AcceptsCharacter>;
    case eTypeText: case eTypeText2: case eTypeStringObject: return kChecks<AcceptsTerminatedText>;
    case eTypeFixedText: return kChecks<AcceptsFixedText>;
    default: return kChecks<AcceptsByReading>;
  }
}

}  // namespace

CFieldCheck::CFieldCheck(const DVariable& variable)
    : m_type(variable.GetType()), m_capacity(variable.GetCapacity()), m_hasRecordForm(HasRecordForm(m_type, m_capacity)) {
  const SFormChecks checks = m_hasRecordForm ? FormChecksOf(m_type) : SFormChecks{AcceptsNothing, FirstCell};
  m_acceptsForm = checks.cell;
  m_firstRejected = checks.column;
}

bool CheckField(const DVariable& variable, std::string_view text) { return CFieldCheck(variable).Accepts(text); }

orva::Result ReadField(const DVariable& variable, int index, std::string_view text, void* record) {
  // Every path returns this one object, built in place, so that a good cell costs about what a
  // bool would.
  orva::Result read;
  if (!HasRecordForm(variable)) {
    read = {false, "type code " + std::to_string(variable.GetType()) + " with capacity " +
                       std::to_string(variable.GetCapacity()) + " has no record form"};
    return read;
  }
  BYTE* field = variable.GetFieldAdrInMappedRecord(record, index);
  if (text.empty()) {
    std::memset(field, 0, std::size_t(variable.GetCapacity()));
    return read;
  }
  if (ReadValue(variable.GetType(), variable.GetCapacity(), text, field, read.message)) return read;
  if (read.message.empty()) read.message = "\"" + CellForMessage(text) + "\" is not " + ExpectedForm(variable.GetType());
  read.ok = false;
  return read;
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
      // A field holding 48, the code of the character '0', counts as false just like a zero.
      return value != 0 && value != '0' ? "1" : "0";
    }
    case eTypeBool8: return field[0] ? "1" : "0";
    case eTypeDate:
      // An all-zero date is the empty date, and the empty text makes ReadField zero the field
      // again.
      if (LoadUnaligned<uint32_t>(field) == 0) return std::string();
      std::snprintf(text, sizeof text, "%04u-%02u-%02u", LoadUnaligned<uint16_t>(field + 2), field[1], field[0]);
      return text;
    case eTypeTime:
      std::snprintf(text, sizeof text, "%02u:%02u:%02u", field[3], field[2], field[1]);
      // Hundredths are written only when not zero, in the longer form that ReadValue also accepts.
      // "13:45:30" fills positions 0 to 7, so ".25" goes in at 8, over the terminator.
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
  // Only arrays get an index, so a variable with 4 elements gives SCORES[0] to SCORES[3] and a
  // single one keeps its bare name.
  if (variable.GetElementCount() > 1) name += "[" + std::to_string(index) + "]";
  return name;
}

std::string CellForMessage(std::string_view cell) {
  constexpr std::size_t kShown = 40;
  if (cell.size() <= kShown) return std::string(cell);
  // The byte at cut is the first one dropped. If it continues a UTF-8 character, cut moves back to
  // that character's start: a two-byte letter at positions 39 and 40 is left out whole. The size
  // in the message is that of the full cell.
  std::size_t cut = kShown;
  while (cut > 0 && (BYTE(cell[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
  return std::string(cell.substr(0, cut)) + "... (" + std::to_string(cell.size()) + " bytes)";
}
