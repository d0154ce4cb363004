// Tests made in code store what the condition dialog stores: for every value type, the test a
// person makes in the dialog (variable, relation, value typed or chosen, OK) and the test the
// builder makes from the same text and from the typed C++ value have the same relation row,
// parameter block and automatic name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "dictionary/AutomaticName.h"
#include "editing/ConditionDlg.h"
#include "relations/FilterBuilder.h"
#include "tests/editing/EditingFixture.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {

using orva::Relation;
using orva::TestValue;
using orva::test::Ansi;

// One row of kFields, which SetUp turns into one variable of the rubric. The four text types give
// a capacity, the other types leave it 0.
struct TypeField {
  const char* name;
  signed char type;
  int capacity;  // 0: the type's own size
  // Null gives the variable an empty list text. Positions count from 0 whatever number a line
  // starts with: in "1|Ouverte\n2|Close", Close is ListPosition{1}.
  const char* list = nullptr;
};

// One variable per value type, placed one after another.
const TypeField kFields[] = {
    {"N8", eTypeInt8, 0},          {"U8", eTypeUInt8, 0},          {"N16", eTypeInt16, 0},
    {"U16", eTypeUInt16, 0},       {"N32", eTypeInt32, 0},         {"N32B", eTypeInt32b, 0},
    {"U32", eTypeUInt32, 0},       {"N64", eTypeInt64, 0},         {"U64", eTypeUInt64, 0},
    {"REAL", eTypeDouble, 0},      {"SINGLE", eTypeFloat, 0},      {"DEC3", eTypeDecimal32, 0},
    {"DEC7", eTypeDecimal64, 0},   {"AMOUNT", eTypeCurrency, 0},   {"DUE", eTypeDate, 0},
    {"AT", eTypeTime, 0},          {"STAMP", eTypeTimeStamp, 0},   {"PAID", eTypeBool8, 0},
    {"OPEN", eTypeBoolInt, 0},     {"CITY", eTypeText, 21},        {"NOTE", eTypeText2, 31},
    {"CODE", eTypeFixedText, 4},   {"OWNER", eTypeStringObject, 41}, {"GRADE", eTypeChar, 0},
    {"KEY", eTypeGuid, 0},         {"STATE", eTypeInt32, 0, "1|Ouverte\n2|Close"},
};

// The dialog gets text; the builder gets text first and then typed. Both fields must therefore
// mean the same value, or the comparison fails for a reason that lies in the table.
struct EditorCase {
  const char* name;
  const char* variable;
  Relation relation;
  // The same relation has a different row for another type: kLess is row 84 for eTypeInt8 but row
  // 132 for eTypeInt64.
  int row;            // the catalogue row the relation is for that type
  const char* text;   // typed or chosen in the dialog, UTF-8, French regional form
  TestValue typed;    // the same value as a C++ value
};

// Some values would not survive a narrower or signed type: 200 does not fit a signed byte, and
// 4000000000 exceeds the signed 32-bit maximum 2147483647. 9000000000000000000 stays below
// 9223372036854775807, so an LL literal can hold it. The case names become part of the gtest names
// and must be unique and without spaces.
const EditorCase kCases[] = {
    {"Int8", "N8", Relation::kLess, 84, "-12", -12},
    {"UInt8", "U8", Relation::kGreater, 92, "200", 200},
    {"Int16", "N16", Relation::kLessOrEqual, 123, "-300", -300},
    {"UInt16", "U16", Relation::kEqual, 76, "65535", 65535},
    {"Int32", "N32", Relation::kGreaterOrEqual, 13, "1 000", 1000},
    {"Int32b", "N32B", Relation::kDifferent, 95, "7", 7},
    {"UInt32", "U32", Relation::kGreater, 118, "4000000000", 4000000000LL},
    {"Int64", "N64", Relation::kLess, 132, "-9000000000", -9000000000LL},
    {"UInt64", "U64", Relation::kGreaterOrEqual, 141, "9000000000000000000", 9000000000000000000LL},
    {"Double", "REAL", Relation::kLess, 19, "12,5", 12.5},
    {"Float", "SINGLE", Relation::kGreater, 71, "0,25", 0.25},
    {"Decimal32", "DEC3", Relation::kEqual, 59, "12,345", orva::Decimal{"12.345"}},
    {"Decimal64", "DEC7", Relation::kLessOrEqual, 56, "-3,1415926", orva::Decimal{"-3.1415926"}},
    {"Currency", "AMOUNT", Relation::kGreaterOrEqual, 147, "1 000,5", orva::Decimal{"1000.5"}},
    {"DateBefore", "DUE", Relation::kLess, 48, "15/03/2024", orva::Date{2024, 3, 15}},
    {"TimeAfter", "AT", Relation::kGreater, 32, "12:30:15", orva::Time{12, 30, 15}},
    {"StampFrom", "STAMP", Relation::kGreaterOrEqual, 151, "01/02/2023", orva::Date{2023, 2, 1}},
    {"Quarter", "DUE", Relation::kInQuarter, 50, "Deuxième trimestre", orva::ListPosition{1}},
    {"StampFromToday", "STAMP", Relation::kFromToday, 155, "Aujourd'hui", orva::ListPosition{0}},
    {"Bool8", "PAID", Relation::kEqual, 65, "Vrai", true},
    {"BoolInt", "OPEN", Relation::kDifferent, 34, "Faux", false},
    {"TextStartsWith", "CITY", Relation::kStartsWith, 41, "Gen", "Gen"},
    {"Text2Contains", "NOTE", Relation::kContains, 127, "ève", "ève"},
    {"FixedTextGreater", "CODE", Relation::kGreater, 113, "M", "M"},
    {"StringObject", "OWNER", Relation::kEqual, 73, "Dupont", "Dupont"},
    {"Char", "GRADE", Relation::kDifferent, 101, "x", "x"},
    {"Guid", "KEY", Relation::kEqual, 156, "{01234567-89AB-CDEF-0123-456789ABCDEF}",
     "01234567-89ab-cdef-0123-456789abcdef"},
    {"ListFormat", "STATE", Relation::kEqual, 51, "Close", orva::ListPosition{1}},
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// base beside the one EditingTest already has.
class FilterBuilderEditorTest : public orva::test::EditingTest, public testing::WithParamInterface<EditorCase> {
 protected:
  void SetUp() override {
    // This override replaces the base one, so the base must be called by hand. It pins French, the
    // form in which texts such as "12,5" and "15/03/2024" are written.
    EditingTest::SetUp();
    m_types = std::make_unique<DRubric>("TYPES", "Types");
    for (const TypeField& field : kFields) {
      VariableLayout layout;
      layout.type = field.type;
      layout.capacity = field.capacity;
      // The name serves as header too, so the one name in a case picks the dialog's line and finds
      // the builder's variable.
      auto variable = std::make_unique<DVariable>(field.name, field.name, layout,
                                                  field.list ? CString(field.list) : CString());
      variable->SetForGlobalMacros(true);
      // A fatal failure in SetUp makes gtest skip the test body, so no case runs on a partly
      // filled rubric.
      ASSERT_TRUE(m_types->PlaceVariable(std::move(variable)));
    }
  }

  std::unique_ptr<DRubric> m_types;
  orva::test::ScriptedModalDriver m_driver;
};

TEST_P(FilterBuilderEditorTest, TheBuilderStoresWhatTheDialogStores) {
  const EditorCase& c = GetParam();
  const SRelation& row = (*gDefaultRelationsArray)[c.row];
  const bool list = row.kind == eParamList;
  CCondition edited;
  // Starts with an empty name and automatic naming on, so that the name the dialog stores is a
  // generated one and can be compared with the builder's.
  edited.SetName("", 1);
  // The script is queued first because DoModal returns only once the dialog has closed. Its steps
  // keep a person's order: the variable's type decides the relation row, and the row's kind
  // decides which value control is used.
  m_driver.Then([&](HWND, orva::UserInput& user) {
    user.ChooseLine(IDC_VARIABLE, c.variable);
    user.ChooseLine(IDC_RELATION, LoadRelationName(row));
    if (list) user.ChooseLine(IDC_PARAMCOMBOLIST, Ansi(c.text));
    else user.Type(IDC_PARAMEDIT, Ansi(c.text));
    user.Click(IDOK);
  });
  CConditionDlg dialog(&edited, m_types.get(), gDefaultRelationsArray);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const CCondition& stored = *dialog.GetCondition();
  // Stops here on a wrong row, since comparing blocks and names of two different relations would
  // tell nothing.
  ASSERT_EQ(stored.m_relation, c.row) << "the dialog did not take the relation";

  orva::FilterBuilder builder(*m_types);
  const std::pair<const char*, TestValue> inputs[] = {{"the text", TestValue(c.text)}, {"the typed value", c.typed}};
  for (const auto& [input, value] : inputs) {
    SCOPED_TRACE(input);
    const orva::ConditionResult built = builder.Test(c.variable, c.relation, value);
    // The condition is dereferenced below, so a refused value must end the test here, with the
    // builder's message.
    ASSERT_TRUE(built) << built.message;
    EXPECT_EQ(built.condition->m_relation, c.row);
    EXPECT_EQ(built.condition->GetVariable(), stored.GetVariable());
    // Compares the whole block, not just the bytes of the value, so both routes must also leave
    // the same content after a short value such as "M".
    EXPECT_EQ(std::memcmp(built.condition->m_param, stored.m_param, kParamBlockSize), 0)
        << "the block differs from the dialog's";
    EXPECT_EQ(built.condition->GetName(), stored.GetName());
    EXPECT_EQ(built.condition->m_automaticName, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryType, FilterBuilderEditorTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
