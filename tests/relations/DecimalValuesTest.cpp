// The fixed-point relations' Format, Get and Set: decimals with two truncated decimals shown,
// currency with four, and edit texts that read back to the stored value.
#include "relations/RelationFunctions.h"

#include "relations/ParamControl.h"
#include "tests/relations/ControlReadingFixture.h"

namespace orva::test {
namespace {

// Checks Format, Get and Set for three fixed-point kinds that store a scaled integer: Decimal32
// counts thousandths, Decimal64 ten-millionths and currency ten-thousandths. Format cuts decimals
// to two and shows currency with all four, Set shows every decimal that is stored, and Get turns
// the text back into units. The Get rows run through the shared control fixture, which also checks
// that no byte beyond the value changes.
struct FixedFormatCase {
  const char* name;
  RelFormatFunction format;
  Block block;
  const char* text;
};

// Decimals are cut, not rounded: 12345 is 12.345 and shows as 12,34. The sign must survive a whole
// part of zero, as in -0,50. The smallest LONG is written as a subtraction because 2147483648
// itself does not fit the type. Currency uses a point and groups of three digits, unlike the
// decimals.
const FixedFormatCase kDecimalFormatCases[] = {
    {"Decimal32Zero", RelFormatDecimal32, BlockWith<LONG>(0, 0x55), "0,00"},
    {"Decimal32Truncates", RelFormatDecimal32, BlockWith<LONG>(12345, 0x55), "12,34"},
    {"Decimal32NegativeBelowOne", RelFormatDecimal32, BlockWith<LONG>(-500, 0x55), "-0,50"},
    {"Decimal32SevenThousandths", RelFormatDecimal32, BlockWith<LONG>(7, 0x55), "0,00"},
    {"Decimal32Min", RelFormatDecimal32, BlockWith<LONG>(-2147483647 - 1, 0x55), "-2147483,64"},
    {"Decimal64", RelFormatDecimal64, BlockWith<LONGLONG>(-123456789), "-12,34"},
    {"Decimal64Max", RelFormatDecimal64, BlockWith<LONGLONG>(9223372036854775807), "922337203685,47"},
    {"CurrencyFourDecimals", RelFormatCurrency, BlockWith<LONGLONG>(123457), "12.3457"},
    {"CurrencyGroups", RelFormatCurrency, BlockWith<LONGLONG>(-12345678901234), "-1 234 567 890.1234"},
};

class FixedFormat : public testing::TestWithParam<FixedFormatCase> {};

TEST_P(FixedFormat, ShowsTheValue) {
  CString text("previous");
  GetParam().format(GetParam().block.data(), nullptr, nullptr, text, 0);
  EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Blocks, FixedFormat, testing::ValuesIn(kDecimalFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Decimal32 drops what follows the third decimal, so 1,2345 gives 1234, while currency rounds:
// 12,34567 gives 123457, not 123456. Currency accepts a comma as well as its own text with a point
// and a group separator. Letters give 0.
const ReadingCase kDecimalReadingCases[] = {
    {"Decimal32NegativeHalf", RelGetDecimal32, "-0,5", BytesOf<LONG>(-500)},
    {"Decimal32LooksAtThreeDecimals", RelGetDecimal32, "1,2345", BytesOf<LONG>(1234)},
    {"Decimal32Letters", RelGetDecimal32, "abc", BytesOf<LONG>(0)},
    {"Decimal64", RelGetDecimal64, "12,5", BytesOf<LONGLONG>(125000000)},
    {"CurrencyRoundsAtTheFifthDecimal", RelGetCurrency, "12,34567", BytesOf<LONGLONG>(123457)},
    {"CurrencyReadsItsOwnText", RelGetCurrency, "-1 234.5678", BytesOf<LONGLONG>(-12345678)},
};

class DecimalControlReading : public ControlReading {};

TEST_P(DecimalControlReading, CountsTheUnits) { ExpectReading(); }

INSTANTIATE_TEST_SUITE_P(FixedPoint, DecimalControlReading, testing::ValuesIn(kDecimalReadingCases), RowName);

// A user may read back a text without editing it, so Set can't shorten it as Format does: 12,34
// would come back as 12340 instead of 12345. At least two decimals are shown, hence 0,50.
TEST(DecimalSet, ShowsEveryDecimalSoThatNothingIsLost) {
  ParamControlFixture controls;
  RelSetDecimal32(&controls.m_edit, BlockWith<LONG>(12345).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "12,345");
  RelSetDecimal64(&controls.m_edit, BlockWith<LONGLONG>(5000000).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "0,50");
  RelSetCurrency(&controls.m_edit, BlockWith<LONGLONG>(123457).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "12.3457");
}

}  // namespace
}  // namespace orva::test
