// The batch evaluation of a prepared tree against Match: random trees of the default catalogue's
// rows over random records, on one thread and on several; trees edited after PreProcess through
// every editing member and through the public fields; trees partly deleted after PreProcess;
// filters that keep chosen shares of the records, on short last blocks; calls from several
// threads at once, and from a child process forked while another thread is calling.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "relations/Tests.h"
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
    // ASSERT stops at the first differing round. The seed is fixed and mt19937 is specified by the
    // standard, so the round number is enough to find the same tree again.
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
    // Computed once and used for both thread counts. The vectors are compared element by element,
    // so records in another order fail as well.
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

// Calls on several threads at once share the kept threads; each gets its own records.
TEST(MatchManyTest, CallsFromSeveralThreadsAtOnceEachGiveWhatMatchGives) {
  CBatchFixture fixture;
  std::mt19937 random(31337);
  fixture.FillRecords(70000, random);
  std::vector<std::unique_ptr<CCondition>> trees;
  std::vector<std::vector<std::size_t>> expected;
  for (int caller = 0; caller < 4; ++caller) {
    trees.push_back(fixture.RandomTree(random));
    trees.back()->PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
    expected.push_back(fixture.Expected(*trees.back()));
  }
  std::vector<std::vector<std::size_t>> found(trees.size());
  {
    std::vector<std::jthread> callers;
    for (std::size_t caller = 0; caller < trees.size(); ++caller)
      callers.emplace_back([&, caller] {
        for (int call = 0; call < 5 && (call == 0 || found[caller] == expected[caller]); ++call)
          found[caller] = fixture.Batch(*trees[caller], 3);
      });
  }
  for (std::size_t caller = 0; caller < trees.size(); ++caller) EXPECT_EQ(expected[caller], found[caller]) << caller;
}

// A child process inherits the kept threads' bookkeeping but none of the threads, and maybe a
// lock that one of them held: forked while another thread keeps calling on several threads,
// the child must still evaluate on several threads, and finish.
TEST(MatchManyTest, AChildProcessForkedDuringCallsEvaluatesOnSeveralThreads) {
#if defined(__SANITIZE_ADDRESS__)
  // This toolchain's AddressSanitizer takes no lock of its allocator around fork: a child forked
  // while another thread allocates can wait forever inside the sanitizer, before our code runs.
  GTEST_SKIP() << "the sanitizer's allocator is not safe across fork; the plain build runs this test";
#endif
  CBatchFixture fixture;
  std::mt19937 random(4242);
  fixture.FillRecords(70000, random);
  const std::unique_ptr<CCondition> tree = fixture.RandomTree(random);
  tree->PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
  const std::vector<std::size_t> expected = fixture.Expected(*tree);
  // Stopped as it goes out of scope, also when a failed check ends the test early.
  std::jthread busy([&](std::stop_token stop) {
    while (!stop.stop_requested()) fixture.Batch(*tree, 4);
  });
  for (int child = 0; child < 20; ++child) {
    const pid_t pid = fork();
    ASSERT_NE(-1, pid);
    if (pid == 0) {
      // The child has no thread but this one until its evaluation starts its own.
      const bool same = fixture.Batch(*tree, 4) == expected;
      const auto threads = std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                         std::filesystem::directory_iterator());
      _exit(!same ? 1 : threads < 2 ? 2 : 0);
    }
    int status = 0;
    pid_t waited = 0;
    // A child that deadlocked would never end: it is given ten seconds.
    for (int tick = 0; tick < 1000 && (waited = waitpid(pid, &status, WNOHANG)) == 0; ++tick) usleep(10000);
    if (waited == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "child " << child << " did not finish";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "child " << child;
    EXPECT_EQ(0, WEXITSTATUS(status)) << "child " << child << " (1: other records, 2: on one thread)";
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
  // With a count of 0 a null record pointer is accepted, and the result is 0 rather than the
  // failure value.
  EXPECT_EQ(0u, group.MatchMany(nullptr, 10, 0, &none));
}

// Filters whose tests keep chosen shares of the records, so that a block's selection turns
// from bits to positions (or stays bits) where a test, an "or" run or a group leaves it, with
// cheap and text tests on either form, over block counts with short and lone last blocks:
// (N < a and F and T contains "b") or (N >= b and (C = "x" or N < c)).
struct SDensityCase {
  const char* name;
  std::int32_t a, b, c;  // percent: N is uniform over 0..99
};

const SDensityCase kDensityCases[] = {
    {"NoneFirstEveryLater", 0, 0, 100},       {"FewFirst", 3, 90, 5},
    {"FirstNearTheSwitchBelow", 12, 50, 60},  {"FirstNearTheSwitchAbove", 13, 50, 60},
    {"HalfFirstFewLater", 50, 97, 2},         {"EveryFirstNoneLater", 100, 100, 0},
    {"ManyFirstManyLater", 90, 10, 90},       {"EveryRecordSomewhere", 100, 0, 100},
};

void PrintTo(const SDensityCase& shares, std::ostream* out) { *out << shares.name; }

class MatchManyDensityTest : public testing::TestWithParam<SDensityCase> {};

WORD RelationOf(RelTestFunction test) {
  const CRelationsArray& relations = *gDefaultRelationsArray;
  for (int index = 1; index < relations.GetSize(); ++index)
    if (relations.IsValidRelation(index) && relations[index].test == test) return WORD(index);
  ADD_FAILURE() << "no row of the catalogue has the test";
  return 0;
}

TEST_P(MatchManyDensityTest, EveryShareOfRecordsGivesWhatMatchGives) {
  const SDensityCase& shares = GetParam();
  DRubric rubric("R", "R");
  constexpr std::size_t kStride = 17;
  rubric.AddVariable(std::make_unique<DVariable>("N", "N", VariableLayout{eTypeInt32, 4, 1, 1, 0}));
  rubric.AddVariable(std::make_unique<DVariable>("C", "C", VariableLayout{eTypeChar, 1, 1, 5, 0}));
  rubric.AddVariable(std::make_unique<DVariable>("F", "F", VariableLayout{eTypeBool8, 1, 1, 6, 0}));
  rubric.AddVariable(std::make_unique<DVariable>("T", "T", VariableLayout{eTypeText, 8, 1, 7, 0}));
  auto test = [](const char* variable, RelTestFunction relation, const void* param, std::size_t size, int conj) {
    auto* condition = new CCondition;
    condition->SetVariable(variable);
    condition->m_relation = RelationOf(relation);
    condition->m_conj = conj;
    std::memcpy(condition->m_param, param, size);
    return condition;
  };
  const BYTE yes = 1;
  CCondition tree;
  tree.SetType(CCondition::eGroup);
  tree.AddConjCondition(test("N", RelTestInt32Less, &shares.a, 4, CCondition::eAnd));
  tree.AddConjCondition(test("F", RelTestBool8Equal, &yes, 1, CCondition::eAnd));
  tree.AddConjCondition(test("T", RelTestTextContains, "b", 2, CCondition::eAnd));
  tree.AddConjCondition(test("N", RelTestInt32GreaterOrEqual, &shares.b, 4, CCondition::eOr));
  auto* inner = new CCondition;
  inner->SetType(CCondition::eGroup);
  inner->AddConjCondition(test("C", RelTestCharEqual, "x", 1, CCondition::eAnd));
  inner->AddConjCondition(test("N", RelTestInt32Less, &shares.c, 4, CCondition::eOr));
  tree.AddConjCondition(inner);
  tree.PreProcess(&rubric, gDefaultRelationsArray);

  std::mt19937 random(std::uint32_t(shares.a * 10000 + shares.b * 100 + shares.c));
  // One record, one word, a block but one, a block and one, several blocks and a part.
  for (std::size_t count : {std::size_t(1), std::size_t(64), std::size_t(511), std::size_t(513), std::size_t(2600)}) {
    std::vector<BYTE> records(count * kStride);
    for (std::size_t r = 0; r < count; ++r) {
      BYTE* record = &records[r * kStride];
      const auto n = std::int32_t(random() % 100);
      std::memcpy(record + 1, &n, 4);
      record[5] = random() % 4 == 0 ? 'x' : 'y';
      record[6] = BYTE(random() % 3);
      for (int i = 0; i < 7; ++i) record[7 + i] = "abcxyz\0"[random() % 7];
    }
    std::vector<std::size_t> expected;
    for (std::size_t r = 0; r < count; ++r)
      if (tree.Match(&records[r * kStride])) expected.push_back(r);
    std::vector<std::size_t> found(count);
    const std::size_t matched = tree.MatchMany(records.data(), kStride, count, found.data(), 1);
    ASSERT_NE(CCondition::kMatchManyFailed, matched);
    found.resize(matched);
    EXPECT_EQ(expected, found) << count << " records";
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, MatchManyDensityTest, testing::ValuesIn(kDensityCases),
                         [](const testing::TestParamInfo<SDensityCase>& info) { return std::string(info.param.name); });

// A tree with tests in "and" and "or" runs and a nested group, edited after PreProcess: the
// batch call must give what a fresh PreProcess of the edited tree gives.
struct SEdit {
  const char* name;
  // Gets the fixture and the generator because some edits need new random tests or a second tree.
  std::function<void(CCondition& root, CBatchFixture& fixture, std::mt19937& random)> apply;
};

// Follows m_next from the first child. The position must exist, as the end of the list is not
// checked. An edit that unlinks a child shifts the positions after it.
CCondition* Child(CCondition& group, int position) {
  CCondition* child = group.m_firstChild;
  while (position-- > 0) child = child->m_next;
  return child;
}

// Children 0..3 are tests, 4 is a group of tests; 2 and 4 start "or" runs.
std::unique_ptr<CCondition> EditedTree(CBatchFixture& fixture, std::mt19937& random) {
  // The root reads as (0 and 1) or (2 and 3) or 4, so an edit can hit the start, the inside or the
  // end of a run.
  auto root = std::make_unique<CCondition>();
  root->SetType(CCondition::eGroup);
  CConditionAppender children(*root);
  for (int i = 0; i < 4; ++i) children.Append(fixture.RandomTest(random));
  auto inner = std::make_unique<CCondition>();
  inner->SetType(CCondition::eGroup);
  for (int i = 0; i < 3; ++i) inner->AddConjCondition(fixture.RandomTest(random));
  Child(*inner, 1)->m_conj = CCondition::eOr;
  children.Append(inner.release());
  // Set after all five children are linked, because Child finds them by walking the finished list.
  Child(*root, 2)->m_conj = CCondition::eOr;
  Child(*root, 4)->m_conj = CCondition::eOr;
  return root;
}

// Entries named Field write a public member directly, so no method of the tree learns of the
// change. Some leave odd states on purpose: FieldArrayIndex turns 0 into 1, which is past the end
// for a variable of one element, and FieldType makes a test of a group that still has children.
// DeletingANestedGroup relies on the destructor to unlink the child from the root.
const SEdit kEdits[] = {
    {"SetTypeMakesATestAGroup", [](CCondition& root, auto&, auto&) { Child(root, 0)->SetType(CCondition::eGroup); }},
    {"SetVariable", [](CCondition& root, auto&, auto&) { Child(root, 1)->SetVariable("I8"); }},
    {"MoveAfter", [](CCondition& root, auto&, auto&) { Child(root, 0)->MoveAfter(Child(root, 3)); }},
    {"Remove", [](CCondition& root, auto&, auto&) {
       // The pointer is kept because after Remove position 2 is the former child 3. Remove only
       // unlinks, so the edit deletes the node itself.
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
       // Destroyed when the edit returns, before the batch call, so the changed child must not
       // depend on it.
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
       // The removed test passes to the caller, and this pointer frees it at the end of the edit.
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
    // The batch call runs once before the edit, so anything it keeps from the unedited tree would
    // show up as a wrong result afterwards.
    const std::vector<std::size_t> before = fixture.Batch(*tree);
    EXPECT_EQ(fixture.Expected(*tree), before);
    GetParam().apply(*tree, fixture, random);
    // Copied after the edit and prepared on its own. The edited tree itself is not prepared again,
    // which is the case under test.
    CCondition fresh(*tree);
    fresh.PreProcess(&fixture.Rubric(), gDefaultRelationsArray);
    EXPECT_EQ(fixture.Expected(fresh), fixture.Batch(*tree)) << "round " << round;
  }
}

// The entry names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edits, MatchManyEditTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<SEdit>& info) { return std::string(info.param.name); });

}  // namespace
