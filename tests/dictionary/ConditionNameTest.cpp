// Automatic condition names: header, "[index]" for arrays, relation name and formatted value,
// single spaces only between the parts that are not empty.
#include "dictionary/AutomaticName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "platform/Encoding.h"
#include "platform/Resources.h"
#include "relations/RelationFunctions.h"

namespace {

// Composes names for conditions on a small rubric and relation table and compares them with the
// expected text in the ANSI code page. A relation row supplies the middle part through a string id
// in the test's module and the last part through its format function, which reads the parameter
// block. The strings exist only in French, so the fixture selects that language before a name is
// composed. The last test skips the condition and passes the same parts straight to the composing
// function.
int TestAny(const void*, DVariable*, int, const BYTE*, long) { return 1; }

// Relation names live in a module of the test's own, as a host's rows would name theirs.
orva::ResourceModule& NameModule() {
  // Both statics are set up on the first call only, so the strings are added once however many
  // tests ask for the module.
  static orva::ResourceModule module("condition-name-test");
  static const bool filled = [] {
    module.AddString(kLangFrench, 1, "<Tous>");
    module.AddString(kLangFrench, 2, orva::Utf8ToAnsi("Est supérieur à"));
    module.AddString(kLangFrench, 3, "Est");
    return true;
  }();
  (void)filled;
  return module;
}

// The values are positions in the relation table, and a condition stores such a position, so this
// order and the array's must stay the same.
enum Row : WORD { kEmptyRow, kEveryRecord, kDecimalGreater, kBoolIs, kUnnamed };

CRelationsArray MakeRelations() {
  SRelation rows[5]{};
  rows[kEveryRecord] = SRelation{eTypeEveryRecord, 0, 0, 1, NameModule().Handle(), 0, nullptr, nullptr, nullptr,
                                 nullptr, TestAny, 0, 0, 0, 0, 0, 0};
  // Rows are made by copying an earlier one and changing a few fields; the rest, such as the
  // string module and the test function, carries over.
  rows[kDecimalGreater] = rows[kEveryRecord];
  rows[kDecimalGreater].type = eTypeDecimal32;
  rows[kDecimalGreater].nameId = 2;
  rows[kDecimalGreater].format = RelFormatDecimal32;
  rows[kBoolIs] = rows[kDecimalGreater];
  rows[kBoolIs].type = eTypeBoolInt;
  rows[kBoolIs].nameId = 3;
  rows[kBoolIs].format = RelFormatBool;
  rows[kUnnamed] = rows[kDecimalGreater];
  // No name, but the format function copied from the decimal row stays, so this row still adds its
  // value.
  rows[kUnnamed].nameId = 0;
  CRelationsArray relations;
  for (const SRelation& row : rows) relations.AddRelation(&row);
  return relations;
}

// The value is the raw number put in the parameter block; the expected text is UTF-8 and is
// converted before the comparison.
struct NameCase {
  const char* name;
  const char* variable;
  int index;
  WORD relation;
  LONG value;
  const char* expected;
};

// Decimal values count thousandths and show two decimals: 100000 gives 100,00 and -500 gives
// -0,50. A bool value of 2 formats to nothing, so no space follows "Est". Relation 60000 lies
// beyond the five rows and leaves just the header.
const NameCase kCases[] = {
    {"ArrayElementRelationAndValue", "AMOUNTS", 2, kDecimalGreater, 100000, "Montant[2] Est supérieur à 100,00"},
    {"ScalarHasNoIndex", "TOTAL", 0, kDecimalGreater, -500, "Total Est supérieur à -0,50"},
    {"NoVariable", "", 0, kEveryRecord, 0, "<Tous>"},
    {"EmptyValueAddsNoSpace", "TOTAL", 0, kBoolIs, 2, "Total Est"},
    {"UnnamedRowAddsOnlyItsValue", "TOTAL", 0, kUnnamed, 1000, "Total 1,00"},
    {"UnknownVariableStartsWithRelation", "GONE", 0, kDecimalGreater, 0, "Est supérieur à 0,00"},
    {"RelationOutOfRangeKeepsHeader", "TOTAL", 0, 60000, 0, "Total"},
    {"EmptyRowGivesHeaderOnly", "AMOUNTS", 4, kEmptyRow, 0, "Montant[4]"},
};

class AutomaticName : public testing::TestWithParam<NameCase> {
 protected:
  AutomaticName() {
    m_rubric.AddVariable(std::make_unique<DVariable>("TOTAL", "Total", VariableLayout{eTypeDecimal32, 4, 1, 0, 0}));
    // Five elements starting after TOTAL's four bytes. Having more than one element is what brings
    // the index into the name, and 4 is the highest valid one.
    m_rubric.AddVariable(std::make_unique<DVariable>("AMOUNTS", "Montant", VariableLayout{eTypeDecimal32, 4, 5, 4, 0}));
    orva::SetUILanguage(kLangFrench);
  }
  DRubric m_rubric{"R", "Rubric"};
  CRelationsArray m_relations = MakeRelations();
};

TEST_P(AutomaticName, ComposesTheNonEmptyPartsWithSingleSpaces) {
  CCondition condition;
  // The 1 marks the name as automatic, so it may be replaced; a result of "old" would show that
  // nothing was composed.
  condition.SetName("old", 1);
  condition.SetVariable(GetParam().variable);
  condition.m_arrayIndex = GetParam().index;
  condition.m_relation = GetParam().relation;
  std::memcpy(condition.m_param, &GetParam().value, sizeof(LONG));
  condition.FormatAutomaticName(&m_rubric, &m_relations);
  EXPECT_STREQ(condition.GetName(), orva::Utf8ToAnsi(GetParam().expected).c_str());
}

INSTANTIATE_TEST_SUITE_P(Conditions, AutomaticName, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the parameterised fixture without a parameter, so GetParam must not be called here.
TEST_F(AutomaticName, GroupIsNamedAfterTheConjunctionText) {
  CCondition group;
  group.SetType(CCondition::eGroup);
  group.SetName("old", 1);
  group.FormatAutomaticName(&m_rubric, &m_relations);
  EXPECT_EQ(group.GetName(), CCondition::DefaultConjString());
  // Without this check, two empty strings would pass as equal.
  EXPECT_FALSE(group.GetName().IsEmpty());
}

TEST_F(AutomaticName, ManualNameIsKept) {
  CCondition condition;
  // The 0 marks a name typed by hand. The variable and relation set below would otherwise produce
  // a name starting with "Total".
  condition.SetName("Mes clients", 0);
  condition.SetVariable("TOTAL");
  condition.m_relation = kDecimalGreater;
  condition.FormatAutomaticName(&m_rubric, &m_relations);
  EXPECT_STREQ(condition.GetName(), "Mes clients");
}

TEST_F(AutomaticName, ComposeNamesTheEditorsPartsTheSameWay) {
  DVariable* amounts = m_rubric.FindVariable("AMOUNTS");
  const LONG value = 12345;
  BYTE block[kParamBlockSize]{};
  std::memcpy(block, &value, sizeof value);
  // 12345 thousandths appear as 12,34: the third decimal isn't shown.
  EXPECT_STREQ(ComposeAutomaticName(amounts, 1, &m_relations[kDecimalGreater], block),
               orva::Utf8ToAnsi("Montant[1] Est supérieur à 12,34").c_str());
}

}  // namespace
