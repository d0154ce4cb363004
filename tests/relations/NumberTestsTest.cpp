// The number tests: each family's six comparisons on values whose order depends on the width
// and signedness, the IEEE rules for NaN and signed zeros, and element addressing in arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "relations/Tests.h"
#include "tests/relations/RelationTestFixture.h"

namespace {

using orva::test::ExpectSixComparisons;
using orva::test::OneFieldRecord;
using orva::test::SComparisons;
using orva::test::ParamBlock;

// `low` sorts before `high` in the family's own order; the bytes are chosen so that a wrong
// width or signedness gives the opposite order.
struct SFamilyCase {
  const char* name;
  // The six functions run on the pair; type and width describe the record field that holds the
  // first operand.
  SComparisons tests;
  signed char type;
  int width;
  // Raw field bytes, lowest first, width of them. Values with zero bytes are built with an
  // explicit length, since a plain literal would end at the first zero.
  std::string low;
  std::string high;
};

// Signed and unsigned rows use the same bytes with the roles swapped: FF is -1 and sorts below 1,
// or 255 and sorts above it. The width rows catch a short read. 0x00000005 and 0x01000005 differ
// only in the top byte, and 0xFFFFFFFF against 0x100000000 would sort the other way round if just
// the low 32 bits were compared.
const SFamilyCase kFamilies[] = {
    {"Int8SignBit", ORVA_SIX(Int8), eTypeInt8, 1, "\xFF", "\x01"},
    {"UInt8SignBit", ORVA_SIX(UInt8), eTypeUInt8, 1, "\x01", "\xFF"},
    {"Int16HighByte", ORVA_SIX(Int16), eTypeInt16, 2, std::string("\x40\x9C", 2), std::string("\x01\x00", 2)},
    {"UInt16Holding40000", ORVA_SIX(UInt16), eTypeUInt16, 2, std::string("\x01\x00", 2), std::string("\x40\x9C", 2)},
    {"Int32Negative", ORVA_SIX(Int32), eTypeInt32, 4, std::string("\xFB\xFF\xFF\xFF", 4), std::string("\x03\x00\x00\x00", 4)},
    {"Int32UsesAllFourBytes", ORVA_SIX(Int32), eTypeInt32, 4, std::string("\x05\x00\x00\x00", 4), std::string("\x05\x00\x00\x01", 4)},
    {"UInt32Top", ORVA_SIX(UInt32), eTypeUInt32, 4, std::string("\x03\x00\x00\x00", 4), std::string("\xFB\xFF\xFF\xFF", 4)},
    {"Int64Minimum", ORVA_SIX(Int64), eTypeInt64, 8, std::string("\x00\x00\x00\x00\x00\x00\x00\x80", 8),
     std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8)},
    {"Int64BeyondLow32Bits", ORVA_SIX(Int64), eTypeInt64, 8, std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8),
     std::string("\x00\x00\x00\x00\x01\x00\x00\x00", 8)},
    {"UInt64Top", ORVA_SIX(UInt64), eTypeUInt64, 8, std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8),
     std::string("\x00\x00\x00\x00\x00\x00\x00\x80", 8)},
    {"DoubleNegative", ORVA_SIX(Double), eTypeDouble, 8, std::string("\x00\x00\x00\x00\x00\x00\xF0\xBF", 8),
     std::string("\x00\x00\x00\x00\x00\x00\xE0\x3F", 8)},  // -1.0 < 0.5
    {"FloatNegative", ORVA_SIX(Float), eTypeFloat, 4, std::string("\x00\x00\x80\xBF", 4),
     std::string("\x00\x00\x00\x3F", 4)},  // -1.0f < 0.5f
};

class NumberFamilyTest : public testing::TestWithParam<SFamilyCase> {};

TEST_P(NumberFamilyTest, SixComparisonsFollowTheFamilyOrder) {
  const SFamilyCase& family = GetParam();
  OneFieldRecord record(family.type, family.width);
  // The references point into the test parameter, which outlives the loop, so no strings are
  // copied.
  struct SPair {
    const std::string& field;
    const std::string& param;
    int order;  // field compared with param
  };
  // Both directions are needed to notice swapped operands. The equal pair is what separates less
  // from lessOrEqual and greater from greaterOrEqual.
  for (const SPair& pair : {SPair{family.low, family.high, -1}, SPair{family.high, family.low, 1},
                            SPair{family.high, family.high, 0}}) {
    record.Put(pair.field);
    ExpectSixComparisons(record, family.tests, ParamBlock::Bytes(pair.param), pair.order);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, NumberFamilyTest, testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// NaN is unordered even against itself. A lessOrEqual written as "not greater" would return 1
// here, so each ordering has to be evaluated directly.
TEST(NumberTests, NaNMakesEveryComparisonFalseButDifferent) {
  const SComparisons doubles = ORVA_SIX(Double);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  OneFieldRecord record(eTypeDouble, 8);
  // NaN is tried as the field, as the parameter and as both, since a check on one side alone would
  // miss a case.
  for (const auto& [field, param] : {std::pair{nan, 1.0}, std::pair{1.0, nan}, std::pair{nan, nan}}) {
    record.PutValue(field);
    const ParamBlock block = ParamBlock::Of(param);
    EXPECT_EQ(record.Run(doubles.equal, block), 0);
    EXPECT_EQ(record.Run(doubles.different, block), 1);
    for (RelTestFunction ordering : {doubles.less, doubles.lessOrEqual, doubles.greater, doubles.greaterOrEqual})
      EXPECT_EQ(record.Run(ordering, block), 0);
  }
  // The float functions are separate from the double ones, so the rule is checked again at four
  // bytes.
  OneFieldRecord floats(eTypeFloat, 4);
  floats.PutValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(floats.Run(RelTestFloatEqual, ParamBlock::Of(0.0f)), 0);
  EXPECT_EQ(floats.Run(RelTestFloatDifferent, ParamBlock::Of(0.0f)), 1);
}

// The two zeros differ in their sign bit, so comparing bytes would call them different. Compared
// as numbers they are equal, and therefore neither is less.
TEST(NumberTests, NegativeZeroEqualsZero) {
  OneFieldRecord record(eTypeDouble, 8);
  record.PutValue(-0.0);
  EXPECT_EQ(record.Run(RelTestDoubleEqual, ParamBlock::Of(0.0)), 1);
  EXPECT_EQ(record.Run(RelTestDoubleLess, ParamBlock::Of(0.0)), 0);
}

// Read as signed, 40000 would be -25536 and the result would flip.
TEST(NumberTests, UnsignedSixteenBitHolding40000IsGreaterThanOne) {
  OneFieldRecord record(eTypeUInt16, 2);
  record.PutValue(std::uint16_t(40000));
  EXPECT_EQ(record.Run(RelTestUInt16Greater, ParamBlock::Of(std::uint16_t(1))), 1);
}

TEST(NumberTests, ReadsOnlyTheWidthOfTheBlock) {
  // Bytes of the block beyond the value's width are left over from other relations.
  OneFieldRecord record(eTypeInt16, 2);
  record.PutValue(std::int16_t(7));
  // The parameter's first two bytes are 07 00, which is 7. Reading all four would give 2147418119
  // and the test would fail.
  EXPECT_EQ(record.Run(RelTestInt16Equal, ParamBlock::Of(std::int32_t(0x7FFF0007))), 1);
}

TEST(NumberTests, TestsTheElementOfAnArrayAtTheIndex) {
  // Three elements of four bytes each in one field; the last argument of Run picks which one is
  // tested.
  OneFieldRecord record(eTypeInt32, 4, 3);
  record.PutValue(std::int32_t(10), 0).PutValue(std::int32_t(20), 1).PutValue(std::int32_t(30), 2);
  // One parameter is compared with 10, 20 and 30. A test that ignored the index would give the
  // same equality result for elements 0 and 1.
  const ParamBlock twenty = ParamBlock::Of(std::int32_t(20));
  EXPECT_EQ(record.Run(RelTestInt32Equal, twenty, 0), 0);
  EXPECT_EQ(record.Run(RelTestInt32Equal, twenty, 1), 1);
  EXPECT_EQ(record.Run(RelTestInt32Greater, twenty, 2), 1);
}

}  // namespace
