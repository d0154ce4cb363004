// Number readings and texts of the parameter controls: the C runtime's readings with their
// saturation, the decimal and currency readings, and the texts shown and written back.
#include "relations/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orva {
namespace {

// One text goes through both readings. The two expected values differ just where the number does
// not fit 32 bits.
struct SignedCase {
  const char* name;
  const char* text;
  LONGLONG value32;  // ReadSignedText32
  LONGLONG value64;  // ReadSignedText64
};

// Spaces are dropped before the digits are read, so "- 12" is -12 and "1 234" is one number. Tabs
// are not: a leading one is skipped, but one between digits ends the number, so "4\t2" gives 4. A
// second sign leaves no number and gives 0. Values out of range stop at the nearest limit of each
// width.
const SignedCase kSignedCases[] = {
    {"GroupedBySpaces", "1 234", 1234, 1234},
    {"StopsAtLetter", "12abc", 12, 12},
    {"NoDigits", "abc", 0, 0},
    {"Empty", "", 0, 0},
    {"SpaceAfterSign", "- 12", -12, -12},
    {"LeadingTab", "\t42", 42, 42},
    {"TabEndsNumber", "4\t2", 4, 4},
    {"TwoSigns", "+-5", 0, 0},
    {"Int32Max", "2147483647", 2147483647, 2147483647},
    {"Int32Min", "-2147483648", -2147483647LL - 1, -2147483648LL},
    {"Int32OverflowSaturates", "2147483648", 2147483647, 2147483648LL},
    {"Int32UnderflowSaturates", "-99999999999", -2147483647LL - 1, -99999999999LL},
    {"Int64Max", "9223372036854775807", 2147483647, std::numeric_limits<LONGLONG>::max()},
    {"Int64Min", "-9223372036854775808", -2147483647LL - 1, std::numeric_limits<LONGLONG>::min()},
    {"Int64OverflowSaturates", "99999999999999999999999", 2147483647, std::numeric_limits<LONGLONG>::max()},
    {"Int64UnderflowSaturates", "-99999999999999999999999", -2147483647LL - 1, std::numeric_limits<LONGLONG>::min()},
};

class SignedReading : public testing::TestWithParam<SignedCase> {};

TEST_P(SignedReading, ReadsAsTheRuntimeWithSaturation) {
  EXPECT_EQ(ReadSignedText32(GetParam().text), GetParam().value32);
  EXPECT_EQ(ReadSignedText64(GetParam().text), GetParam().value64);
}

INSTANTIATE_TEST_SUITE_P(Texts, SignedReading, testing::ValuesIn(kSignedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnsignedCase {
  const char* name;
  const char* text;
  ULONGLONG value32;
  ULONGLONG value64;
};

// The minus is applied after the digits, modulo the width: -5 gives 2^32 - 5 = 4294967291.
// Overflow is judged on the digits alone, so -4294967296 gives the 32-bit maximum, while at 64
// bits it fits and wraps to 2^64 - 2^32.
const UnsignedCase kUnsignedCases[] = {
    {"Plain", "40000", 40000, 40000},
    {"MinusWrapsModuloWidth", "-1", 4294967295u, std::numeric_limits<ULONGLONG>::max()},
    {"MinusFiveWraps", "-5", 4294967291u, std::numeric_limits<ULONGLONG>::max() - 4},
    {"UInt32Max", "4294967295", 4294967295u, 4294967295u},
    {"UInt32OverflowGivesMax", "4294967296", 4294967295u, 4294967296u},
    {"NegativeOverflowGivesMax", "-4294967296", 4294967295u, std::numeric_limits<ULONGLONG>::max() - 4294967295u},
    {"UInt64Max", "18446744073709551615", 4294967295u, std::numeric_limits<ULONGLONG>::max()},
    {"UInt64OverflowGivesMax", "18446744073709551616", 4294967295u, std::numeric_limits<ULONGLONG>::max()},
    {"SpacesRemoved", " 4 294 ", 4294, 4294},
    {"NoDigits", "x1", 0, 0},
};

class UnsignedReading : public testing::TestWithParam<UnsignedCase> {};

TEST_P(UnsignedReading, ReadsAsStrtoul) {
  EXPECT_EQ(ReadUnsignedText32(GetParam().text), GetParam().value32);
  EXPECT_EQ(ReadUnsignedText64(GetParam().text), GetParam().value64);
}

INSTANTIATE_TEST_SUITE_P(Texts, UnsignedReading, testing::ValuesIn(kUnsignedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RealCase {
  const char* name;
  const char* text;
  // The grouping character for this row. It is skipped inside a number, as in 1'234.5.
  const char* thousands;
  double value;
};

// Comma and full stop both work as the decimal separator, but only once: "1.2.3" stops at 1.2. A
// grouping character counts only before a digit, so "12' " ends at 12. An exponent letter needs
// digits after it, so "7e" is 7, while "1,5e3" is 1500.
const RealCase kRealCases[] = {
    {"Comma", "3,14", " ", 3.14},
    {"FullStop", "3.14", " ", 3.14},
    {"LeadingSpacesAndSign", "  -2.5", " ", -2.5},
    {"SpaceGroups", "1 234 567,5", " ", 1234567.5},
    {"ApostropheGroups", "1'234.5", "'", 1234.5},
    {"SeparatorNotBeforeDigitStops", "12' ", "'", 12},
    {"SecondSeparatorStops", "1.2.3", " ", 1.2},
    {"Exponent", "1,5e3", " ", 1500},
    {"NegativeExponent", "25E-1", " ", 2.5},
    {"BareExponentLetterStops", "7e", " ", 7},
    {"TrailingText", "12kg", " ", 12},
    {"NoDigits", "abc", " ", 0},
    {"Empty", "", " ", 0},
    {"FractionOnly", ",5", " ", 0.5},
};

class RealReading : public testing::TestWithParam<RealCase> {};

TEST_P(RealReading, AcceptsBothSeparators) {
  // This comparison allows a few units in the last place, unlike the exact checks on the limits.
  EXPECT_DOUBLE_EQ(ReadRealText(GetParam().text, GetParam().thousands), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, RealReading, testing::ValuesIn(kRealCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Overflow gives the largest finite value and not infinity. 1e39 fits a double but exceeds the
// float range, so the float reading must clamp when it narrows.
TEST(RealReadingLimits, OverflowSaturatesAndNegativeZeroKeepsItsSign) {
  EXPECT_EQ(ReadRealText("1e999", " "), std::numeric_limits<double>::max());
  EXPECT_EQ(ReadRealText("-1e999", " "), -std::numeric_limits<double>::max());
  EXPECT_EQ(ReadFloatText("1e39", " "), std::numeric_limits<float>::max());
  EXPECT_EQ(ReadFloatText("-1e999", " "), -std::numeric_limits<float>::max());
  EXPECT_EQ(ReadFloatText("0,1", " "), 0.1f);
  // -0.0 == 0.0 is true, so an equality check could not see the sign.
  EXPECT_TRUE(std::signbit(ReadRealText("-0", " ")));
}

// The same text counted in three units. "7.25" is 7250 thousandths, 72500000 ten-millionths and
// 72500 ten-thousandths.
struct FixedCase {
  const char* name;
  const char* text;
  LONGLONG decimal32;  // thousandths
  LONGLONG decimal64;  // ten-millionths
  LONGLONG currency;   // ten-thousandths
};

constexpr LONGLONG kInt64Max = std::numeric_limits<LONGLONG>::max();
constexpr LONGLONG kInt64Min = std::numeric_limits<LONGLONG>::min();

// The decimals cut extra digits, so "1,2345" gives 1234. Currency rounds on the fifth decimal:
// 12,34567 becomes 123457, but 12,34564 stays 123456. Out of range, the decimals saturate and
// currency gives 0. The negative limit reaches one unit further, so -922337203685477,5808 is valid
// while its positive twin is not. In "5-" the late sign negates the decimals but not the currency,
// and a very long text reads as 0 for the decimals alone.
const FixedCase kFixedCases[] = {
    {"NegativeHalf", "-0,5", -500, -5000000, -5000},
    {"FractionPaddedRight", "12,5", 12500, 125000000, 125000},
    {"Decimal32LooksAtThreeFractionCharacters", "1,2345", 1234, 12345000, 12345},
    {"CurrencyRoundsAtFifthDecimal", "12,34567", 12345, 123456700, 123457},
    {"CurrencyFifthBelowFiveTruncates", "12,34564", 12345, 123456400, 123456},
    {"FullStop", "7.25", 7250, 72500000, 72500},
    {"SignAfterDigits", "5-", -5000, -50000000, 50000},
    {"SpacesBetweenDigits", "1 234", 1234000, 12340000000, 12340000},
    {"OtherCharacterEnds", "12x9", 12000, 120000000, 120000},
    {"Empty", "", 0, 0, 0},
    {"Decimal32Saturates", "3000000", 2147483647, 30000000000000, 30000000000},
    {"Decimal32Min", "-2147483,648", -2147483648LL, -21474836480000, -21474836480},
    {"Decimal64Max", "922337203685,4775807", 2147483647, kInt64Max, 9223372036854776},
    {"Decimal64Min", "-922337203685,4775808", -2147483648LL, kInt64Min, -9223372036854776},
    {"CurrencyMax", "922337203685477,5807", 2147483647, kInt64Max, kInt64Max},
    {"CurrencyMin", "-922337203685477,5808", -2147483648LL, kInt64Min, kInt64Min},
    {"CurrencyBeyondRangeGivesZero", "922337203685477,5808", 2147483647, kInt64Max, 0},
    {"HugeIntegerPart", "99999999999999999999999999", 2147483647, kInt64Max, 0},
    {"LongerThanFiftyCharacters", "1                                                  ", 0, 0, 10000},
};

class FixedPointReading : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedPointReading, CountsUnitsWithoutOverflow) {
  EXPECT_EQ(ReadDecimal32Text(GetParam().text), GetParam().decimal32);
  EXPECT_EQ(ReadDecimal64Text(GetParam().text), GetParam().decimal64);
  EXPECT_EQ(ReadCurrencyText(GetParam().text), GetParam().currency);
}

INSTANTIATE_TEST_SUITE_P(Texts, FixedPointReading, testing::ValuesIn(kFixedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DecimalTextCase {
  const char* name;
  LONGLONG value;
  // Units in one whole: 1000 for thousandths, 10000000 for ten-millionths.
  LONGLONG scale;
  const char* display;
  const char* edit;
};

// With -500 at scale 1000 the integer part is 0 and carries no sign, so the minus must come from
// the value itself. The edit text keeps zeros after the comma (7 gives 0,007) and shows at least
// two decimals, so 500 thousandths end in ,50 and not ,500. The 64-bit minimum has no positive
// counterpart, so simply negating it would overflow.
const DecimalTextCase kDecimalTextCases[] = {
    {"Zero", 0, 1000, "0,00", "0,00"},
    {"TruncatedNotRounded", 12345, 1000, "12,34", "12,345"},
    {"NegativeBelowOne", -500, 1000, "-0,50", "-0,50"},
    {"SmallFractionShowsZero", 7, 1000, "0,00", "0,007"},
    {"NegativeWithIntegerPart", -12345, 1000, "-12,34", "-12,345"},
    {"Decimal64", 123456789, 10000000, "12,34", "12,3456789"},
    {"Decimal64Min", kInt64Min, 10000000, "-922337203685,47", "-922337203685,4775808"},
};

class DecimalTexts : public testing::TestWithParam<DecimalTextCase> {};

// The display text can lose digits, 7 thousandths showing as 0,00, so only the edit text carries
// the whole value.
TEST_P(DecimalTexts, DisplayTruncatesToTwoAndEditKeepsEveryDecimal) {
  EXPECT_STREQ(DecimalDisplayText(GetParam().value, GetParam().scale), GetParam().display);
  EXPECT_STREQ(DecimalEditText(GetParam().value, GetParam().scale), GetParam().edit);
}

INSTANTIATE_TEST_SUITE_P(Values, DecimalTexts, testing::ValuesIn(kDecimalTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Four decimals are padded with zeros, so -5 units give -0.0005 and keep their sign although the
// integer part is 0.
TEST(CurrencyTextTest, FourDecimalsFullStopAndSpaceGroups) {
  EXPECT_STREQ(CurrencyText(0), "0.0000");
  EXPECT_STREQ(CurrencyText(-12345678), "-1 234.5678");
  EXPECT_STREQ(CurrencyText(-5), "-0.0005");
  EXPECT_STREQ(CurrencyText(kInt64Min), "-922 337 203 685 477.5808");
}

// Reals are rounded, unlike the decimals: 3.14159 to three places is 3.142. With no decimals there
// is no separator, and -0.5 rounds to zero but keeps its minus. NaN and infinity give an empty
// text.
TEST(RealDisplayTextTest, DecimalsSeparatorAndGroups) {
  EXPECT_STREQ(RealDisplayText(1234567.891, 2, ","), "1 234 567,89");
  EXPECT_STREQ(RealDisplayText(-0.5, 0, ","), "-0");
  EXPECT_STREQ(RealDisplayText(3.14159, 3, "."), "3.142");
  EXPECT_STREQ(RealDisplayText(std::nan(""), 2, ","), "");
  EXPECT_STREQ(RealDisplayText(-std::numeric_limits<double>::infinity(), 2, ","), "");
}

TEST(IntegerTextTest, PlainDigits) {
  EXPECT_STREQ(IntegerText(kInt64Min), "-9223372036854775808");
  // Passed through a signed type, this value would print as -1.
  EXPECT_STREQ(UnsignedText(std::numeric_limits<ULONGLONG>::max()), "18446744073709551615");
}

}  // namespace
}  // namespace orva
