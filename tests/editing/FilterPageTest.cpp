// The tree filter page in a host's property sheet: F2 and F4 on the page, the tree handed over
// when the page is left and taken back when it is activated again, the sheet's OK and Cancel,
// a test without relation keeping the page, and the page made by its run-time class name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "editing/FilterPage.h"
#include "platform/Dialog.h"
#include "resources/ConditionImages.h"
#include "tests/editing/FilterEditorFixture.h"
#include "tests/storage/ConditionTrees.h"

namespace orva::test {
namespace {

using testing::ElementsAre;

class FilterPageTest : public testing::Test {
 protected:
  FilterPageTest() : m_tree(MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")})), m_page(SampleOrders(), m_tree.get()) {
    m_page.SetUseDicoFlags(false);
    m_sheet.AddPage(&m_page);
    m_sheet.AddPage(&m_otherPage);
  }

  EditorEnvironment m_environment;
  ScriptedModalDriver m_driver;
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
    user.Key(VK_F4);
    EXPECT_EQ(reader.Image(second), orva::kOrImage);
    user.Key(VK_F2);
    user.EditLabel("Second", LabelEditEnd::Enter);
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
    EXPECT_NE(m_page.GetCondition(), nullptr);
    user.ChooseTab(0);
    ASSERT_EQ(m_sheet.GetActiveIndex(), 0);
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
  m_tree->m_firstChild->SetVariable("GONE");
  CFilterPage page(SampleOrders(), m_tree.get());
  page.SetUseDicoFlags(false);
  CPropertySheet sheet("Filtres");
  sheet.AddPage(&page);
  sheet.AddPage(&m_otherPage);
  m_driver.Then([&sheet](HWND window, UserInput& user) {
    const TreeReader reader(user);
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
  const std::unique_ptr<CObject> object(runtimeClass->CreateObject());
  auto* page = dynamic_cast<CFilterPage*>(object.get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetRubric(), nullptr);
  EXPECT_EQ(page->GetRelationsArray(), gDefaultRelationsArray);
  CPropertySheet sheet("Filtres");
  sheet.AddPage(page);
  driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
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

}  // namespace
}  // namespace orva::test
