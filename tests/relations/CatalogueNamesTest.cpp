// Automatic names through the default catalogue: its rows' names, their Format functions and
// the library's strings give the texts a user sees for stored conditions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "dictionary/Condition.h"
#include "dictionary/Rubric.h"
#include "platform/Encoding.h"
#include "relations/Catalogue.h"
#include "tests/relations/ValueTestSupport.h"

namespace orva::test {
namespace {

// One stored condition and the automatic name expected for it in each language. The expected texts
// are UTF-8 and are converted to the ANSI code page before they are compared.
struct CatalogueNameCase {
  const char* name;
  const char* variable;
  int index;
  WORD relation;
  Block block;
  const char* french;
  const char* german;  // the headers are the host's and stay as they are
};

// The stored values are raw: 123456789 stands for 12.3456789 and must show as 12,34, where
// rounding would give 12,35. The quarter is counted from zero, so 2 is the third one.
const CatalogueNameCase kCases[] = {
    {"EveryRecord", "", 0, 1, {}, "<Tous>", "<Alle>"},
    {"IntegerArrayElement", "AMOUNTS", 2, 13, BlockWith<LONG>(100), "Montant[2] Est supérieur à 100",
     "Montant[2] Ist gleich oder grösser als 100"},
    {"DecimalTruncatedToTwoDecimals", "RATE", 0, 53, BlockWith<LONGLONG>(123456789), "Taux Est égal à 12,34",
     "Taux Ist gleich 12,34"},
    {"DateQuarter", "DUE", 0, 50, BlockWith<LONG>(2), "Echéance Est au Troisième trimestre",
     "Echéance Ist zum Drittes Quartal"},
    {"RelativeDate", "DUE", 0, 129, BlockWith<LONG>(0), "Echéance Date de Aujourd'hui",
     "Echéance Datiert auf den Heute"},
    {"TextPrefix", "NAME", 0, 41, BlockWithText("Du"), "Nom Commence par Du", "Nom Beginnt mit Du"},
    {"PlaceholderRowNamesNothing", "NAME", 0, 4, {}, "Nom", "Nom"},
};

class CatalogueNames : public testing::TestWithParam<CatalogueNameCase> {
 protected:
  // Builds the catalogue if it is not there yet; a further call leaves an existing one as it is.
  static void SetUpTestSuite() { InitORVAFilters(); }

  CatalogueNames() {
    // The layouts follow one another without gaps: five elements of 4 bytes end at 20, where RATE
    // starts; its 8 bytes end at 28 for DUE, whose 4 bytes end at 32 for NAME.
    m_rubric.AddVariable(std::make_unique<DVariable>("AMOUNTS", "Montant", VariableLayout{eTypeInt32, 4, 5, 0, 0}));
    m_rubric.AddVariable(std::make_unique<DVariable>("RATE", "Taux", VariableLayout{eTypeDecimal64, 8, 1, 20, 0}));
    m_rubric.AddVariable(std::make_unique<DVariable>("DUE", CString(Utf8ToAnsi("Echéance")), VariableLayout{eTypeDate, 4, 1, 28, 0}));
    m_rubric.AddVariable(std::make_unique<DVariable>("NAME", "Nom", VariableLayout{eTypeText, 31, 1, 32, 0}));
  }

  // Builds a fresh condition on each call, so nothing from the French name can carry over into the
  // German one. The language is pinned before the name is formatted, because the relation's text
  // is looked up at that moment.
  CString NameIn(LANGID language) {
    ScopedLanguage pinned(language);
    CCondition condition;
    condition.SetName("", 1);
    condition.SetVariable(GetParam().variable);
    condition.m_arrayIndex = GetParam().index;
    condition.m_relation = GetParam().relation;
    // Copies the whole parameter block, whatever the size of the value in it, so the bytes after a
    // short value are defined too.
    std::memcpy(condition.m_param, GetParam().block.data(), kParamBlockSize);
    condition.FormatAutomaticName(&m_rubric, gDefaultRelationsArray);
    return condition.GetName();
  }

  DRubric m_rubric{"R", "Rubric"};
};

TEST_P(CatalogueNames, InBothLanguages) {
  // Stops here if there is no catalogue, since NameIn hands the array to the formatter.
  ASSERT_NE(gDefaultRelationsArray, nullptr);
  EXPECT_STREQ(NameIn(kLangFrench), Utf8ToAnsi(GetParam().french).c_str());
  EXPECT_STREQ(NameIn(kLangSwissGerman), Utf8ToAnsi(GetParam().german).c_str());
}

INSTANTIATE_TEST_SUITE_P(Rows, CatalogueNames, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
