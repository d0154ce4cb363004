// Property sheets through the modal driver: page activation and a deactivation that refuses,
// OK and Cancel reaching only the pages made, Apply following SetModified, CancelToClose; the
// sheet's keyboard (Tab over page, buttons and tabs, the page keys, mnemonics) and the page area.
#include "platform/PropertySheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {

using orva::ControlClass;
using orva::test::ScriptedModalDriver;
using orva::test::WindowText;
using testing::ElementsAre;

// The controls of every page.
constexpr int kPropertySheetTestEdit = 1005;
// Every page uses the same two ids, so a test that needs the control of one particular page asks
// that page for it.
constexpr int kDeleteButton = 1009;

// The caption becomes the label of the page's tab. The width is in dialog units, and "&Supprimer"
// gives each page the same mnemonic, S.
orva::DialogTemplate PageTemplate(const char* caption, SHORT width = 120) {
  return {0, kLangFrench, caption, {0, 0, width, 60}, WS_CHILD | WS_CAPTION, "MS Sans Serif", 8,
          {{kPropertySheetTestEdit, ControlClass::kEdit, "", {7, 7, 60, 13}, WS_VISIBLE | WS_TABSTOP | WS_BORDER},
           {kDeleteButton, ControlClass::kButton, "&Supprimer", {7, 25, 50, 14}, WS_VISIBLE | WS_TABSTOP}}};
}

class LoggingPage : public CPropertyPage {
 public:
  // Sets the template directly, as the page is built without a resource id. Only its address is
  // kept, so the template must outlive the page.
  LoggingPage(const orva::DialogTemplate& pageTemplate, std::vector<std::string>& log) : m_log(log), m_name(pageTemplate.caption) {
    m_lpDialogTemplate = &pageTemplate;
  }
  // Both flags are read at the moment of the call, so a step can change them while the sheet is
  // running.
  bool refuseLeaving = false;
  bool refuseApply = false;

  BOOL OnSetActive() override {
    m_log.push_back(m_name + " set active");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    m_log.push_back(m_name + (refuseLeaving ? " refuses to leave" : " kill active"));
    // A refusal returns FALSE without calling the base class, and the sheet then keeps this page
    // active.
    return !refuseLeaving && CPropertyPage::OnKillActive();
  }
  // A refusal leaves no entry in the log. An accepted apply goes on to OnOK through the base
  // class, so " ok" is logged for the Apply button as well as for OK.
  BOOL OnApply() override { return !refuseApply && CPropertyPage::OnApply(); }
  void OnOK() override { m_log.push_back(m_name + " ok"); }
  void OnCancel() override { m_log.push_back(m_name + " cancel"); }
  // One press of the button makes both changes: the sheet enables Apply, and its Cancel button
  // becomes Close.
  void OnDelete() {
    SetModified(TRUE);
    CancelToClose();
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoggingPage, CPropertyPage)
  ON_BN_CLICKED(kDeleteButton, &LoggingPage::OnDelete)
END_MESSAGE_MAP()

class PropertySheetTest : public testing::Test {
 protected:
  void SetUp() override {
    // The tests compare French button texts such as "Annuler" and "Fermer", so the language is
    // fixed before a sheet is made and put back afterwards.
    m_language = orva::GetUILanguage();
    orva::SetUILanguage(kLangFrench);
    // The order of adding gives the page indexes the tests use: 0 Filtres, 1 Options, 2 Autres.
    for (LoggingPage* page : {&m_first, &m_second, &m_third}) m_sheet.AddPage(page);
  }
  void TearDown() override { orva::SetUILanguage(m_language); }

  // The order of these members matters: the pages refer to the log and the templates, and the
  // sheet points to the pages. Members are destroyed in reverse, so each goes before what it uses.
  std::vector<std::string> m_log;
  const orva::DialogTemplate m_templates[3] = {PageTemplate("Filtres"), PageTemplate("Options"),
                                              PageTemplate("Autres", 180)};
  LoggingPage m_first{m_templates[0], m_log};
  LoggingPage m_second{m_templates[1], m_log};
  LoggingPage m_third{m_templates[2], m_log};
  // Each hex escape ends at the following t or s, which are not hex digits; a letter from a to f
  // there would be read as part of the number.
  CPropertySheet m_sheet{"Propri\xE9t\xE9s"};
  ScriptedModalDriver m_driver;
  LANGID m_language = kLangFrench;
};

TEST_F(PropertySheetTest, RefusedDeactivationKeepsThePageThenOKReachesOnlyPagesMade) {
  m_driver.Then([&](HWND, orva::UserInput& user) {
    EXPECT_EQ(m_second.m_hWnd, nullptr) << "pages are made when first shown";
    m_first.refuseLeaving = true;
    user.ChooseTab(1);
    EXPECT_EQ(m_sheet.GetActiveIndex(), 0);
    // The page left is asked before the new one is made, so a refusal leaves the second page
    // without a window.
    EXPECT_EQ(m_second.m_hWnd, nullptr);
    m_first.refuseLeaving = false;
    user.ChooseTab(1);
    EXPECT_EQ(m_sheet.GetActivePage(), &m_second);
    EXPECT_TRUE(m_second.IsWindowVisible());
    EXPECT_FALSE(m_first.IsWindowVisible());
    user.Click(IDOK);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDOK);
  // OK first asks the active page alone to let go, then reaches the pages in index order. Autres
  // was never shown, so it has no window and no entry.
  EXPECT_THAT(m_log, ElementsAre("Filtres set active", "Filtres refuses to leave", "Filtres kill active",
                                 "Options set active", "Options kill active", "Filtres ok", "Options ok"));
  EXPECT_EQ(m_first.m_hWnd, nullptr) << "the pages go with the sheet";
}

TEST_F(PropertySheetTest, OKIsRefusedByTheActivePageAndByAPageThatCannotApply) {
  m_driver.Then([&](HWND sheet, orva::UserInput& user) {
    m_first.refuseLeaving = true;
    // Stopped at the first stage: OnKillActive refuses, so no page is asked to apply.
    user.Click(IDOK);
    EXPECT_FALSE(orva::IsDialogEnded(sheet));
    m_first.refuseLeaving = false;
    m_first.refuseApply = true;
    // Return presses OK. This time the page lets go, which logs "Filtres kill active", but OnApply
    // refuses, so no "Filtres ok" follows.
    user.Key(VK_RETURN);
    EXPECT_FALSE(orva::IsDialogEnded(sheet));
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
  // Escape cancels without asking the page to let go, so "Filtres cancel" comes with no second
  // "kill active".
  EXPECT_THAT(m_log, ElementsAre("Filtres set active", "Filtres refuses to leave", "Filtres kill active", "Filtres cancel"));
}

TEST_F(PropertySheetTest, ModifiedPageEnablesApplyAndCancelBecomesClose) {
  m_driver.Then([&](HWND sheet, orva::UserInput& user) {
    const HWND apply = GetDlgItem(sheet, ID_APPLY_NOW);
    const HWND cancel = GetDlgItem(sheet, IDCANCEL);
    EXPECT_FALSE(IsWindowEnabled(apply));
    EXPECT_EQ(WindowText(cancel), "Annuler");
    user.Click(kDeleteButton);
    EXPECT_TRUE(IsWindowEnabled(apply));
    EXPECT_EQ(WindowText(cancel), "Fermer");
    m_first.SetModified(FALSE);
    EXPECT_FALSE(IsWindowEnabled(apply));
    // Apply has to be enabled again first, since a disabled button takes no click.
    m_first.SetModified(TRUE);
    // Apply does the work of OK, " kill active" and then " ok", but leaves the sheet open and the
    // button disabled.
    user.Click(ID_APPLY_NOW);
    EXPECT_FALSE(IsWindowEnabled(apply));
    EXPECT_FALSE(orva::IsDialogEnded(sheet));
    // The button now reads "Fermer" but keeps its id, so the sheet still returns IDCANCEL and the
    // page still gets OnCancel.
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
  EXPECT_THAT(m_log, ElementsAre("Filtres set active", "Filtres kill active", "Filtres ok", "Filtres cancel"));
}

TEST_F(PropertySheetTest, TabsShowThePageCaptionsAndTheFirstPageHasTheFocus) {
  m_driver.Then([&](HWND sheet, orva::UserInput& user) {
    const HWND tabs = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    ASSERT_EQ(SendMessage(tabs, TCM_GETITEMCOUNT), 3);
    CString caption;
    // The control writes the caption into the CString whose address is passed; index 2 is the last
    // tab.
    SendMessage(tabs, TCM_GETITEMTEXT, 2, reinterpret_cast<LPARAM>(&caption));
    EXPECT_EQ(caption, "Autres");
    EXPECT_EQ(GetFocus(), m_first.GetDlgItem(kPropertySheetTestEdit)->m_hWnd);
    user.Close();
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

// The tabs stand side by side along the top of the control, each as wide as its caption asks; a
// press anywhere in a tab's rectangle, edges included, chooses its page, a press beside the tabs
// or below their row none.
TEST_F(PropertySheetTest, APressInATabsRectangleChoosesItsPage) {
  m_driver.Then([&](HWND sheet, orva::UserInput& user) {
    const HWND tabs = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    CRect tab[3];
    for (int index = 0; index < 3; ++index)
      ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, WPARAM(index), LPARAM(&tab[index])));
    CRect none;
    // 3 is one past the last tab: the message reports failure.
    EXPECT_FALSE(SendMessage(tabs, TCM_GETITEMRECT, 3, LPARAM(&none)));
    CRect client;
    GetClientRect(tabs, &client);
    for (int index = 0; index < 3; ++index) {
      EXPECT_EQ(tab[index].top, 0);
      EXPECT_EQ(tab[index].Height(), orva::kSheetTabRowHeight);
      if (index) {
        EXPECT_EQ(tab[index].left, tab[index - 1].right) << "side by side";
      }
    }
    EXPECT_GT(tab[0].left, client.left);
    EXPECT_LE(tab[2].right, client.right);
    EXPECT_LT(tab[2].Width(), tab[1].Width()) << "\"Autres\" is shorter than \"Options\"";
    struct Press {
      CPoint point;
      int page;  // the active page after the press
    };
    // A rectangle's right and bottom lie just outside it, so right - 1, bottom - 1 is the last
    // point that hits. From page 0 the presses give 2, 0 and 1. The next two miss and leave page
    // 1, where a hit would have given 2 or 0. The last goes to 0.
    const Press presses[] = {
        {tab[2].TopLeft(), 2},
        {{tab[0].right - 1, tab[0].bottom - 1}, 0},
        {{tab[1].left, tab[1].bottom - 1}, 1},
        {{tab[2].right, tab[2].top}, 1},
        {{tab[0].left, tab[0].bottom}, 1},
        {tab[0].CenterPoint(), 0},
    };
    for (const Press& press : presses) {
      user.ClickAt(tabs, press.point);
      EXPECT_EQ(m_sheet.GetActiveIndex(), press.page) << "press at " << press.point.x << ", " << press.point.y;
    }
    // The loop ended on page 0, so reaching page 2 shows that ChooseTab really clicked.
    user.ChooseTab(2);
    EXPECT_EQ(m_sheet.GetActiveIndex(), 2) << "the user-input API clicks where the control puts the tab";
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

// Resource editors write page templates disabled; the sheet makes the page enabled, so that a
// person can act on its controls.
TEST_F(PropertySheetTest, APageWrittenDisabledTakesInputOnceShown) {
  orva::DialogTemplate disabled = PageTemplate("Filtres");
  // Changed before the page is built on it; the page keeps the address of this local copy.
  disabled.style |= WS_DISABLED;
  LoggingPage page(disabled, m_log);
  CPropertySheet sheet("Filtres");
  sheet.AddPage(&page);
  m_driver.Then([&](HWND window, orva::UserInput& user) {
    EXPECT_TRUE(IsWindowEnabled(page.m_hWnd));
    // The click has an effect only if the page takes input, which the enabled Apply button then
    // proves.
    user.Click(kDeleteButton);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, ID_APPLY_NOW)));
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

// Tells where the focus is by control id, which is enough here as a single page is shown
// throughout.
int FocusId() { return GetDlgCtrlID(GetFocus()); }

// The focus starts in the edit box of the first page, so the fifth Tab closes the circle there.
TEST_F(PropertySheetTest, TabRunsThroughThePageThenOKCancelApplyAndTheTabs) {
  m_driver.Then([&](HWND sheet, orva::UserInput& user) {
    std::vector<int> forward;
    for (int i = 0; i < 5; ++i) {
      user.Key(VK_TAB);
      forward.push_back(FocusId());
    }
    EXPECT_THAT(forward, ElementsAre(kDeleteButton, IDOK, IDCANCEL, AFX_IDC_TAB_CONTROL, kPropertySheetTestEdit))
        << "Apply is skipped while disabled";
    // Presses "&Supprimer", which enables Apply. The focus stays in the edit box, so going
    // backward meets the tabs first, then Apply, which Tab now stops at, then Cancel.
    user.Key('S', orva::kAlt);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
    std::vector<int> backward;
    for (int i = 0; i < 3; ++i) {
      user.Key(VK_TAB, orva::kShift);
      backward.push_back(FocusId());
    }
    EXPECT_THAT(backward, ElementsAre(AFX_IDC_TAB_CONTROL, ID_APPLY_NOW, IDCANCEL));
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

struct PageKeyCase {
  const char* name;
  UINT key;
  unsigned modifiers;
  // Its size is also the number of presses; the sheet starts on page 0.
  std::vector<int> pages;  // the active page after each press
};

class PropertySheetPageKeys : public PropertySheetTest, public testing::WithParamInterface<PageKeyCase> {};

TEST_P(PropertySheetPageKeys, ChangePageAndWrapWithTheFocusOnTheNewPage) {
  const PageKeyCase& c = GetParam();
  m_driver.Then([&](HWND, orva::UserInput& user) {
    std::vector<int> pages;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      user.Key(c.key, c.modifiers);
      pages.push_back(m_sheet.GetActiveIndex());
      // Looked up through the active page, because the edit boxes of all pages share one id.
      EXPECT_EQ(GetFocus(), m_sheet.GetActivePage()->GetDlgItem(kPropertySheetTestEdit)->m_hWnd)
          << "the focus was on the page left, so it goes to the page shown";
    }
    EXPECT_EQ(pages, c.pages);
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

// Three presses go once round the three pages. Forward gives 1, 2 and back to 0; backward wraps at
// once from 0 to 2, then gives 1 and 0.
INSTANTIATE_TEST_SUITE_P(Keys, PropertySheetPageKeys,
                         testing::Values(PageKeyCase{"CtrlTab", VK_TAB, orva::kControl, {1, 2, 0}},
                                         PageKeyCase{"CtrlPageDown", VK_NEXT, orva::kControl, {1, 2, 0}},
                                         PageKeyCase{"CtrlShiftTab", VK_TAB, orva::kControl | orva::kShift, {2, 1, 0}},
                                         PageKeyCase{"CtrlPageUp", VK_PRIOR, orva::kControl, {2, 1, 0}}),
                         [](const testing::TestParamInfo<PageKeyCase>& info) { return std::string(info.param.name); });

TEST_F(PropertySheetTest, ThePageKeysAskThePageLeftAndTheTabsArrowsChangePageWithoutWrapping) {
  m_driver.Then([&](HWND, orva::UserInput& user) {
    m_first.refuseLeaving = true;
    // The page key goes through OnKillActive like a click on a tab, so the refusing page stays.
    user.Key(VK_TAB, orva::kControl);
    EXPECT_EQ(m_sheet.GetActiveIndex(), 0);
    m_first.refuseLeaving = false;
    // Backward from the edit box, the page's first control, lands on the tabs, whose arrow keys
    // are tried next.
    user.Key(VK_TAB, orva::kShift);
    ASSERT_EQ(FocusId(), AFX_IDC_TAB_CONTROL);
    std::vector<int> pages;
    for (UINT key : {VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT}) {
      user.Key(key);
      pages.push_back(m_sheet.GetActiveIndex());
    }
    // Left on page 0 and the third Right on page 2 have nowhere to go, so the index stays the
    // same.
    EXPECT_THAT(pages, ElementsAre(0, 1, 2, 2, 1));
    EXPECT_EQ(FocusId(), AFX_IDC_TAB_CONTROL) << "the tabs keep the focus";
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
  // The two arrows that did not move log nothing. Returning to Options only activates it again,
  // and as all three pages were made, each gets its cancel.
  EXPECT_THAT(m_log, ElementsAre("Filtres set active", "Filtres refuses to leave", "Filtres kill active",
                                 "Options set active", "Options kill active", "Autres set active", "Autres kill active",
                                 "Options set active", "Filtres cancel", "Options cancel", "Autres cancel"));
}

TEST_F(PropertySheetTest, MnemonicsReachTheActivePageOnlyAndApplyAppliesByItsLetter) {
  m_driver.Then([&](HWND sheet, orva::UserInput& user) {
    // Filtres has been made and is now hidden, so two buttons with the letter S exist and only the
    // visible one may answer.
    user.ChooseTab(1);
    user.Key('S', orva::kAlt);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW))) << "the visible page's button, alone, is pressed";
    // A is the letter of Apply: the button is disabled again, and the sheet stays open.
    user.Key('A', orva::kAlt);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
    EXPECT_FALSE(orva::IsDialogEnded(sheet));
    // Puts the focus in an edit box, where Return stands for the default button OK; on a focused
    // push button it would press that one.
    user.Click(m_second.GetDlgItem(kPropertySheetTestEdit)->m_hWnd);
    user.Key(VK_RETURN);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDOK);
  // "Options kill active", "Filtres ok", "Options ok" appears twice, first for Apply and then for
  // OK. The hidden Filtres is applied each time, but only the active page is asked to let go.
  EXPECT_THAT(m_log, ElementsAre("Filtres set active", "Filtres kill active", "Options set active", "Options kill active",
                                 "Filtres ok", "Options ok", "Options kill active", "Filtres ok", "Options ok"));
}

TEST_F(PropertySheetTest, EveryPageFillsTheSheetsPageAreaOfTheLargestPage) {
  m_driver.Then([&](HWND, orva::UserInput& user) {
    // Showing the other two pages makes their windows; without that there would be no rectangle to
    // read for them.
    user.ChooseTab(1);
    user.ChooseTab(2);
    RECT sizes[3];
    for (int i = 0; i < 3; ++i) m_sheet.GetPage(i)->GetWindowRect(&sizes[i]);
    // The third template is the widest, 180 units against 120, at the same height, so its size
    // sets the area for all three, hidden pages included.
    const CSize largest = m_third.TemplateSize();
    for (const RECT& rect : sizes) {
      EXPECT_EQ(rect.right - rect.left, largest.cx);
      EXPECT_EQ(rect.bottom - rect.top, largest.cy);
      EXPECT_EQ(rect.left, sizes[2].left);
      EXPECT_EQ(rect.top, sizes[2].top);
    }
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

}  // namespace
