// The choice relations: booleans, quarters, relative dates and list-format variables, with the
// library's strings in both languages.
#include "relations/RelationFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dictionary/Variable.h"
#include "relations/LibraryStrings.h"
#include "tests/relations/ParamControlFixture.h"
#include "tests/relations/ValueTestSupport.h"

namespace orva::test {
namespace {

// Runs a format on a block that starts with the LONG value. The text is filled beforehand, so a
// row expecting an empty text passes only if the format clears it. Relations that need no list
// leave the variable null.
CString Formatted(RelFormatFunction format, LONG value, DVariable* variable = nullptr) {
  CString text("previous");
  format(BlockWith(value, 0x33).data(), variable, nullptr, text, 0);
  return text;
}

// The expected texts are held as UTF-8 and converted to ANSI when compared, which matters for
// accented words such as "Quatrième".
struct ChoiceFormatCase {
  const char* name;
  RelFormatFunction format;
  LONG value;
  const char* french;
  const char* german;
};

// Values count from zero, so quarter 3 is the fourth and choice 12 is the last relative date. One
// step outside the range on either side gives an empty text. Booleans accept just 0 and 1: neither
// 2 nor -1 counts as true.
const ChoiceFormatCase kChoiceCases[] = {
    {"BoolFalse", RelFormatBool, 0, "Faux", "Falsch"},
    {"BoolTrue", RelFormatBool, 1, "Vrai", "Richtig"},
    {"BoolOtherIsEmpty", RelFormatBool, 2, "", ""},
    {"BoolMinusOneIsEmpty", RelFormatBool, -1, "", ""},
    {"OldBoolIsBool", RelFormatOldBool, 1, "Vrai", "Richtig"},
    {"OldBoolFalse", RelFormatOldBool, 0, "Faux", "Falsch"},
    {"OldBoolOtherIsEmpty", RelFormatOldBool, 2, "", ""},
    {"FirstQuarter", RelFormatQuarter, 0, "Premier trimestre", "Erstes Quartal"},
    {"FourthQuarter", RelFormatQuarter, 3, "Quatrième trimestre", "Viertes Quartal"},
    {"FifthQuarterIsEmpty", RelFormatQuarter, 4, "", ""},
    {"NegativeQuarterIsEmpty", RelFormatQuarter, -1, "", ""},
    {"Today", RelFormatFromToday, 0, "Aujourd'hui", "Heute"},
    {"MoreThanAYear", RelFormatFromToday, 12, "Plus d'un an", "Mehr als ein Jahr"},
    {"ChoiceThirteenIsEmpty", RelFormatFromToday, 13, "", ""},
};

class ChoiceFormat : public testing::TestWithParam<ChoiceFormatCase> {};

TEST_P(ChoiceFormat, ShowsTheLibraryStringInTheCurrentLanguage) {
  {
    // The inner braces destroy this language scope before the German one is built. Formatting the
    // same value again then shows that the string is looked up at each call and not kept from the
    // first.
    ScopedLanguage language(kLangFrench);
    EXPECT_STREQ(Formatted(GetParam().format, GetParam().value), Utf8ToAnsi(GetParam().french).c_str());
  }
  ScopedLanguage language(kLangSwissGerman);
  EXPECT_STREQ(Formatted(GetParam().format, GetParam().value), Utf8ToAnsi(GetParam().german).c_str());
}

INSTANTIATE_TEST_SUITE_P(Values, ChoiceFormat, testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Index 0 is a real word, so it cannot serve as a marker for "none". Indexes past the end or below
// zero give an empty string.
TEST(CommonWords, MissingWordIsEmpty) {
  ScopedLanguage language(kLangFrench);
  EXPECT_STREQ(CommonWord(0), "Oui");
  EXPECT_TRUE(CommonWord(999).IsEmpty());
  EXPECT_TRUE(CommonWord(-1).IsEmpty());
}

// Builds a four-byte integer variable whose list text has one "value|label" item per line. The
// caller owns it and must keep it alive while a relation uses the pointer.
std::unique_ptr<DVariable> ListVariable(const char* listText) {
  VariableLayout layout;
  layout.type = eTypeInt32;
  layout.capacity = 4;
  return std::make_unique<DVariable>(CString("COLOR"), CString("Couleur"), layout, CString(listText));
}

TEST(ListFormat, ShowsTheItemCarryingTheValueNotTheLineAtThatPosition) {
  const auto variable = ListVariable("5|Rouge\n6|Vert\n7|Bleu");
  EXPECT_STREQ(Formatted(RelFormatFormat, 6, variable.get()), "Vert");
  EXPECT_STREQ(Formatted(RelFormatFormat, 7, variable.get()), "Bleu");
  // 1 is a valid line position, that of "Vert", but no item carries the value 1, so the text is
  // empty. Without a variable there is no list to search, and the result is empty too.
  EXPECT_TRUE(Formatted(RelFormatFormat, 1, variable.get()).IsEmpty());
  EXPECT_TRUE(Formatted(RelFormatFormat, 6, nullptr).IsEmpty());
}

// Copies the lines out in display order, so a test can compare both content and order at once.
std::vector<std::string> Lines(CComboBox& list) {
  std::vector<std::string> lines;
  for (int line = 0; line < list.GetCount(); ++line) {
    CString text;
    list.GetLBText(line, text);
    lines.push_back(text.str());
  }
  return lines;
}

// Member order matters. The language is set before the controls exist, and m_list refers into
// m_controls, so it must be declared after it.
class ChoiceList : public testing::Test {
 protected:
  ScopedLanguage m_language{kLangFrench};
  ParamControlFixture m_controls;
  CComboBox& m_list = m_controls.m_list;
};

TEST_F(ChoiceList, BoolListOffersFalseThenTrueWithFalseSelected) {
  RelBoolListInit(nullptr, nullptr, 0, &m_list, nullptr, nullptr, 0);
  EXPECT_EQ(Lines(m_list), (std::vector<std::string>{"Faux", "Vrai"}));
  EXPECT_EQ(m_list.GetCurSel(), 0);
  // The block starts with 7, so the 0 read from the first line must really be written. Comparing
  // whole blocks also shows that the bytes after the LONG stay as they were.
  Block block = BlockWith<LONG>(7, 0xEE);
  RelGetComboIndex(&m_list, block.data(), nullptr, 0);
  EXPECT_EQ(block, BlockWith<LONG>(0, 0xEE));
}

TEST_F(ChoiceList, BoolListInGerman) {
  // Overrides the fixture's French for this test. As a local it is destroyed before the fixture's
  // own scope, so the two unwind in reverse order.
  ScopedLanguage german(kLangSwissGerman);
  RelBoolListInit(nullptr, nullptr, 0, &m_list, nullptr, nullptr, 0);
  EXPECT_EQ(Lines(m_list), (std::vector<std::string>{"Falsch", "Richtig"}));
}

TEST_F(ChoiceList, QuarterAndRelativeDateListsInIdOrder) {
  RelQuarterListInit(nullptr, nullptr, 0, &m_list, nullptr, nullptr, 0);
  // A fatal check, because back() on an empty vector would be undefined.
  ASSERT_EQ(m_list.GetCount(), 4);
  EXPECT_EQ(Lines(m_list).back(), Utf8ToAnsi("Quatrième trimestre"));
  EXPECT_EQ(m_list.GetCurSel(), 0);
  // The same combo box serves both lists, so the quarter lines are removed first and the count of
  // 13 covers the relative dates alone.
  m_list.ResetContent();
  RelFromTodayInit(nullptr, nullptr, 0, &m_list, nullptr, nullptr, 0);
  const auto lines = Lines(m_list);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines.front(), "Aujourd'hui");
  EXPECT_EQ(lines[2], "Plus d'un jour");
  EXPECT_EQ(lines.back(), "Plus d'un an");
  EXPECT_EQ(m_list.GetCurSel(), 0);
}

TEST_F(ChoiceList, ComboIndexStoresAndSelectsPositions) {
  RelQuarterListInit(nullptr, nullptr, 0, &m_list, nullptr, nullptr, 0);
  RelSetComboIndex(&m_list, BlockWith<LONG>(2).data(), 0);
  EXPECT_EQ(m_list.GetCurSel(), 2);
  // With nothing selected, this reading still returns 1 and stores -1 as the position.
  m_list.SetCurSel(-1);
  Block block = BlockWith<LONG>(3);
  EXPECT_EQ(RelGetComboIndex(&m_list, block.data(), nullptr, 0), 1);
  EXPECT_EQ(ReadBlock<LONG>(block.data()), -1);
}

class ListFormatControl : public ChoiceList {
 protected:
  std::unique_ptr<DVariable> m_variable = ListVariable("5|Rouge\n6|Vert\n7|Bleu");
  // Reads m_variable when called, so a test that wants another list must replace the variable
  // before calling this.
  void Fill() { RelFormatListInit(nullptr, m_variable.get(), 0, &m_list, nullptr, nullptr, 0); }
};

TEST_F(ListFormatControl, LinesCarryTheirItemValues) {
  Fill();
  EXPECT_EQ(Lines(m_list), (std::vector<std::string>{"Rouge", "Vert", "Bleu"}));
  EXPECT_EQ(m_list.GetCurSel(), 0);
  Block block = BlockWith<LONG>(0, 0xEE);
  EXPECT_EQ(RelGetFormatIndex(&m_list, block.data(), nullptr, 0), 1);
  // The selected line is at position 0, but the block receives the value 5 that its item carries.
  EXPECT_EQ(block, BlockWith<LONG>(5, 0xEE));
}

TEST_F(ListFormatControl, SetSelectsTheLineCarryingTheValue) {
  Fill();
  RelSetFormatIndex(&m_list, BlockWith<LONG>(7).data(), 0);
  EXPECT_EQ(m_list.GetCurSel(), 2);
  Block block;
  RelGetFormatIndex(&m_list, block.data(), nullptr, 0);
  EXPECT_EQ(ReadBlock<LONG>(block.data()), 7);
}

TEST_F(ListFormatControl, SetWithAValueNoLineCarriesChangesNothing) {
  Fill();
  m_list.SetCurSel(1);
  RelSetFormatIndex(&m_list, BlockWith<LONG>(2).data(), 0);
  EXPECT_EQ(m_list.GetCurSel(), 1);
}

// Line data in a combo box is unsigned, so -3 must come back as the same signed LONG.
TEST_F(ListFormatControl, NegativeItemValuesSurviveTheLineData) {
  m_variable = ListVariable("-3|Moins\n0|Zero");
  Fill();
  Block block;
  RelGetFormatIndex(&m_list, block.data(), nullptr, 0);
  EXPECT_EQ(ReadBlock<LONG>(block.data()), -3);
}

TEST_F(ListFormatControl, EmptyListTextGivesAnEmptyListThatCannotBeRead) {
  m_variable = ListVariable("");
  Fill();
  EXPECT_EQ(m_list.GetCount(), 0);
  // Unlike the position reading, this one returns 0 when no line is selected and leaves the
  // block's 9 in place.
  Block block = BlockWith<LONG>(9, 0xEE);
  EXPECT_EQ(RelGetFormatIndex(&m_list, block.data(), nullptr, 0), 0);
  EXPECT_EQ(block, BlockWith<LONG>(9, 0xEE));
}

}  // namespace
}  // namespace orva::test
