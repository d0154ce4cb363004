// The relation functions as a whole: Set then Get gives back every value of every type (under
// both names of the functions exported under two), a Get writes only the bytes of its value,
// and the no-op Inits change nothing.
#include "relations/RelationFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "relations/ParamControl.h"
#include "tests/relations/ParamControlFixture.h"
#include "tests/relations/ValueTestSupport.h"

namespace orva::test {
namespace {

// For floating types this is the smallest positive normal value, not the most negative one, so the
// Double and Float rows below take their lower bound from lowest() instead.
template <typename T>
constexpr T kMin = std::numeric_limits<T>::min();
template <typename T>
constexpr T kMax = std::numeric_limits<T>::max();

enum class Control { kEdit, kList };

// One value to send through a control: `set` shows `block` as text, and `get` must rebuild the
// same bytes from that text alone.
struct RoundTripCase {
  const char* name;
  RelSetFunction set;
  RelGetFunction get;
  Block block;
  // Texts count their closing zero: "Lausanne" is 8 letters and so 9 bytes, and the 79-letter text
  // fills the block's 80.
  int valueBytes;  // the bytes Get writes
};

// Values at the ends of each type's range, plus those that a passage through text loses most
// easily: subnormals, fractions without an exact binary form, and negative zero, which equals zero
// as a number and differs only in its bytes. Dates are day, month, then the year with its low byte
// first: 0x0F, 0x27 is 0x270F, the year 9999, and 0xE8, 0x07 is 2024, a leap year. Times run from
// hundredths up to hours.
const RoundTripCase kRoundTripCases[] = {
    {"Int8Min", RelSetInt8, RelGetInt8, BlockWith(kMin<std::int8_t>), 1},
    {"Int8Max", RelSetInt8, RelGetInt8, BlockWith(kMax<std::int8_t>), 1},
    {"UInt8Max", RelSetUInt8, RelGetUInt8, BlockWith(kMax<std::uint8_t>), 1},
    {"Int16Min", RelSetInt16, RelGetInt16, BlockWith(kMin<std::int16_t>), 2},
    {"UInt16Max", RelSetUInt16, RelGetUInt16, BlockWith(kMax<std::uint16_t>), 2},
    {"IntMin", RelSetInt, RelGetInt, BlockWith(kMin<std::int32_t>), 4},
    {"IntMax", RelSetInt, RelGetInt, BlockWith(kMax<std::int32_t>), 4},
    {"Int32Zero", RelSetInt32, RelGetInt32, BlockWith<std::int32_t>(0), 4},
    {"Int32Min", RelSetInt32, RelGetInt32, BlockWith(kMin<std::int32_t>), 4},
    {"Int32Max", RelSetInt32, RelGetInt32, BlockWith(kMax<std::int32_t>), 4},
    {"UInt32Max", RelSetUInt32, RelGetUInt32, BlockWith(kMax<std::uint32_t>), 4},
    {"Int64Min", RelSetInt64, RelGetInt64, BlockWith(kMin<std::int64_t>), 8},
    {"Int64Max", RelSetInt64, RelGetInt64, BlockWith(kMax<std::int64_t>), 8},
    {"UInt64Max", RelSetUInt64, RelGetUInt64, BlockWith(kMax<std::uint64_t>), 8},
    {"DoubleMax", RelSetDouble, RelGetDouble, BlockWith(kMax<double>), 8},
    {"DoubleLowest", RelSetDouble, RelGetDouble, BlockWith(std::numeric_limits<double>::lowest()), 8},
    {"DoubleSmallestSubnormal", RelSetDouble, RelGetDouble, BlockWith(std::numeric_limits<double>::denorm_min()), 8},
    {"DoubleNegativeZero", RelSetDouble, RelGetDouble, BlockWith(-0.0), 8},
    {"DoubleThird", RelSetDouble, RelGetDouble, BlockWith(1.0 / 3.0), 8},
    {"FloatMax", RelSetFloat, RelGetFloat, BlockWith(kMax<float>), 4},
    {"FloatLowest", RelSetFloat, RelGetFloat, BlockWith(std::numeric_limits<float>::lowest()), 4},
    {"FloatSmallestSubnormal", RelSetFloat, RelGetFloat, BlockWith(std::numeric_limits<float>::denorm_min()), 4},
    {"FloatNegativeZero", RelSetFloat, RelGetFloat, BlockWith(-0.0f), 4},
    {"FloatTenth", RelSetFloat, RelGetFloat, BlockWith(0.1f), 4},
    {"Decimal32Min", RelSetDecimal32, RelGetDecimal32, BlockWith(kMin<LONG>), 4},
    {"Decimal32Max", RelSetDecimal32, RelGetDecimal32, BlockWith(kMax<LONG>), 4},
    {"Decimal32ThirdDecimal", RelSetDecimal32, RelGetDecimal32, BlockWith<LONG>(12345), 4},
    {"Decimal32NegativeBelowOne", RelSetDecimal32, RelGetDecimal32, BlockWith<LONG>(-7), 4},
    {"Decimal64Min", RelSetDecimal64, RelGetDecimal64, BlockWith(kMin<LONGLONG>), 8},
    {"Decimal64Max", RelSetDecimal64, RelGetDecimal64, BlockWith(kMax<LONGLONG>), 8},
    {"Decimal64SeventhDecimal", RelSetDecimal64, RelGetDecimal64, BlockWith<LONGLONG>(-1), 8},
    {"CurrencyMin", RelSetCurrency, RelGetCurrency, BlockWith(kMin<LONGLONG>), 8},
    {"CurrencyMax", RelSetCurrency, RelGetCurrency, BlockWith(kMax<LONGLONG>), 8},
    {"CurrencyZero", RelSetCurrency, RelGetCurrency, BlockWith<LONGLONG>(0), 8},
    {"EmptyDate", RelSetDate, RelGetDate, BlockOf({0, 0, 0, 0}), 4},
    {"FirstDate", RelSetDate, RelGetDate, BlockOf({1, 1, 1, 0}), 4},
    {"LastDate", RelSetDate, RelGetDate, BlockOf({31, 12, 0x0F, 0x27}), 4},
    {"LeapDay", RelSetDate, RelGetDate, BlockOf({29, 2, 0xE8, 0x07}), 4},
    {"Midnight", RelSetTime, RelGetTime, BlockOf({0, 0, 0, 0}), 4},
    {"LastHundredth", RelSetTime, RelGetTime, BlockOf({99, 59, 59, 23}), 4},
    {"EmptyText", RelSetText, RelGetText, BlockWithText(""), 1},
    {"LongestText", RelSetText, RelGetText, BlockWithText(std::string(79, '\xE9').c_str()), 80},
    {"ComboText", RelSetComboText, RelGetComboText, BlockWithText("Lausanne"), 9},
    {"StringObject", RelSetCString, RelGetCString, BlockWithText("Abc d"), 6},
    {"CharHighByte", RelSetChar, RelGetChar, BlockOf({0xFF}), 1},
    {"CharZero", RelSetChar, RelGetChar, BlockOf({0}), 1},
    {"ZeroGuid", RelSetGuid, RelGetGuid, BlockOf(std::vector<BYTE>(16, 0)), 16},
    {"AllBitsGuid", RelSetGuid, RelGetGuid, BlockOf(std::vector<BYTE>(16, 0xFF)), 16},
};

class SetThenGet : public testing::TestWithParam<RoundTripCase> {
 protected:
  // Declared before the controls, so it is constructed before the windows exist and destroyed
  // after them.
  ScopedRegionalSettings m_region{kLangFrench};
  ParamControlFixture m_controls;
};

TEST_P(SetThenGet, GivesBackTheSameBytesAndWritesNoOther) {
  const RoundTripCase& row = GetParam();
  row.set(&m_controls.m_edit, row.block.data(), 0);
  Block read;
  // A filler other than zero, so that a Get clearing the rest of the block is caught as well as
  // one copying too much.
  read.fill(0xA5);
  EXPECT_EQ(row.get(&m_controls.m_edit, read.data(), nullptr, 0), 1);
  // Kept for the failure message: the text tells whether Set showed the wrong value or Get misread
  // a right one.
  const CString shown = ControlText(&m_controls.m_edit);
  for (int i = 0; i < kParamBlockSize; ++i) {
    // For Int16Min, bytes 0 and 1 must be 0x00 and 0x80 from the row, and bytes 2 to 79 must still
    // hold the filler.
    const BYTE expected = i < row.valueBytes ? row.block[std::size_t(i)] : BYTE(0xA5);
    // An assertion rather than an expectation, so a wrong value reports its first bad byte and not
    // dozens.
    ASSERT_EQ(read[std::size_t(i)], expected) << "byte " << i << " after showing \"" << shown.GetString() << "\"";
  }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Values, SetThenGet, testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the whole table on a single pair of controls, so each Set must also replace the text left
// by the row before.
TEST(SwissSettings, SetThenGetKeepsRealsDatesAndTimes) {
  ScopedRegionalSettings region(kLangSwissGerman);
  ParamControlFixture controls;
  for (const RoundTripCase& row : kRoundTripCases) {
    row.set(&controls.m_edit, row.block.data(), 0);
    Block read = row.block;
    // XOR with a non-zero constant changes the byte whatever it held (0x00 becomes 0x5A), so a Get
    // that writes nothing fails. The other bytes start out right, which lets whole blocks be
    // compared without valueBytes.
    read[0] ^= 0x5A;
    row.get(&controls.m_edit, read.data(), nullptr, 0);
    EXPECT_EQ(read, row.block) << row.name;
  }
}

TEST(NoOpInit, LeavesTheEditBoxAsItWas) {
  ParamControlFixture controls;
  controls.m_edit.SetWindowText("12");
  const UINT limit = controls.m_edit.GetLimitText();
  // Differs from the text already shown, so an Init that displayed the block's value would be
  // noticed.
  const Block block = BlockWithText("34");
  for (RelInitFunction init : {RelIntInit, RelInt8Init, RelInt16Init, RelInt32Init, RelInt64Init, RelUInt8Init,
                               RelUInt16Init, RelUInt32Init, RelUInt64Init, RelDoubleInit, RelFloatInit,
                               RelDecimal32Init, RelDecimal64Init, RelCurrencyInit, RelDateInit, RelTimeInit}) {
    // The same edit box serves every Init in turn, and the pointers other than the box and the
    // block are null, so an Init added to this list has to cope with null there.
    init(nullptr, nullptr, 0, &controls.m_edit, block.data(), nullptr, 0);
    EXPECT_STREQ(ControlText(&controls.m_edit), "12");
    EXPECT_EQ(controls.m_edit.GetLimitText(), limit);
  }
}

}  // namespace
}  // namespace orva::test
