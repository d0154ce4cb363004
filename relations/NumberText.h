// Number texts of the parameter controls: the readings of a control's text into integers, real
// numbers, fixed-point decimals and currency amounts, and the texts written back and shown.
// Every text reads as some value (no reading fails). Pure functions, any thread.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/Win32Types.h"

namespace orva {

// Integer readings: every space is removed, then a leading decimal number is read as the C
// runtime reads it. Signed: `atoi` / `_atoi64`, saturating at the type's limits on overflow.
// Unsigned: `strtoul` / `_strtoui64` in base 10, where a leading "-" negates modulo 2^32 / 2^64
// and an overflowing number gives the maximum. Text without a leading number gives 0.
LONG ReadSignedText32(const char* text);
ULONG ReadUnsignedText32(const char* text);
LONGLONG ReadSignedText64(const char* text);
ULONGLONG ReadUnsignedText64(const char* text);

// Real number: leading spaces, a sign, digits with "." or "," as the decimal separator,
// `thousands` (the regional group separator) and spaces skipped when a digit follows, then an
// exponent; the reading stops at the first other character. A number beyond the type
// saturates at its largest finite value, as the integer readings do, so that the value shown
// back reads again to the same number ("1e999" gives the largest double).
double ReadRealText(const char* text, const char* thousands);
// The same reading rounded to single precision, saturating at the largest finite float.
float ReadFloatText(const char* text, const char* thousands);

// Fixed-point decimals: the count of thousandths (32 bits) or ten-millionths (64 bits). White
// space is skipped, "+" or "-" anywhere sets the sign, the first "." or "," starts the fraction
// of which at most 3 (or 7) more characters are looked at, any other character ends the
// reading; text longer than 50 characters gives 0. A value beyond the type saturates.
LONG ReadDecimal32Text(const char* text);
LONGLONG ReadDecimal64Text(const char* text);

// Currency: the count of ten-thousandths. Leading blanks, tabs and signs, digits (a space
// between two digits is skipped), "." or "," and the fraction, of which 4 digits count and a
// fifth of 5 or more rounds the amount up by one unit. An amount beyond 64 bits gives 0.
LONGLONG ReadCurrencyText(const char* text);

// Plain decimal digits with a leading "-" for negative values.
CString IntegerText(LONGLONG value);
CString UnsignedText(ULONGLONG value);

// Display of a fixed-point decimal (`scale` 1000 or 10 000 000): two decimals, truncated, with
// a comma: 12345 thousandths give "12,34", -500 give "-0,50", 0 gives "0,00".
CString DecimalDisplayText(LONGLONG value, LONGLONG scale);
// The edit text of a fixed-point decimal: every significant decimal (at least two), so that
// reading it gives the value back: 12345 thousandths give "12,345".
CString DecimalEditText(LONGLONG value, LONGLONG scale);

// A currency amount with four decimals, a full stop and groups of three digits separated by
// spaces: -12345678 ten-thousandths give "-1 234.5678".
CString CurrencyText(LONGLONG value);

// A real number with `decimals` decimals (rounded), `decimalSeparator` and groups of three
// integer digits separated by spaces; an infinity or a NaN gives an empty text.
CString RealDisplayText(double value, int decimals, const char* decimalSeparator);
// The shortest text with a full stop that ReadRealText reads back to the same double or float.
CString RealEditText(double value);
CString FloatEditText(float value);

}  // namespace orva
