// The tree filter dialog as a whole: its caption in both languages, the selected test saved
// before the selection moves, a test without relation blocking the selection, Add, a drag and
// OK, the hand-over only on a successful OK, and a tree set again after it was taken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "editing/FilterDlg.h"
#include "platform/Dialog.h"
#include "relations/ParamBlock.h"
#include "tests/editing/EditingFixture.h"
#include "tests/editing/FilterEditorFixture.h"
#include "tests/storage/ConditionTrees.h"

namespace orva::test {
namespace {

using testing::ElementsAre;

// A host's dialog that asks whether the selection could change, as the editors offer hosts.
class HostFilterDlg : public CFilterDlg {
 public:
  using CFilterDlg::CFilterDlg;
  // Gives the tests access to the dialog's own check. The tests below see 0 when the selection
  // must stay and 1 when it may move.
  int AskCanChangeSelection() { return CanChangeSelection(); }
  // Makes the first sub-condition of the working tree the whole filter.
  void KeepOnlyTheFirstChild() { SetCondition(ItemToCondition(m_tree.GetChildItem(m_tree.GetRootItem()))); }
};

// Does not use FilterDlgTest, because the language differs from case to case and each test builds
// its own environment.
class Caption : public testing::TestWithParam<FilterCaptionCase> {};

TEST_P(Caption, IsTheTitleElseTheRubricsElseTheTemplates) {
  const EditorEnvironment environment(GetParam().language);
  ScriptedModalDriver driver;
  CFilterDlg dialog(GetParam().withRubric ? SampleOrders() : nullptr, nullptr);
  dialog.SetTitle(GetParam().title);
  driver.Then([](HWND, UserInput& user) { user.Click(IDCANCEL); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_THAT(driver.WindowsRun(), ElementsAre(GetParam().caption));
  CString title;
  dialog.GetTitle(title);
  // The caption shown may come from the rubric or the template, but GetTitle still returns what
  // SetTitle was given, even an empty title.
  EXPECT_EQ(title.str(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(TitleRubricNeither, Caption, testing::ValuesIn(kFilterCaptionCases),
                         [](const testing::TestParamInfo<FilterCaptionCase>& info) { return std::string(info.param.name); });

// The tests list every variable of the rubric (the dictionary flags would keep only those
// marked for global macros).
class FilterDlgTest : public testing::Test {
 protected:
  // Declared before the driver, so it is set up first and destroyed last. The dialogs are locals
  // of the test bodies and are gone before either member.
  EditorEnvironment m_environment;
  ScriptedModalDriver m_driver;
};

// Selects A, edits it, moves to B and comes back: the fields shown on return can only come from
// what was saved when the selection left A.
TEST_F(FilterDlgTest, AValueTypedThenAnotherItemSelectedIsKeptInItsTest) {
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")});
  CFilterDlg dialog(SampleOrders(), tree.get());
  dialog.SetUseDicoFlags(false);
  m_driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    const HTREEITEM first = reader.Child(reader.Root(), 0);
    user.ClickTreeItem(IDC_FILTERTREE, first);
    EditTest(user, "Quantité", "Est supérieur à", "100");
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
    EXPECT_EQ(reader.Selected(), reader.Child(reader.Root(), 1));
    user.ClickTreeItem(IDC_FILTERTREE, first);
    EXPECT_EQ(ShownText(user, IDC_PARAMEDIT), "100");
    EXPECT_EQ(ShownText(user, IDC_RELATION), "Est supérieur à");
    // A was given its name, so editing the fields leaves that name alone, unlike the automatic
    // name in the next test.
    EXPECT_EQ(reader.Text(first), "A");
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // After a successful OK the caller owns the tree it gets. It is separate from the tree passed to
  // the constructor, which is why both are held in a unique_ptr.
  const std::unique_ptr<CCondition> result(dialog.GetCondition());
  ASSERT_TRUE(result);
  const CCondition& test = *result->m_firstChild;
  EXPECT_EQ(test.GetVariable().str(), "QUANTITY");
  LONG value = 0;
  // The integer lies at the start of the raw parameter block; copying it out avoids reading a LONG
  // through a pointer that may not be aligned for one.
  std::memcpy(&value, test.m_param, sizeof value);
  EXPECT_EQ(value, 100);
}

TEST_F(FilterDlgTest, AnAutomaticNameFollowsTheFieldsAsTheyAreEdited) {
  // The last argument turns automatic naming on. The test starts without a variable, so the whole
  // name has to come from the edits.
  auto test = MakeTest("", "", 0, kAllRecords, 1);
  CFilterDlg dialog(SampleOrders(), test.get());
  dialog.SetUseDicoFlags(false);
  m_driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    EditTest(user, "Quantité par trimestre", "Est supérieur à", "100");
    // The index starts at 0, so two steps up give 2. The name shows the index as stored, without
    // adding 1: "[2]" here and m_arrayIndex 2 below.
    user.Step(IDC_INDEXSPIN, orva::StepArrow::kUp);
    user.Step(IDC_INDEXSPIN, orva::StepArrow::kUp);
    EXPECT_EQ(reader.Text(reader.Root()), "Quantité par trimestre[2] Est supérieur à 100");
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(dialog.GetCondition());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->m_arrayIndex, 2);
  EXPECT_EQ(AnsiToUtf8(result->GetName().str()), "Quantité par trimestre[2] Est supérieur à 100");
}

// R [Perdu (a variable the rubric no longer has), A]: Perdu shows no relation once selected.
std::unique_ptr<CCondition> TreeWithALostVariable() {
  // The test does name a relation, row 3; it is the missing variable that leaves the relation box
  // empty. release() passes the test to the group, which then owns it.
  return MakeGroup("R", CCondition::eAnd, {MakeTest("Perdu", "GONE", 0, 3).release(), Named("A")});
}

// The root is selected at first and, being a group, does not hold the selection back. CB_GETCURSEL
// is negative when no line is selected. A failing ASSERT leaves just this helper, and the calling
// script goes on.
void SelectTheLostTest(UserInput& user) {
  const TreeReader reader(user);
  user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
  ASSERT_EQ(reader.Selected(), reader.Child(reader.Root(), 0));
  ASSERT_LT(SendMessage(user.Control(IDC_RELATION), CB_GETCURSEL), 0);
}

// Tries each action that would leave the invalid test and checks that nothing moved, then repairs
// the test in the same dialog run to show that the refusal does not last.
TEST_F(FilterDlgTest, ATestWithoutRelationBlocksTheSelectionAddADragAndOK) {
  const auto tree = TreeWithALostVariable();
  CFilterDlg dialog(SampleOrders(), tree.get());
  dialog.SetUseDicoFlags(false);
  m_driver.Then([](HWND window, UserInput& user) {
    const TreeReader reader(user);
    SelectTheLostTest(user);
    const HTREEITEM lost = reader.Selected();
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
    EXPECT_EQ(reader.Selected(), lost);
    user.Click(IDC_ADD);
    user.DragTreeItem(IDC_FILTERTREE, lost, reader.Child(reader.Root(), 1));
    // With no mouse capture left, no drag is still running that could swallow the clicks that
    // follow.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_THAT(reader.Outline(), ElementsAre("R", "  Perdu", "  A"));
    user.Click(IDOK);
    // The refused OK keeps the window open, so the script can go on in it.
    EXPECT_FALSE(IsDialogEnded(window));
    // The test becomes valid once a variable is chosen; then everything works again.
    user.ChooseLine(IDC_VARIABLE, "Client");
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
    EXPECT_EQ(reader.Selected(), reader.Child(reader.Root(), 1));
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(dialog.GetCondition());
  ASSERT_TRUE(result);
  // The dialog lists headers while the condition stores the variable's own name: choosing "Client"
  // stores "CUSTOMER".
  EXPECT_EQ(result->m_firstChild->GetVariable().str(), "CUSTOMER");
}

// A failed OK hands nothing over: after Cancel the dialog destroys its tree and gives none.
TEST_F(FilterDlgTest, AFailedOKThenCancelLeavesTheCallerNothingToFree) {
  const auto tree = TreeWithALostVariable();
  CFilterDlg dialog(SampleOrders(), tree.get());
  dialog.SetUseDicoFlags(false);
  m_driver.Then([](HWND window, UserInput& user) {
    SelectTheLostTest(user);
    user.Click(IDOK);
    EXPECT_FALSE(IsDialogEnded(window));
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // A null pointer tells the caller that there is nothing to free, although OK was clicked before
  // Cancel.
  EXPECT_EQ(dialog.GetCondition(), nullptr);
}

TEST_F(FilterDlgTest, SettingAConditionAfterTheTreeWasTakenLetsItGo) {
  const auto first = MakeGroup("R", CCondition::eAnd, {Named("A")});
  const auto second = MakeTest("S", "", 0, kAllRecords);
  CFilterDlg dialog(SampleOrders(), first.get());
  dialog.SetUseDicoFlags(false);
  m_driver.Then([](HWND, UserInput& user) { user.Click(IDOK); });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // From here on the caller owns the tree, and the dialog must neither free nor change it.
  const std::unique_ptr<CCondition> taken(dialog.GetCondition());
  ASSERT_TRUE(taken);
  dialog.SetCondition(second.get());
  // The new condition has not been through an OK, so there is nothing to hand over yet.
  EXPECT_EQ(dialog.GetCondition(), nullptr);
  // Reading the taken tree after SetCondition shows that replacing the dialog's condition left it
  // whole; had it been freed, this would read dead memory.
  EXPECT_THAT(ConditionOutline(*taken), ElementsAre("R", "  A"));
}

TEST_F(FilterDlgTest, AConditionFromTheWorkingTreeItselfCanBeSetAgain) {
  const auto tree = MakeGroup("R", CCondition::eAnd, {MakeGroup("G", 0, {Named("B")}).release(), Named("A")});
  HostFilterDlg dialog(SampleOrders(), tree.get());
  m_driver.Then([&dialog](HWND, UserInput& user) {
    // The argument is a node inside the tree that SetCondition replaces. It has to be copied or
    // detached before the old tree is destroyed, or the new filter would be built from freed
    // memory.
    dialog.KeepOnlyTheFirstChild();
    const TreeReader reader(user);
    EXPECT_THAT(reader.Outline(), ElementsAre("G", "  B"));
    EXPECT_EQ(reader.Selected(), reader.Root());
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(dialog.GetCondition());
  ASSERT_TRUE(result);
  EXPECT_THAT(ConditionOutline(*result), ElementsAre("G", "  B"));
}

// Returning 0 reports that no value could be read. The block is left untouched, and a test using
// this reader cannot be left.
int ReadNothing(const CWnd*, BYTE*, DVariable*, long) { return 0; }

TEST_F(FilterDlgTest, WhileADragRunsTheDraggedConditionIsTheOneAskedWhetherTheSelectionMayChange) {
  // A host's catalogue with one more integer relation whose value never reads ("Commence par").
  CRelationsArray relations(*gDefaultRelationsArray);
  // Row 13 is the "greater or equal" row for eTypeInt32. Copying it keeps everything but the name
  // and the reader, so the variable Quantité offers the new relation as well.
  SRelation unreadable = relations[13];
  unreadable.nameId = IDS_REL_STARTS_WITH;
  unreadable.get = &ReadNothing;
  relations.AddRelation(&unreadable);
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A"), MakeGroup("G", 0, {}).release()});
  HostFilterDlg dialog(SampleOrders(), tree.get(), &relations);
  dialog.SetUseDicoFlags(false);
  m_driver.Then([&dialog](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    EditTest(user, "Quantité", "Commence par", "5");
    // The selected test A has a relation but no readable value, so it refuses the change.
    EXPECT_EQ(dialog.AskCanChangeSelection(), 0);
    user.BeginDragTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
    // The capture proves that the drag is still under way; without it the next check would be
    // asking about A again.
    ASSERT_NE(GetCapture(), nullptr);
    // The dragged item is G, an empty group with no value to read, so the answer turns to 1
    // although A is still incomplete.
    EXPECT_EQ(dialog.AskCanChangeSelection(), 1);
    // Dropping G on itself ends the drag without changing the tree, and the question goes back to
    // A.
    user.MouseUp(reader.Window(), user.TreeItemPoint(IDC_FILTERTREE, reader.Child(reader.Root(), 1)));
    EXPECT_EQ(dialog.AskCanChangeSelection(), 0);
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Moving between tests whose relation has the same kind, Init and variable keeps the value box
// as it is (no Init) and only shows each test's value; a test on another variable prepares the
// box again for that variable.
TEST_F(FilterDlgTest, TheValueControlOutlivesTheSelectionOnlyForTheSameVariable) {
  const auto rubric = MakeOrdersRubric();
  const auto catalogue = MakeHostCatalogue();
  // Builds a test on row 35, the text "equal" relation, and uses the value as its name too. The
  // value goes straight into the block, so showing it later depends on the dialog alone.
  const auto textTest = [](const char* variable, const char* value) {
    auto test = MakeTest(value, variable, 0, 35);
    WriteBlockText(test->m_param, value);
    return test.release();
  };
  const auto tree = MakeGroup("R", CCondition::eAnd,
                              {textTest("CLIENT", "Dupont"), textTest("CLIENT", "Durand"), textTest("VILLE", "Lyon")});
  CFilterDlg dialog(rubric.get(), tree.get(), catalogue.get());
  dialog.SetUseDicoFlags(false);
  // This fixture does not derive from EditingTest, so its SetUp does not reset the counter.
  // Resetting it after the dialog is built leaves just the calls made while it runs.
  TextInitCount() = 0;
  m_driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    EXPECT_EQ(TextInitCount(), 1);
    EXPECT_EQ(ShownText(user, IDC_PARAMEDIT), "Dupont");
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
    EXPECT_EQ(ShownText(user, IDC_PARAMEDIT), "Durand");
    // Durand is on the same variable with the same relation, so the box was reused and the count
    // stays at 1.
    EXPECT_EQ(TextInitCount(), 1);
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 2));
    // Same relation, but VILLE has another capacity than CLIENT (11 against 31), so the box is
    // prepared again.
    EXPECT_EQ(TextInitCount(), 2);
    EXPECT_EQ(ShownText(user, IDC_PARAMEDIT), "Lyon");
    user.Type(IDC_PARAMEDIT, "Marseille et environs");
    // VILLE's capacity of 11 includes the terminating zero, which leaves 10 characters: the nine
    // letters of "Marseille" and the space.
    EXPECT_EQ(ShownText(user, IDC_PARAMEDIT), "Marseille ") << "the city's own capacity";
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    EXPECT_EQ(ShownText(user, IDC_PARAMEDIT), "Dupont");
    EXPECT_EQ(VisibleValueControls(user), 1);
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(dialog.GetCondition());
  ASSERT_TRUE(result);
  // The value box served several tests in turn; reading the stored blocks shows that no test
  // received another one's value.
  EXPECT_EQ(BlockText(result->m_firstChild->m_param), "Dupont");
  EXPECT_EQ(BlockText(result->m_firstChild->m_next->m_param), "Durand");
}

// The parameter is the button that answers the question box.
class GroupToTest : public FilterDlgTest, public testing::WithParamInterface<int> {};

TEST_P(GroupToTest, AfterTheQuestionYesRemovesTheSubConditionsFromTheTreeAndNoKeepsThem) {
  const bool yes = GetParam() == IDYES;
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A"), MakeGroup("G", 0, {Named("B"), Named("C")}).release()});
  CFilterDlg dialog(SampleOrders(), tree.get());
  dialog.SetUseDicoFlags(false);
  // The question opens while the script is still inside its click on IDC_ISTEST, so the answer
  // must be queued before the dialog runs.
  m_driver.Answer(GetParam());
  m_driver.Then([yes](HWND, UserInput& user) {
    const TreeReader reader(user);
    const HTREEITEM group = reader.Child(reader.Root(), 1);
    user.ClickTreeItem(IDC_FILTERTREE, group);
    user.Click(IDC_ISTEST);
    EXPECT_EQ(reader.ChildCount(group), yes ? 0 : 2);
    // After No, the choice must go back to the group; otherwise the dialog would show a test that
    // still has two sub-conditions.
    EXPECT_EQ(IsChecked(user, IDC_ISCONJ), !yes);
    EXPECT_EQ(IsEnabled(user, IDC_VARIABLE), yes);
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // One question in the whole run: the OK that follows does not ask again.
  ASSERT_EQ(m_driver.Questions().size(), 1u);
  EXPECT_EQ(m_driver.Questions()[0].type, MB_YESNO | MB_ICONQUESTION);
  const std::unique_ptr<CCondition> result(dialog.GetCondition());
  ASSERT_TRUE(result);
  // G is the second child, reached as the sibling after A. Yes leaves a test without
  // sub-conditions, No leaves the group with its two.
  const CCondition& changed = *result->m_firstChild->m_next;
  EXPECT_EQ(changed.GetType(), yes ? CCondition::eTest : CCondition::eGroup);
  EXPECT_EQ(changed.GetConjConditionCount(), yes ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Answers, GroupToTest, testing::Values(IDYES, IDNO),
                         [](const testing::TestParamInfo<int>& info) { return info.param == IDYES ? "Yes" : "No"; });

TEST_F(FilterDlgTest, TheSelectedItemDecidesWhichButtonsAndFieldsAreEnabled) {
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A")});
  CFilterDlg dialog(SampleOrders(), tree.get());
  dialog.SetUseDicoFlags(false);
  m_driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    EXPECT_TRUE(IsChecked(user, IDC_ISCONJ));
    // The root is selected when the dialog opens, without a click, and it cannot be deleted. As a
    // group it has no variable to choose either.
    EXPECT_FALSE(IsEnabled(user, IDC_DELETE));
    EXPECT_TRUE(IsEnabled(user, IDC_RENAME));
    EXPECT_TRUE(IsEnabled(user, IDC_ADD));
    EXPECT_FALSE(IsEnabled(user, IDC_VARIABLE));
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    EXPECT_TRUE(IsChecked(user, IDC_ISTEST));
    EXPECT_TRUE(IsEnabled(user, IDC_DELETE));
    EXPECT_TRUE(IsEnabled(user, IDC_VARIABLE));
    EXPECT_TRUE(IsEnabled(user, IDC_RELATION));
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace orva::test
