// Rubric layouts built in code: variables placed after the previous one, the record size that
// follows, and the layouts PlaceVariable refuses (a taken name, overlapping bytes, a field past
// the record), each naming the variable and the byte ranges.
#include "dictionary/Rubric.h"

#include <gtest/gtest.h>

#include <vector>

#include "dictionary/Relation.h"

namespace {

// Checks byte layouts by filling a fresh DRubric field by field and comparing the result with a
// table. LayoutCases supplies the table and each entry runs as one test: its fields are placed in
// order, and all but the last must succeed, so a refusal can be expected for the final field
// alone. The outcome is either a list of offsets with a record size, or a message. A separate test
// at the end mixes AddVariable with PlaceVariable, since the table places its fields with
// PlaceVariable alone.
struct Field {
  const char* name;
  VariableLayout layout;
};

// When refusal is set the test returns before it reads offsets and recordSize, which is why those
// rows carry {} and 0.
struct LayoutCase {
  const char* name;
  int declaredSize;  // -1: none
  std::vector<Field> fields;
  std::vector<int> offsets;  // of the fields placed, when all are
  int recordSize;            // when all are placed
  const char* refusal;       // the message for the last field, or null when all are placed
};

// Sizes add up field by field: 41 + 8 + 4 + 31 gives 84 in the first case. A size of 0 takes the
// type's own size. In ExplicitOffsetsWithGaps, C lands at 2, right after B (bytes 0 to 1), because
// the default follows the field placed last and not the highest one; the record still ends at 12,
// after A.
std::vector<LayoutCase> LayoutCases() {
  return {
      {"AfterTheLastByDefault",
       -1,
       {{"CUSTOMER", {eTypeText, 41}}, {"AMOUNT", {eTypeCurrency}}, {"DUE", {eTypeDate}}, {"CITY", {eTypeText, 31}}},
       {0, 41, 49, 53},
       84,
       nullptr},
      {"ExplicitOffsetsWithGaps",
       -1,
       {{"A", {eTypeInt32, 0, 1, 8}}, {"B", {eTypeInt16, 0, 1, 0}}, {"C", {eTypeUInt8}}},
       {8, 0, 2},
       12,
       nullptr},
      {"ArrayTakesEveryElement", -1, {{"A", {eTypeInt32, 0, 3}}, {"B", {eTypeDouble}}}, {0, 12}, 20, nullptr},
      {"DeclaredRecordIsKept", 64, {{"A", {eTypeInt64}}}, {0}, 64, nullptr},
      {"OverlapWithThePrevious",
       -1,
       {{"A", {eTypeInt64}}, {"B", {eTypeInt32, 0, 1, 4}}},
       {},
       0,
       "variable \"B\" at bytes 4 to 7 overlaps variable \"A\" at bytes 0 to 7"},
      {"OverlapWithALaterOffset",
       -1,
       {{"A", {eTypeInt32, 0, 1, 10}}, {"B", {eTypeText, 4, 1, 7}}},
       {},
       0,
       "variable \"B\" at bytes 7 to 10 overlaps variable \"A\" at bytes 10 to 13"},
      {"SameOffset",
       -1,
       {{"A", {eTypeBool8}}, {"B", {eTypeUInt8, 0, 1, 0}}},
       {},
       0,
       "variable \"B\" at byte 0 overlaps variable \"A\" at byte 0"},
      {"PastTheDeclaredRecord",
       16,
       {{"A", {eTypeInt64}}, {"B", {eTypeInt64, 0, 1, 12}}},
       {},
       0,
       "variable \"B\" (offset 12, 8 bytes) does not fit the record of 16 bytes"},
      {"PastTheLargestRecord",
       -1,
       {{"A", {eTypeText, 1 << 20, 2}}},
       {},
       0,
       "variable \"A\" (offset 0, 2097152 bytes) ends past the largest record of 1048576 bytes"},
      {"TakenName", -1, {{"A", {eTypeInt32}}, {"A", {eTypeInt32}}}, {}, 0, "duplicate variable name \"A\""},
      {"TextWithoutCapacity", -1, {{"NOTE", {eTypeText}}}, {}, 0, "variable \"NOTE\" of type text needs a capacity"},
      {"UnknownType", -1, {{"X", {3, 4}}}, {}, 0, "variable \"X\": unknown type code 3"},
      {"NegativeOffset", -1, {{"X", {eTypeInt32, 4, 1, -8}}}, {}, 0, "variable \"X\" (offset -8, 4 bytes) starts before"},
  };
}

class RubricLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RubricLayout, PlacesOrRefusesTheLastField) {
  const LayoutCase& c = GetParam();
  DRubric rubric("R", "Rubric");
  if (c.declaredSize >= 0) rubric.SetRecordSize(c.declaredSize);
  orva::Result last;
  for (const Field& field : c.fields) {
    // Checks the result of the previous field, so the last result leaves the loop unchecked for
    // the code below. On the first pass it relies on a default Result counting as success.
    ASSERT_TRUE(last) << last.message;
    last = rubric.PlaceVariable(std::make_unique<DVariable>(field.name, field.name, field.layout));
  }
  if (c.refusal) {
    ASSERT_FALSE(last);
    // A substring search, so a row may hold just the start of the message, as NegativeOffset does
    // with "starts before".
    EXPECT_NE(last.message.find(c.refusal), std::string::npos) << last.message;
    // A refused variable must not stay in the rubric: two fields with the second refused leave a
    // count of 1.
    EXPECT_EQ(rubric.GetVariableCount(), int(c.fields.size()) - 1);
    return;
  }
  ASSERT_TRUE(last) << last.message;
  // Stops on a wrong count, because the loop below uses the same index for the rubric and for
  // c.offsets.
  ASSERT_EQ(rubric.GetVariableCount(), int(c.offsets.size()));
  for (int i = 0; i < rubric.GetVariableCount(); ++i) EXPECT_EQ(rubric.GetVariable(i)->GetOffset(), c.offsets[i]) << i;
  EXPECT_EQ(rubric.GetRecordSize(), c.recordSize);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RubricLayout, testing::ValuesIn(LayoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// AddVariable lets fields share bytes; PlaceVariable still checks against each of them.
TEST(RubricLayoutTest, PlacedVariablesAreCheckedAgainstSharedOnes) {
  DRubric rubric("R", "Rubric");
  rubric.AddVariable(std::make_unique<DVariable>("N", "N", VariableLayout{eTypeInt32, 4, 1, 0}));
  rubric.AddVariable(std::make_unique<DVariable>("WIDE", "W", VariableLayout{eTypeText, 40, 1, 0}));
  EXPECT_EQ(rubric.GetVariable(1)->GetOffset(), 0);
  // Bytes 20 to 23 are clear of N (0 to 3) but inside WIDE (0 to 39), so checking the first
  // variable alone would miss the clash.
  const orva::Result refused =
      rubric.PlaceVariable(std::make_unique<DVariable>("X", "X", VariableLayout{eTypeInt32, 4, 1, 20}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.message, "variable \"X\" at bytes 20 to 23 overlaps variable \"WIDE\" at bytes 0 to 39");
  EXPECT_TRUE(rubric.PlaceVariable(std::make_unique<DVariable>("Y", "Y", VariableLayout{eTypeInt32})));
  // Y has index 2 because X was refused, and it starts at 40, right after WIDE; its 4 bytes bring
  // the record to 44.
  EXPECT_EQ(rubric.GetVariable(2)->GetOffset(), 40);
  EXPECT_EQ(rubric.GetRecordSize(), 44);
}

}  // namespace
