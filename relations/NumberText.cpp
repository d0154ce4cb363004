// Number readings and texts. The readings are written out rather than left to the C runtime so
// that they are defined for every text (no undefined overflow) and ignore the process locale.
#include "relations/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace orva {
namespace {

// Magnitudes accumulate up to here, where one more digit could no longer overflow 64 bits.
constexpr ULONGLONG kAccumulateCap = (std::numeric_limits<ULONGLONG>::max() - 9) / 10;

// RealDisplayText takes the end pointer from to_chars without looking at its error code, so the
// longest text, 309 + 1 + 1 + 255 = 566 characters, has to fit here.
constexpr std::size_t kMaxFixedLength = 600;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
// Plain comparisons keep the answer independent of the process locale, and a negative `char` is
// simply no space.
bool IsCSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
ULONGLONG DigitValue(char ch) { return ULONGLONG(ch - '0'); }

// The leading number of `text` read as the C runtime reads it once every space is removed: its
// sign and its magnitude, saturated at `limit`.
struct LeadingNumber {
  bool negative = false;
  bool overflow = false;
  ULONGLONG magnitude = 0;
};

// Spaces are skipped during the pass rather than removed first, so "- 1 2" gives a negative 12.
// `limit` must be at least 9, or `limit - digit` would wrap.
LeadingNumber ReadLeadingNumber(const char* text, ULONGLONG limit) {
  LeadingNumber number;
  const char* p = text;
  while (IsCSpace(*p)) ++p;
  if (*p == '+' || *p == '-') number.negative = *p++ == '-';
  for (; IsDigit(*p) || *p == ' '; ++p) {
    if (*p == ' ' || number.overflow) continue;
    const ULONGLONG digit = DigitValue(*p);
    // Tested before multiplying so that nothing wraps: with limit 2147483648 and magnitude
    // 214748364, a digit 8 is still taken and a digit 9 sets the overflow.
    if (number.magnitude > (limit - digit) / 10) {
      number.overflow = true;
      number.magnitude = limit;
    } else {
      number.magnitude = number.magnitude * 10 + digit;
    }
  }
  return number;
}

template <typename T>
T ReadSigned(const char* text) {
  using U = std::make_unsigned_t<T>;
  const U maxPositive = U(std::numeric_limits<T>::max());
  // The limit lies one above the largest positive value to hold the magnitude of the minimum:
  // "-2147483648" gives the minimum, "2147483648" the maximum. An overflow leaves the magnitude at
  // that limit, so the next test catches it without the flag.
  const LeadingNumber number = ReadLeadingNumber(text, ULONGLONG(maxPositive) + 1);
  if (number.magnitude > maxPositive) return number.negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  return number.negative ? T(-T(number.magnitude)) : T(number.magnitude);
}

template <typename T>
T ReadUnsigned(const char* text) {
  const LeadingNumber number = ReadLeadingNumber(text, std::numeric_limits<T>::max());
  if (number.overflow) return std::numeric_limits<T>::max();
  // An overflow has already returned, so the negation wraps a magnitude that fits: "-1" gives
  // 4294967295 in 32 bits.
  return number.negative ? T(T(0) - T(number.magnitude)) : T(number.magnitude);
}

ULONGLONG PowerOfTen(int exponent) {
  ULONGLONG power = 1;
  while (exponent-- > 0) power *= 10;
  return power;
}

// Counts the zeros of a power of ten: 1000 gives 3, the width to which DecimalText pads the
// fraction.
int DigitCount(ULONGLONG scale) {
  int count = 0;
  for (; scale > 1; scale /= 10) ++count;
  return count;
}

// What a fixed-point reading gives when its value does not fit its type.
enum class OutOfRange { kSaturate, kZero };

// Joins sign, integer part and fraction (in units of 1/scale) into a signed count of units.
LONGLONG FixedPointValue(bool negative, bool overflow, ULONGLONG integerPart, ULONGLONG fraction, ULONGLONG scale,
                         LONGLONG maxValue, OutOfRange outOfRange) {
  // A negative value may reach one unit further. For 32-bit thousandths "-2147483,648" fits
  // exactly, while "2147483,648" saturates at 2147483647, since (2147483647 - 648) / 1000 is only
  // 2147482. Dividing the limit avoids a product that could wrap.
  const ULONGLONG limit = ULONGLONG(maxValue) + (negative ? 1 : 0);
  ULONGLONG magnitude = limit;
  if (!overflow && integerPart <= (limit - fraction) / scale) {
    magnitude = integerPart * scale + fraction;
  } else if (outOfRange == OutOfRange::kZero) {
    return 0;
  }
  // Negating in unsigned arithmetic keeps a magnitude of 2^63 defined; it becomes the smallest
  // LONGLONG.
  return negative ? LONGLONG(0 - magnitude) : LONGLONG(magnitude);
}

LONGLONG ReadDecimal(const char* text, int fractionDigits, LONGLONG maxValue) {
  if (std::strlen(text) > 50) return 0;
  bool negative = false, overflow = false, inFraction = false;
  ULONGLONG integerPart = 0, fraction = 0;
  int looked = 0, fractionRead = 0;
  for (const char* p = text; *p; ++p) {
    // Spaces and signs count as looked at too: with three fraction digits "1,2 34" stops before
    // the 4 and gives 1230.
    if (inFraction && looked++ == fractionDigits) break;
    const char ch = *p;
    if (IsCSpace(ch)) continue;
    // The last sign met wins, even after digits: "5-" reads as -5.
    if (ch == '+' || ch == '-') {
      negative = ch == '-';
    } else if (!inFraction && (ch == '.' || ch == ',')) {
      inFraction = true;
    } else if (!IsDigit(ch)) {
      break;
    } else if (inFraction) {
      fraction = fraction * 10 + DigitValue(ch);
      ++fractionRead;
    } else if (integerPart > kAccumulateCap) {
      overflow = true;
    } else {
      integerPart = integerPart * 10 + DigitValue(ch);
    }
  }
  // Fraction digits that were not read count as zeros: the 5 of "12,5" becomes 500 thousandths,
  // 12500 in all.
  fraction *= PowerOfTen(fractionDigits - fractionRead);
  return FixedPointValue(negative, overflow, integerPart, fraction, PowerOfTen(fractionDigits), maxValue,
                         OutOfRange::kSaturate);
}

// Appends the digits [first, last) with a space between groups of three.
void AppendGrouped(std::string& out, const char* first, const char* last) {
  for (const char* p = first; p != last; ++p) {
    // Groups are counted from the right end, so "1234567" becomes "1 234 567"; the first test
    // keeps "123" from starting with a space.
    if (p != first && (last - p) % 3 == 0) out += ' ';
    out += *p;
  }
}

enum class FractionShown { kTwoTruncated, kSignificant };

CString DecimalText(LONGLONG value, LONGLONG scale, FractionShown shown) {
  const LONGLONG integerPart = value / scale;
  const LONGLONG remainder = value % scale;
  // Division truncates toward zero, so -500 / 1000 is 0 and loses the sign, which is written by
  // hand here. For other negative values the integer part carries it.
  std::string text = integerPart == 0 && value < 0 ? "-0" : IntegerText(integerPart).str();
  std::string fraction = UnsignedText(ULONGLONG(remainder < 0 ? -remainder : remainder)).str();
  // Restores the leading zeros that the remainder lost: 12005 thousandths leave 5, which must
  // become "005".
  fraction.insert(0, std::size_t(DigitCount(ULONGLONG(scale))) - fraction.size(), '0');
  if (shown == FractionShown::kTwoTruncated) {
    fraction.resize(2);
  } else {
    while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
  }
  text += ',';
  text += fraction;
  return CString(std::move(text));
}

// Without a format or precision, to_chars gives the shortest text that reads back to the same
// value. It may use an exponent, as in "1e+20", which ReadRealText accepts.
template <typename T>
CString ShortestText(T value) {
  if (!std::isfinite(value)) return CString();
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return CString(digits, int(end - digits));
}

}  // namespace

LONG ReadSignedText32(const char* text) { return ReadSigned<LONG>(text); }
ULONG ReadUnsignedText32(const char* text) { return ReadUnsigned<ULONG>(text); }
LONGLONG ReadSignedText64(const char* text) { return ReadSigned<LONGLONG>(text); }
ULONGLONG ReadUnsignedText64(const char* text) { return ReadUnsigned<ULONGLONG>(text); }

double ReadRealText(const char* text, const char* thousands) {
  // A null or empty separator switches the skipping of group separators off.
  const std::size_t thousandsLength = thousands ? std::strlen(thousands) : 0;
  // Collects a normalized copy for strtod_l: "1 234,5e3" becomes "1234.5e3".
  std::string number;
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p == '+' || *p == '-') number += *p++;
  bool inFraction = false;
  for (;;) {
    if (IsDigit(*p)) {
      number += *p++;
    } else if (!inFraction && (*p == '.' || *p == ',')) {
      inFraction = true;
      number += '.';
      ++p;
    } else if (*p == ' ' && IsDigit(p[1])) {
      ++p;
    } else if (thousandsLength && std::strncmp(p, thousands, thousandsLength) == 0 && IsDigit(p[thousandsLength])) {
      p += thousandsLength;
    } else {
      break;
    }
  }
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    const char sign = *exponent == '+' || *exponent == '-' ? *exponent++ : '\0';
    // An exponent mark without digits is dropped, so "5e" reads as 5.
    if (IsDigit(*exponent)) {
      number += 'e';
      if (sign) number += sign;
      while (IsDigit(*exponent)) number += *exponent++;
    }
  }
  // The C locale's strtod reads the normalized text whatever the process locale says.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  const double value = strtod_l(number.c_str(), nullptr, cLocale);
  // Only digits, a sign, a point and an exponent reach strtod_l, so the value may be infinite but
  // not a NaN, and the clamp brings an infinity back to the largest double.
  return std::clamp(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

float ReadFloatText(const char* text, const char* thousands) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  // The clamp comes before the cast because converting a double outside the float range is
  // undefined.
  return static_cast<float>(std::clamp(ReadRealText(text, thousands), -kLargest, kLargest));
}

LONG ReadDecimal32Text(const char* text) { return LONG(ReadDecimal(text, 3, std::numeric_limits<LONG>::max())); }

LONGLONG ReadDecimal64Text(const char* text) { return ReadDecimal(text, 7, std::numeric_limits<LONGLONG>::max()); }

LONGLONG ReadCurrencyText(const char* text) {
  const char* p = text;
  bool negative = false, overflow = false;
  // One "-" among the leading signs is enough: "+-5" and "--5" are both negative.
  for (; *p == ' ' || *p == '\t' || *p == '+' || *p == '-'; ++p)
    if (*p == '-') negative = true;
  ULONGLONG integerPart = 0, fraction = 0;
  int fractionRead = 0;
  bool inFraction = false, roundUp = false;
  for (;; ++p) {
    // `p > text` guards the look back at `p[-1]`; a space at the end or before a letter falls
    // through and stops the reading.
    if (*p == ' ' && p > text && IsDigit(p[-1]) && IsDigit(p[1])) continue;
    if (!inFraction && (*p == '.' || *p == ',')) {
      inFraction = true;
      continue;
    }
    if (!IsDigit(*p)) break;
    if (!inFraction) {
      overflow = overflow || integerPart > kAccumulateCap;
      if (!overflow) integerPart = integerPart * 10 + DigitValue(*p);
    } else if (fractionRead < 4) {
      fraction = fraction * 10 + DigitValue(*p);
      ++fractionRead;
    } else if (fractionRead++ == 4) {
      // Only the fifth fraction digit decides the rounding; later ones are passed over.
      roundUp = *p >= '5';
    }
  }
  // Rounding works on the magnitude, so "-0.00005" gives -1. The sum may reach a whole unit:
  // "0.99995" makes 9999 + 1 = 10000, which FixedPointValue carries by plain addition.
  fraction = fraction * PowerOfTen(4 - std::min(fractionRead, 4)) + (roundUp ? 1 : 0);
  return FixedPointValue(negative, overflow, integerPart, fraction, 10000, std::numeric_limits<LONGLONG>::max(),
                         OutOfRange::kZero);
}

CString IntegerText(LONGLONG value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return CString(digits, int(end - digits));
}

CString UnsignedText(ULONGLONG value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return CString(digits, int(end - digits));
}

CString DecimalDisplayText(LONGLONG value, LONGLONG scale) { return DecimalText(value, scale, FractionShown::kTwoTruncated); }

CString DecimalEditText(LONGLONG value, LONGLONG scale) { return DecimalText(value, scale, FractionShown::kSignificant); }

CString CurrencyText(LONGLONG value) {
  // Negated as unsigned because the smallest LONGLONG has no positive counterpart.
  const ULONGLONG magnitude = value < 0 ? 0 - ULONGLONG(value) : ULONGLONG(value);
  std::string text = value < 0 ? "-" : "";
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude / 10000).ptr;
  AppendGrouped(text, digits, end);
  text += '.';
  const std::string fraction = UnsignedText(magnitude % 10000).str();
  text.append(4 - fraction.size(), '0');
  text += fraction;
  return CString(std::move(text));
}

CString RealDisplayText(double value, int decimals, const char* decimalSeparator) {
  if (!std::isfinite(value)) return CString();
  // Room for the largest double's 309 integer digits, a sign, a point and 255 decimals.
  char digits[kMaxFixedLength];
  // Keeps the text within the buffer and turns a negative count into 0.
  decimals = std::clamp(decimals, 0, 255);
  const char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
  const char* first = digits;
  // With 0 decimals there is no point, so `point` equals `end` and no separator is added.
  const char* point = std::find(first, end, '.');
  std::string text;
  // The sign is taken off before grouping, otherwise "-123" would come out as "- 123".
  if (*first == '-') text += *first++;
  AppendGrouped(text, first, point);
  if (point != end) {
    text += decimalSeparator;
    text.append(point + 1, end);
  }
  return CString(std::move(text));
}

CString RealEditText(double value) { return ShortestText(value); }

CString FloatEditText(float value) { return ShortestText(value); }

}  // namespace orva
