// The choice relations: booleans, quarters, relative dates and list-format variables, with the
// library's strings in both languages.
#include "relations/RelationFunctions.h"

#include <memory>

#include "dictionary/Variable.h"
#include "relations/LibraryStrings.h"
#include "tests/relations/ValueTestSupport.h"

namespace orva::test {
namespace {

CString Formatted(RelFormatFunction format, LONG value, DVariable* variable = nullptr) {
  CString text("previous");
  format(BlockWith(value, 0x33).data(), variable, nullptr, text, 0);
  return text;
}

struct ChoiceFormatCase {
  const char* name;
  RelFormatFunction format;
  LONG value;
  const char* french;
  const char* german;
};

const ChoiceFormatCase kChoiceCases[] = {
    {"BoolFalse", RelFormatBool, 0, "Faux", "Falsch"},
    {"BoolTrue", RelFormatBool, 1, "Vrai", "Richtig"},
    {"BoolOtherIsEmpty", RelFormatBool, 2, "", ""},
    {"BoolMinusOneIsEmpty", RelFormatBool, -1, "", ""},
    {"OldBoolIsBool", RelFormatOldBool, 1, "Vrai", "Richtig"},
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
    ScopedLanguage language(kLangFrench);
    EXPECT_STREQ(Formatted(GetParam().format, GetParam().value), Utf8ToAnsi(GetParam().french).c_str());
  }
  ScopedLanguage language(kLangSwissGerman);
  EXPECT_STREQ(Formatted(GetParam().format, GetParam().value), Utf8ToAnsi(GetParam().german).c_str());
}

INSTANTIATE_TEST_SUITE_P(Values, ChoiceFormat, testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OldBool, IsTheSameFunctionAsBool) {
  EXPECT_EQ(reinterpret_cast<void*>(&RelFormatOldBool), reinterpret_cast<void*>(&RelFormatBool));
}

TEST(CommonWords, MissingWordIsEmpty) {
  ScopedLanguage language(kLangFrench);
  EXPECT_STREQ(CommonWord(0), "Oui");
  EXPECT_TRUE(CommonWord(999).IsEmpty());
  EXPECT_TRUE(CommonWord(-1).IsEmpty());
}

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
  EXPECT_TRUE(Formatted(RelFormatFormat, 1, variable.get()).IsEmpty());
  EXPECT_TRUE(Formatted(RelFormatFormat, 6, nullptr).IsEmpty());
}

}  // namespace
}  // namespace orva::test
