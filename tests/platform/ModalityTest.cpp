// Modal dialogs, modal property sheets and message boxes over their owners: the owner chain is
// disabled while they run and takes no user input, enabled again before the modal window goes,
// the focus comes back to the owner's control; a nested dialog blocks the one below; a dialog
// that its template does not place opens centred over its owner or the screen.
#include "platform/Modality.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/ModalLoop.h"
#include "platform/PropertySheet.h"
#include "platform/Window.h"
#include "platform/WindowObserver.h"
#include "platform/WindowStyles.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {
namespace modality {

using orva::ControlClass;
using orva::test::ScriptedModalDriver;
using orva::test::WindowText;
using testing::ElementsAre;

// Runs each kind of modal window over a chain of two modeless owners and looks at the owners
// during and after the run. The driver is given its steps before DoModal and runs them while the
// window is up, so checks inside a step see the blocked state and checks after DoModal see the
// restored one. A step also has to end its window, with a key, a click or a close. The placement
// tests use the same driver to read the window's rectangle before it goes.
constexpr int kNameEdit = 1005;
constexpr int kPressButton = 1008;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// 200 x 100 dialog units: 300 x 162 pixels in the 8-point font.
orva::DialogTemplate MakeTemplate(const char* caption, orva::DialogRect place, DWORD style) {
  return {0, kLangFrench, caption, place, style, "MS Sans Serif", 8,
          {{kNameEdit, ControlClass::kEdit, "", {10, 10, 50, 13}, kTab | WS_BORDER | ES_AUTOHSCROLL},
           {kPressButton, ControlClass::kButton, "&Presser", {10, 30, 50, 14}, kTab},
           {IDOK, ControlClass::kButton, "&OK", {140, 7, 50, 14}, kTab | BS_DEFPUSHBUTTON},
           {IDCANCEL, ControlClass::kButton, "&Annuler", {140, 24, 50, 14}, kTab}}};
}
// In this font 4 horizontal units are 6 pixels and 8 vertical units are 13: 200 * 6 / 4 = 300, and
// 100 * 13 / 8 = 162.5, cut to 162.
constexpr SIZE kDialogPixels{300, 162};

// A place of 0, 0 means that the template leaves the position open, so the dialog is centred.
const orva::DialogTemplate kUnplaced = MakeTemplate("Modal", {0, 0, 200, 100}, kPopup);
// A page for the sheets, whose buttons are the sheet's own.
const orva::DialogTemplate kPage = {0, kLangFrench, "Page", {0, 0, 120, 60}, WS_CHILD | WS_CAPTION, "MS Sans Serif", 8,
                                    {{kNameEdit, ControlClass::kEdit, "", {7, 7, 60, 13}, kTab | WS_BORDER}}};
// Visible from the start, as CreateModeless does not show the window itself. Both owners carry
// this caption, so one prefix finds the log entries of either.
const orva::DialogTemplate kOwnerTemplate = MakeTemplate("Proprietaire", {40, 30, 200, 100}, kPopup | WS_VISIBLE);

// A dialog that logs, under its caption, the commands its buttons send.
class LoggingDialog : public CDialog {
 public:
  // The dialog works from the address of the template, also later in CreateModeless, so the
  // template and the log must outlive it.
  LoggingDialog(const orva::DialogTemplate& dialogTemplate, std::vector<std::string>& log, CWnd* parent = nullptr)
      : m_log(log), m_name(dialogTemplate.caption) {
    InitModalIndirect(&dialogTemplate, parent);
  }
  BOOL CreateModeless(CWnd* parent) { return CreateIndirect(m_lpDialogTemplate, parent); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The high word holds the notification code. BN_CLICKED is 0, so the IDCANCEL command that
    // Escape sends is logged as well, as "Modal 2" for instance. The entry is written before the
    // base class handles the command and perhaps ends the dialog.
    if (HIWORD(wParam) == BN_CLICKED) m_log.push_back(m_name + " " + std::to_string(LOWORD(wParam)));
    return CDialog::OnCommand(wParam, lParam);
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

// Whether every window of `windows` is enabled, at each window destroyed while it is watched.
class DestroyWatch : public orva::WindowObserver {
 public:
  // Registered for exactly the life of the object, so a test declares it just before the run it
  // watches.
  explicit DestroyWatch(std::vector<HWND> windows) : m_windows(std::move(windows)) { orva::AddWindowObserver(*this); }
  ~DestroyWatch() override { orva::RemoveWindowObserver(*this); }
  void OnWindowEvent(const orva::WindowEvent& event) override {
    if (event.change != orva::WindowChange::kDestroyed) return;
    bool enabled = true;
    for (HWND window : m_windows) enabled = enabled && IsWindowEnabled(window);
    // One entry for each destruction reported, whichever window it is; a single disabled window of
    // the list makes it false.
    m_enabledAtDestroy.push_back(enabled);
  }
  const std::vector<bool>& EnabledAtDestroy() const { return m_enabledAtDestroy; }

 private:
  std::vector<HWND> m_windows;
  std::vector<bool> m_enabledAtDestroy;
};

// A driver whose message boxes first run a check, as a step does for a modal window.
class CheckingDriver : public ScriptedModalDriver {
 public:
  std::function<void()> duringMessageBox;
  int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override {
    // Runs before the scripted answer is given, while the message box still counts as open. Left
    // empty, it is skipped.
    if (duringMessageBox) duringMessageBox();
    return ScriptedModalDriver::MessageBox(owner, text, caption, type);
  }
};

// Two modeless windows, the second owned by the first, the focus in the second's edit box:
// the owner chain of the modal windows the tests run.
class ModalityTest : public testing::Test {
 public:
  // Public because the functions in the ModalCase rows are not members and reach the edit box
  // through a ModalityTest reference.
  HWND OwnerEdit() const { return GetDlgItem(m_owner.m_hWnd, kNameEdit); }

 protected:
  void SetUp() override {
    // Saved before the first ASSERT: TearDown runs even when SetUp stops early, and would
    // otherwise set an empty screen.
    m_screen = orva::ScreenRect();
    ASSERT_TRUE(m_outerOwner.CreateModeless(nullptr));
    ASSERT_TRUE(m_owner.CreateModeless(&m_outerOwner));
    ASSERT_EQ(GetWindow(m_owner.m_hWnd, GW_OWNER), m_outerOwner.m_hWnd);
    // The focus and activation that a modal run has to give back.
    SetFocus(GetDlgItem(m_owner.m_hWnd, kNameEdit));
    SetActiveWindow(m_owner.m_hWnd);
  }
  void TearDown() override {
    // The owned window goes first; destroying its owner would take it along.
    m_owner.DestroyWindow();
    m_outerOwner.DestroyWindow();
    orva::SetScreenRect(m_screen);
  }

  // What a person tries on the owner while a modal window runs over it: none of it may reach it.
  void ActOnOwner() {
    orva::UserInput user(m_owner.m_hWnd);
    user.Click(kPressButton);
    user.Type(kNameEdit, "abc");
    user.Close();
    // Even with the focus put in it by code, the owner's keys go nowhere.
    const HWND focus = SetFocus(OwnerEdit());
    user.TypeKeys("xyz");
    user.Key(VK_RETURN);
    user.Key(VK_ESCAPE);
    // Gives the focus back to the modal window, so that the key with which the step ends the run
    // reaches it and not the owner.
    SetFocus(focus);
  }

  // Declared before the two dialogs, which keep a reference to it.
  std::vector<std::string> m_log;
  LoggingDialog m_outerOwner{kOwnerTemplate, m_log};
  LoggingDialog m_owner{kOwnerTemplate, m_log};
  RECT m_screen{};
};

struct ModalCase {
  const char* name;
  // Runs the modal window over `owner`; `during` checks what holds while it runs.
  std::function<void(ModalityTest& test, CWnd& owner, std::function<void()> during)> run;
  // False for the message boxes, which the driver answers; the check on destroyed windows is left
  // out for them.
  bool makesWindow;
  // Found by GoogleTest through the argument's type, so a failure shows the row's name instead of
  // its raw bytes.
  friend void PrintTo(const ModalCase& row, std::ostream* out) { *out << row.name; }
};

// ModalityTest already is a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ModalRun : public ModalityTest, public testing::WithParamInterface<ModalCase> {};

TEST_P(ModalRun, DisablesTheOwnerChainWhileItRunsAndGivesBackFocusAndActivation) {
  std::vector<bool> enabledDuring;
  // A start value that fails the check below if the step never runs. In the same way enabledDuring
  // stays empty and does not match two false values.
  std::string ownerEditDuring = "unchecked";
  const std::function<void()> during = [&] {
    enabledDuring = {bool(IsWindowEnabled(m_owner.m_hWnd)), bool(IsWindowEnabled(m_outerOwner.m_hWnd))};
    ActOnOwner();
    ownerEditDuring = WindowText(OwnerEdit()).str();
  };
  DestroyWatch watch({m_owner.m_hWnd, m_outerOwner.m_hWnd});
  GetParam().run(*this, m_owner, during);
  EXPECT_THAT(enabledDuring, ElementsAre(false, false)) << "the owner and its own owner";
  EXPECT_EQ(ownerEditDuring, "") << "no text reached the owner's edit box";
  // The dialogs of the cases log into lists of their own, so an entry here would come from one of
  // the two owners.
  EXPECT_THAT(m_log, testing::Not(testing::Contains(testing::StartsWith("Proprietaire"))))
      << "no button of the owner was pressed";
  EXPECT_TRUE(IsWindowEnabled(m_owner.m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(m_outerOwner.m_hWnd));
  EXPECT_EQ(GetFocus(), OwnerEdit()) << "the owner's control that had the focus has it again";
  EXPECT_EQ(GetActiveWindow(), m_owner.m_hWnd);
  if (GetParam().makesWindow) {
    // Each(true) also holds for an empty list, so first make sure that a destruction was seen at
    // all.
    ASSERT_FALSE(watch.EnabledAtDestroy().empty());
    EXPECT_THAT(watch.EnabledAtDestroy(), testing::Each(true)) << "the owners are enabled before the modal window goes";
  }
}


INSTANTIATE_TEST_SUITE_P(
    Modality, ModalRun,
    testing::Values(
        ModalCase{"DoModal",
                  [](ModalityTest&, CWnd& owner, std::function<void()> during) {
                    ScriptedModalDriver driver;
                    std::vector<std::string> log;
                    LoggingDialog dialog(kUnplaced, log, &owner);
                    // The checks run while the dialog is up; Escape then ends it, which is why
                    // DoModal returns IDCANCEL.
                    driver.Then([&](HWND, orva::UserInput& user) {
                      during();
                      user.Key(VK_ESCAPE);
                    });
                    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
                  },
                  true},
        ModalCase{"DoModalOfAnOwnerlessDialogOverTheActiveWindow",
                  [](ModalityTest&, CWnd&, std::function<void()> during) {
                    ScriptedModalDriver driver;
                    std::vector<std::string> log;
                    // No parent is given. The active window, m_owner, has to be taken as the owner
                    // for the same checks to hold.
                    LoggingDialog dialog(kUnplaced, log);
                    driver.Then([&](HWND, orva::UserInput& user) {
                      during();
                      user.Close();
                    });
                    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
                  },
                  true},
        ModalCase{"MessageBox",
                  [](ModalityTest& test, CWnd&, std::function<void()> during) {
                    CheckingDriver driver;
                    driver.duringMessageBox = during;
                    driver.Answer(IDYES);
                    // The owner passed is an edit box, a child window; the top-level window to
                    // disable has to be found from it.
                    EXPECT_EQ(MessageBox(test.OwnerEdit(), "Supprimer ?", "Filtres", MB_YESNO), IDYES);
                  },
                  false},
        ModalCase{"AfxMessageBoxOverTheActiveWindow",
                  [](ModalityTest&, CWnd&, std::function<void()> during) {
                    CheckingDriver driver;
                    driver.duringMessageBox = during;
                    driver.Answer(IDOK);
                    // AfxMessageBox takes no owner, so here too the active window has to be the
                    // one blocked.
                    EXPECT_EQ(AfxMessageBox("Erreur"), IDOK);
                  },
                  false},
        ModalCase{"PropertySheet",
                  [](ModalityTest&, CWnd& owner, std::function<void()> during) {
                    ScriptedModalDriver driver;
                    CPropertyPage page;
                    // Only hands the page its template; the page is never run as a modal dialog
                    // itself.
                    page.InitModalIndirect(&kPage);
                    CPropertySheet sheet("Feuille", &owner);
                    sheet.AddPage(&page);
                    driver.Then([&](HWND, orva::UserInput& user) {
                      during();
                      // Cancel belongs to the sheet, as kPage has no buttons.
                      user.Click(IDCANCEL);
                    });
                    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
                  },
                  true}),
    [](const testing::TestParamInfo<ModalCase>& info) { return info.param.name; });

TEST_F(ModalityTest, AnOwnerDisabledBeforeTheRunStaysDisabledAfterIt) {
  // The chain now holds one enabled and one disabled window. Enabling the whole chain after the
  // run would pass the check on m_owner but fail the one on m_outerOwner.
  EnableWindow(m_outerOwner.m_hWnd, FALSE);
  ScriptedModalDriver driver;
  LoggingDialog dialog(kUnplaced, m_log, &m_owner);
  driver.Then([](HWND, orva::UserInput& user) { user.Click(IDOK); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(IsWindowEnabled(m_owner.m_hWnd));
  EXPECT_FALSE(IsWindowEnabled(m_outerOwner.m_hWnd)) << "the run gives back only what it disabled";
}

TEST_F(ModalityTest, ANestedDialogBlocksTheOneBelowAndEscapeEndsOnlyTheTopOne) {
  ScriptedModalDriver driver;
  // Another caption, because both dialogs write to the same log and the caption tells them apart.
  const orva::DialogTemplate innerTemplate = MakeTemplate("Interne", {0, 0, 200, 100}, kPopup);
  LoggingDialog outer(kUnplaced, m_log, &m_owner);
  // The window of outer does not exist yet. That is fine, because inner is run only from the first
  // step, when outer has its window.
  LoggingDialog inner(innerTemplate, m_log, &outer);
  bool outerEnabledDuringInner = true;
  bool ownerEnabledDuringInner = true;
  // The steps nest: this one starts for the outer dialog, its call of inner.DoModal runs the whole
  // second step, and then it goes on with the checks on the outer dialog.
  driver.Then([&](HWND outerWindow, orva::UserInput& user) {
    // Also puts the focus in the outer edit box, where it must be again once the inner dialog has
    // gone.
    user.Type(kNameEdit, "dessous");
    EXPECT_EQ(inner.DoModal(), IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(outerWindow));
    EXPECT_FALSE(orva::IsDialogEnded(outerWindow)) << "Escape in the top dialog ended only that one";
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kNameEdit);
    EXPECT_EQ(GetParent(GetFocus()), outerWindow);
    user.Key(VK_ESCAPE);
  });
  driver.Then([&](HWND innerWindow, orva::UserInput& user) {
    // Only recorded here and checked after both runs, when the values show what held while the
    // inner dialog was on top.
    outerEnabledDuringInner = IsWindowEnabled(outer.m_hWnd);
    ownerEnabledDuringInner = IsWindowEnabled(m_owner.m_hWnd);
    orva::UserInput below(outer.m_hWnd);
    // If any of these three got through, the outer dialog would log a command, such as "Modal 1"
    // for IDOK, or end early.
    below.Click(IDOK);
    below.Click(kPressButton);
    below.Close();
    EXPECT_EQ(GetWindow(innerWindow, GW_OWNER), outer.m_hWnd);
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_FALSE(outerEnabledDuringInner);
  EXPECT_FALSE(ownerEnabledDuringInner);
  // Both entries are IDCANCEL, which is 2, sent by Escape; the inner dialog ends first, so it is
  // logged first.
  EXPECT_THAT(m_log, ElementsAre("Interne 2", "Modal 2")) << "the clicks on the dialog below reached nothing";
  EXPECT_EQ(GetFocus(), OwnerEdit());
}

// Where a dialog opens: the screen, an owner (or none), the template's place and style, and
// the top-left corner expected for the 300 x 162 pixels of the template.
struct PlaceCase {
  const char* name;
  RECT screen;
  RECT owner;  // empty: no owner
  orva::DialogRect place;
  // Added to kPopup; only DS_CENTER is used, to centre a template that has a place.
  DWORD style;
  POINT expected;
  friend void PrintTo(const PlaceCase& row, std::ostream* out) { *out << row.name; }
};

class DialogPlace : public testing::TestWithParam<PlaceCase> {
 protected:
  // The screen rectangle is shared by the whole program, so each case must put back what it found.
  void SetUp() override { m_screen = orva::ScreenRect(); }
  void TearDown() override { orva::SetScreenRect(m_screen); }
  RECT m_screen{};
};

TEST_P(DialogPlace, OpensWhereTheTemplateOrItsOwnerPutsIt) {
  const PlaceCase& row = GetParam();
  orva::SetScreenRect(row.screen);
  HWND owner = nullptr;
  // kNoOwner has right equal to left and makes no window. The owner has neither border nor
  // caption, so its client area starts at its own top-left corner, which the placed case counts
  // on.
  if (row.owner.right > row.owner.left)
    owner = CreateWindowEx(0, WC_DIALOG, "Proprietaire", WS_POPUP | WS_VISIBLE, row.owner.left, row.owner.top,
                           row.owner.right - row.owner.left, row.owner.bottom - row.owner.top, nullptr, 0, nullptr,
                           nullptr);
  // A dialog without a parent takes the active window as its owner, so a window left active would
  // pull the ownerless cases away from the screen's centre.
  SetActiveWindow(nullptr);
  const orva::DialogTemplate dialogTemplate = MakeTemplate("Modal", row.place, kPopup | row.style);
  ScriptedModalDriver driver;
  std::vector<std::string> log;
  LoggingDialog dialog(dialogTemplate, log, CWnd::FromHandle(owner));
  RECT shown{};
  driver.Then([&](HWND window, orva::UserInput& user) {
    // Read inside the step, because the window no longer exists once DoModal returns.
    GetWindowRect(window, &shown);
    user.Click(IDCANCEL);
  });
  dialog.DoModal();
  if (owner) DestroyWindow(owner);
  EXPECT_EQ(shown.left, row.expected.x);
  EXPECT_EQ(shown.top, row.expected.y);
  EXPECT_EQ(shown.right - shown.left, kDialogPixels.cx);
  EXPECT_EQ(shown.bottom - shown.top, kDialogPixels.cy);
}

constexpr RECT kScreen{0, 0, 1024, 768};
constexpr RECT kNoOwner{};

// Centred over the 500 x 400 owner at 100, 100 the corner is 200, 219. An owner at 900, 600 to
// 1200, 800 would put it at 900, 619, past the right and bottom edges, so it moves back to 724,
// 606. The owner partly off the screen would give -400, -81, which becomes 0, 0. The placed
// template counts dialog units from the owner: 10 * 6 / 4 = 15 and 20 * 13 / 8 = 32 give 115, 132.
// With DS_CENTER that place is ignored and the corner is 200, 219 again.
INSTANTIATE_TEST_SUITE_P(
    Modality, DialogPlace,
    testing::Values(
        PlaceCase{"WithoutOwnerCentredOnTheScreen", kScreen, kNoOwner, {0, 0, 200, 100}, 0,
                  {(1024 - 300) / 2, (768 - 162) / 2}},
        PlaceCase{"CentredOverItsOwner", kScreen, {100, 100, 600, 500}, {0, 0, 200, 100}, 0,
                  {100 + (500 - 300) / 2, 100 + (400 - 162) / 2}},
        PlaceCase{"KeptOnTheScreenBesideAnOwnerAtItsCorner", kScreen, {900, 600, 1200, 800}, {0, 0, 200, 100}, 0,
                  {1024 - 300, 768 - 162}},
        PlaceCase{"KeptOnTheScreenBesideAnOwnerPartlyOffIt", kScreen, {-400, -100, -100, 100}, {0, 0, 200, 100}, 0,
                  {0, 0}},
        PlaceCase{"OnASecondScreenOfTheDesktop", {1280, 0, 2560, 1024}, kNoOwner, {0, 0, 200, 100}, 0,
                  {1280 + (1280 - 300) / 2, (1024 - 162) / 2}},
        PlaceCase{"APlacedTemplateStandsInItsOwnersClientArea", kScreen, {100, 100, 600, 500}, {10, 20, 200, 100}, 0,
                  {100 + 10 * 6 / 4, 100 + 20 * 13 / 8}},
        PlaceCase{"APlacedTemplateThatAsksToBeCentredIsCentred", kScreen, {100, 100, 600, 500}, {10, 20, 200, 100},
                  DS_CENTER, {100 + (500 - 300) / 2, 100 + (400 - 162) / 2}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(PropertySheetPlace, OpensCentredOverItsOwner) {
  const HWND owner =
      CreateWindowEx(0, WC_DIALOG, "Proprietaire", WS_POPUP | WS_VISIBLE, 200, 150, 600, 400, nullptr, 0, nullptr, nullptr);
  ScriptedModalDriver driver;
  CPropertyPage page;
  page.InitModalIndirect(&kPage);
  CPropertySheet sheet("Feuille", CWnd::FromHandle(owner));
  sheet.AddPage(&page);
  CRect shown;
  driver.Then([&](HWND window, orva::UserInput& user) {
    GetWindowRect(window, &shown);
    user.Click(IDCANCEL);
  });
  sheet.DoModal();
  DestroyWindow(owner);
  // The page alone is 120 units wide, 120 * 6 / 4 = 180 pixels, and the sheet has to be wider than
  // its page.
  EXPECT_GT(shown.Width(), 180);
  // The owner's centre is 500, 350. One pixel either way is allowed, since halving an odd size
  // drops half a pixel.
  EXPECT_LE(std::abs(shown.CenterPoint().x - (200 + 600 / 2)), 1);
  EXPECT_LE(std::abs(shown.CenterPoint().y - (150 + 400 / 2)), 1);
}

}  // namespace modality
}  // namespace
