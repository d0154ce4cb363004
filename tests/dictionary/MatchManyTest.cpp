// The batch evaluation of a prepared tree against Match: random trees of the default catalogue's
// rows over random records, on one thread and on several; trees edited after PreProcess through
// every editing member and through the public fields; trees partly deleted after PreProcess.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "tests/dictionary/RandomTrees.h"

namespace {

using orva::test::CBatchFixture;

// 3,000 records cover several whole blocks and a part.
TEST(MatchManyTest, RandomTreesGiveWhatMatchGivesInRecordOrder) {
  ASSERT_NE(nullptr, gDefaultRelationsArray);
  CBatchFixture fixture;
  std::mt19937 random(4711);
  fixture.FillRecords(3000, random);
  for (int round = 0; round < 300; ++round) {
    const std::unique_ptr<CCondition> tree = fixture.RandomTree(random);
    tree->PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
    ASSERT_EQ(fixture.Expected(*tree), fixture.Batch(*tree)) << "round " << round;
  }
}

TEST(MatchManyTest, SeveralThreadsGiveTheSameRecordsInTheSameOrder) {
  CBatchFixture fixture;
  std::mt19937 random(815);
  fixture.FillRecords(150000, random);
  for (int round = 0; round < 6; ++round) {
    const std::unique_ptr<CCondition> tree = fixture.RandomTree(random);
    tree->PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
    const std::vector<std::size_t> expected = fixture.Expected(*tree);
    EXPECT_EQ(expected, fixture.Batch(*tree, 4)) << "round " << round;
    EXPECT_EQ(expected, fixture.Batch(*tree, 0)) << "round " << round;
  }
}

// Deep nesting needs a scratch level per group; several threads share the blocks out.
TEST(MatchManyTest, OrGroupsNestedFiftyDeepGiveWhatMatchGives) {
  CBatchFixture fixture;
  std::mt19937 random(2027);
  fixture.FillRecords(70000, random);
  for (int round = 0; round < 8; ++round) {
    const std::unique_ptr<CCondition> tree = fixture.RandomNestedOrs(random, 50);
    tree->PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
    const std::vector<std::size_t> expected = fixture.Expected(*tree);
    EXPECT_EQ(expected, fixture.Batch(*tree)) << "round " << round;
    EXPECT_EQ(expected, fixture.Batch(*tree, 3)) << "round " << round;
  }
}

TEST(MatchManyTest, EmptyGroupTakesEveryRecordAndNoRecordsGiveNone) {
  CBatchFixture fixture;
  std::mt19937 random(3);
  fixture.FillRecords(1500, random);
  CCondition group;
  group.SetType(CCondition::eGroup);
  group.PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
  EXPECT_EQ(fixture.Count(), fixture.Batch(group).size());
  std::size_t none = 0;
  EXPECT_EQ(0u, group.MatchMany(nullptr, 10, 0, &none));
}

// A tree with tests in "and" and "or" runs and a nested group, edited after PreProcess: the
// batch call must give what a fresh PreProcess of the edited tree gives.
struct SEdit {
  const char* name;
  std::function<void(CCondition& root, CBatchFixture& fixture, std::mt19937& random)> apply;
};

CCondition* Child(CCondition& group, int position) {
  CCondition* child = group.m_firstChild;
  while (position-- > 0) child = child->m_next;
  return child;
}

// Children 0..3 are tests, 4 is a group of tests; 2 and 4 start "or" runs.
std::unique_ptr<CCondition> EditedTree(CBatchFixture& fixture, std::mt19937& random) {
  auto root = std::make_unique<CCondition>();
  root->SetType(CCondition::eGroup);
  CConditionAppender children(*root);
  for (int i = 0; i < 4; ++i) children.Append(fixture.RandomTest(random));
  auto inner = std::make_unique<CCondition>();
  inner->SetType(CCondition::eGroup);
  for (int i = 0; i < 3; ++i) inner->AddConjCondition(fixture.RandomTest(random));
  Child(*inner, 1)->m_conj = CCondition::eOr;
  children.Append(inner.release());
  Child(*root, 2)->m_conj = CCondition::eOr;
  Child(*root, 4)->m_conj = CCondition::eOr;
  return root;
}

const SEdit kEdits[] = {
    {"SetTypeMakesATestAGroup", [](CCondition& root, auto&, auto&) { Child(root, 0)->SetType(CCondition::eGroup); }},
    {"SetVariable", [](CCondition& root, auto&, auto&) { Child(root, 1)->SetVariable("I8"); }},
    {"MoveAfter", [](CCondition& root, auto&, auto&) { Child(root, 0)->MoveAfter(Child(root, 3)); }},
    {"Remove", [](CCondition& root, auto&, auto&) {
       CCondition* removed = Child(root, 2);
       removed->Remove();
       delete removed;
     }},
    {"DeleteConjConditionsOfTheNestedGroup", [](CCondition& root, auto&, auto&) { Child(root, 4)->DeleteConjConditions(); }},
    {"DeleteConjConditionsOfTheRoot", [](CCondition& root, auto&, auto&) { root.DeleteConjConditions(); }},
    {"DeleteFirstConjCondition", [](CCondition& root, auto&, auto&) { root.DeleteFirstConjCondition(); }},
    {"RemoveFirstConjCondition", [](CCondition& root, auto&, auto&) { delete Child(root, 4)->RemoveFirstConjCondition(); }},
    {"AddConjCondition", [](CCondition& root, CBatchFixture& fixture, std::mt19937& random) {
       Child(root, 4)->AddConjCondition(fixture.RandomTest(random));
     }},
    {"SetToNextConj", [](CCondition& root, auto&, auto&) { Child(root, 2)->SetToNextConj(); }},
    {"CopyNoRecurse", [](CCondition& root, CBatchFixture& fixture, std::mt19937& random) {
       std::unique_ptr<CCondition> other(fixture.RandomTest(random));
       Child(root, 1)->CopyNoRecurse(*other);
     }},
    {"AssignmentOfAnotherTree", [](CCondition& root, CBatchFixture& fixture, std::mt19937& random) {
       *Child(root, 4) = *EditedTree(fixture, random);
     }},
    {"DeletingANestedGroup", [](CCondition& root, auto&, auto&) { delete Child(root, 4); }},
    {"FieldRelation", [](CCondition& root, auto&, auto&) { Child(root, 0)->m_relation = WORD(Child(root, 0)->m_relation + 1); }},
    {"FieldParameterBlock", [](CCondition& root, auto&, auto&) { Child(root, 3)->m_param[0] ^= 0x5A; }},
    {"FieldArrayIndex", [](CCondition& root, auto&, auto&) { Child(root, 1)->m_arrayIndex ^= 1; }},
    {"FieldConj", [](CCondition& root, auto&, auto&) { Child(root, 1)->m_conj = 7; }},
    {"FieldType", [](CCondition& root, auto&, auto&) { Child(root, 4)->m_type = CCondition::eTest; }},
    {"FieldVariable", [](CCondition& root, auto&, auto&) { Child(root, 3)->m_variable = "DBL"; }},
    {"FieldFirstChild", [](CCondition& root, auto&, auto&) {
       CCondition* nested = Child(root, 4);
       std::unique_ptr<CCondition> detached(nested->RemoveFirstConjCondition());
       nested->m_firstChild = nested->m_firstChild ? nested->m_firstChild->m_next : nullptr;
     }},
};

class MatchManyEditTest : public testing::TestWithParam<SEdit> {};

TEST_P(MatchManyEditTest, AnEditWithoutPreProcessGivesTheTreeAsItNowStands) {
  CBatchFixture fixture;
  std::mt19937 random(99);
  fixture.FillRecords(2500, random);
  for (int round = 0; round < 20; ++round) {
    std::unique_ptr<CCondition> tree = EditedTree(fixture, random);
    tree->PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
    const std::vector<std::size_t> before = fixture.Batch(*tree);
    EXPECT_EQ(fixture.Expected(*tree), before);
    GetParam().apply(*tree, fixture, random);
    CCondition fresh(*tree);
    fresh.PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
    EXPECT_EQ(fixture.Expected(fresh), fixture.Batch(*tree)) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, MatchManyEditTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<SEdit>& info) { return std::string(info.param.name); });

}  // namespace
