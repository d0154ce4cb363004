// Filter trees: the sibling ring, deep copy and assignment, name resolution, and evaluation
// with "and" binding tighter than "or", over a small relation table of the test's own.
#include "dictionary/Condition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dictionary/ConditionAppender.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "platform/Resources.h"
#include "tests/dictionary/ConditionMatchFixture.h"

namespace {

using orva::test::ConditionMatch;
using orva::test::gTextTestCalls;
using orva::test::NewGroup;
using orva::test::NewTest;
using enum orva::test::FixtureRelation;

// The names of a group's children in ring order, read through m_next from the first child.
std::vector<std::string> ChildNames(const CCondition& group) {
  std::vector<std::string> names;
  const CCondition* child = group.m_firstChild;
  if (!child) return names;
  // A ring has no null end, so the body runs before the comparison with the first child, which
  // would otherwise stop the loop at once. The cap of 100 names ends the walk if a broken ring
  // never leads back, and the test then fails instead of hanging.
  do {
    names.emplace_back(child->GetName());
    child = child->m_next;
  } while (child != group.m_firstChild && names.size() < 100);
  return names;
}

// The caller owns the new condition until it is added to a group, which deletes its children.
CCondition* Named(const char* name) {
  auto* condition = new CCondition;
  condition->SetName(name, 0);
  return condition;
}

// A group holding children named a, b, c, ... in that order.
std::unique_ptr<CCondition> GroupOf(std::initializer_list<const char*> names) {
  auto group = std::unique_ptr<CCondition>(NewGroup());
  for (const char* name : names) group->AddConjCondition(Named(name));
  return group;
}

using Names = std::vector<std::string>;

TEST(ConditionConstruction, NewConditionIsALoneTestWithAnAllZeroBlock) {
  CCondition condition;
  EXPECT_EQ(condition.m_next, &condition);
  EXPECT_EQ(condition.m_firstChild, nullptr);
  EXPECT_EQ(condition.GetType(), CCondition::eTest);
  EXPECT_EQ(condition.m_conj, CCondition::eAnd);
  EXPECT_EQ(condition.m_automaticName, 0);
  EXPECT_EQ(condition.m_relation, 0);
  EXPECT_EQ(condition.m_arrayIndex, 0);
  EXPECT_TRUE(condition.GetVariable().IsEmpty());
  const BYTE zeros[kParamBlockSize] = {};
  EXPECT_EQ(std::memcmp(condition.m_param, zeros, sizeof zeros), 0);
}

TEST(ConditionRing, ChildrenKeepTheirOrderAndCloseTheRing) {
  auto group = GroupOf({"a", "b", "c"});
  EXPECT_EQ(ChildNames(*group), (Names{"a", "b", "c"}));
  EXPECT_EQ(group->GetConjConditionCount(), 3);
  CCondition* a = group->m_firstChild;
  // Three children take three steps to come back to the first, and the first child's previous is
  // the last one. Nothing in the ring itself marks where it starts; only the group's m_firstChild
  // does.
  EXPECT_EQ(a->m_next->m_next->m_next, a);
  EXPECT_EQ(a->GetPrevious()->GetName(), CString("c"));
  EXPECT_EQ(a->m_next->GetPrevious(), a);
}

TEST(ConditionRing, LoneConditionIsItsOwnPrevious) {
  CCondition lone;
  EXPECT_EQ(lone.GetPrevious(), &lone);
  // Removing a condition from a ring of one must leave it pointing to itself, not to null, as ring
  // walks follow m_next without a null check.
  lone.Remove();
  EXPECT_EQ(lone.m_next, &lone);
}

TEST(ConditionRing, MoveAfterReordersWithinTheRing) {
  auto group = GroupOf({"a", "b", "c"});
  CCondition* a = group->m_firstChild;
  CCondition* b = a->m_next;
  CCondition* c = b->m_next;
  b->MoveAfter(c);  // ring a c b
  EXPECT_EQ(ChildNames(*group), (Names{"a", "c", "b"}));
  a->MoveAfter(a);  // moving after itself changes nothing
  EXPECT_EQ(ChildNames(*group), (Names{"a", "c", "b"}));
  EXPECT_EQ(a->GetPrevious(), b);
}

TEST(ConditionRing, MoveAfterTakesAConditionFromAnotherRing) {
  auto left = GroupOf({"a", "b"});
  auto right = GroupOf({"x", "y"});
  CCondition* y = right->m_firstChild->m_next;
  // y is not the first child of its group, so that group's m_firstChild still points to x, whose
  // ring shrinks to x alone. From here on y belongs to the left group and is deleted with it.
  y->MoveAfter(left->m_firstChild);
  EXPECT_EQ(ChildNames(*left), (Names{"a", "y", "b"}));
  EXPECT_EQ(ChildNames(*right), (Names{"x"}));
  EXPECT_EQ(right->m_firstChild->m_next, right->m_firstChild);
}

TEST(ConditionRing, RemoveLeavesARingOfOneAndClosesTheOthers) {
  auto group = GroupOf({"a", "b", "c"});
  CCondition* b = group->m_firstChild->m_next;
  b->Remove();
  EXPECT_EQ(b->m_next, b);
  EXPECT_EQ(ChildNames(*group), (Names{"a", "c"}));
  // After Remove no group reaches b, so the test has to delete it.
  delete b;
}

TEST(ConditionRing, DeletingASiblingUnlinksIt) {
  auto group = GroupOf({"a", "b", "c"});
  // The destructor takes the condition out of its ring, so a child can be deleted directly while
  // its group goes on with the others.
  delete group->m_firstChild->m_next;
  EXPECT_EQ(ChildNames(*group), (Names{"a", "c"}));
  EXPECT_EQ(group->GetConjConditionCount(), 2);
}

TEST(ConditionRing, RemoveFirstConjConditionUnlinksWithoutDeleting) {
  auto group = GroupOf({"a", "b"});
  // The group gives up ownership with the returned pointer, hence the unique_ptr. Taking the last
  // child sets m_firstChild to null, and a further call on the empty group returns null.
  std::unique_ptr<CCondition> a(group->RemoveFirstConjCondition());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetName(), CString("a"));
  EXPECT_EQ(a->m_next, a.get());
  EXPECT_EQ(ChildNames(*group), (Names{"b"}));
  std::unique_ptr<CCondition> b(group->RemoveFirstConjCondition());
  EXPECT_EQ(group->m_firstChild, nullptr);
  EXPECT_EQ(group->RemoveFirstConjCondition(), nullptr);
}

TEST(ConditionRing, DeleteFirstAndDeleteAllChildren) {
  auto group = GroupOf({"a", "b", "c"});
  group->DeleteFirstConjCondition();
  EXPECT_EQ(ChildNames(*group), (Names{"b", "c"}));
  // The grandchild gives the deletion a second level to take down.
  group->m_firstChild->AddConjCondition(Named("grandchild"));
  group->DeleteConjConditions();
  EXPECT_EQ(group->m_firstChild, nullptr);
  EXPECT_EQ(group->GetConjConditionCount(), 0);
  group->DeleteFirstConjCondition();  // nothing left: does nothing
}

TEST(ConditionRing, AddConjConditionTakesTheChildOutOfItsRing) {
  auto left = GroupOf({"a", "b"});
  auto right = GroupOf({"x"});
  // The added condition is still linked into the left ring. It must be unlinked there first, or
  // both groups would reach it and delete it.
  right->AddConjCondition(left->m_firstChild->m_next);
  EXPECT_EQ(ChildNames(*left), (Names{"a"}));
  EXPECT_EQ(ChildNames(*right), (Names{"x", "b"}));
}

TEST(ConditionRing, AppenderAddsAfterTheChildrenAGroupAlreadyHas) {
  auto group = GroupOf({"a", "b"});
  auto other = GroupOf({"x", "y"});
  CConditionAppender appender(*group);
  appender.Append(Named("c"));
  // Append also accepts a condition that is still in another ring and takes it out of there.
  appender.Append(other->m_firstChild->m_next);
  EXPECT_EQ(ChildNames(*group), (Names{"a", "b", "c", "y"}));
  EXPECT_EQ(ChildNames(*other), (Names{"x"}));
  // With no children yet, the first append has to set m_firstChild and close a ring of one.
  auto empty = GroupOf({});
  CConditionAppender(*empty).Append(Named("only"));
  EXPECT_EQ(ChildNames(*empty), (Names{"only"}));
  EXPECT_EQ(empty->m_firstChild->m_next, empty->m_firstChild);
}

// The i-th child of `group` has array index i, and the ring closes after exactly `count`.
void ExpectNumberedChildren(const CCondition& group, int count) {
  const CCondition* child = group.m_firstChild;
  ASSERT_NE(child, nullptr);
  for (int i = 0; i < count; ++i, child = child->m_next) {
    ASSERT_EQ(child->m_arrayIndex, i);
    // Both sides must agree at each step, which catches a ring that closes too early as well as
    // one that is too long: for a count of 3 the comparison with the first child must give false,
    // false, true.
    ASSERT_EQ(child->m_next == group.m_firstChild, i == count - 1) << "child " << i;
  }
}

// Each append and each unlink of a wide group used to walk the whole ring; a hundred thousand
// children would have taken minutes under the sanitizers. The figures are in ConditionBench.
TEST(ConditionRing, AHundredThousandChildrenAreBuiltCopiedAssignedAndDeletedInOrder) {
  constexpr int kChildren = 100000;
  auto group = GroupOf({});
  CConditionAppender appender(*group);
  for (int i = 0; i < kChildren; ++i) {
    CCondition* child = Named("c");
    child->m_arrayIndex = i;
    appender.Append(child);
  }
  ExpectNumberedChildren(*group, kChildren);
  CCondition copy(*group);
  ExpectNumberedChildren(copy, kChildren);
  // The target starts with a child of its own, which the assignment has to replace.
  auto assigned = GroupOf({"old"});
  *assigned = copy;
  ExpectNumberedChildren(*assigned, kChildren);
  // The copy is walked again after the original's children are gone, so a node shared between the
  // two trees would show up here.
  group->DeleteConjConditions();
  EXPECT_EQ(group->m_firstChild, nullptr);
  ExpectNumberedChildren(copy, kChildren);
}

TEST(ConditionFields, SetToNextConjAlternates) {
  CCondition condition;
  condition.SetToNextConj();
  EXPECT_EQ(condition.m_conj, CCondition::eOr);
  condition.SetToNextConj();
  EXPECT_EQ(condition.m_conj, CCondition::eAnd);
  condition.m_conj = 7;  // any non-zero value means "or"
  condition.SetToNextConj();
  EXPECT_EQ(condition.m_conj, CCondition::eAnd);
}

TEST(ConditionFields, SetTypeAndSetNameKeepTheirValues) {
  CCondition condition;
  // SetType returns the type the condition had before the call, here the eTest of a new condition.
  EXPECT_EQ(condition.SetType(CCondition::eGroup), CCondition::eTest);
  EXPECT_EQ(condition.GetType(), CCondition::eGroup);
  condition.SetName("Clients actifs", 1);
  EXPECT_EQ(condition.GetName(), CString("Clients actifs"));
  EXPECT_EQ(condition.m_automaticName, 1);
}

// A sub-tree with every field set, so that a copy that forgets one shows it.
std::unique_ptr<CCondition> SampleTree() {
  auto root = std::unique_ptr<CCondition>(NewGroup(CCondition::eOr));
  root->SetName("root", 0);
  CCondition* test = NewTest("A", kIntEqual, 42, 2);
  test->SetName("A[2] = 42", 1);
  test->m_conj = CCondition::eOr;
  // NewTest writes only the first bytes of the block, here the 42. Setting the last byte as well
  // shows up a copy that stops after the part in use.
  test->m_param[kParamBlockSize - 1] = 0xEE;
  root->AddConjCondition(test);
  CCondition* inner = NewGroup();
  inner->SetName("inner", 0);
  inner->AddConjCondition(Named("leaf"));
  root->AddConjCondition(inner);
  return root;
}

// The links m_next and m_firstChild are left out, because they differ between a condition and its
// copy by design; ExpectSameTree compares the children.
void ExpectSameFields(const CCondition& a, const CCondition& b) {
  EXPECT_EQ(a.GetName(), b.GetName());
  EXPECT_EQ(a.m_automaticName, b.m_automaticName);
  EXPECT_EQ(a.m_type, b.m_type);
  EXPECT_EQ(a.m_conj, b.m_conj);
  EXPECT_EQ(a.GetVariable(), b.GetVariable());
  EXPECT_EQ(a.m_arrayIndex, b.m_arrayIndex);
  EXPECT_EQ(a.m_relation, b.m_relation);
  EXPECT_EQ(std::memcmp(a.m_param, b.m_param, kParamBlockSize), 0);
}

void ExpectSameTree(const CCondition& a, const CCondition& b) {
  ExpectSameFields(a, b);
  // The loop below steps through both rings together and counts only a's children. With unequal
  // counts it could follow a null first child or go round the shorter ring again, so the helper
  // stops here.
  ASSERT_EQ(a.GetConjConditionCount(), b.GetConjConditionCount());
  const CCondition* x = a.m_firstChild;
  const CCondition* y = b.m_firstChild;
  for (int i = 0; i < a.GetConjConditionCount(); ++i, x = x->m_next, y = y->m_next) {
    EXPECT_NE(x, y) << "children are shared, not copied";
    ExpectSameTree(*x, *y);
  }
}

TEST(ConditionCopy, CopyConstructorCopiesTheWholeSubTreeAlone) {
  auto original = SampleTree();
  auto sibling = GroupOf({"s"});
  CCondition* inRing = sibling->m_firstChild;
  // The original now has a neighbour in its ring, so the check on copy.m_next shows that the copy
  // takes over the children but not the siblings.
  original->MoveAfter(inRing);
  CCondition copy(*original);
  EXPECT_EQ(copy.m_next, &copy);
  ExpectSameTree(copy, *original);
  // The change is made two levels down, where a copy of the top levels only would still share the
  // node with the original.
  copy.m_firstChild->m_next->m_firstChild->SetName("changed", 0);
  EXPECT_EQ(original->m_firstChild->m_next->m_firstChild->GetName(), CString("leaf"));
  // The original sits in the sibling group's ring but is owned by its own unique_ptr. Without this
  // call the group, destroyed first, would delete it and the unique_ptr would delete it again.
  original->Remove();
}

TEST(ConditionCopy, CopyNoRecurseCopiesFieldsButNotChildrenOrLinks) {
  auto source = SampleTree();
  CCondition* test = source->m_firstChild;
  auto target = GroupOf({"kept"});
  // The target takes over the test's type along with its other fields, yet keeps its child "kept"
  // and its own ring.
  target->CopyNoRecurse(*test);
  ExpectSameFields(*target, *test);
  EXPECT_EQ(ChildNames(*target), (Names{"kept"}));
  EXPECT_EQ(target->m_next, target.get());
}

TEST(ConditionCopy, AssignmentReplacesChildrenAndKeepsThePlaceInTheRing) {
  auto group = GroupOf({"a", "b", "c"});
  CCondition* b = group->m_firstChild->m_next;
  b->AddConjCondition(Named("old child"));
  auto source = SampleTree();
  *b = *source;
  // The old child must be gone: were it kept, b would have three children against the two of the
  // source.
  ExpectSameTree(*b, *source);
  // The name changes to "root" because it is copied like the other fields, while the place between
  // a and c stays.
  EXPECT_EQ(ChildNames(*group), (Names{"a", "root", "c"}));
}

TEST(ConditionCopy, SelfAssignmentChangesNothing) {
  auto tree = SampleTree();
  CCondition& self = *tree;
  // The state is copied before the assignment, as afterwards there would be nothing left to
  // compare the tree with.
  const CCondition before(*tree);
  self = *tree;
  ExpectSameTree(*tree, before);
}

TEST(ConditionCopy, AssignmentFromADescendantCopiesItFirst) {
  auto tree = SampleTree();
  // The source of the assignment is a node inside the tree whose children are replaced, so it does
  // not outlive the assignment. The expected result is therefore copied out first: the group
  // "inner" with its child "leaf".
  const CCondition inner(*tree->m_firstChild->m_next);
  *tree = *tree->m_firstChild->m_next;
  ExpectSameTree(*tree, inner);
}

TEST(ConditionStrings, DefaultTextsFollowTheLanguage) {
  // The language is a setting shared by the whole program, so it is put back at the end. The
  // checks in between are EXPECT, which carry on after a failure, so the last line is still
  // reached.
  const LANGID saved = orva::GetUILanguage();
  orva::SetUILanguage(kLangFrench);
  EXPECT_EQ(CCondition::DefaultConjString(), CString("<Groupe>"));
  EXPECT_EQ(CCondition::DefaultAllVarsString(), CString("<Toutes les variables>"));
  orva::SetUILanguage(kLangSwissGerman);
  EXPECT_EQ(CCondition::DefaultConjString(), CString("<Gruppe>"));
  EXPECT_EQ(CCondition::DefaultAllVarsString(), CString("<Alle Variablen>"));
  orva::SetUILanguage(saved);
}

// Trees written as text: T and F are tests that hold and fail, (...) a group, "and"/"or" the
// conjunction of the next condition with its previous sibling.
struct PrecedenceCase {
  const char* name;
  const char* tree;
  bool expected;
};

// The tests T and F: rows of every record and of no record, which Match passes over once their
// run has failed, or int32 tests N = 7 and N = 8 (on N = 7), which it evaluates all the same.
enum class Leaves { kEveryRecordRows, kInt32Tests };

class ConditionPrecedence : public ConditionMatch,
                            public testing::WithParamInterface<std::tuple<PrecedenceCase, Leaves>> {
 protected:
  // The int32 leaves rely on a record with N = 7, which the test passes to Matches; another value
  // there would change what T and F mean.
  static CCondition* NewLeaf(bool holds, Leaves leaves) {
    if (leaves == Leaves::kEveryRecordRows) return NewTest("", holds ? kAlways : kNever);
    return NewTest("N", kIntEqual, holds ? 7 : 8);
  }

  // Parses "T or (F and T)" into the children of `group`.
  static void ParseInto(CCondition& group, const char*& text, Leaves leaves) {
    // The text pointer is shared with the caller, so a nested call moves it on. The call for "(F
    // and T)" stops at the ')' without consuming it, and the caller then steps over it. The
    // conjunction stays in force until the next "and" or "or" is read.
    int conj = CCondition::eAnd;
    while (*text && *text != ')') {
      if (*text == ' ') {
        ++text;
      } else if (std::strncmp(text, "and", 3) == 0) {
        conj = CCondition::eAnd;
        text += 3;
      } else if (std::strncmp(text, "or", 2) == 0) {
        conj = CCondition::eOr;
        text += 2;
      } else {
        CCondition* child;
        if (*text == '(') {
          child = NewGroup();
          ++text;
          ParseInto(*child, text, leaves);
          ++text;  // ')'
        } else {
          child = NewLeaf(*text == 'T', leaves);
          ++text;
        }
        // The conjunction is stored on the later of two siblings: in "T or F" it is F that carries
        // eOr. The first child may carry one as well, as in "or F and T", where evaluation ignores
        // it.
        child->m_conj = conj;
        group.AddConjCondition(child);
      }
    }
  }
};

TEST_P(ConditionPrecedence, EvaluatesAsAndBeforeOr) {
  const auto& [c, leaves] = GetParam();
  CCondition root;
  root.SetType(CCondition::eGroup);
  const char* text = c.tree;
  ParseInto(root, text, leaves);
  EXPECT_EQ(Matches(root, 7), c.expected) << c.tree;
}

// "T or F and F" tells the two orders apart: "and" first gives T or (F and F), which is true,
// while strictly left to right (T or F) and F would be false. An empty group counts as true, so "F
// or ()" holds and "F and ()" does not.
const PrecedenceCase kPrecedenceCases[] = {
    {"EmptyGroupMatchesEveryRecord", "", true},
    {"SingleTrue", "T", true},
    {"SingleFalse", "F", false},
    {"OrOfTrueAndFalseRun", "T or F and F", true},
    {"AndRunThenOr", "F and F or T", true},
    {"LeftToRightWouldSayTrue", "T or T and F and F", true},
    {"LeftToRightWouldSayFalse", "F and T or T", true},
    {"AndBindsTighterThanOr", "F or T and F", false},
    {"GroupOverridesPrecedence", "(F or T) and F", false},
    {"GroupOnTheRight", "F and (F or T)", false},
    {"TwoAndRunsBothFalse", "T and F or F and T", false},
    {"SecondAndRunHolds", "T and F or T and T", true},
    {"FirstConjunctionIsIgnored", "or F and T", false},
    {"EmptyInnerGroupIsTrue", "F or ()", true},
    {"EmptyInnerGroupInAndRun", "F and ()", false},
    {"NestedGroups", "((F or T) and (T and T)) and T", true},
    {"NestedGroupFalse", "((F or F) or (T and F)) or F", false},
};

INSTANTIATE_TEST_SUITE_P(Trees, ConditionPrecedence,
                         testing::Combine(testing::ValuesIn(kPrecedenceCases),
                                          testing::Values(Leaves::kEveryRecordRows, Leaves::kInt32Tests)),
                         [](const auto& info) {
                           // Each tree runs once per kind of leaf, so the suffix is needed to keep
                           // the names unique: SingleTrue_Int32 and SingleTrue_EveryRecord.
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Leaves::kInt32Tests ? "_Int32" : "_EveryRecord");
                         });

// One test on the fixture rubric; records hold N = 7 and A = {1, 2, 3}.
struct ResolutionCase {
  const char* name;
  const char* variable;
  WORD relation;
  LONG parameter;
  int index;
  bool expected;
};

class ConditionResolution : public ConditionMatch, public testing::WithParamInterface<ResolutionCase> {};

TEST_P(ConditionResolution, ResolvesOrMatchesNothing) {
  const ResolutionCase& c = GetParam();
  std::unique_ptr<CCondition> test(NewTest(c.variable, c.relation, c.parameter, c.index));
  EXPECT_EQ(Matches(*test, 7, {1, 2, 3}), c.expected);
  // Inside a group "or" every record, an unresolved test does not spoil the group.
  auto group = std::unique_ptr<CCondition>(NewGroup());
  // A second test is built from the same values, because the group deletes its children and the
  // first one is owned by its unique_ptr. The unresolved test counts as false, and false or true
  // is true.
  group->AddConjCondition(NewTest(c.variable, c.relation, c.parameter, c.index));
  CCondition* always = NewTest("", kAlways);
  always->m_conj = CCondition::eOr;
  group->AddConjCondition(always);
  EXPECT_TRUE(Matches(*group, 7, {1, 2, 3}));
}

// The date row and the row of every record would both answer 1 if they were called, so a false
// result on N shows that the mismatch was noticed beforehand. A holds {1, 2, 3}: index 2 finds the
// 3, index 1 finds a 2, and index 3 would lie past the end of the 16-byte record.
const ResolutionCase kResolutionCases[] = {
    {"VariableTestHolds", "N", kIntEqual, 7, 0, true},
    {"VariableTestFails", "N", kIntEqual, 8, 0, false},
    {"ArrayElementHolds", "A", kIntEqual, 3, 2, true},
    {"ArrayElementReadsItsOwnElement", "A", kIntEqual, 3, 1, false},
    {"EveryRecordWithoutVariable", "", kAlways, 0, 0, true},
    {"UnknownVariable", "MISSING", kIntEqual, 7, 0, false},
    {"VariableNameComparedExactly", "n", kIntEqual, 7, 0, false},
    {"EmptyRowZero", "N", kEmpty, 7, 0, false},
    {"PlaceholderRow", "N", kPlaceholder, 7, 0, false},
    {"RelationBeyondTheCatalogue", "N", 999, 7, 0, false},
    {"RelationOfAnotherType", "N", kDateEqual, 7, 0, false},
    {"EveryRecordRowOnAVariable", "N", kAlways, 0, 0, false},
    {"VariableRowWithoutVariable", "", kIntEqual, 0, 0, false},
    {"IndexPastTheArray", "A", kIntEqual, 0, 3, false},
    {"NegativeIndex", "A", kIntEqual, 0, -1, false},
    {"IndexOnAScalar", "N", kIntEqual, 7, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Tests, ConditionResolution, testing::ValuesIn(kResolutionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A test that scans its field is not called once its run has failed, nor once a run has held.
TEST_F(ConditionMatch, ATextTestIsCalledOnlyWhileItsRunHolds) {
  struct SCase {
    const char* tree;  // a first test, then the text test S joined by `conj`
    const char* variable;
    WORD relation;
    LONG parameter;
    CCondition::Conj conj;
    int calls;
  };
  // An "and" run that has failed cannot be saved by S, and a run that has held already decides the
  // group, so both give 0 calls. In "N = 8 or S" the failed run ends at the "or" and S starts a
  // new one, so it is called once.
  const SCase cases[] = {
      {"N = 8 and S", "N", kIntEqual, 8, CCondition::eAnd, 0},
      {"no record and S", "", kNever, 0, CCondition::eAnd, 0},
      {"N = 7 and S", "N", kIntEqual, 7, CCondition::eAnd, 1},
      {"N = 7 or S", "N", kIntEqual, 7, CCondition::eOr, 0},
      {"N = 8 or S", "N", kIntEqual, 8, CCondition::eOr, 1},
  };
  for (const SCase& c : cases) {
    auto group = std::unique_ptr<CCondition>(NewGroup());
    group->AddConjCondition(NewTest(c.variable, c.relation, c.parameter));
    CCondition* text = NewTest("S", kCountedText);
    text->m_conj = c.conj;
    group->AddConjCondition(text);
    // The counter is global and keeps its value between cases, so it is reset right before the
    // evaluation.
    gTextTestCalls = 0;
    Matches(*group, 7);
    EXPECT_EQ(gTextTestCalls, c.calls) << c.tree;
  }
}

TEST_F(ConditionMatch, TestMatchesWhatTheRecordHolds) {
  std::unique_ptr<CCondition> test(NewTest("N", kIntEqual, 5));
  // One PreProcess serves several records; Match only needs the names resolved beforehand.
  test->PreProcess(m_rubric.get(), &m_relations);
  const LONG five[4] = {5};
  const LONG six[4] = {6};
  EXPECT_EQ(test->Match(five), 1);
  EXPECT_EQ(test->Match(six), 0);
}

TEST_F(ConditionMatch, PreProcessForgetsAResolutionThatNoLongerHolds) {
  std::unique_ptr<CCondition> test(NewTest("N", kIntEqual, 7));
  EXPECT_TRUE(Matches(*test, 7));
  auto other = std::make_unique<DRubric>("OTHER", "Other");
  // The other rubric has no variable N. The record still holds 7, so a variable kept from the
  // first PreProcess would make the test match.
  test->PreProcess(other.get(), &m_relations);
  const LONG record[4] = {7};
  EXPECT_EQ(test->Match(record), 0);
}

TEST_F(ConditionMatch, WithoutPreProcessNothingMatches) {
  // Even a test of every record fails here, since its relation has not been looked up yet.
  std::unique_ptr<CCondition> test(NewTest("", kAlways));
  const LONG record[4] = {};
  EXPECT_EQ(test->Match(record), 0);
}

TEST_F(ConditionMatch, CopyOfAPreProcessedTreeEvaluatesAlike) {
  auto group = std::unique_ptr<CCondition>(NewGroup());
  group->AddConjCondition(NewTest("N", kIntEqual, 7));
  group->PreProcess(m_rubric.get(), &m_relations);
  // PreProcess is never called on the copy, so the resolved variable and relation must come along
  // with the fields.
  const CCondition copy(*group);
  const LONG seven[4] = {7};
  const LONG eight[4] = {8};
  EXPECT_EQ(copy.Match(seven), 1);
  EXPECT_EQ(copy.Match(eight), 0);
}


// A chain of nested groups with a test of every record at the bottom.
std::unique_ptr<CCondition> NestedChain(int levels) {
  auto root = std::unique_ptr<CCondition>(NewGroup());
  CCondition* group = root.get();
  // The root is level 1 and the test at the bottom is the last level, so the loop adds levels
  // minus 2 groups. For 4 levels it runs with 2 and 3: the root, two inner groups and the test.
  for (int level = 2; level < levels; ++level) {
    CCondition* inner = NewGroup();
    group->AddConjCondition(inner);
    group = inner;
  }
  group->AddConjCondition(NewTest("", kAlways));
  return root;
}

TEST_F(ConditionMatch, DepthIsBoundedAtTheLimit) {
  auto atLimit = NestedChain(kMaxConditionDepth);
  EXPECT_TRUE(Matches(*atLimit));
  auto beyond = NestedChain(kMaxConditionDepth + 1);
  // The only test in the chain holds for every record, so the false result comes from the one
  // level too many.
  EXPECT_FALSE(Matches(*beyond));
}

}  // namespace
