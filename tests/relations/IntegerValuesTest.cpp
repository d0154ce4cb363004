// The integer relations' Format, Get and Set: widths, signedness and the runtime's readings.
#include "relations/RelationFunctions.h"

#include <limits>

#include "relations/ParamControl.h"

#include "tests/relations/ControlReadingFixture.h"

namespace orva::test {
namespace {

// One block and the text expected from it. The bytes are listed lowest first, and a row may give
// more of them than the format reads.
struct IntegerFormatCase {
  const char* name;
  RelFormatFunction format;
  std::vector<BYTE> bytes;
  const char* text;
};

// Pairs of rows share bits but not signedness: FF is -1 or 255. In the one-byte row, 05 01 would
// print 261 if two bytes were read. 40 9C is 0x9C40, so 40000 unsigned.
const IntegerFormatCase kIntegerFormatCases[] = {
    {"Int8AllBitsIsMinusOne", RelFormatInt8, {0xFF}, "-1"},
    {"UInt8AllBitsIs255", RelFormatUInt8, {0xFF}, "255"},
    {"Int8ReadsOneByteOnly", RelFormatInt8, {0x05, 0x01}, "5"},
    {"Int16Min", RelFormatInt16, {0x00, 0x80}, "-32768"},
    {"UInt16LittleEndian", RelFormatUInt16, {0x40, 0x9C}, "40000"},
    {"IntMin", RelFormatInt, {0x00, 0x00, 0x00, 0x80}, "-2147483648"},
    {"Int32Max", RelFormatInt32, {0xFF, 0xFF, 0xFF, 0x7F}, "2147483647"},
    {"UInt32Max", RelFormatUInt32, {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
    {"Int64Min", RelFormatInt64, {0, 0, 0, 0, 0, 0, 0, 0x80}, "-9223372036854775808"},
    {"Int64MinusOne", RelFormatInt64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
    {"UInt64Max", RelFormatUInt64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "18446744073709551615"},
    {"Int64Zero", RelFormatInt64, {0, 0, 0, 0, 0, 0, 0, 0}, "0"},
};

class IntegerFormat : public testing::TestWithParam<IntegerFormatCase> {};

TEST_P(IntegerFormat, PlainDigitsOfTheValueAtItsWidth) {
  const Block block = BlockOf(GetParam().bytes, 0x77);
  // The text starts filled, so a format that appends to it or leaves it alone fails.
  CString text("previous");
  GetParam().format(block.data(), nullptr, nullptr, text, 0);
  EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Blocks, IntegerFormat, testing::ValuesIn(kIntegerFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The narrow readings keep the low bytes of a wider result: 300 is 0x12C and leaves 0x2C, which is
// 44, and 40000 becomes 40000 - 65536 = -25536. Saturation comes first, so -99999999999 turns into
// 0x80000000, whose low byte is 0. At 32 bits unsigned, a minus wraps (-2 gives 4294967294), but a
// number that is too large gives the maximum and not its remainder.
const ReadingCase kIntegerReadingCases[] = {
    {"SpacesRemoved", RelGetInt, "1 234", BytesOf<LONG>(1234)},
    {"StopsAtLetters", RelGetInt, "12abc", BytesOf<LONG>(12)},
    {"NoDigitsGivesZero", RelGetInt, "abc", BytesOf<LONG>(0)},
    {"Int32NameReadsAlike", RelGetInt32, "-42", BytesOf<LONG>(-42)},
    {"IntOverflowSaturates", RelGetInt, "99999999999", BytesOf<LONG>(2147483647)},
    {"Int8TruncatesToItsWidth", RelGetInt8, "300", BytesOf<std::int8_t>(44)},
    {"Int8SaturatedThenTruncated", RelGetInt8, "-99999999999", BytesOf<std::int8_t>(0)},
    {"Int16Truncates", RelGetInt16, "40000", BytesOf<std::int16_t>(-25536)},
    {"UInt8MinusOneWraps", RelGetUInt8, "-1", BytesOf<std::uint8_t>(255)},
    {"UInt16Truncates", RelGetUInt16, "65537", BytesOf<std::uint16_t>(1)},
    {"UInt32MinusWraps", RelGetUInt32, "-2", BytesOf<std::uint32_t>(4294967294u)},
    {"UInt32OverflowGivesMax", RelGetUInt32, "5000000000", BytesOf<std::uint32_t>(4294967295u)},
    {"Int64", RelGetInt64, "-9 223 372 036 854 775 808", BytesOf(std::numeric_limits<std::int64_t>::min())},
    {"UInt64MinusWraps", RelGetUInt64, "-1", BytesOf(std::numeric_limits<std::uint64_t>::max())},
};

class IntegerReading : public ControlReading {};

// The expected bytes have the width of the target type, so a row also fixes how wide the stored
// value is.
TEST_P(IntegerReading, StoresTheValueAtItsWidth) { ExpectReading(); }

INSTANTIATE_TEST_SUITE_P(Integers, IntegerReading, testing::ValuesIn(kIntegerReadingCases), RowName);

TEST(IntegerSet, ShowsPlainDigits) {
  ParamControlFixture controls;
  // The sign has to survive the widening to text: the same two bytes read as unsigned would show
  // 64302.
  RelSetInt16(&controls.m_edit, BlockWith<std::int16_t>(-1234).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "-1234");
  // The same edit control is used again, so this call must replace "-1234" and not add to it. Read
  // as signed, the byte would show -1.
  RelSetUInt8(&controls.m_edit, BlockOf({0xFF}).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "255");
}

}  // namespace
}  // namespace orva::test
