// The tree filter page in a host's property sheet: F2 and F4 on the page, the tree handed over
// when the page is left and taken back when it is activated again, the sheet's OK and Cancel,
// a test without relation keeping the page, the page made by its run-time class name, the
// user's changes that enable Apply, and the page and sheet by keyboard alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editing/FilterPage.h"
#include "platform/Dialog.h"
#include "resources/ConditionImages.h"
#include "tests/editing/FilterEditorFixture.h"
#include "tests/storage/ConditionTrees.h"

namespace orva::test {
namespace {

using testing::ElementsAre;

// Runs a CFilterPage in a property sheet and checks it from two sides: what the controls show
// while the sheet is open, and what GetCondition returns after it closes. Each test queues a step
// with the driver and then calls DoModal, which blocks until the step has ended the sheet. The
// starting tree R [A, B] stays with the fixture, while a tree taken after OK belongs to the test.
// The parameterised part repeats one Apply sequence for a range of user changes.
class FilterPageTest : public testing::Test {
 protected:
  FilterPageTest() : m_tree(MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")})), m_page(SampleOrders(), m_tree.get()) {
    m_page.SetUseDicoFlags(false);
    m_sheet.AddPage(&m_page);
    m_sheet.AddPage(&m_otherPage);
  }

  // Comes first so that the language is pinned before the page and the sheet are constructed. The
  // default is French, which the captions used in the tests rely on.
  EditorEnvironment m_environment;
  ScriptedModalDriver m_driver;
  // Declared before m_page, which gets the bare pointer. The tests free the tree from GetCondition
  // separately, so that must be a different tree from this one.
  std::unique_ptr<CCondition> m_tree;
  CFilterPage m_page;
  CPropertyPage m_otherPage{IDD_FILTERLISTPAGE};
  CPropertySheet m_sheet{"Filtres"};
};

TEST_F(FilterPageTest, F2AndF4WorkOnThePageAndTheSheetsOKHandsTheTreeOver) {
  m_driver.Then([](HWND sheet, UserInput& user) {
    const TreeReader reader(user);
    ASSERT_EQ(GetFocus(), reader.Window());
    const HTREEITEM second = reader.Child(reader.Root(), 1);
    user.ClickTreeItem(IDC_FILTERTREE, second);
    // F4 turns the And that B got from MakeGroup into Or; the image shows it at once, and m_conj
    // is checked after OK.
    user.Key(VK_F4);
    EXPECT_EQ(reader.Image(second), orva::kOrImage);
    user.Key(VK_F2);
    user.EditLabel("Second", LabelEditEnd::kKeep);
    EXPECT_FALSE(IsDialogEnded(sheet));
    EXPECT_EQ(reader.Text(second), "Second");
    user.Click(IDOK);
  });
  ASSERT_EQ(m_sheet.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(m_page.GetCondition());
  ASSERT_TRUE(result);
  EXPECT_THAT(ConditionOutline(*result), ElementsAre("R", "  A", "  Second"));
  EXPECT_EQ(result->m_firstChild->m_next->m_conj, CCondition::eOr);
}

TEST_F(FilterPageTest, ADragOnThePageMovesTheCondition) {
  m_driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.DragTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0), reader.Child(reader.Root(), 1));
    EXPECT_THAT(reader.Outline(), ElementsAre("R", "  B", "  A"));
    EXPECT_EQ(GetCapture(), nullptr);
    user.Click(IDOK);
  });
  ASSERT_EQ(m_sheet.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(m_page.GetCondition());
  ASSERT_TRUE(result);
  EXPECT_THAT(ConditionOutline(*result), ElementsAre("R", "  B", "  A"));
}

TEST_F(FilterPageTest, LeavingThePageHandsTheTreeOverAndActivatingItAgainTakesItBack) {
  m_driver.Then([this](HWND, UserInput& user) {
    user.ChooseTab(1);
    ASSERT_EQ(m_sheet.GetActiveIndex(), 1);
    // The pointer is neither kept nor freed here, because the page takes the tree back when it is
    // activated below.
    EXPECT_NE(m_page.GetCondition(), nullptr);
    user.ChooseTab(0);
    ASSERT_EQ(m_sheet.GetActiveIndex(), 0);
    // Null while the page is active: the page holds the working tree again and the host has
    // nothing to own.
    EXPECT_EQ(m_page.GetCondition(), nullptr);
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(m_page.GetCondition(), nullptr);
}

// The tree handed over when the page was left goes back to the page with the sheet's Cancel,
// which destroys it with itself: the host has nothing to free.
TEST_F(FilterPageTest, TheSheetsCancelTakesAHandedOverTreeBack) {
  m_driver.Then([this](HWND, UserInput& user) {
    user.ChooseTab(1);
    ASSERT_EQ(m_sheet.GetActiveIndex(), 1);
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(m_page.GetCondition(), nullptr);
}

TEST_F(FilterPageTest, ATestWithoutRelationKeepsThePageAndTheSheetOpen) {
  // The variable is changed before a page of the test's own is built on the tree; m_page was
  // constructed earlier, so it and m_sheet are not run here.
  m_tree->m_firstChild->SetVariable("GONE");
  CFilterPage page(SampleOrders(), m_tree.get());
  page.SetUseDicoFlags(false);
  CPropertySheet sheet("Filtres");
  sheet.AddPage(&page);
  sheet.AddPage(&m_otherPage);
  m_driver.Then([&sheet](HWND window, UserInput& user) {
    const TreeReader reader(user);
    // The changed test is selected while both ways out, the other tab and OK, are tried. Cancel
    // must still work.
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    user.ChooseTab(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    user.Click(IDOK);
    EXPECT_FALSE(IsDialogEnded(window));
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(page.GetCondition(), nullptr);
}

TEST(FilterPageCreation, ThePageIsMadeByItsRunTimeClassNameWithNoRubricAndNoCondition) {
  const EditorEnvironment environment;
  ScriptedModalDriver driver;
  const CRuntimeClass* runtimeClass = CRuntimeClass::FromName("CFilterPage");
  ASSERT_NE(runtimeClass, nullptr);
  EXPECT_TRUE(runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CPropertyPage)));
  // Owns the page made through the run-time class; declared before the sheet, which is therefore
  // destroyed first.
  const std::unique_ptr<CObject> object(runtimeClass->CreateObject());
  auto* page = dynamic_cast<CFilterPage*>(object.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetRubric(), nullptr);
  EXPECT_EQ(page->GetRelationsArray(), gDefaultRelationsArray);
  CPropertySheet sheet("Filtres");
  sheet.AddPage(page);
  driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    // With no condition given, the page starts with a single test as the root, and OK accepts it
    // without further input.
    EXPECT_EQ(reader.ChildCount(reader.Root()), 0);
    EXPECT_EQ(reader.Text(reader.Root()), "<Tous>") << "a new condition names itself";
    EXPECT_TRUE(IsChecked(user, IDC_ISTEST));
    user.Click(IDOK);
  });
  ASSERT_EQ(sheet.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(page->GetCondition());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->GetType(), CCondition::eTest);
}

// ---- Apply follows the user's changes -------------------------------------------------------

using PageAction = std::function<void(UserInput&, const TreeReader&)>;

// One user change that has to enable Apply. Both actions run with B, the second child of R,
// selected.
struct PageChangeCase {
  const char* name;
  PageAction prepare;  // done and applied before the change
  PageAction change;
};

void Nothing(UserInput&, const TreeReader&) {}
// Serves as a change of its own and as the preparation of cases that alter one field of a test.
// The texts are French captions, so they depend on the pinned language.
void QuantityAbove100(UserInput& user, const TreeReader&) { EditTest(user, "Quantité", "Est supérieur à", "100"); }

class FilterPageChange : public FilterPageTest, public testing::WithParamInterface<PageChangeCase> {};

TEST_P(FilterPageChange, EnablesApplyWhichAppliesAndDisablesItAgain) {
  m_driver.Then([](HWND sheet, UserInput& user) {
    const HWND apply = GetDlgItem(sheet, ID_APPLY_NOW);
    const TreeReader reader(user);
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
    EXPECT_FALSE(IsWindowEnabled(apply)) << "choosing an item changes nothing";
    GetParam().prepare(user, reader);
    // After Nothing the button is still disabled and the click is skipped; after QuantityAbove100
    // the click commits the preparation.
    if (IsWindowEnabled(apply)) user.Click(ID_APPLY_NOW);
    // Without this baseline, an Apply button left enabled by the preparation would let the check
    // after the change pass for the wrong reason.
    ASSERT_FALSE(IsWindowEnabled(apply));
    GetParam().change(user, reader);
    EXPECT_TRUE(IsWindowEnabled(apply));
    user.Key('A', kAlt);
    EXPECT_FALSE(IsWindowEnabled(apply));
    EXPECT_FALSE(IsDialogEnded(sheet));
    user.Click(IDOK);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDOK);
  // Apply has already taken the change and nothing has changed since, yet OK must still hand over
  // a tree.
  const std::unique_ptr<CCondition> result(m_page.GetCondition());
  EXPECT_TRUE(result) << "OK hands the tree over";
}

// TheRelation and TheValue start from an applied Quantité test, so the field they touch is the
// sole difference. AnAdd, ADelete and AConjunction act on B; ADrag moves A behind it.
INSTANTIATE_TEST_SUITE_P(
    Changes, FilterPageChange,
    testing::Values(
        PageChangeCase{"TheType", Nothing, [](UserInput& user, const TreeReader&) { user.Click(IDC_ISCONJ); }},
        PageChangeCase{"TheVariableRelationAndValue", Nothing, QuantityAbove100},
        PageChangeCase{"TheRelation", QuantityAbove100,
                       [](UserInput& user, const TreeReader&) {
                         user.ChooseLine(IDC_RELATION, Utf8ToAnsi("Est égal à").c_str());
                       }},
        PageChangeCase{"TheValue", QuantityAbove100,
                       [](UserInput& user, const TreeReader&) { user.Type(IDC_PARAMEDIT, "7"); }},
        PageChangeCase{"ARename", Nothing,
                       [](UserInput& user, const TreeReader&) {
                         user.Key(VK_F2);
                         user.EditLabel("Autre", LabelEditEnd::kKeep);
                       }},
        PageChangeCase{"AConjunction", Nothing, [](UserInput& user, const TreeReader&) { user.Key(VK_F4); }},
        PageChangeCase{"AnAdd", Nothing, [](UserInput& user, const TreeReader&) { user.Click(IDC_ADD); }},
        PageChangeCase{"ADelete", Nothing, [](UserInput& user, const TreeReader&) { user.Click(IDC_DELETE); }},
        PageChangeCase{"ADrag", Nothing,
                       [](UserInput& user, const TreeReader& reader) {
                         user.DragTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0), reader.Child(reader.Root(), 1));
                       }}),
    [](const testing::TestParamInfo<PageChangeCase>& info) { return std::string(info.param.name); });

TEST_F(FilterPageTest, ARenameEndedWithEscapeIsNoChange) {
  m_driver.Then([](HWND sheet, UserInput& user) {
    const TreeReader reader(user);
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
    user.Key(VK_F2);
    user.EditLabel("Autre", LabelEditEnd::kCancel);
    // The same edit kept with Enter enables Apply in the ARename case; discarded, it must leave
    // the button disabled.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

// ---- By keyboard alone ----------------------------------------------------------------------

TEST_F(FilterPageTest, TabReachesTheRadioButtonsAndTheArrowsMakeTheConditionAGroup) {
  m_driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    ASSERT_EQ(GetFocus(), reader.Window());
    // The root is selected at first and is expanded, so the first Down goes to A and the second to
    // B.
    user.Key(VK_DOWN);
    user.Key(VK_DOWN);
    const HTREEITEM second = reader.Child(reader.Root(), 1);
    ASSERT_EQ(reader.Selected(), second);
    const std::vector<int> round = TabRound(user);
    EXPECT_THAT(round, testing::Contains(IDC_ISTEST));
    // The checked button, here the test button, holds the tab stop of its radio group; the other
    // one is reached with the arrows.
    EXPECT_THAT(round, testing::Not(testing::Contains(IDC_ISCONJ))) << "one tab stop per radio group";
    while (FocusId() != IDC_ISTEST) user.Key(VK_TAB);
    // An arrow key in a radio group moves the focus and checks the button it lands on, so B
    // becomes a group here.
    user.Key(VK_DOWN);
    EXPECT_EQ(FocusId(), IDC_ISCONJ);
    EXPECT_TRUE(IsChecked(user, IDC_ISCONJ));
    EXPECT_FALSE(IsEnabled(user, IDC_VARIABLE)) << "a group has no variable";
    user.Key(VK_RETURN);
  });
  ASSERT_EQ(m_sheet.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(m_page.GetCondition());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->m_firstChild->m_next->GetType(), CCondition::eGroup);
}

TEST_F(FilterPageTest, AltGChoosesAGroupAndAltCATestAgain) {
  m_driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.Key(VK_DOWN);
    user.Mnemonic('g');
    EXPECT_TRUE(IsChecked(user, IDC_ISCONJ));
    EXPECT_EQ(FocusId(), IDC_ISCONJ);
    user.Key('C', kAlt);
    EXPECT_TRUE(IsChecked(user, IDC_ISTEST));
    // Goes back to group after test, so the type read after OK comes from the last choice.
    user.Key('G', kAlt);
    user.Key(VK_RETURN);
  });
  ASSERT_EQ(m_sheet.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(m_page.GetCondition());
  ASSERT_TRUE(result);
  EXPECT_EQ(result->m_firstChild->GetType(), CCondition::eGroup);
}

TEST_F(FilterPageTest, TabReachesTheSheetsButtonsAndTabsAndThePageKeysTheSecondPage) {
  m_driver.Then([this](HWND sheet, UserInput& user) {
    const TreeReader reader(user);
    user.Key(VK_DOWN);
    // Makes a change first: Tab skips a disabled button, so Apply could not be in the round
    // otherwise.
    user.Key('G', kAlt);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
    // Alt+G moved the focus to the group button, so the round starts there. TabRound leaves its
    // starting control out, and a round begun on the tree would not list the tree.
    const std::vector<int> round = TabRound(user);
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, AFX_IDC_TAB_CONTROL, IDC_FILTERTREE})
      EXPECT_THAT(round, testing::Contains(id)) << "control " << id;
    user.Key(VK_TAB, kControl);
    EXPECT_EQ(m_sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(IsChild(m_otherPage.m_hWnd, GetFocus())) << "the focus goes to the page shown";
    // With two pages both directions wrap: Ctrl+Page Down goes from 1 to 0, and Ctrl+Page Up from
    // 0 back to 1.
    user.Key(VK_NEXT, kControl);
    EXPECT_EQ(m_sheet.GetActiveIndex(), 0);
    user.Key(VK_PRIOR, kControl);
    EXPECT_EQ(m_sheet.GetActiveIndex(), 1);
    user.Key(VK_TAB, kControl | kShift);
    EXPECT_EQ(m_sheet.GetActiveIndex(), 0);
    // Escape acts as Cancel even though the change to A was not applied.
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace orva::test
