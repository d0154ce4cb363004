// One field element as text: every type read into its record bytes and written back, and the
// cells that each type refuses. Time stamps use the real rules of a pinned time zone.
#include "dictionary/FieldText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "dictionary/Relation.h"

namespace {

// Pins the process's time zone for the suite, restoring the previous one after.
class TimeZoneEnvironment : public testing::Environment {
 public:
  // gtest calls this before the first test of the program. The expected seconds in the time stamp
  // tables hold for Zurich alone: one hour ahead of UTC in winter, two in summer.
  void SetUp() override {
    const char* previous = std::getenv("TZ");
    // Tells an unset variable from one set to an empty string, which TearDown has to restore
    // differently.
    m_hadPrevious = previous != nullptr;
    // Copied into a string before setenv runs, since the pointer from getenv may no longer be
    // valid once the environment changes.
    if (previous) m_previous = previous;
    setenv("TZ", "Europe/Zurich", 1);
    // Makes the C library take up the new value of TZ; the call in TearDown does the same for the
    // restored one.
    tzset();
  }
  void TearDown() override {
    if (m_hadPrevious) setenv("TZ", m_previous.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool m_hadPrevious = false;
  std::string m_previous;
};

// Registered while static objects are initialised, before main runs the tests. gtest takes
// ownership of the object, so nothing here deletes it; the constant exists to give the call a
// place to run.
const testing::Environment* const kTimeZone = testing::AddGlobalTestEnvironment(new TimeZoneEnvironment);

// Two upper-case digits per byte with one blank between bytes, the form of the tables: FE 0A, not
// fe0a. The tests compare these strings directly, so a change here must be made in the tables as
// well.
std::string Hex(const BYTE* bytes, int size) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (int i = 0; i < size; ++i) {
    if (i) hex += ' ';
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

struct FieldCase {
  const char* name;
  signed char type;
  // Bytes of one element. The column of expected bytes must hold exactly that many pairs.
  int capacity;
  const char* text;
  const char* bytes;      // the field element after reading, in hexadecimal
  const char* formatted;  // the text written back; null when it is `text` itself
};

// A variable at offset 2 of a record with guard bytes around it, element 1 of an array of 2.
class FieldTextTest : public testing::TestWithParam<FieldCase> {
 protected:
  // Leaves two guard bytes before the first element; the record has two more than both elements
  // need at the end.
  static constexpr int kOffset = 2;
  std::unique_ptr<DVariable> MakeVariable(signed char type, int capacity) {
    return std::make_unique<DVariable>("F", "Field", VariableLayout{type, capacity, 2, kOffset, 0});
  }
  // Room for two elements of up to 40 bytes between the guards. A row with a larger capacity would
  // run past the array.
  BYTE m_record[2 * 40 + 2 * kOffset] = {};
};

// Reads the text into the second element, compares its bytes, looks at the neighbours on both
// sides, then formats the same element back into text.
TEST_P(FieldTextTest, ReadsTheFieldBytesAndWritesTheTextBack) {
  const FieldCase& c = GetParam();
  const auto variable = MakeVariable(c.type, c.capacity);
  // A fill other than zero shows whether padding is really written: "abc" in 6 bytes must leave
  // three zeros, not three AA.
  std::memset(m_record, 0xAA, sizeof m_record);
  const orva::Result read = ReadField(*variable, 1, c.text, m_record);
  ASSERT_TRUE(read) << read.message;
  // Element 1 starts one capacity after the offset: with 4 bytes per element, at 2 + 4 = 6.
  const BYTE* element = m_record + kOffset + c.capacity;
  EXPECT_EQ(Hex(element, c.capacity), c.bytes);
  EXPECT_EQ(m_record[kOffset + c.capacity - 1], 0xAA) << "element 0 was touched";
  EXPECT_EQ(element[c.capacity], 0xAA) << "the byte after the element was touched";
  EXPECT_EQ(FormatField(*variable, 1, m_record), c.formatted ? c.formatted : c.text);
}

// Numbers are stored with the low byte first. Decimals are whole counts of their smallest unit:
// 12.5 with three decimals is 12500, or 30D4 in hexadecimal, hence D4 30 00 00. A date is day,
// month and a two-byte year: 1D 02 E8 07 is 29, 2, 2024. A time runs from hundredths up to hours.
// The winter time stamp 08:30:05 is 07:30:05 in UTC, so the row ending in Z gives the same bytes.
// In a GUID the first three groups are reversed bytewise, the rest is not.
const FieldCase kFieldCases[] = {
    {"Text", eTypeText, 6, "abc", "61 62 63 00 00 00", nullptr},
    {"TextFillsCapacityLessTerminator", eTypeText2, 4, "abc", "61 62 63 00", nullptr},
    {"FixedTextFillsItsCapacity", eTypeFixedText, 3, "abc", "61 62 63", nullptr},
    {"StringObjectInline", eTypeStringObject, 5, "€ 5", "80 20 35 00 00", nullptr},
    {"Character", eTypeChar, 1, "é", "E9", nullptr},
    {"Int32", eTypeInt32, 4, "-2", "FE FF FF FF", nullptr},
    {"Int32Maximum", eTypeInt32b, 4, "2147483647", "FF FF FF 7F", nullptr},
    {"Int32WithPlus", eTypeInt32, 4, "+7", "07 00 00 00", "7"},
    {"Int8", eTypeInt8, 1, "-128", "80", nullptr},
    {"UInt8", eTypeUInt8, 1, "255", "FF", nullptr},
    {"Int16", eTypeInt16, 2, "-300", "D4 FE", nullptr},
    {"UInt16", eTypeUInt16, 2, "40000", "40 9C", nullptr},
    {"UInt32", eTypeUInt32, 4, "4294967295", "FF FF FF FF", nullptr},
    {"Int64", eTypeInt64, 8, "-9223372036854775808", "00 00 00 00 00 00 00 80", nullptr},
    {"UInt64", eTypeUInt64, 8, "18446744073709551615", "FF FF FF FF FF FF FF FF", nullptr},
    {"Double", eTypeDouble, 8, "12.5", "00 00 00 00 00 00 29 40", nullptr},
    {"DoubleExponent", eTypeDouble, 8, "1e3", "00 00 00 00 00 40 8F 40", "1000"},
    {"Float", eTypeFloat, 4, "-0.5", "00 00 00 BF", nullptr},
    {"Decimal32", eTypeDecimal32, 4, "12.5", "D4 30 00 00", nullptr},
    {"Decimal32Negative", eTypeDecimal32, 4, "-0.001", "FF FF FF FF", nullptr},
    {"Decimal32Whole", eTypeDecimal32, 4, "7.000", "58 1B 00 00", "7"},
    {"Decimal64", eTypeDecimal64, 8, "1.0000001", "81 96 98 00 00 00 00 00", nullptr},
    {"Currency", eTypeCurrency, 8, "-12.34", "F8 1D FE FF FF FF FF FF", nullptr},
    {"CurrencyMinimum", eTypeCurrency, 8, "-922337203685477.5808", "00 00 00 00 00 00 00 80", nullptr},
    {"BooleanInt", eTypeBoolInt, 4, "1", "01 00 00 00", nullptr},
    {"BooleanByte", eTypeBool8, 1, "0", "00", nullptr},
    {"Date", eTypeDate, 4, "2024-02-29", "1D 02 E8 07", nullptr},
    {"Time", eTypeTime, 4, "23:59:59", "00 3B 3B 17", nullptr},
    {"TimeWithHundredths", eTypeTime, 4, "08:05:03.07", "07 03 05 08", nullptr},
    {"TimeStampWinter", eTypeTimeStamp, 8, "2024-01-15T08:30:05", "FD DE A4 65 00 00 00 00", nullptr},
    {"TimeStampSummer", eTypeTimeStamp, 8, "2024-03-31 12:00:00", "20 34 09 66 00 00 00 00", "2024-03-31T12:00:00"},
    {"TimeStampBefore1970", eTypeTimeStamp, 8, "1969-12-31T23:00:00", "E0 E3 FF FF FF FF FF FF", nullptr},
    {"Guid", eTypeGuid, 16, "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}",
     "3D 2C 1B 0A 5F 4E 71 60 82 93 A4 B5 C6 D7 E8 F9", nullptr},
    {"GuidLowerCase", eTypeGuid, 16, "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}",
     "3D 2C 1B 0A 5F 4E 71 60 82 93 A4 B5 C6 D7 E8 F9", "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"},
    {"EmptyCellIsZero", eTypeInt32, 4, "", "00 00 00 00", "0"},
    {"EmptyDateIsZero", eTypeDate, 4, "", "00 00 00 00", nullptr},
    {"EmptyDateOfEarlierVersions", eTypeDate, 4, "0000-00-00", "00 00 00 00", ""},
    {"TimeStampInUtc", eTypeTimeStamp, 8, "2024-01-15T07:30:05Z", "FD DE A4 65 00 00 00 00", "2024-01-15T08:30:05"},
    {"TimeStampAsSeconds", eTypeTimeStamp, 8, "-9223372036854775808", "00 00 00 00 00 00 00 80", nullptr},
};

// Names each test after its row, so the names in the table must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Types, FieldTextTest, testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The cell is UTF-8, where ü takes two bytes; in the record it is the single byte FC. Formatting
// must turn it back into the two-byte form.
TEST(FieldText, TextReadsAsWindows1252) {
  const DVariable variable("T", "T", VariableLayout{eTypeText, 8, 1, 0, 0});
  // Left uninitialised: the string comparison below ends properly because ReadField writes the
  // terminator.
  BYTE record[8];
  const orva::Result read = ReadField(variable, 0, "Zürich", record);
  ASSERT_TRUE(read) << read.message;
  EXPECT_STREQ(reinterpret_cast<const char*>(record), "Z\xFCrich");
  EXPECT_EQ(FormatField(variable, 0, record), "Zürich");
}

struct BadCellCase {
  const char* name;
  signed char type;
  int capacity;
  const char* text;
  // A part of the expected message; several rows share the same wording and keep only the piece
  // that identifies the rule.
  const char* error;
};

class FieldTextBadCell : public testing::TestWithParam<BadCellCase> {};

// A refused cell must leave no trace, so that the caller still has the previous value: the whole
// record, also beyond the field, is compared with its fill.
TEST_P(FieldTextBadCell, IsRefusedAndLeavesTheFieldAlone) {
  const BadCellCase& c = GetParam();
  const DVariable variable("F", "Field", VariableLayout{c.type, c.capacity, 1, 0, 0});
  BYTE record[32];
  std::memset(record, 0x5A, sizeof record);
  const orva::Result read = ReadField(variable, 0, c.text, record);
  EXPECT_FALSE(read);
  EXPECT_NE(read.message.find(c.error), std::string::npos) << read.message;
  for (const BYTE b : record) ASSERT_EQ(b, 0x5A);
}

// Many rows lie one step beyond a limit: 128 for int8, or a currency one ten-thousandth below the
// minimum. 2147484 looks small for a 4-byte decimal, but counted in thousandths it is 2147484000,
// above 2147483647. On 2024-03-31 Zurich's clocks jump from 02:00 to 03:00, so 02:30 does not
// exist. A text of capacity 4 holds 3 bytes and a terminator, while a fixed text uses all its
// bytes. The last two rows fault the layout, not the cell.
const BadCellCase kBadCells[] = {
    {"IntegerWithLetters", eTypeInt32, 4, "12a", "\"12a\" is not an integer"},
    {"IntegerAboveRange", eTypeInt32, 4, "2147483648", "not an integer in the range"},
    {"NegativeUnsigned", eTypeUInt16, 2, "-1", "not an integer"},
    {"Int8AboveRange", eTypeInt8, 1, "128", "not an integer"},
    {"IntegerWithSpace", eTypeInt64, 8, " 5", "not an integer"},
    {"RealWithComma", eTypeDouble, 8, "12,5", "not a real number"},
    {"FloatOverflow", eTypeFloat, 4, "1e39", "not a real number"},
    {"DecimalTooManyDecimals", eTypeDecimal32, 4, "1.2345", "at most 3 decimals"},
    {"DecimalAboveRange", eTypeDecimal32, 4, "2147484", "at most 3 decimals in the range"},
    {"DecimalWithoutWholePart", eTypeCurrency, 8, ".5", "at most 4 decimals"},
    {"DecimalTrailingDot", eTypeDecimal64, 8, "5.", "at most 7 decimals"},
    {"CurrencyBelowRange", eTypeCurrency, 8, "-922337203685477.5809", "at most 4 decimals"},
    {"BooleanWord", eTypeBool8, 1, "true", "0 or 1"},
    {"BooleanTwo", eTypeBoolInt, 4, "2", "0 or 1"},
    {"DateInFrenchOrder", eTypeDate, 4, "29/02/2024", "a date YYYY-MM-DD"},
    {"DateNotInLeapYear", eTypeDate, 4, "2023-02-29", "a date"},
    {"DateMonthThirteen", eTypeDate, 4, "2023-13-01", "a date"},
    {"TimeHour24", eTypeTime, 4, "24:00:00", "a time"},
    {"TimeOneDigitHundredths", eTypeTime, 4, "10:00:00.5", "a time"},
    {"TimeStampWithoutTime", eTypeTimeStamp, 8, "2024-01-15", "a local date and time"},
    {"TimeStampSkippedHour", eTypeTimeStamp, 8, "2024-03-31T02:30:00", "does not exist in the system time zone"},
    {"GuidWithoutBraces", eTypeGuid, 16, "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", "a GUID"},
    {"GuidNotHex", eTypeGuid, 16, "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG}", "a GUID"},
    {"TwoCharacters", eTypeChar, 1, "ab", "a single character"},
    {"TextTooLong", eTypeText, 4, "abcd", "the text of 4 bytes does not fit 3 bytes and its terminator"},
    {"FixedTextTooLong", eTypeFixedText, 3, "abcd", "does not fit 3 bytes"},
    {"StringObjectTooLong", eTypeStringObject, 3, "abc", "does not fit 2 bytes"},
    {"TypeWithoutRecordForm", 3, 4, "1", "type code 3 with capacity 4 has no record form"},
    {"CapacityBelowTheType", eTypeInt64, 4, "1", "has no record form"},
};

// Text shorter than its field is followed by zero bytes, so a zero inside the cell would look like
// the end of the text when read back.
TEST(FieldText, ATextCellWithAZeroByteIsRefused) {
  for (const signed char type : {eTypeText, eTypeFixedText, eTypeStringObject}) {
    const DVariable variable("F", "Field", VariableLayout{type, 8, 1, 0, 0});
    BYTE record[8] = {};
    // The length is given explicitly; built from the literal alone, the view would stop at the
    // zero and hold just "a".
    const orva::Result read = ReadField(variable, 0, std::string_view("a\0b", 3), record);
    EXPECT_FALSE(read) << int(type);
    EXPECT_EQ(read.message, "a text cannot hold a zero byte");
  }
}

// The cell has 40 nines and 1000 other bytes. The message quotes the first 40 and gives the full
// size, 1040, so a damaged file cannot flood the report.
TEST(FieldText, AHugeCellIsCutInTheMessage) {
  const DVariable variable("F", "Field", VariableLayout{eTypeInt32, 4, 1, 0, 0});
  BYTE record[4];
  const std::string cell = std::string(40, '9') + std::string(1000, 'x');
  const orva::Result read = ReadField(variable, 0, cell, record);
  EXPECT_FALSE(read);
  EXPECT_EQ(read.message, "\"" + std::string(40, '9') + "... (1040 bytes)\" is not an integer in the range of the field");
}

INSTANTIATE_TEST_SUITE_P(Cells, FieldTextBadCell, testing::ValuesIn(kBadCells),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever a field of each type holds, the text written for it reads back to the same bytes:
// the extremes, the empty values, the non-finite reals, the hour that repeats in autumn.
struct RoundTripCase {
  const char* name;
  signed char type;
  int capacity;
  // Each byte takes three characters, two digits and a blank, so byte i begins at 3 * i. There
  // must be as many pairs as the capacity says.
  const char* bytes;  // hexadecimal
};

class FieldTextRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Goes the other way from the field tests: starts from bytes, formats them, and reads the text
// into a second buffer. No text is expected here, since only the return to the same bytes counts.
TEST_P(FieldTextRoundTrip, WhatIsWrittenReadsBackUnchanged) {
  const RoundTripCase& c = GetParam();
  const DVariable variable("F", "Field", VariableLayout{c.type, c.capacity, 1, 0, 0});
  // 16 bytes hold the largest type in the table, the GUID.
  BYTE field[16] = {};
  // Copies just two characters per byte before converting: for "1F 0C", i = 1 takes "0C" and gives
  // 12.
  for (int i = 0; i < c.capacity; ++i) field[i] = BYTE(std::strtoul(std::string(c.bytes + 3 * i, 2).c_str(), nullptr, 16));
  const std::string text = FormatField(variable, 0, field);
  BYTE readBack[16];
  // A fill unlike the source, which is zero outside the value, so that a byte ReadField leaves
  // unwritten shows up in the comparison.
  std::memset(readBack, 0x5A, sizeof readBack);
  const orva::Result read = ReadField(variable, 0, text, readBack);
  ASSERT_TRUE(read) << "\"" << text << "\": " << read.message;
  // Bytes are compared rather than values: NaN is unequal to itself, and negative zero equals
  // positive zero although its sign bit differs.
  EXPECT_EQ(Hex(readBack, c.capacity), c.bytes) << "written as \"" << text << "\"";
}

// The two time stamps of the repeated hour are 3600 seconds apart but show the same local time, so
// their texts must differ in some other way to read back correctly. The earliest and latest time
// stamps lie outside any calendar year that could be written and must still survive. 1F 0C 0F 27
// is 31 December 9999.
const RoundTripCase kRoundTrips[] = {
    {"EmptyDate", eTypeDate, 4, "00 00 00 00"},
    {"LastDate", eTypeDate, 4, "1F 0C 0F 27"},
    {"EmptyTime", eTypeTime, 4, "00 00 00 00"},
    {"EmptyTimeStamp", eTypeTimeStamp, 8, "00 00 00 00 00 00 00 00"},
    {"EarliestTimeStamp", eTypeTimeStamp, 8, "00 00 00 00 00 00 00 80"},
    {"LatestTimeStamp", eTypeTimeStamp, 8, "FF FF FF FF FF FF FF 7F"},
    {"TimeStampOfYear10000", eTypeTimeStamp, 8, "80 41 F4 FF 3A 00 00 00"},
    {"TimeStampOfTheLastYearTheCalendarHolds", eTypeTimeStamp, 8, "80 88 3A 7B AB C2 F0 00"},
    // 2024-10-27 02:30 in Zurich, before and after the clocks go back.
    {"TimeStampFirstOfTheRepeatedHour", eTypeTimeStamp, 8, "88 89 1D 67 00 00 00 00"},
    {"TimeStampSecondOfTheRepeatedHour", eTypeTimeStamp, 8, "98 97 1D 67 00 00 00 00"},
    {"LargestDouble", eTypeDouble, 8, "FF FF FF FF FF FF EF 7F"},
    {"SmallestDenormalDouble", eTypeDouble, 8, "01 00 00 00 00 00 00 00"},
    {"NegativeZeroDouble", eTypeDouble, 8, "00 00 00 00 00 00 00 80"},
    {"InfiniteDouble", eTypeDouble, 8, "00 00 00 00 00 00 F0 FF"},
    {"NaNDouble", eTypeDouble, 8, "00 00 00 00 00 00 F8 7F"},
    {"LargestFloat", eTypeFloat, 4, "FF FF 7F 7F"},
    {"NaNFloat", eTypeFloat, 4, "00 00 C0 7F"},
    {"InfiniteFloat", eTypeFloat, 4, "00 00 80 7F"},
    {"SmallestDecimal32", eTypeDecimal32, 4, "00 00 00 80"},
    {"LargestDecimal64", eTypeDecimal64, 8, "FF FF FF FF FF FF FF 7F"},
    {"SmallestCurrency", eTypeCurrency, 8, "00 00 00 00 00 00 00 80"},
    {"SmallestInt64", eTypeInt64, 8, "00 00 00 00 00 00 00 80"},
    {"LargestUInt64", eTypeUInt64, 8, "FF FF FF FF FF FF FF FF"},
    {"SmallestInt8", eTypeInt8, 1, "80"},
    {"LargestUInt16", eTypeUInt16, 2, "FF FF"},
    {"TrueBoolean", eTypeBool8, 1, "01"},
    {"ZeroCharacter", eTypeChar, 1, "00"},
    {"UndefinedWindows1252Character", eTypeChar, 1, "81"},
    {"TextOfEveryHighByte", eTypeText, 6, "80 9F A0 FF 81 00"},
    {"FullFixedText", eTypeFixedText, 3, "2C 22 0A"},
    {"ZeroGuid", eTypeGuid, 16, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
};

INSTANTIATE_TEST_SUITE_P(Values, FieldTextRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// The form checks that a reader gives the columns it does not convert, and the short ways of
// reading the usual forms of numbers, against the full readings: cells near the usual forms of
// each type (a byte replaced, added or dropped, a second sign, a digit too many, an hour the
// clocks skip or repeat) get the same verdict from the check as from ReadField, and integers
// and decimals the value that the general readers give.
struct FormCase {
  const char* name;
  signed char type;
  int capacity;
  // Tried as they stand first, then used as starting points for altered cells. A seed may itself
  // be invalid, such as an hour that the clocks skip.
  std::vector<std::string> seeds;
};

// What a cell of a whole type reads as: after one '+', from_chars over the whole cell.
template <typename T>
std::optional<long double> GeneralInteger(std::string_view cell) {
  // from_chars takes a minus but no plus, so one plus is removed. A second one stays and makes the
  // cell fail.
  if (!cell.empty() && cell[0] == '+') cell.remove_prefix(1);
  T value;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  // The end must be the end of the cell: from_chars reads "12a" as 12 and stops at the letter. A
  // value outside T sets the error, so 128 fails for int8. `value` is not read unless all three
  // conditions pass.
  if (cell.empty() || error != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
  // One common type for signed and unsigned results. On x86 Linux a long double has a 64-bit
  // significand, enough for each 64-bit integer without rounding.
  return static_cast<long double>(value);
}

// What a decimal cell reads as, in units of 10^-scale: a sign, digits, perhaps a '.' and at
// most `scale` digits, in the range of the type of `bytes` bytes.
std::optional<long double> GeneralDecimal(std::string_view cell, int scale, int bytes) {
  bool negative = false;
  if (!cell.empty() && (cell[0] == '-' || cell[0] == '+')) {
    negative = cell[0] == '-';
    cell.remove_prefix(1);
  }
  const std::size_t dot = cell.find('.');
  // Without a dot, find gives npos and substr takes the whole cell.
  const std::string_view whole = cell.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? "" : cell.substr(dot + 1);
  // Refuses ".5", "5." and too many decimals. The last condition also guarantees that the
  // subtraction in the padding below cannot wrap around.
  if (whole.empty() || (dot != std::string_view::npos && fraction.empty()) || int(fraction.size()) > scale) return std::nullopt;
  std::string digits = std::string(whole) + std::string(fraction);
  // Pads to a fixed number of decimals so that the digits form a count of units: "12.5" at scale 3
  // becomes "125" and then "12500".
  digits.append(std::size_t(scale) - fraction.size(), '0');
  unsigned long long units = 0;
  // The digit test comes first, so that anything else is refused before it enters the sum; a
  // second dot ends up in the fraction and fails here. The builtins return true on overflow, which
  // refuses numbers too long for 64 bits.
  for (const char digit : digits)
    if (digit < '0' || digit > '9' || __builtin_mul_overflow(units, 10ULL, &units) ||
        __builtin_add_overflow(units, static_cast<unsigned long long>(digit - '0'), &units))
      return std::nullopt;
  const unsigned long long largest = bytes == 4 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int64_t>::max();
  // The negative side reaches one unit further: with 4 bytes, 2147483648 units are accepted after
  // a minus and refused without. Adding 1 cannot overflow, since the sum is unsigned.
  if (negative ? units > largest + 1 : units > largest) return std::nullopt;
  return negative ? -static_cast<long double>(units) : static_cast<long double>(units);
}

// The general reading of `cell` for the whole and decimal types; nothing for the others.
std::optional<std::optional<long double>> GeneralReading(signed char type, std::string_view cell) {
  // Two levels of optional keep two answers apart: an empty outer one means that the type has no
  // general reading here, an empty inner one that the reading refused the cell.
  switch (type) {
    case eTypeInt32: return GeneralInteger<std::int32_t>(cell);
    case eTypeInt8: return GeneralInteger<std::int8_t>(cell);
    case eTypeUInt8: return GeneralInteger<std::uint8_t>(cell);
    case eTypeInt16: return GeneralInteger<std::int16_t>(cell);
    case eTypeUInt16: return GeneralInteger<std::uint16_t>(cell);
    case eTypeUInt32: return GeneralInteger<std::uint32_t>(cell);
    case eTypeInt64: return GeneralInteger<std::int64_t>(cell);
    case eTypeUInt64: return GeneralInteger<std::uint64_t>(cell);
    // The scales 3, 7 and 4 are the decimals that the messages for bad cells name for the three
    // types; the last argument is the field's size in bytes.
    case eTypeDecimal32: return GeneralDecimal(cell, 3, 4);
    case eTypeDecimal64: return GeneralDecimal(cell, 7, 8);
    case eTypeCurrency: return GeneralDecimal(cell, 4, 8);
    default: return std::nullopt;
  }
}

// The field as a number, for the types GeneralReading reads.
long double FieldValue(signed char type, const BYTE* field) {
  // The argument serves only to select T; its value is ignored. memcpy reads the bytes without
  // asking for alignment or breaking the aliasing rules.
  const auto load = [field]<typename T>(T) {
    T value;
    std::memcpy(&value, field, sizeof value);
    return static_cast<long double>(value);
  };
  switch (type) {
    case eTypeInt32: case eTypeDecimal32: return load(std::int32_t());
    case eTypeInt8: return load(std::int8_t());
    case eTypeUInt8: return load(std::uint8_t());
    case eTypeInt16: return load(std::int16_t());
    case eTypeUInt16: return load(std::uint16_t());
    case eTypeUInt32: return load(std::uint32_t());
    case eTypeUInt64: return load(std::uint64_t());
    // Covers Int64 and the two 8-byte decimals, which are signed counts of units. A new type in
    // GeneralReading needs its case here unless it has this form as well.
    default: return load(std::int64_t());
  }
}

// A cell near `seed`: up to three bytes replaced, added or dropped, or the seed twice over.
std::string NearMiss(const std::string& seed, std::mt19937& random) {
  // The zero byte is appended separately because a string made from a literal ends at the first
  // zero. The two bytes of é can be picked singly, which produces broken UTF-8 as well.
  static const std::string kBytes = std::string("0123456789+-./eE:TZ {}aAfFgx\xC3\xA9") + std::string(1, '\0');
  std::string cell = seed;
  // From 0 to 3 changes, so about a quarter of the cells remain the seed itself.
  const int changes = int(random() % 4);
  for (int i = 0; i < changes; ++i) {
    // The position may be one past the last byte. That suits an insertion; replacing and erasing
    // check for it and then do nothing.
    const std::size_t at = cell.empty() ? 0 : random() % (cell.size() + 1);
    const char byte = kBytes[random() % kBytes.size()];
    switch (random() % 5) {
      case 0: if (at < cell.size()) cell[at] = byte; break;
      case 1: cell.insert(at, 1, byte); break;
      case 2: if (at < cell.size()) cell.erase(at, 1); break;
      // Zeros get a case of their own, so that cells with leading zeros or additional decimals
      // turn up often.
      case 3: cell.insert(at, 1, '0'); break;
      default: cell += seed; break;
    }
  }
  return cell;
}

class FieldFormTest : public testing::TestWithParam<FormCase> {};

// Compares three readings of each cell: the verdict of CheckField, the verdict and bytes of
// ReadField, and, for whole and decimal types, the plain reading above.
TEST_P(FieldFormTest, TheCheckAndTheReadingAgreeOnCellsNearTheUsualForms) {
  const FormCase& c = GetParam();
  const DVariable variable("F", "Field", VariableLayout{c.type, c.capacity, 1, 0, 0});
  // A fixed seed and plain remainders instead of library distributions give the same cells on
  // every run, so a failure can be repeated.
  std::mt19937 random(20270103);
  for (int round = 0; round < 4000; ++round) {
    const std::string& seed = c.seeds[std::size_t(round) % c.seeds.size()];
    // The first rounds use each seed unaltered; with three seeds, rounds 0 to 2. Later rounds go
    // through the seeds in turn and alter them.
    const std::string cell = round < int(c.seeds.size()) ? seed : NearMiss(seed, random);
    BYTE field[64] = {};
    const orva::Result reading = ReadField(variable, 0, cell, field);
    const bool read = reading.ok;
    ASSERT_EQ(CheckField(variable, cell), read) << testing::PrintToString(cell) << ": " << reading.message;
    const std::optional<std::optional<long double>> general = GeneralReading(c.type, cell);
    // An empty cell is skipped because ReadField takes it as zero, whereas the general readings
    // refuse it.
    if (!general || cell.empty()) continue;
    ASSERT_EQ(read, general->has_value()) << testing::PrintToString(cell);
    if (read) {
      // The first star opens the outer optional, the second the number. The number is there,
      // because the assertion above has just matched it with a successful read.
      ASSERT_EQ(FieldValue(c.type, field), **general) << testing::PrintToString(cell);
    }
  }
}

// Seeds sit at the limits, where one altered digit changes the verdict: "2147483.647" fits a
// 4-byte decimal and "2147483.648" fits only with a minus. The text seeds test that length counts
// after conversion: "été" is 5 bytes in UTF-8 but 3 in the field, which holds 4 and a terminator,
// while "Genève" needs 6 and is refused.
const FormCase kFormCases[] = {
    {"Int32", eTypeInt32, 4, {"0", "-2147483648", "2147483647", "007", "123456", "+12"}},
    {"Int8", eTypeInt8, 1, {"-128", "127", "5"}},
    {"UInt8", eTypeUInt8, 1, {"255", "0", "42"}},
    {"Int16", eTypeInt16, 2, {"-32768", "32767", "-340"}},
    {"UInt16", eTypeUInt16, 2, {"65535", "6"}},
    {"UInt32", eTypeUInt32, 4, {"4294967295", "206452900"}},
    {"Int64", eTypeInt64, 8, {"-9223372036854775808", "9223372036854775807", "-1234567890123456789"}},
    {"UInt64", eTypeUInt64, 8, {"18446744073709551615", "3348024615303191301", "9999999999999999999"}},
    {"Double", eTypeDouble, 8, {"0.1", "-12.5", "12345678901234567", "1e5", ".5", "88.575", "-0.00000000000000001"}},
    // 2^128, just beyond the floats, and 10^-47, below the smallest.
    {"Float", eTypeFloat, 4,
     {"28.1", "3.4028235e38", "1234567.25", "-7e-46", "340282366920938463463374607431768211456",
      "0.00000000000000000000000000000000000000000000001"}},
    {"Decimal32", eTypeDecimal32, 4, {"-2147483.648", "2147483.647", "12.5", "26.66"}},
    {"Decimal64", eTypeDecimal64, 8, {"922337203685.4775807", "-922337203685.4775808", "1.9792229"}},
    {"Currency", eTypeCurrency, 8, {"922337203685477.5807", "-922337203685477.5808", "8368.51", "11324"}},
    {"Boolean", eTypeBool8, 1, {"0", "1"}},
    {"Date", eTypeDate, 4, {"2024-02-29", "0000-00-00", "2023-02-28", "9999-12-31"}},
    {"Time", eTypeTime, 4, {"23:59:59", "08:34:15.64", "00:00:00"}},
    // In Zurich the clocks skip 02:00-03:00 on 2024-03-31 and show it twice on 2024-10-27.
    {"TimeStamp", eTypeTimeStamp, 8,
     {"2024-03-31T02:30:00", "2024-10-27T02:30:00", "2025-01-08T10:08:49", "2025-01-08 10:08:49",
      "2024-10-27T02:30:00Z", "1736327329", "-5"}},
    {"Guid", eTypeGuid, 16, {"{72BCF8A1-322F-453D-9F91-7E34C63416E3}", "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"}},
    {"Character", eTypeChar, 1, {"A", "\xC3\xA9"}},
    {"Text", eTypeText, 5, {"abcd", "\xC3\xA9t\xC3\xA9", "Gen\xC3\xA8ve"}},
    {"FixedText", eTypeFixedText, 4, {"abcd", "A601"}},
};

// Names each test after its type, so a failure shows at once which form check disagrees.
INSTANTIATE_TEST_SUITE_P(Types, FieldFormTest, testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
