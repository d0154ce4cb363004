// Property sheets through the modal driver: page activation and a deactivation that refuses,
// OK and Cancel reaching only the pages made, Apply following SetModified, CancelToClose.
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
// LoggingPage's message map ties a click on this id to OnDelete, so a test clicks it to mark the
// page modified and turn Cancel into Close.
constexpr int kDeleteButton = 1009;

// The template comes back by value while a LoggingPage keeps only its address, so a caller must
// store the result somewhere that outlives the page.
orva::DialogTemplate PageTemplate(const char* caption) {
  return {0, kLangFrench, caption, {0, 0, 120, 60}, WS_CHILD | WS_CAPTION, "MS Sans Serif", 8,
          {{kPropertySheetTestEdit, ControlClass::Edit, "", {7, 7, 60, 13}, WS_VISIBLE | WS_TABSTOP | WS_BORDER},
           {kDeleteButton, ControlClass::Button, "&Supprimer", {7, 25, 50, 14}, WS_VISIBLE | WS_TABSTOP}}};
}

// Pages write to one shared log under their own captions, so a single ElementsAre checks the order
// of calls across pages. The two flags make a page refuse, and a test may flip them while the
// sheet is open.
class LoggingPage : public CPropertyPage {
 public:
  LoggingPage(const orva::DialogTemplate& pageTemplate, std::vector<std::string>& log) : m_log(log), m_name(pageTemplate.caption) {
    m_lpDialogTemplate = &pageTemplate;
  }
  bool refuseLeaving = false;
  bool refuseApply = false;

  BOOL OnSetActive() override {
    m_log.push_back(m_name + " set active");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    m_log.push_back(m_name + (refuseLeaving ? " refuses to leave" : " kill active"));
    // A refusal stops before the base class is called, but the attempt is already in the log by
    // then.
    return !refuseLeaving && CPropertyPage::OnKillActive();
  }
  // The base OnApply is what leads to OnOK, so a page that refuses here leaves no "ok" line in the
  // log.
  BOOL OnApply() override { return !refuseApply && CPropertyPage::OnApply(); }
  void OnOK() override { m_log.push_back(m_name + " ok"); }
  void OnCancel() override { m_log.push_back(m_name + " cancel"); }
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
  // French is set before any sheet opens because the tests compare the captions "Annuler" and
  // "Fermer". The order of the AddPage calls gives the tab indexes 0, 1 and 2.
  void SetUp() override {
    m_language = orva::GetUILanguage();
    orva::SetUILanguage(kLangFrench);
    for (LoggingPage* page : {&m_first, &m_second, &m_third}) m_sheet.AddPage(page);
  }
  void TearDown() override { orva::SetUILanguage(m_language); }

  std::vector<std::string> m_log;
  // The log and the templates are declared before the pages, which refer to both, and so are
  // destroyed after them.
  const orva::DialogTemplate m_templates[3] = {PageTemplate("Filtres"), PageTemplate("Options"), PageTemplate("Autres")};
  LoggingPage m_first{m_templates[0], m_log};
  LoggingPage m_second{m_templates[1], m_log};
  LoggingPage m_third{m_templates[2], m_log};
  CPropertySheet m_sheet{"Propri\xE9t\xE9s"};
  ScriptedModalDriver m_driver;
  LANGID m_language = kLangFrench;
};

TEST_F(PropertySheetTest, RefusedDeactivationKeepsThePageThenOKReachesOnlyPagesMade) {
  // The step is queued here and runs inside DoModal, so the checks after DoModal see what it did.
  m_driver.Then([&](HWND, orva::UserInput& user) {
    EXPECT_EQ(m_second.m_hWnd, nullptr) << "pages are made when first shown";
    m_first.refuseLeaving = true;
    user.ChooseTab(1);
    EXPECT_EQ(m_sheet.GetActiveIndex(), 0);
    EXPECT_EQ(m_second.m_hWnd, nullptr);
    m_first.refuseLeaving = false;
    user.ChooseTab(1);
    EXPECT_EQ(m_sheet.GetActivePage(), &m_second);
    EXPECT_TRUE(m_second.IsWindowVisible());
    EXPECT_FALSE(m_first.IsWindowVisible());
    user.Click(IDOK);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDOK);
  // "Autres" was never shown and is absent, even from the OK lines. The tab change logs "Filtres
  // kill active"; "Options kill active" comes from the click on OK, before any page gets its OnOK.
  EXPECT_THAT(m_log, ElementsAre("Filtres set active", "Filtres refuses to leave", "Filtres kill active",
                                 "Options set active", "Options kill active", "Filtres ok", "Options ok"));
  EXPECT_EQ(m_first.m_hWnd, nullptr) << "the pages go with the sheet";
}

TEST_F(PropertySheetTest, OKIsRefusedByTheActivePageAndByAPageThatCannotApply) {
  m_driver.Then([&](HWND sheet, orva::UserInput& user) {
    m_first.refuseLeaving = true;
    user.Click(IDOK);
    EXPECT_FALSE(orva::IsDialogEnded(sheet));
    m_first.refuseLeaving = false;
    m_first.refuseApply = true;
    // Return acts as OK. This time the page agrees to deactivate, which logs "Filtres kill
    // active", and then OnApply refuses, so no "ok" line follows and the sheet stays open.
    user.Key(VK_RETURN);
    EXPECT_FALSE(orva::IsDialogEnded(sheet));
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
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
    // Apply follows the flag both ways. It has to be enabled again before the click on
    // ID_APPLY_NOW can do its work.
    m_first.SetModified(FALSE);
    EXPECT_FALSE(IsWindowEnabled(apply));
    m_first.SetModified(TRUE);
    user.Click(ID_APPLY_NOW);
    EXPECT_FALSE(IsWindowEnabled(apply));
    EXPECT_FALSE(orva::IsDialogEnded(sheet));
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
  // Apply deactivates the page and calls its OnOK without a second "set active". The later click
  // on the button now named "Fermer" still reaches OnCancel and returns IDCANCEL.
  EXPECT_THAT(m_log, ElementsAre("Filtres set active", "Filtres kill active", "Filtres ok", "Filtres cancel"));
}

TEST_F(PropertySheetTest, TabsShowThePageCaptionsAndTheFirstPageHasTheFocus) {
  m_driver.Then([&](HWND sheet, orva::UserInput& user) {
    const HWND tabs = GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    ASSERT_EQ(SendMessage(tabs, TCM_GETITEMCOUNT), 3);
    CString caption;
    // LPARAM carries the address of a CString that receives the text; index 2 is the third page
    // added.
    SendMessage(tabs, TCM_GETITEMTEXT, 2, reinterpret_cast<LPARAM>(&caption));
    EXPECT_EQ(caption, "Autres");
    EXPECT_EQ(GetFocus(), m_first.GetDlgItem(kPropertySheetTestEdit)->m_hWnd);
    user.Close();
  });
  EXPECT_EQ(m_sheet.DoModal(), IDCANCEL);
}

// Resource editors write page templates disabled; the sheet makes the page enabled, so that a
// person can act on its controls.
TEST_F(PropertySheetTest, APageWrittenDisabledTakesInputOnceShown) {
  orva::DialogTemplate disabled = PageTemplate("Filtres");
  disabled.style |= WS_DISABLED;
  LoggingPage page(disabled, m_log);
  // This test needs a sheet of its own, since the fixture's m_sheet already holds three pages. The
  // template is declared before the page that points to it.
  CPropertySheet sheet("Filtres");
  sheet.AddPage(&page);
  m_driver.Then([&](HWND window, orva::UserInput& user) {
    EXPECT_TRUE(IsWindowEnabled(page.m_hWnd));
    user.Click(kDeleteButton);
    // Apply can only be enabled here if the click reached OnDelete, so this checks real input as
    // well as the enabled state.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, ID_APPLY_NOW)));
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

}  // namespace
