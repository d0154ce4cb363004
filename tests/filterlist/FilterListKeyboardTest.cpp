// The filter list dialog and page by keyboard alone: a new filter made, named and chosen with
// keys only, the list's choice by arrows, mnemonics of the labels, buttons and check box, and
// the page's Apply, OK and the sheet's tabs by keys. The keys do not depend on the storage; an
// XML file holds the filters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dictionary/RelationsArray.h"
#include "filterlist/FilterListDlg.h"
#include "filterlist/FilterListPage.h"
#include "resources/ResourceIds.h"
#include "tests/filterlist/FilterListFixture.h"
#include "tests/support/ScriptedModalDriver.h"

namespace orva::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

// The editor of a new filter, by keys: its root made a group, renamed with F2, OK with Enter.
ScriptedModalDriver::Step NameTheGroupByKeys(const char* name) {
  return [name](HWND editor, UserInput& user) {
    user.Key('G', kAlt);
    ASSERT_EQ(SendMessage(user.Control(IDC_ISCONJ), BM_GETCHECK, 0, 0), BST_CHECKED);
    user.Key(VK_F2);
    user.TypeKeys(name);
    user.Key(VK_RETURN);
    ASSERT_FALSE(IsDialogEnded(editor)) << "Enter ended the label edit only";
    user.Key(VK_RETURN);
  };
}

class FilterListKeyboard : public testing::Test {
 protected:
  CFilterStorage& Storage() { return *m_place.Storage(); }

  EditorEnvironment m_language{kLangFrench};
  StorageUnderTest m_place{StorageKind::kXml};
  ScriptedModalDriver m_driver;
};

TEST_F(FilterListKeyboard, ANewFilterIsMadeNamedAndChosenWithKeysAlone) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  dialog.SetSelected(ids[0]);
  m_driver.Then([&](HWND, UserInput& user) {
    m_driver.Then(NameTheGroupByKeys("Nice"));
    // "&Nouveau..." and "Re&nommer" share their letter in the French template: with a filter
    // chosen, Rename is enabled and the letter only moves the focus between them.
    user.Key('N', kAlt);
    ASSERT_EQ(FocusId(), IDC_NEW);
    EXPECT_EQ(m_driver.WindowsRun().size(), 1u) << "nothing pressed yet";
    user.Key('N', kAlt);
    EXPECT_EQ(FocusId(), IDC_RENAME);
    user.Key('N', kAlt);
    ASSERT_EQ(FocusId(), IDC_NEW);
    user.Key(VK_RETURN);
    EXPECT_THAT(ListTexts(user.Control(IDC_FILTERLIST)), Contains("Nice"));
    EXPECT_EQ(ListTexts(user.Control(IDC_FILTERLIST))[std::size_t(SelectedItem(user.Control(IDC_FILTERLIST)))],
              "Nice") << "the new filter is chosen";
    ASSERT_EQ(FocusId(), IDC_NEW) << "the focus came back to New, the default while it has the focus";
    while (FocusId() != IDOK) user.Key(VK_TAB);
    user.Key(VK_RETURN);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::vector<StoredFilter> stored = m_place.Stored(kClients);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(dialog.GetSelected(), stored[1].id);
  EXPECT_EQ(stored[1].name, "Nice");
}

TEST_F(FilterListKeyboard, TheArrowsChooseInTheListAndTabReachesEveryButton) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon", "Nice"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  m_driver.Then([&](HWND, UserInput& user) {
    const HWND list = user.Control(IDC_FILTERLIST);
    while (GetFocus() != list) user.Key(VK_TAB);
    user.Key(VK_DOWN);
    user.Key(VK_DOWN);
    EXPECT_EQ(SelectedItem(list), 1);
    EXPECT_THAT(TabRound(user), ElementsAre(IDC_DUPLICATE, IDOK, IDC_EDIT, IDC_NEW, IDC_DELETE, IDC_RENAME))
        << "template order without the hidden Cancel, now that a filter is chosen";
    user.Key(VK_RETURN);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetSelected(), ids[1]);
}

TEST_F(FilterListKeyboard, OnThePageTheKeysChooseApplyChangePageAndConfirm) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  CFilterListPage page(&ClientsRubric(), &Storage());
  CPropertyPage other(IDD_FILTERPAGE);
  CPropertySheet sheet("Propri\xE9t\xE9s");
  sheet.AddPage(&page);
  sheet.AddPage(&other);
  m_driver.Then([&](HWND window, UserInput& user) {
    const HWND apply = GetDlgItem(window, ID_APPLY_NOW);
    const HWND list = user.Control(IDC_FILTERLIST);
    user.Key('F', kAlt);
    ASSERT_EQ(GetFocus(), list) << "the label's letter gives the focus to the list";
    user.Key(VK_DOWN);
    EXPECT_EQ(SelectedItem(list), 0);
    EXPECT_TRUE(IsWindowEnabled(apply));
    user.Key('A', kAlt);
    EXPECT_FALSE(IsWindowEnabled(apply));
    EXPECT_EQ(page.GetSelected(), ids[0]) << "Apply validated the choice";
    const std::vector<int> round = TabRound(user);
    for (int id : {IDC_USEFILTER, IDC_EDIT, IDC_NEW, IDOK, IDCANCEL, AFX_IDC_TAB_CONTROL})
      EXPECT_THAT(round, Contains(id)) << "control " << id;
    user.Key('U', kAlt);
    EXPECT_EQ(SelectedItem(list), -1) << "the box unchecked chooses no filter";
    EXPECT_TRUE(IsWindowEnabled(apply));
    user.Key(VK_NEXT, kControl);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    user.Key(VK_PRIOR, kControl);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    user.Key('F', kAlt);
    user.Key(VK_DOWN);
    EXPECT_EQ(SelectedItem(list), 1) << "from the list's focused item";
    user.Key(VK_RETURN);
  });
  ASSERT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(page.GetSelected(), ids[1]);
}

}  // namespace
}  // namespace orva::test
