// The explanation of a match against Match itself: on the random trees and records of the
// batch evaluation's property tests the root's outcome is Match's, and every condition's
// outcome follows the rules of the evaluation (a condition is evaluated exactly when its group
// is not yet decided and its run has not failed); small trees pin which conditions are passed
// over and why, and the levels below the deepest one evaluated.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "apps/orvafilter/Explanation.h"
#include "dictionary/ConditionAppender.h"
#include "tests/dictionary/RandomTrees.h"

namespace orva::test {
namespace {

using orvafilter::ExplainMatch;
using orvafilter::Outcome;
using orvafilter::SExplained;

// Checks the outcomes of a group's children against the rule of runs, from the outside: what
// a group's outcome must be given its children's, and that only the conditions a decided group
// or a failed run passes over are not evaluated.
void ExpectFollowsTheRules(const SExplained& group, std::string& fault) {
  if (group.condition->GetType() != CCondition::eGroup || group.outcome == Outcome::kNotEvaluated ||
      group.outcome == Outcome::kCannotEvaluate)
    return;
  bool run = true, decided = false;
  for (const SExplained& child : group.children) {
    const bool joinsByOr = child.condition != group.condition->m_firstChild && child.condition->m_conj != CCondition::eAnd;
    if (!decided && joinsByOr) {
      if (run) decided = true;
      else run = true;
    }
    const bool evaluated = child.outcome != Outcome::kNotEvaluated;
    if (evaluated == (decided || !run)) fault += "child \"" + std::string(child.condition->GetName().str()) + "\" wrongly " + (evaluated ? "evaluated; " : "passed over; ");
    if (evaluated) run = child.Holds();
    ExpectFollowsTheRules(child, fault);
  }
  if (group.Holds() != (decided || run)) fault += "group outcome; ";
}

TEST(ExplanationTest, RandomTreesExplainWhatMatchGives) {
  ASSERT_NE(nullptr, gDefaultRelationsArray);
  CBatchFixture fixture;
  std::mt19937 random(20261);
  fixture.FillRecords(400, random);
  for (int round = 0; round < 300; ++round) {
    const std::unique_ptr<CCondition> tree = fixture.RandomTree(random);
    tree->PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
    for (std::size_t record = 0; record < fixture.Count(); ++record) {
      const SExplained explained = ExplainMatch(*tree, fixture.Record(record), fixture.Rubric(), *gDefaultRelationsArray);
      ASSERT_EQ(explained.Holds(), tree->Match(fixture.Record(record)) != 0) << "round " << round << ", record " << record;
      std::string fault;
      ExpectFollowsTheRules(explained, fault);
      ASSERT_EQ(fault, "") << "round " << round << ", record " << record;
    }
  }
}

// Small trees over a rubric of one int32 N, with the catalogue's int32 equality.
class SmallTreeTest : public testing::Test {
 protected:
  static constexpr WORD kInt32Equal = 3;

  void SetUp() override {
    ASSERT_NE(nullptr, gDefaultRelationsArray);
    ASSERT_EQ((*gDefaultRelationsArray)[kInt32Equal].type, eTypeInt32);
    m_rubric.AddVariable(std::make_unique<DVariable>("N", "N", VariableLayout{eTypeInt32, 4, 1, 0, 0}));
  }

  // A test "N = value" named `name`, joined to the sibling before it by `conj`.
  static CCondition* Equals(const char* name, LONG value, int conj = CCondition::eAnd, const char* variable = "N") {
    auto* test = new CCondition;
    test->SetName(name, 0);
    test->SetVariable(variable);
    test->m_relation = kInt32Equal;
    std::memcpy(test->m_param, &value, sizeof value);
    test->m_conj = conj;
    return test;
  }

  static std::unique_ptr<CCondition> Group(std::initializer_list<CCondition*> children, int conj = CCondition::eAnd) {
    auto group = std::make_unique<CCondition>();
    group->SetType(CCondition::eGroup);
    group->m_conj = conj;
    CConditionAppender appender(*group);
    for (CCondition* child : children) appender.Append(child);
    return group;
  }

  SExplained Explain(CCondition& tree, LONG n) {
    tree.PreProcess(&m_rubric, gDefaultRelationsArray);
    m_record = n;
    const SExplained explained = ExplainMatch(tree, &m_record, m_rubric, *gDefaultRelationsArray);
    EXPECT_EQ(explained.Holds(), tree.Match(&m_record) != 0);
    return explained;
  }

  DRubric m_rubric{"R", "R"};
  LONG m_record = 0;
};

struct SmallCase {
  const char* name;
  LONG n;
  std::vector<Outcome> children;  // the outcomes of the root's children
  Outcome root;
};

// Over the tree a: N = 1 et b: N = 2 et e: GONE = 0 ou c: N = 3 ou d: N = 9.
const SmallCase kSmallCases[] = {
    {"FirstRunFailsAtItsFirstTest", 5,
     {Outcome::kFalse, Outcome::kNotEvaluated, Outcome::kNotEvaluated, Outcome::kFalse, Outcome::kFalse}, Outcome::kFalse},
    {"LaterRunDecidesAndPassesOverTheRest", 3,
     {Outcome::kFalse, Outcome::kNotEvaluated, Outcome::kNotEvaluated, Outcome::kTrue, Outcome::kNotEvaluated},
     Outcome::kTrue},
    {"RunFailsAtItsSecondTest", 1,
     {Outcome::kTrue, Outcome::kFalse, Outcome::kNotEvaluated, Outcome::kFalse, Outcome::kFalse}, Outcome::kFalse},
    {"LastRunHolds", 9,
     {Outcome::kFalse, Outcome::kNotEvaluated, Outcome::kNotEvaluated, Outcome::kFalse, Outcome::kTrue}, Outcome::kTrue},
};

class SmallTreeCaseTest : public SmallTreeTest, public testing::WithParamInterface<SmallCase> {};

TEST_P(SmallTreeCaseTest, PassesOverWhatTheEvaluationPassesOver) {
  auto tree = Group({Equals("a", 1), Equals("b", 2), Equals("e", 0, CCondition::eAnd, "GONE"),
                     Equals("c", 3, CCondition::eOr), Equals("d", 9, CCondition::eOr)});
  const SExplained explained = Explain(*tree, GetParam().n);
  std::vector<Outcome> outcomes;
  for (const SExplained& child : explained.children) outcomes.push_back(child.outcome);
  EXPECT_EQ(outcomes, GetParam().children);
  EXPECT_EQ(explained.outcome, GetParam().root);
}

INSTANTIATE_TEST_SUITE_P(Records, SmallTreeCaseTest, testing::ValuesIn(kSmallCases),
                         [](const testing::TestParamInfo<SmallCase>& info) { return info.param.name; });

TEST_F(SmallTreeTest, ATestThatCannotBeEvaluatedSaysWhy) {
  auto tree = Group({Equals("a", 1), Equals("gone", 1, CCondition::eAnd, "GONE")});
  const SExplained explained = Explain(*tree, 1);
  ASSERT_EQ(explained.children.size(), 2u);
  EXPECT_EQ(explained.children[1].outcome, Outcome::kCannotEvaluate);
  EXPECT_EQ(explained.children[1].reason, "the variable \"GONE\" is not in rubric \"R\"");
  EXPECT_EQ(explained.outcome, Outcome::kFalse);
}

TEST_F(SmallTreeTest, NothingBelowTheDeepestEvaluatedLevelHolds) {
  // A chain of groups whose last one, below the deepest level, holds a test that holds.
  std::unique_ptr<CCondition> root = Group({Equals("deep", 1)});
  for (int level = 1; level <= kMaxConditionDepth; ++level) root = Group({root.release()});
  const SExplained explained = Explain(*root, 1);
  EXPECT_EQ(explained.outcome, Outcome::kFalse);
  const SExplained* step = &explained;
  int level = 1;
  while (!step->children.empty()) {
    step = &step->children.front();
    ++level;
  }
  EXPECT_EQ(level, kMaxConditionDepth + 2);
  EXPECT_EQ(step->outcome, Outcome::kNotEvaluated);
}

}  // namespace
}  // namespace orva::test
