// KVariant: the readings of attribute texts as numbers, which must be defined for every text.
#include "toolkit/KVariant.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Checks how a KVariant built from a text or a number reads back as a 64-bit integer, a boolean
// and a text. The table rows feed one parameterized test that covers blanks, signs, trailing
// characters, missing digits and magnitudes beyond the type. The plain tests cover the empty
// variant, truth values and decimal text.
struct NumberCase {
  const char* name;
  const char* text;
  LONGLONG expected;
};

const NumberCase kNumberCases[] = {
    {"Plain", "42", 42},
    {"LeadingBlanksAndSign", " \t-17", -17},
    {"PlusSign", "+5", 5},
    {"StopsAtTheFirstOtherCharacter", "12abc", 12},
    {"NoDigits", "abc", 0},
    {"Empty", "", 0},
    {"SignAlone", "-", 0},
    {"UnsignedThirtyTwoBitMaximum", "4294967295", 4294967295LL},
    {"SaturatesHigh", "99999999999999999999999", std::numeric_limits<LONGLONG>::max()},
    {"SaturatesLow", "-99999999999999999999999", std::numeric_limits<LONGLONG>::min()},
    {"MostNegative", "-9223372036854775808", std::numeric_limits<LONGLONG>::min()},
    {"HexIsNotRead", "0x10", 0},
};

class NumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, ReadsTheLeadingNumber) {
  EXPECT_EQ(KVariant(GetParam().text).AsInt64(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTest, testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KVariantTest, EmptyReadsAsZeroFalseAndEmptyText) {
  const KVariant empty;
  EXPECT_EQ(empty.AsInt64(), 0);
  EXPECT_FALSE(empty.AsBool());
  EXPECT_EQ(empty.AsChaine(), "");
}

// The truth value follows the numeric reading: "-3" gives -3 and is true, while "true" has no
// leading digits, gives 0 and is false.
TEST(KVariantTest, BooleanIsANonZeroNumber) {
  EXPECT_TRUE(KVariant("1").AsBool());
  EXPECT_TRUE(KVariant("-3").AsBool());
  EXPECT_FALSE(KVariant("0").AsBool());
  EXPECT_FALSE(KVariant("true").AsBool());
}

TEST(KVariantTest, NumbersGiveTheirDecimalText) {
  EXPECT_EQ(KVariant(-12).AsChaine(), "-12");
  // A value above the signed 32-bit maximum must keep its unsigned meaning; read as signed it
  // would come out as "-1".
  EXPECT_EQ(KVariant(4294967295u).AsChaine(), "4294967295");
  EXPECT_EQ(KVariant(CString("\xE9t\xE9")).AsChaine(), "\xE9t\xE9");
}

}  // namespace
