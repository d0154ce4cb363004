// Filters made in code: what the builder refuses, each refusal naming the part at fault (the
// variable, the relation, the value), the relation names it reads, and the groups it joins.
#include "relations/FilterBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "relations/Catalogue.h"
#include "relations/RelationFunctions.h"
#include "tests/relations/ValueTestSupport.h"

namespace orva::test {
namespace {

// A rubric with variables of many types and a builder over it. The builder is constructed before
// the constructor's body places the variables, so these tests rely on it looking them up when Test
// is called.
class FilterBuilderTest : public testing::Test {
 protected:
  // CITY has size 11 and holds 10 characters, the last byte being kept for the terminating null.
  // SCORES is an array of three 4-byte integers, with elements 0 to 2. STATE has a list of
  // value|label lines, and a refusal quotes the labels.
  FilterBuilderTest() {
    const struct {
      const char* name;
      VariableLayout layout;
      const char* list;
    } fields[] = {
        {"CITY", {eTypeText, 11}, ""},        {"QTY", {eTypeInt8}, ""},         {"STOCK", {eTypeUInt8}, ""},
        {"RATE", {eTypeDecimal32}, ""},       {"AMOUNT", {eTypeCurrency}, ""},  {"DUE", {eTypeDate}, ""},
        {"AT", {eTypeTime}, ""},              {"PAID", {eTypeBool8}, ""},       {"KEY", {eTypeGuid}, ""},
        {"SCORES", {eTypeInt32, 4, 3}, ""},   {"STATE", {eTypeInt32}, "1|Ouverte\n2|Close"},
    };
    // The rubric takes ownership of each variable. The check is EXPECT_TRUE because googletest's
    // ASSERT macros return from the function, which a constructor does not allow.
    for (const auto& field : fields)
      EXPECT_TRUE(m_rubric.PlaceVariable(std::make_unique<DVariable>(field.name, field.name, field.layout,
                                                                     CString(field.list))));
  }

  // Language and regional settings come first, so they are in force before the rubric and builder
  // are made and until both are gone. The expected messages depend on them: "Faux" and "Vrai", the
  // decimal comma, dd/MM/yyyy.
  ScopedLanguage m_language{kLangFrench};
  ScopedRegionalSettings m_settings{RegionalSettingsForLanguage(kLangFrench)};
  DRubric m_rubric{"ORDERS", "Commandes"};
  // Declared after m_rubric, which it is constructed from.
  FilterBuilder m_builder{m_rubric};
};

struct RefusalCase {
  const char* name;
  const char* variable;
  const char* relation;
  // The C++ type counts as much as the value: "300" goes through text reading, -129 arrives as an
  // integer and Decimal{"10,5"} has its own syntax. {} gives no value.
  TestValue value;
  // Element of an array variable, counted from 0; the other variables use 0.
  int index;
  const char* message;  // the whole message
};

// The limits come from the stored type. An int8 holds -128 to 127, so 300 and -129 are both
// refused. RATE is stored times 1000 in 32 bits: 2147484 would become 2147484000, above the
// maximum 2147483647. A fourth decimal is refused, not rounded. Typed text follows the regional
// comma, while a Decimal takes a point whatever the region. List positions start at 0, so
// ListPosition{4} is past the four quarters.
const RefusalCase kRefusals[] = {
    {"UnknownVariable", "CITI", "Equal", "Genève", 0, "unknown variable \"CITI\" in rubric \"ORDERS\""},
    {"UnknownRelationName", "CITY", "GreaterOrEquals", "G", 0,
     "unknown relation \"GreaterOrEquals\" (the relations: EveryRecord, NoRecord, Equal, Different, Less, "
     "LessOrEqual, Greater, GreaterOrEqual, StartsWith, Contains, InQuarter, FromToday)"},
    {"RelationOfAnotherType", "PAID", "Less", true, 0,
     "relation Less is not defined for variable \"PAID\" of type boolean (8 bits) (its relations: Equal, Different)"},
    {"TextRelationOnANumber", "QTY", "StartsWith", "1", 0,
     "relation StartsWith is not defined for variable \"QTY\" of type int8 (its relations: Equal, Different, Less, "
     "LessOrEqual, Greater, GreaterOrEqual)"},
    {"EveryRecordOnAVariable", "CITY", "EveryRecord", {}, 0,
     "relation EveryRecord is not defined for variable \"CITY\" of type text (its relations: Equal, Different, Less, "
     "LessOrEqual, Greater, GreaterOrEqual, StartsWith, Contains)"},
    {"EveryRecordWithAValue", "", "EveryRecord", 1, 0, "the relation takes no value"},
    {"IndexPastTheArray", "SCORES", "Equal", 1, 3, "variable \"SCORES\" has no element 3 (it has 3)"},
    {"IntegerBeyondItsType", "QTY", "Equal", "300", 0, "variable \"QTY\": \"300\" is beyond the values of type int8"},
    {"TypedIntegerBeyondItsType", "QTY", "Equal", -129, 0,
     "variable \"QTY\": \"-129\" is beyond the values of type int8"},
    {"IntegerWithLetters", "QTY", "Equal", "12x", 0,
     "variable \"QTY\": \"12x\" does not read as a number of type int8"},
    {"IntegerWithDecimals", "QTY", "Equal", "1,5", 0,
     "variable \"QTY\": \"1,5\" has more decimals than type int8 keeps (0)"},
    {"NegativeUnsigned", "STOCK", "Less", "-1", 0,
     "variable \"STOCK\": \"-1\" is negative; type uint8 holds no sign"},
    {"EmptyNumber", "QTY", "Equal", "", 0, "variable \"QTY\": \"\" does not read as a number of type int8"},
    {"TooManyDecimals", "RATE", "Equal", "1,2345", 0,
     "variable \"RATE\": \"1,2345\" has more decimals than type decimal (x 1000, 32 bits) keeps (3)"},
    {"DecimalBeyondItsType", "RATE", "Equal", Decimal{"2147484"}, 0,
     "variable \"RATE\": \"2147484\" is beyond the values of type decimal (x 1000, 32 bits)"},
    {"CurrencyAsADouble", "AMOUNT", "Equal", 10.5, 0,
     "variable \"AMOUNT\": type currency (x 10000, 64 bits) takes text, an integer or a Decimal"},
    {"DecimalWithAComma", "AMOUNT", "Equal", Decimal{"10,5"}, 0,
     "variable \"AMOUNT\": Decimal \"10,5\" is not digits with at most one \".\""},
    {"DateNotInTheCalendar", "DUE", "Equal", "31/02/2024", 0,
     "variable \"DUE\": \"31/02/2024\" does not read as a date in the pattern dd/MM/yyyy"},
    {"TypedDateNotInTheCalendar", "DUE", "Equal", Date{2023, 2, 29}, 0,
     "variable \"DUE\": the date 2023-2-29 is not in the calendar"},
    {"DateAsAnInteger", "DUE", "Equal", 20240315, 0,
     "variable \"DUE\": type date takes text or a Date"},
    {"TimeThatDoesNotRead", "AT", "Less", "midi", 0,
     "variable \"AT\": \"midi\" does not read as a time in the pattern HH:mm:ss"},
    {"TypedTimePastMidnight", "AT", "Less", Time{24, 0}, 0,
     "variable \"AT\": the time 24:0:0.0 is not a time of day"},
    {"TextLongerThanTheField", "CITY", "Equal", "Genève-Ville", 0,
     "variable \"CITY\": \"Genève-Ville\" is longer than the 10 characters the field holds"},
    {"NotAGuid", "KEY", "Equal", "{1234}", 0, "variable \"KEY\": \"{1234}\" does not read as a GUID"},
    {"NotALineOfTheList", "STATE", "Equal", "Fermée", 0,
     "variable \"STATE\": \"Fermée\" is not a line of the list (\"Ouverte\", \"Close\")"},
    {"QuarterPastTheList", "DUE", "InQuarter", ListPosition{4}, 0,
     "variable \"DUE\": line 4 is not a line of the list (\"Premier trimestre\", \"Deuxième trimestre\", "
     "\"Troisième trimestre\", \"Quatrième trimestre\")"},
    {"BooleanAsAnInteger", "PAID", "Equal", 1, 0,
     "variable \"PAID\": the relation takes a line of its list (a ListPosition or one of \"Faux\", \"Vrai\")"},
};

// WithParamInterface adds the parameter alone. TestWithParam would bring a second testing::Test
// base beside the one FilterBuilderTest already has.
class FilterBuilderRefusal : public FilterBuilderTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(FilterBuilderRefusal, NamesThePartAtFault) {
  const RefusalCase& c = GetParam();
  // The cast selects the overload that reads the relation by name, so misspelt names reach the
  // builder as well; other tests pass the Relation itself.
  const ConditionResult built = m_builder.Test(c.variable, std::string_view(c.relation), c.value, c.index);
  EXPECT_FALSE(built);
  EXPECT_EQ(built.message, c.message);
  // A refusal hands out no half-made condition beside its message.
  EXPECT_EQ(built.condition, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Refusals, FilterBuilderRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RelationNames, ReadBackEveryName) {
  for (Relation relation : {Relation::kEveryRecord, Relation::kNoRecord, Relation::kEqual, Relation::kDifferent,
                            Relation::kLess, Relation::kLessOrEqual, Relation::kGreater, Relation::kGreaterOrEqual,
                            Relation::kStartsWith, Relation::kContains, Relation::kInQuarter, Relation::kFromToday}) {
    // Reset for each name, so a value left by the previous round cannot pass for a successful
    // read.
    Relation read{};
    ASSERT_TRUE(ParseRelation(RelationName(relation), read)) << RelationName(relation);
    EXPECT_EQ(read, relation);
  }
  // Starts from a value that is not the one spelled in the text: names match by exact case, and a
  // failed read must leave the caller's variable alone.
  Relation read = Relation::kLess;
  EXPECT_FALSE(ParseRelation("greaterorequal", read));
  EXPECT_EQ(read, Relation::kLess);
}

TEST_F(FilterBuilderTest, AGroupJoinsItsPartsInOrderWithItsConjunction) {
  // The empty name asks for an automatic one, checked below as DefaultConjString with
  // m_automaticName at 1; the named outer group has 0.
  ConditionResult either = FilterBuilder::Group("", Join::kOr, m_builder.Test("CITY", Relation::kStartsWith, "Gen"),
                                                m_builder.Test("QTY", Relation::kGreater, 10));
  // The inner group's condition moves into the new group, so either must not be used afterwards.
  ConditionResult filter = FilterBuilder::Group("Grandes commandes", Join::kAnd, std::move(either),
                                                m_builder.Test("AMOUNT", Relation::kGreaterOrEqual, Decimal{"1000"}));
  ASSERT_TRUE(filter) << filter.message;
  const CCondition& root = *filter.condition;
  EXPECT_EQ(root.GetType(), CCondition::eGroup);
  EXPECT_EQ(root.GetName(), "Grandes commandes");
  EXPECT_EQ(root.m_automaticName, 0);
  const CCondition& first = *root.m_firstChild;
  const CCondition& second = *first.m_next;
  // The last child points back to the first, so a walk over siblings has to stop on reaching the
  // first child again; waiting for a null pointer would never end.
  EXPECT_EQ(second.m_next, &first) << "a group of two children is a ring of two";
  EXPECT_EQ(first.GetType(), CCondition::eGroup);
  EXPECT_EQ(first.GetName(), CCondition::DefaultConjString());
  EXPECT_EQ(first.m_automaticName, 1);
  // The conjunction is kept in the children, not in the group: the second child carries the one
  // that joins it to the first.
  EXPECT_EQ(first.m_firstChild->m_next->m_conj, CCondition::eOr);
  EXPECT_EQ(first.m_firstChild->GetVariable(), "CITY");
  EXPECT_EQ(second.m_conj, CCondition::eAnd);
  EXPECT_EQ(second.m_relation, 147);
  // Currency is stored times 10000, so Decimal "1000" becomes the 64-bit integer 10000000.
  EXPECT_EQ(ReadBlock<LONGLONG>(second.m_param), 1000 * 10000LL);
}

// The second and third parts both fail, "y" being no number for QTY. Each failed result carries
// its own message, so the one reported follows the order of the parts, not the order in which the
// compiler evaluates the arguments.
TEST_F(FilterBuilderTest, AGroupGivesTheFirstFailureOfItsParts) {
  const ConditionResult filter =
      FilterBuilder::Group("", Join::kAnd, m_builder.Test("CITY", Relation::kStartsWith, "Gen"),
                           m_builder.Test("CITI", Relation::kEqual, "x"), m_builder.Test("QTY", Relation::kLess, "y"));
  EXPECT_FALSE(filter);
  EXPECT_EQ(filter.message, "unknown variable \"CITI\" in rubric \"ORDERS\"");
}

// An empty variable name is right for this relation, and the value is left out: the refusal table
// shows that giving 1 as a value is an error.
TEST_F(FilterBuilderTest, TheEveryRecordRelationsTakeNoVariable) {
  const ConditionResult all = m_builder.Test("", Relation::kEveryRecord);
  ASSERT_TRUE(all) << all.message;
  EXPECT_EQ(all.condition->m_relation, 1);
  EXPECT_EQ(all.condition->GetVariable(), "");
}

// A host's catalogue whose text "Est égal à" row offers an editable list: the builder writes the
// text as the list's edit box holds it.
TEST_F(FilterBuilderTest, AHostsEditableListTakesTheTextTyped) {
  CRelationsArray host;
  for (int index = 0; index < kDefaultRelationCount; ++index) {
    // A copy of the row, so the change below does not touch the default table that other tests
    // use.
    SRelation row = DefaultRelationTable()[index];
    if (index == 35) {
      // Kind, get and set change together, because the two functions must suit the control that
      // the kind names.
      row.kind = eParamEditCombo;
      row.get = RelGetComboText;
      row.set = RelSetComboText;
    }
    host.AddRelation(&row);
  }
  // The host's catalogue is passed explicitly; the fixture's m_builder is made without one and
  // would not see the changed row.
  FilterBuilder builder(m_rubric, &host);
  const ConditionResult built = builder.Test("CITY", Relation::kEqual, "Lyon");
  ASSERT_TRUE(built) << built.message;
  // The condition keeps the row's index in the catalogue, the same 35 as in the loop. This is why
  // the loop adds the rows in their default order and replaces one in place.
  EXPECT_EQ(built.condition->m_relation, 35);
  // The parameter block holds the characters themselves, not the position of a line.
  EXPECT_STREQ(reinterpret_cast<const char*>(built.condition->m_param), "Lyon");
  // The field's length still applies to an editable list: "Genève-Ville" has 12 characters and
  // CITY holds 10.
  EXPECT_EQ(builder.Test("CITY", Relation::kEqual, "Genève-Ville").message,
            "variable \"CITY\": \"Genève-Ville\" is longer than the 10 characters the field holds");
}

// The null catalogue must give a message and not a crash. EveryRecord takes no variable, so the
// empty rubric cannot be the cause of the refusal.
TEST(FilterBuilderWithoutCatalogue, SaysTheCatalogueIsMissing) {
  DRubric rubric("R", "R");
  FilterBuilder builder(rubric, nullptr);
  const ConditionResult built = builder.Test("", Relation::kEveryRecord);
  EXPECT_FALSE(built);
  EXPECT_EQ(built.message, "the relation catalogue is not built (InitORVAFilters has not run)");
}

}  // namespace
}  // namespace orva::test
