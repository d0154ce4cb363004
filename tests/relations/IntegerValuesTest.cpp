// The integer relations' Format, Get and Set: widths, signedness and the runtime's readings.
#include "relations/RelationFunctions.h"

#include "tests/relations/ValueTestSupport.h"

namespace orva::test {
namespace {

struct IntegerFormatCase {
  const char* name;
  RelFormatFunction format;
  std::vector<BYTE> bytes;
  const char* text;
};

const IntegerFormatCase kFormatCases[] = {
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
  CString text("previous");
  GetParam().format(block.data(), nullptr, nullptr, text, 0);
  EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Blocks, IntegerFormat, testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
