// The real-number relations: display with the variable's decimals and the regional separator,
// and the edit texts read back.
#include "relations/RelationFunctions.h"

#include <cmath>
#include <limits>
#include <memory>

#include "dictionary/Variable.h"
#include "relations/ParamControl.h"
#include "tests/relations/ControlReadingFixture.h"

namespace orva::test {
namespace {

// Checks the real-number relations in both directions. A table of blocks goes through the Format
// functions, a table of typed texts goes through the Get functions, and a third table chains Get,
// Set and Get on one edit box to show that the value survives being displayed. Regional settings
// are scoped to each format and round-trip case, because the decimal and grouping separators
// depend on them. The variable built here matters only for its precision, the number of decimals a
// Format function shows.
std::unique_ptr<DVariable> RealVariable(BYTE precision) {
  return std::make_unique<DVariable>(CString("PRICE"), CString("Prix"), VariableLayout{eTypeDouble, 8, 1, 0, precision});
}

struct RealFormatCase {
  const char* name;
  RelFormatFunction format;
  Block block;
  int precision;  // -1: no variable
  LANGID region;
  const char* text;
};

// 2.5 and 0.75 are exact in binary, so rounding them to 0 and 1 decimals is a true tie. The
// expected "2" and "0,8" both end on the even digit, whereas rounding half up would turn 2.5 into
// "3". NaN and infinity give an empty text rather than a word for them.
const RealFormatCase kRealFormatCases[] = {
    {"DoubleWithoutVariableShowsTwoDecimals", RelFormatDouble, BlockWith(3.14159), -1, kLangFrench, "3,14"},
    {"DoubleWithVariablePrecision", RelFormatDouble, BlockWith(3.14159), 4, kLangFrench, "3,1416"},
    {"DoubleNoDecimals", RelFormatDouble, BlockWith(2.5), 0, kLangFrench, "2"},
    {"DoubleGroupsThousands", RelFormatDouble, BlockWith(-1234567.891), -1, kLangFrench, "-1 234 567,89"},
    {"DoubleSwissSeparator", RelFormatDouble, BlockWith(0.5), -1, kLangSwissGerman, "0.50"},
    {"DoubleNaNIsEmpty", RelFormatDouble, BlockWith(std::nan("")), -1, kLangFrench, ""},
    {"DoubleInfinityIsEmpty", RelFormatDouble, BlockWith(std::numeric_limits<double>::infinity()), -1, kLangFrench, ""},
    {"FloatWithoutVariable", RelFormatFloat, BlockWith(1.25f), -1, kLangFrench, "1,25"},
    {"FloatReadsFourBytesOnly", RelFormatFloat, BlockWith(0.75f, 0xFF), 1, kLangFrench, "0,8"},
};

class RealFormat : public testing::TestWithParam<RealFormatCase> {};

TEST_P(RealFormat, ShowsTheNumberRegionally) {
  ScopedRegionalSettings region(GetParam().region);
  // A precision of -1 leaves this pointer null, which is how a Format function is called without a
  // variable. The local owns the variable, so the raw pointer passed below stays valid during the
  // call.
  const auto variable = GetParam().precision >= 0 ? RealVariable(BYTE(GetParam().precision)) : nullptr;
  // Starting from a non-empty text makes the NaN and infinity rows meaningful: a function that
  // returned without touching the text would leave "previous" and fail.
  CString text("previous");
  GetParam().format(GetParam().block.data(), variable.get(), nullptr, text, 0);
  EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Blocks, RealFormat, testing::ValuesIn(kRealFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected bytes are those of the exact type: 0.1f differs from 0.1, so the float Get has to
// narrow what it parses. 1e39 lies above the largest float, about 3.4e38, and must give that
// largest value. Letters read as zero.
const ReadingCase kRealReadingCases[] = {
    {"DoubleComma", RelGetDouble, "3,14", BytesOf(3.14)},
    {"DoubleFullStop", RelGetDouble, "3.14", BytesOf(3.14)},
    {"DoubleRegionalGroups", RelGetDouble, "1 234,5", BytesOf(1234.5)},
    {"DoubleLetters", RelGetDouble, "abc", BytesOf(0.0)},
    {"FloatRoundedToSinglePrecision", RelGetFloat, "0,1", BytesOf(0.1f)},
    {"FloatOverflowSaturates", RelGetFloat, "1e39", BytesOf(std::numeric_limits<float>::max())},
    {"DoubleOverflowSaturates", RelGetDouble, "-1e999", BytesOf(-std::numeric_limits<double>::max())},
};

class RealControlReading : public ControlReading {};

TEST_P(RealControlReading, ReadsTheNumber) { ExpectReading(); }

INSTANTIATE_TEST_SUITE_P(Reals, RealControlReading, testing::ValuesIn(kRealReadingCases), RowName);

// What a user types, read, shown back by Set and read again, is the same value: an overflowing
// text saturates rather than becoming an infinity that Set cannot show.
struct RealRoundTripCase {
  const char* name;
  RelGetFunction get;
  RelSetFunction set;
  const char* text;
};

class RealRoundTrip : public testing::TestWithParam<RealRoundTripCase> {
 protected:
  // Declared before the controls, so the settings are in force when the window is created and are
  // destroyed after it.
  ScopedRegionalSettings m_region{kLangFrench};
  ParamControlFixture m_controls;
};

TEST_P(RealRoundTrip, GetSetGetKeepsTheValue) {
  const RealRoundTripCase& c = GetParam();
  m_controls.m_edit.SetWindowText(c.text);
  // Both blocks start zeroed because the comparison at the end covers whole blocks: a float Get
  // fills 4 bytes, and the remaining ones must be equal too.
  Block first{};
  // A fatal check, since showing and rereading a value that was not read would prove nothing.
  ASSERT_EQ(c.get(&m_controls.m_edit, first.data(), nullptr, 0), 1);
  c.set(&m_controls.m_edit, first.data(), 0);
  Block second{};
  ASSERT_EQ(c.get(&m_controls.m_edit, second.data(), nullptr, 0), 1);
  EXPECT_EQ(first, second) << "shown as \"" << ControlText(&m_controls.m_edit) << "\"";
}

// The largest double is the delicate row: a Set that rounded its text upwards would make the
// second Get overflow. -1e999 is beyond the range of double as well as float, so the float Get
// meets an overflow before any narrowing.
const RealRoundTripCase kRoundTrips[] = {
    {"DoubleOverflow", RelGetDouble, RelSetDouble, "1e999"},
    {"DoubleNegativeOverflow", RelGetDouble, RelSetDouble, "-1e999"},
    {"DoubleLargest", RelGetDouble, RelSetDouble, "1,7976931348623157e308"},
    {"DoubleUnderflow", RelGetDouble, RelSetDouble, "1e-999"},
    {"FloatOverflow", RelGetFloat, RelSetFloat, "1e39"},
    {"FloatOfADoubleOverflow", RelGetFloat, RelSetFloat, "-1e999"},
    {"FloatTenth", RelGetFloat, RelSetFloat, "0,1"},
};

INSTANTIATE_TEST_SUITE_P(Reals, RealRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RealSet, ShortestTextWithAFullStop) {
  ParamControlFixture controls;
  RelSetDouble(&controls.m_edit, BlockWith(0.1).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "0.1");
  // Widened to double, 0.1f is about 0.10000000149, so "0.1" comes out only if the shortest text
  // is sought at single precision.
  RelSetFloat(&controls.m_edit, BlockWith(0.1f).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "0.1");
}

}  // namespace
}  // namespace orva::test
