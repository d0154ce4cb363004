// The text, character and string-object relations: their Format, Get, Set and Init, with the
// 79-byte bound of a block text.
#include "relations/RelationFunctions.h"

#include <memory>
#include <string>

#include "dictionary/Variable.h"
#include "relations/ParamControl.h"
#include "tests/relations/ControlReadingFixture.h"

namespace orva::test {
namespace {

// Drives the text relation functions directly, with parameter blocks on one side and a CString or
// an edit control on the other. Format and Set are checked from block to text, Get from control
// text to block, and Init by the length limit it leaves on the edit box. Functions expected to
// behave alike share a loop or a row table, so one set of expectations holds for the whole group.
TEST(TextFormat, ShowsTheBlockTextUpToItsTerminator) {
  for (RelFormatFunction format : {RelFormatText, RelFormatCString}) {
    const Block block = BlockWithText("Dupont", 'x');
    CString text("previous");
    format(block.data(), nullptr, nullptr, text, 0);
    EXPECT_STREQ(text, "Dupont");
  }
}

TEST(TextFormat, BlockWithoutTerminatorIsReadForAt79Bytes) {
  for (RelFormatFunction format : {RelFormatText, RelFormatCString}) {
    Block block;
    // No byte of this block is zero, so only the length bound can stop the read.
    block.fill('a');
    CString text;
    format(block.data(), nullptr, nullptr, text, 0);
    EXPECT_EQ(text.GetLength(), 79);
  }
}

TEST(CharFormat, FirstByteOrNothing) {
  CString text("previous");
  RelFormatChar(BlockOf({0xE9, 'z'}).data(), nullptr, nullptr, text, 0);
  EXPECT_STREQ(text, "\xE9");
  RelFormatChar(BlockOf({0, 'z'}).data(), nullptr, nullptr, text, 0);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text.GetLength(), 0);
}

// The last column lists the bytes expected in the block: "Ab" as a string object gives 'A', 'b',
// 0, while a character relation stores the single byte 'x' of "xyz" and no terminator.
const ReadingCase kTextReadingCases[] = {
    {"EmptyText", RelGetText, "", {0}},
    {"Text", RelGetText, "Dupont", {'D', 'u', 'p', 'o', 'n', 't', 0}},
    {"ComboTextNameReadsAlike", RelGetComboText, "ab", {'a', 'b', 0}},
    {"StringObject", RelGetCString, "Ab", {'A', 'b', 0}},
    {"CharIsTheFirstByte", RelGetChar, "xyz", {'x'}},
    {"CharOfEmptyTextIsZero", RelGetChar, "", {0}},
};

class TextReading : public ControlReading {};

TEST_P(TextReading, StoresTheTextAndItsTerminator) { ExpectReading(); }

INSTANTIATE_TEST_SUITE_P(Texts, TextReading, testing::ValuesIn(kTextReadingCases), RowName);

TEST(TextGet, LongTextIsCutTo79Bytes) {
  ParamControlFixture controls;
  controls.m_edit.SetWindowText(std::string(100, 'q').c_str());
  for (RelGetFunction get : {RelGetText, RelGetCString}) {
    Block block;
    // The 0xA5 filler makes the zero expected at index 79 meaningful: it can only be there because
    // Get wrote it behind the 79 characters.
    block.fill(0xA5);
    get(&controls.m_edit, block.data(), nullptr, 0);
    EXPECT_EQ(BlockText(block.data()), CString(std::string(79, 'q')));
    EXPECT_EQ(block[79], 0);
  }
}

struct TextLimitCase {
  const char* name;
  signed char type;
  int capacity;
  UINT limit;
};

// The limit is the capacity less one for the terminator, so 31 gives 30, except for fixed-width
// text and single characters, which use it whole. The last row shows the upper bound: 256 would
// give 255 but is held to 79.
const TextLimitCase kLimitCases[] = {
    {"TextLeavesRoomForTheTerminator", eTypeText, 31, 30},
    {"SecondTextKindAlike", eTypeText2, 31, 30},
    {"FixedWidthTextFillsItsCapacity", eTypeFixedText, 31, 31},
    {"StringObject", eTypeStringObject, 80, 79},
    {"CharacterTakesOne", eTypeChar, 1, 1},
    {"NeverMoreThanTheBlockHolds", eTypeText, 256, 79},
};

class TextInitLimit : public testing::TestWithParam<TextLimitCase> {};

TEST_P(TextInitLimit, LimitsTheEditBoxToTheField) {
  ParamControlFixture controls;
  DVariable variable("NAME", "Nom", VariableLayout{GetParam().type, GetParam().capacity, 1, 0, 0});
  RelTextInit(nullptr, &variable, 0, &controls.m_edit, nullptr, nullptr, 0);
  EXPECT_EQ(controls.m_edit.GetLimitText(), GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(Variables, TextInitLimit, testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextInit, WithoutVariableLeavesTheLimit) {
  ParamControlFixture controls;
  const UINT before = controls.m_edit.GetLimitText();
  RelTextInit(nullptr, nullptr, 0, &controls.m_edit, nullptr, nullptr, 0);
  EXPECT_EQ(controls.m_edit.GetLimitText(), before);
}

TEST(TextSet, ShowsTheBlockTextBoundedAt79Bytes) {
  ParamControlFixture controls;
  Block block;
  block.fill('z');
  for (RelSetFunction set : {RelSetText, RelSetComboText, RelSetCString}) {
    // Clearing the box first keeps one setter's text from passing as the result of the next.
    controls.m_edit.SetWindowText("");
    set(&controls.m_edit, block.data(), 0);
    EXPECT_EQ(ControlText(&controls.m_edit).GetLength(), 79);
  }
  RelSetChar(&controls.m_edit, BlockOf({'k', 'l'}).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "k");
}

}  // namespace
}  // namespace orva::test
