// Dialogs from templates through the modal driver and the user-input API: controls, states and
// geometry, the dialog keys, accelerators through PreTranslateMessage, message boxes, nested
// modal dialogs and where the focus goes.
#include "platform/Dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Accelerator.h"
#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/ModalLoop.h"
#include "platform/Static.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {

using orva::ControlClass;
using orva::test::ScriptedModalDriver;
using testing::ElementsAre;

// The tests build a dialog from one shared template and, except for the test without a driver,
// hand a ScriptedModalDriver the steps to play as the user while DoModal runs. The dialog's
// handlers append to a log that outlives it, so the order of events can be compared once DoModal
// has returned. Steps must be queued before DoModal, which does not return until the dialog has
// ended. Checks inside a step look at live windows; checks after DoModal look at the result, the
// log and the driver's records.
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;

// The controls of the template, and the commands of the accelerator tests.
constexpr int kDialogTestEdit = 1005;
constexpr int kSpareEdit = 1016;
constexpr int kAddButton = 1008;
constexpr int kRenameCommand = 1004;
constexpr int kChangeConjCommand = 1029;

// Positions and sizes are in dialog units. The hidden, disabled edit box and the disabled button
// stand between the first edit box and OK, so a Tab that failed to skip them would land there
// instead of on OK.
const orva::DialogTemplate kTemplate = {
    0, kLangFrench, "Essai", {0, 0, 200, 100}, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "MS Sans Serif", 8,
    {{kDialogTestEdit, ControlClass::kEdit, "", {10, 10, 50, 13}, kTab | WS_BORDER | ES_AUTOHSCROLL},
     {kSpareEdit, ControlClass::kEdit, "", {10, 10, 50, 13}, WS_TABSTOP | WS_DISABLED},
     {kAddButton, ControlClass::kButton, "Ajo&uter", {10, 30, 50, 14}, kTab | WS_DISABLED},
     {IDOK, ControlClass::kButton, "&OK", {140, 7, 50, 14}, kTab | BS_DEFPUSHBUTTON},
     {IDCANCEL, ControlClass::kButton, "&Annuler", {140, 24, 50, 14}, kTab},
     {IDC_STATIC, ControlClass::kStatic, "Type ", {10, 50, 26, 10}, WS_VISIBLE}}};

// An edit box that asks for every key, as a label-edit box does.
class KeyHungryEdit : public CEdit {
 protected:
  // With this answer to WM_GETDLGCODE, Enter and Escape go to the edit box instead of being turned
  // into OK and Cancel.
  UINT OnGetDlgCode() { return UINT(DLGC_WANTALLKEYS); }
  DECLARE_MESSAGE_MAP()
};

// The handler is reached through this map; without the entry the class would answer like a plain
// CEdit.
BEGIN_MESSAGE_MAP(KeyHungryEdit, CEdit)
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

class TestDialog : public CDialog {
 public:
  // The log is kept by reference and written until the dialog's window is gone, so it must be
  // declared before the dialog.
  explicit TestDialog(std::vector<std::string>& log, bool hungryEdit = false, CWnd* parent = nullptr)
      : m_log(log), m_hungry(hungryEdit) {
    InitModalIndirect(&kTemplate, parent);
  }

  // DoDataExchange binds one of the two edit members to kDialogTestEdit, depending on m_hungry;
  // the other one stays without a window.
  CEdit m_edit;
  KeyHungryEdit m_hungryEdit;
  CButton m_ok;
  // Null switches accelerator translation off. A test that wants it must set the table before
  // DoModal.
  HACCEL m_accelerators = nullptr;

  BOOL OnInitDialog() override {
    // The base call comes first because it runs the data exchange that binds the control members.
    CDialog::OnInitDialog();
    m_log.push_back("init");
    // TRUE leaves the initial focus to the dialog, which gives it to the first tab stop, the edit
    // box.
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* message) override {
    // A matching key is sent as a command, and TRUE ends its processing here, so the focused
    // control does not receive it. Other keys go on to CDialog, which handles Tab, Enter and
    // Escape.
    if (m_accelerators && TranslateAccelerator(m_hWnd, m_accelerators, message)) return TRUE;
    return CDialog::PreTranslateMessage(message);
  }

 protected:
  void DoDataExchange(CDataExchange* exchange) override {
    if (m_hungry) DDX_Control(exchange, kDialogTestEdit, m_hungryEdit);
    else DDX_Control(exchange, kDialogTestEdit, m_edit);
    DDX_Control(exchange, IDOK, m_ok);
  }
  void OnOK() override {
    // Logged before the base call ends the dialog, so a focus loss caused by closing appears after
    // "ok". OnCancel keeps the same order.
    m_log.push_back("ok");
    CDialog::OnOK();
  }
  void OnCancel() override {
    m_log.push_back("cancel");
    CDialog::OnCancel();
  }
  void OnKillfocusEdit() { m_log.push_back("killfocus edit"); }
  void OnRename() { m_log.push_back("rename"); }
  void OnChangeConj() { m_log.push_back("changeconj"); }
  void OnParentNotify(UINT message, LPARAM point) {
    // WM_PARENTNOTIFY also reports events such as the creation and destruction of children, which
    // would clutter the log. For a press, the low word of the parameter is x and the high word y.
    if (message == WM_LBUTTONDOWN)
      m_log.push_back("press " + std::to_string(LOWORD(point)) + "," + std::to_string(HIWORD(point)));
  }

 private:
  std::vector<std::string>& m_log;
  bool m_hungry;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
  ON_EN_KILLFOCUS(kDialogTestEdit, &TestDialog::OnKillfocusEdit)
  ON_COMMAND(kRenameCommand, &TestDialog::OnRename)
  ON_COMMAND(kChangeConjCommand, &TestDialog::OnChangeConj)
  ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

class DialogTest : public testing::Test {
 protected:
  void SetUp() override { m_windowsBefore = orva::CountWindows(); }
  // This runs after the locals of the test body are destroyed, so a remaining difference is a
  // window that neither DoModal nor a destructor took down.
  void TearDown() override { EXPECT_EQ(orva::CountWindows(), m_windowsBefore) << "a dialog window outlived DoModal"; }

  std::vector<std::string> m_log;
  int m_windowsBefore = 0;
};

// DoModal fails with -1 before OnInitDialog, hence the empty log. Message boxes answer with the
// declining button of their type: No for Yes/No, Cancel for OK/Cancel.
TEST_F(DialogTest, WithoutADriverNothingRunsModally) {
  TestDialog dialog(m_log);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_TRUE(m_log.empty());
  EXPECT_EQ(MessageBox(nullptr, "Supprimer ?", "Filtres", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Erreur", "Filtres", MB_OKCANCEL), IDCANCEL);
}

TEST_F(DialogTest, ControlsFollowTheTemplateInOrderStateAndPixelGeometry) {
  ScriptedModalDriver driver;
  TestDialog dialog(m_log);
  driver.Then([&](HWND window, orva::UserInput& user) {
    std::vector<int> ids;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      ids.push_back(GetDlgCtrlID(child));
    // GetDlgCtrlID gives the static's id as a 16-bit value, so IDC_STATIC, which is -1, has to be
    // compared as 65535.
    EXPECT_THAT(ids, ElementsAre(kDialogTestEdit, kSpareEdit, kAddButton, IDOK, IDCANCEL, WORD(IDC_STATIC)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kSpareEdit)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, kAddButton)));
    EXPECT_TRUE(IsWindowVisible(window));
    CString caption;
    dialog.GetDlgItem(kAddButton)->GetWindowText(caption);
    EXPECT_EQ(caption, "Ajo&uter");
    EXPECT_NE(dynamic_cast<CButton*>(dialog.GetDlgItem(kAddButton)), nullptr) << "a control's wrapper has its class";
    EXPECT_NE(dynamic_cast<CStatic*>(CWnd::FromHandle(GetDlgItem(window, IDC_STATIC))), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(kDialogTestEdit), &dialog.m_edit) << "a bound control answers with its member";
    CRect client;
    dialog.GetClientRect(&client);
    // The numbers fit base units of 6 by 13 pixels: 200 * 6 / 4 = 300, and 100 * 13 / 8 = 162.5,
    // cut to 162.
    EXPECT_EQ(client.Size(), CSize(300, 162)) << "200 x 100 dialog units of the 8-point font";
    CRect ok;
    dialog.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dialog.ScreenToClient(&ok);
    // Left is 140 * 6 / 4 = 210 and right 190 * 6 / 4 = 285; top is 7 * 13 / 8 = 11.375, cut to
    // 11, and bottom 21 * 13 / 8 = 34.125, cut to 34.
    EXPECT_EQ(ok, CRect(210, 11, 285, 34));
    CRect mapped(140, 7, 190, 21);
    dialog.MapDialogRect(&mapped);
    EXPECT_EQ(mapped, ok);
    EXPECT_EQ(GetFocus(), dialog.m_edit.m_hWnd) << "the first tab stop has the focus, bound by DDX_Control";
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The member outlives the window it was bound to, so it must have let go of the handle by now.
  EXPECT_EQ(dialog.m_edit.m_hWnd, nullptr);
}

// One way to end the dialog: act is played after text has been typed into the edit box, and log is
// the full expected order of events.
struct EndingCase {
  const char* name;
  std::function<void(orva::UserInput&)> act;
  INT_PTR result;
  std::vector<std::string> log;
  friend void PrintTo(const EndingCase& row, std::ostream* out) { *out << row.name; }
};

class DialogEnding : public DialogTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(DialogEnding, UserActionsEndTheDialogInWindowsOrder) {
  ScriptedModalDriver driver;
  TestDialog dialog(m_log);
  driver.Then([](HWND, orva::UserInput& user) {
    user.Type(kDialogTestEdit, "100");
    GetParam().act(user);
  });
  EXPECT_EQ(dialog.DoModal(), GetParam().result);
  EXPECT_EQ(m_log, GetParam().log);
}

// The place of "killfocus edit" tells the cases apart. A click moves the focus to the button
// before the command is sent; with Enter, Escape or the close box the edit box keeps the focus
// until the dialog closes. The last case does nothing, and the dialog is still cancelled through
// OnCancel.
INSTANTIATE_TEST_SUITE_P(
    Dialog, DialogEnding,
    testing::Values(
        EndingCase{"ClickOnOKKillsTheEditFocusFirst", [](orva::UserInput& user) { user.Click(IDOK); }, IDOK,
                   {"init", "killfocus edit", "ok"}},
        EndingCase{"EnterPressesTheDefaultButtonWithoutMovingTheFocus",
                   [](orva::UserInput& user) { user.Key(VK_RETURN); }, IDOK, {"init", "ok", "killfocus edit"}},
        EndingCase{"EscapeCancels", [](orva::UserInput& user) { user.Key(VK_ESCAPE); }, IDCANCEL,
                   {"init", "cancel", "killfocus edit"}},
        EndingCase{"CloseBoxCancels", [](orva::UserInput& user) { user.Close(); }, IDCANCEL,
                   {"init", "cancel", "killfocus edit"}},
        EndingCase{"DriverThatStopsGetsTheDialogCancelled", [](orva::UserInput&) {}, IDCANCEL,
                   {"init", "cancel", "killfocus edit"}}),
    [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

TEST_F(DialogTest, ControlThatAsksForAllKeysKeepsEnterAndEscape) {
  ScriptedModalDriver driver;
  TestDialog dialog(m_log, true);
  driver.Then([&](HWND window, orva::UserInput& user) {
    EXPECT_EQ(GetFocus(), dialog.m_hungryEdit.m_hWnd);
    user.Key(VK_RETURN);
    user.Key(VK_ESCAPE);
    // Both keys went to the edit box, so the dialog must still be running; the click on OK then
    // ends it.
    EXPECT_FALSE(orva::IsDialogEnded(window));
    user.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_THAT(m_log, ElementsAre("init", "killfocus edit", "ok"));
}

TEST_F(DialogTest, TabMovesAmongEnabledVisibleTabStopsBothWays) {
  ScriptedModalDriver driver;
  TestDialog dialog(m_log);
  driver.Then([&](HWND window, orva::UserInput& user) {
    std::vector<int> visited;
    for (int i = 0; i < 3; ++i) {
      user.Key(VK_TAB);
      visited.push_back(GetDlgCtrlID(GetFocus()));
    }
    user.Key(VK_TAB, orva::kShift);
    visited.push_back(GetDlgCtrlID(GetFocus()));
    // Three Tabs go from the edit box to OK, to Cancel and round to the edit box again; Shift+Tab
    // then wraps backwards to Cancel.
    EXPECT_THAT(visited, ElementsAre(IDOK, IDCANCEL, kDialogTestEdit, IDCANCEL));
    // Ending the dialog directly passes 42 through as DoModal's result, without OnOK or OnCancel.
    orva::EndDialog(window, 42);
  });
  EXPECT_EQ(dialog.DoModal(), 42);
}

TEST_F(DialogTest, AcceleratorsBecomeCommandsBeforeTheFocusedControlSeesTheKey) {
  const ACCEL entries[] = {{FVIRTKEY, WORD(VK_F2), kRenameCommand},
                           {FVIRTKEY, WORD(VK_F4), kChangeConjCommand},
                           {FVIRTKEY | FCONTROL, WORD('A'), kAddButton}};
  static orva::ResourceModule module("accelerators");  // modules live as long as the process
  module.AddAcceleratorTable(1, entries);
  ScriptedModalDriver driver;
  TestDialog dialog(m_log);
  dialog.m_accelerators = LoadAccelerators(module.Handle(), 1);
  ASSERT_NE(dialog.m_accelerators, nullptr);
  driver.Then([](HWND, orva::UserInput& user) {
    user.Key(VK_F2);
    user.Key(VK_F4);
    // F4 is in the table without a modifier, so Shift+F4 must not match, and F3 has no entry. The
    // log therefore holds a single "changeconj".
    user.Key(VK_F4, orva::kShift);
    user.Key(VK_F3);
    user.Key(VK_ESCAPE);
  });
  dialog.DoModal();
  EXPECT_THAT(m_log, ElementsAre("init", "rename", "changeconj", "cancel", "killfocus edit"))
      << "a modifier the entry does not name keeps the key from matching";
}

TEST_F(DialogTest, MessageBoxesTakeTheQueuedAnswersAndRecordTheQuestions) {
  ScriptedModalDriver driver;
  AfxSetAppName("Gestion");
  TestDialog dialog(m_log);
  std::vector<int> answers;
  // Answers are used in the order they are queued: No for the question, OK for the error box.
  driver.Answer(IDNO);
  driver.Answer(IDOK);
  driver.Then([&](HWND window, orva::UserInput&) {
    answers.push_back(AfxMessageBox("Voulez-vous vraiment supprimer ce filtre ?", MB_YESNO | MB_ICONQUESTION));
    answers.push_back(dialog.MessageBox("Erreur", nullptr, MB_OK));
    orva::EndDialog(window, IDOK);
  });
  dialog.DoModal();
  // The application name is shared by the whole process, so it is reset before the checks.
  AfxSetAppName("");
  EXPECT_THAT(answers, ElementsAre(IDNO, IDOK));
  ASSERT_EQ(driver.Questions().size(), 2u);
  EXPECT_EQ(driver.Questions()[0].text, "Voulez-vous vraiment supprimer ce filtre ?");
  EXPECT_EQ(driver.Questions()[0].caption, "Gestion");
  EXPECT_EQ(driver.Questions()[0].type, MB_YESNO | MB_ICONQUESTION);
  // A null caption on a plain MessageBox gives "Error", not the application name that
  // AfxMessageBox uses.
  EXPECT_EQ(driver.Questions()[1].caption, "Error");
}

TEST_F(DialogTest, NestedDialogDisablesItsOwnerAndGivesTheFocusBack) {
  ScriptedModalDriver driver;
  TestDialog outer(m_log);
  std::vector<std::string> innerLog;
  // Steps are taken in the order in which modal loops start: this one plays for the outer dialog,
  // and the DoModal inside it takes the second one for the inner dialog.
  driver.Then([&](HWND window, orva::UserInput& user) {
    user.Type(kDialogTestEdit, "1");
    TestDialog inner(innerLog, false, &outer);
    EXPECT_EQ(inner.DoModal(), IDOK);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(GetFocus(), outer.m_edit.m_hWnd);
    EXPECT_EQ(GetActiveWindow(), window);
    user.Click(IDCANCEL);
  });
  driver.Then([&](HWND window, orva::UserInput& user) {
    EXPECT_FALSE(IsWindowEnabled(GetWindow(window, GW_OWNER)));
    user.Click(IDOK);
    // The first click has already ended the inner dialog; a second "ok" in innerLog would show
    // that it still took input.
    user.Click(IDOK);
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_THAT(m_log, ElementsAre("init", "killfocus edit", "killfocus edit", "cancel"))
      << "opening the inner dialog took the focus from the outer edit box, which got it back after";
  EXPECT_THAT(innerLog, ElementsAre("init", "killfocus edit", "ok")) << "an ended dialog takes no more input";
  EXPECT_EQ(driver.WindowsRun(), (std::vector<std::string>{"Essai", "Essai"}));
}

TEST_F(DialogTest, PressesReachTheDialogOnlyFromControlsThatTellTheirParent) {
  ScriptedModalDriver driver;
  TestDialog dialog(m_log);
  driver.Then([&](HWND, orva::UserInput& user) {
    user.Click(kDialogTestEdit);
    m_log.push_back("--");
    // The first argument is the style to remove. With WS_EX_NOPARENTNOTIFY set, the first click
    // left no entry before the "--" mark.
    dialog.GetDlgItem(kDialogTestEdit)->ModifyStyleEx(WS_EX_NOPARENTNOTIFY, 0);
    user.Click(kDialogTestEdit);
    user.Key(VK_ESCAPE);
  });
  dialog.DoModal();
  // The click lands in the middle of the box, which spans 15 to 90 across and 16 to 37 down in
  // pixels: (15 + 90) / 2 gives 52 and (16 + 37) / 2 gives 26.
  EXPECT_THAT(m_log, ElementsAre("init", "--", "press 52,26", "cancel", "killfocus edit"))
      << "the press is told in the dialog's coordinates before the box takes the focus";
}

TEST_F(DialogTest, DefaultButtonFollowsSetDefID) {
  ScriptedModalDriver driver;
  TestDialog dialog(m_log);
  driver.Then([&](HWND window, orva::UserInput& user) {
    EXPECT_EQ(LOWORD(dialog.GetDefID()), IDOK);
    dialog.SetDefID(IDCANCEL);
    // The old default button must lose its default style, or two buttons would look like the
    // default at once.
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(window, IDOK), GWL_STYLE) & BS_TYPEMASK, LONG_PTR(BS_PUSHBUTTON));
    user.Key(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
