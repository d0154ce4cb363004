// The dialog manager through the user-input API, over one small template: Tab order with its
// skips and wrapping, the radio group's tab stop, arrows within groups, mnemonics (unique,
// shared, on labels and group boxes, by the letter alone), Enter, Escape and the default push
// button that follows the focus.
#include "platform/DialogKeyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {

using orva::ControlClass;
using orva::test::ScriptedModalDriver;
using testing::ElementsAreArray;

// Visible but no tab stop: used for labels, the group box and the radio buttons, whose place in
// the Tab order comes from their group.
constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;

// The ids count up from 100, and the expected logs spell them out as numbers: kBeta is 103, kDelta
// 105, kErase 107, kFill 109 and kClear 113. A new id in the middle would shift all that follow
// and break those strings.
enum : int {
  kNameLabel = 100,
  kNameEdit,
  kAlpha,
  kBeta,
  kGamma,
  kDelta,
  kCopy,
  kErase,
  kEdit,
  kFill,
  kHidden,
  kZone,
  kZoneEdit,
  kClear,
};

// The order of the entries is the Tab order, and WS_GROUP starts a new group at kAlpha, kCopy and
// kZone, so the buttons from kCopy to IDCANCEL form one group for the arrow keys. kErase and kEdit
// share the letter E, kGamma is disabled and kHidden is not visible, each for a case below.
const orva::DialogTemplate kTemplate = {
    0, kLangFrench, "Clavier", {0, 0, 220, 140}, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    "MS Sans Serif", 8,
    {{kNameLabel, ControlClass::kStatic, "&Nom", {7, 7, 30, 8}, kShown},
     {kNameEdit, ControlClass::kEdit, "abc", {40, 7, 60, 13}, kTab | WS_BORDER},
     {kAlpha, ControlClass::kButton, "&Alpha", {7, 25, 50, 10}, kShown | BS_AUTORADIOBUTTON | WS_GROUP},
     {kBeta, ControlClass::kButton, "&B\xEAta", {7, 37, 50, 10}, kShown | BS_AUTORADIOBUTTON},
     {kGamma, ControlClass::kButton, "&Gamma", {7, 49, 50, 10}, kShown | BS_AUTORADIOBUTTON | WS_DISABLED},
     {kDelta, ControlClass::kButton, "&Delta", {7, 61, 50, 10}, kShown | BS_AUTORADIOBUTTON},
     {kCopy, ControlClass::kButton, "&Copie", {7, 75, 50, 10}, kTab | BS_AUTOCHECKBOX | WS_GROUP},
     {kErase, ControlClass::kButton, "&Effacer", {7, 90, 50, 14}, kTab},
     {kEdit, ControlClass::kButton, "&Editer", {60, 90, 50, 14}, kTab},
     {kFill, ControlClass::kButton, "&Remplir", {113, 90, 50, 14}, kTab},
     {kHidden, ControlClass::kButton, "&Hors vue", {113, 90, 50, 14}, WS_TABSTOP},
     {IDOK, ControlClass::kButton, "OK", {163, 7, 50, 14}, kTab | BS_DEFPUSHBUTTON},
     {IDCANCEL, ControlClass::kButton, "Annuler", {163, 24, 50, 14}, kTab},
     {kZone, ControlClass::kButton, "&Zone", {7, 108, 110, 28}, kShown | BS_GROUPBOX | WS_GROUP},
     {kZoneEdit, ControlClass::kEdit, "xyz", {12, 118, 60, 13}, kTab | WS_BORDER},
     {kClear, ControlClass::kButton, "L&\xF6schen", {120, 118, 50, 14}, kTab}}};

// Records every button notification instead of acting on it, so that the keys' effects show.
class KeyboardDialog : public CDialog {
 public:
  // The log is held by reference and must outlive the dialog; the tests declare it first.
  explicit KeyboardDialog(std::vector<std::string>& log) : m_log(log) { InitModalIndirect(&kTemplate); }

 protected:
  // The base class is not called, so OK and Cancel do not close the dialog and a test has to end
  // it itself. Notifications other than clicks, such as those of the edit boxes, are swallowed
  // unrecorded.
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    if (HIWORD(wParam) == BN_CLICKED) m_log.push_back("click " + std::to_string(LOWORD(wParam)));
    return TRUE;
  }

 private:
  std::vector<std::string>& m_log;
};

// One key: a virtual key with modifiers, or (virtual key 0) the text of a key without one.
struct Press {
  UINT key;
  unsigned modifiers = orva::kNoModifier;
  const char* text = nullptr;
};

// `focus` needs one entry per key, while `log` has entries only for keys that click something, in
// the order of the clicks.
struct KeyCase {
  const char* name;
  int start;                   // the control that has the focus first
  std::vector<Press> keys;
  std::vector<int> focus;      // the control with the focus after each key
  std::vector<std::string> log = {};
  int checked = 0;             // the radio button checked at the end, 0 for none
};

class DialogKeyboard : public testing::TestWithParam<KeyCase> {};

// DoModal does not return until the dialog ends, so the keys are sent from a step given to the
// driver beforehand. The log is compared once the dialog has closed.
TEST_P(DialogKeyboard, KeysMoveTheFocusAndPressAsTheDialogManagerDoes) {
  const KeyCase& c = GetParam();
  std::vector<std::string> log;
  ScriptedModalDriver driver;
  KeyboardDialog dialog(log);
  driver.Then([&](HWND window, orva::UserInput& user) {
    orva::GotoDialogControl(GetDlgItem(window, c.start));
    std::vector<int> focus;
    for (const Press& press : c.keys) {
      user.KeyPress(press.key, press.modifiers, press.text);
      // The focus is noted after each key, not just at the end, so a failure shows which key went
      // wrong.
      focus.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_THAT(focus, ElementsAreArray(c.focus));
    // Holds 0 for no checked button, the id for exactly one, and -1 for more than one, so two
    // buttons checked at once cannot pass as either.
    int checked = 0;
    for (int id : {kAlpha, kBeta, kGamma, kDelta})
      if (SendMessage(GetDlgItem(window, id), BM_GETCHECK) == BST_CHECKED) checked = checked ? -1 : id;
    EXPECT_EQ(checked, c.checked);
    // Ends the modal loop, which no recorded click does; without it DoModal would not return.
    orva::EndDialog(window, IDOK);
  });
  dialog.DoModal();
  EXPECT_THAT(log, ElementsAreArray(c.log));
}

const Press kTabKey{VK_TAB};
const Press kBackTab{VK_TAB, orva::kShift};
const Press kDown{VK_DOWN};
const Press kUp{VK_UP};
const Press kRight{VK_RIGHT};
// The virtual-key code of a letter is its capital in ASCII, so callers pass 'B' and not 'b'.
Press Alt(char letter) { return {UINT(letter), orva::kAlt}; }

// From kAlpha, Down goes to kBeta, then past the disabled kGamma to kDelta, then round to kAlpha,
// with a click each time. Once kDelta is checked, Tab enters the group there and not at kAlpha.
// Among the push buttons Right only moves the focus: it skips kHidden, and after IDCANCEL it
// returns to kCopy, where the group starts. Enter clicks IDOK, which is 1, from the edit box, but
// kErase, 107, when that has the focus.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogKeyboard,
    testing::Values(
        KeyCase{"TabSkipsLabelsHiddenDisabledAndNonStopsAndWraps",
                kNameEdit,
                {kTabKey, kTabKey, kTabKey, kTabKey, kTabKey, kTabKey, kTabKey, kTabKey, kTabKey, kTabKey},
                {kAlpha, kCopy, kErase, kEdit, kFill, IDOK, IDCANCEL, kZoneEdit, kClear, kNameEdit}},
        KeyCase{"ShiftTabGoesBackAndWraps", kNameEdit, {kBackTab, kBackTab, kBackTab}, {kClear, kZoneEdit, IDCANCEL}},
        KeyCase{"ArrowsCheckTheRadioButtonsOfTheGroupSkippingDisabledAndWrap",
                kAlpha,
                {kDown, kDown, kDown, kUp},
                {kBeta, kDelta, kAlpha, kDelta},
                {"click 103", "click 105", "click 102", "click 105"},
                kDelta},
        KeyCase{"TheCheckedRadioButtonIsTheGroupsTabStop",
                kAlpha,
                {kUp, kTabKey, kBackTab, kBackTab, kTabKey},
                {kDelta, kCopy, kDelta, kNameEdit, kDelta},
                {"click 105"},
                kDelta},
        KeyCase{"ArrowsWalkAGroupOfButtonsWithoutPressing",
                kErase,
                {kRight, kRight, kRight, kRight, kRight, kUp},
                {kEdit, kFill, IDOK, IDCANCEL, kCopy, IDCANCEL}},
        KeyCase{"AnEditBoxKeepsTheArrows", kNameEdit, {kDown, kRight, kUp}, {kNameEdit, kNameEdit, kNameEdit}},
        KeyCase{"AltLetterClicksRadioButtonsAndCheckBoxes",
                kNameEdit,
                {Alt('B'), Alt('C'), Alt('D')},
                {kBeta, kCopy, kDelta},
                {"click 103", "click 106", "click 105"},
                kDelta},
        KeyCase{"AltLetterPressesAUniquePushButtonWhereTheFocusIs",
                kNameEdit, {Alt('R')}, {kNameEdit}, {"click 109"}},
        KeyCase{"LabelsAndGroupBoxesPassTheFocusOn", kErase, {Alt('N'), Alt('Z')}, {kNameEdit, kZoneEdit}},
        KeyCase{"ASharedLetterOnlyMovesTheFocusInTurn",
                kNameEdit,
                {Alt('E'), Alt('E'), Alt('E')},
                {kErase, kEdit, kErase}},
        KeyCase{"HiddenAndDisabledControlsHaveNoMnemonic", kNameEdit, {Alt('H'), Alt('G')}, {kNameEdit, kNameEdit}},
        KeyCase{"MnemonicsIgnoreCaseOverAccentedLettersAndNeedNoVirtualKey",
                kNameEdit,
                {{0, orva::kAlt, "\xD6"}, {0, orva::kAlt, "b"}},
                {kNameEdit, kBeta},
                {"click 113", "click 103"},
                kBeta},
        KeyCase{"TheLetterAloneIsAMnemonicWhereTheFocusTakesNoCharacters",
                kErase,
                {{'B'}, {'R'}},
                {kBeta, kBeta},
                {"click 103", "click 109"},
                kBeta},
        KeyCase{"TheLetterAloneIsTypedWhereTheFocusTakesCharacters", kNameEdit, {{'B'}}, {kNameEdit}},
        KeyCase{"EnterPressesTheDefaultButtonOrTheFocusedPushButton",
                kNameEdit,
                {{VK_RETURN}, kTabKey, kTabKey, kTabKey, {VK_RETURN}},
                {kNameEdit, kAlpha, kCopy, kErase, kErase},
                {"click 1", "click 107"}},
        KeyCase{"EscapeSendsCancel", kCopy, {{VK_ESCAPE}}, {kCopy}, {"click 2"}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

std::string EditText(HWND edit) { return orva::test::WindowText(edit).str(); }

// Tab from IDCANCEL passes over the group box, which is no tab stop, and lands in kZoneEdit with
// all three characters of "xyz" selected.
TEST(DialogKeyboardEdit, TabIntoAnEditBoxSelectsItsTextSoTypingReplacesIt) {
  std::vector<std::string> log;
  ScriptedModalDriver driver;
  KeyboardDialog dialog(log);
  driver.Then([&](HWND window, orva::UserInput& user) {
    orva::GotoDialogControl(GetDlgItem(window, IDCANCEL));
    user.Key(VK_TAB);
    // Start values that differ from the expected 0 and 3 make sure that a message which writes
    // nothing back fails the test.
    DWORD start = 1, end = 0;
    SendMessage(GetDlgItem(window, kZoneEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    user.Key('Q', orva::kShift);
    EXPECT_EQ(EditText(GetDlgItem(window, kZoneEdit)), "Q");
    // Eight steps back lead through IDCANCEL, IDOK, kFill, kEdit, kErase, kCopy and kAlpha to
    // kNameEdit. The radio group costs one step only, at kAlpha, because none of its buttons is
    // checked.
    user.Key(VK_TAB, orva::kShift);
    user.Key(VK_TAB, orva::kShift);
    user.Key(VK_TAB, orva::kShift);
    user.Key(VK_TAB, orva::kShift);
    user.Key(VK_TAB, orva::kShift);
    user.Key(VK_TAB, orva::kShift);
    user.Key(VK_TAB, orva::kShift);
    user.Key(VK_TAB, orva::kShift);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), kNameEdit);
    // Without Shift the key types a small letter, which replaces the selected "abc".
    user.Key('B');
    EXPECT_EQ(EditText(GetDlgItem(window, kNameEdit)), "b");
    orva::EndDialog(window, IDOK);
  });
  dialog.DoModal();
  // B is also the mnemonic of kBeta; the empty log shows that the edit box took it as text and
  // nothing was clicked.
  EXPECT_TRUE(log.empty());
}

// The kind of each push button: exactly one is the default, the focused one while a push
// button has the focus, else the dialog's own.
std::vector<int> DefaultButtons(HWND window) {
  std::vector<int> defaults;
  // The casts give the list one element type, as the enumerators and the macro ids differ. The
  // style is masked before it is compared because a button's kind is a number in the low bits and
  // not a flag.
  for (int id : {int(kErase), int(kEdit), int(kFill), IDOK, IDCANCEL, int(kClear)})
    if ((GetWindowLongPtr(GetDlgItem(window, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) defaults.push_back(id);
  return defaults;
}

// The default starts at IDOK, follows the focus to kEdit and kFill, and is at IDCANCEL after two
// Tabs. A click in the edit box gives it back to IDOK, which is why Enter then logs "click 1".
// Moving onto a button makes it the default without clicking it.
TEST(DialogKeyboardDefault, TheFocusedPushButtonIsTheDefaultUntilTheFocusLeavesThePushButtons) {
  std::vector<std::string> log;
  ScriptedModalDriver driver;
  KeyboardDialog dialog(log);
  driver.Then([&](HWND window, orva::UserInput& user) {
    std::vector<std::vector<int>> seen{DefaultButtons(window)};
    user.Click(kEdit);
    seen.push_back(DefaultButtons(window));
    user.Key(VK_RIGHT);
    seen.push_back(DefaultButtons(window));
    // The first Tab from kFill skips kHidden and reaches IDOK, the second IDCANCEL.
    user.Key(VK_TAB);
    user.Key(VK_TAB);
    seen.push_back(DefaultButtons(window));
    user.Click(kNameEdit);
    seen.push_back(DefaultButtons(window));
    user.Key(VK_RETURN);
    EXPECT_THAT(seen, ElementsAreArray(std::vector<std::vector<int>>{{IDOK}, {kEdit}, {kFill}, {IDCANCEL}, {IDOK}}));
    orva::EndDialog(window, IDOK);
  });
  dialog.DoModal();
  EXPECT_THAT(log, ElementsAreArray({"click 108", "click 1"}));
}

// A dialog window that no CDialog runs gets the dialog keys from the message loop itself.
TEST(DialogKeyboardWithoutFramework, ADialogWindowAloneGetsTheDialogKeys) {
  // The window has the dialog class but no CDialog behind it; its controls come from the same
  // template, so the focus moves as in the cases above.
  const HWND dialog = CreateWindowEx(0, WC_DIALOG, "Brut", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0, nullptr, nullptr);
  ASSERT_TRUE(orva::CreateDialogControls(dialog, kTemplate));
  SetActiveWindow(dialog);
  orva::GotoDialogControl(GetDlgItem(dialog, kNameEdit));
  orva::UserInput user(dialog);
  user.Key(VK_TAB);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kAlpha);
  // The arrow moves from kAlpha to kBeta and checks it, although no dialog object handles the
  // click.
  user.Key(VK_DOWN);
  EXPECT_EQ(SendMessage(GetDlgItem(dialog, kBeta), BM_GETCHECK), BST_CHECKED);
  // A group box cannot take the focus, so its letter passes it on to the edit box that follows.
  user.Key('Z', orva::kAlt);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), kZoneEdit);
  // No wrapper object owns this window, so the test has to destroy it.
  DestroyWindow(dialog);
}

// A mnemonic of 0 means that the caption has none.
struct MnemonicCase {
  const char* caption;
  char mnemonic;
};

class Mnemonic : public testing::TestWithParam<MnemonicCase> {};

TEST_P(Mnemonic, IsTheCharacterAfterTheFirstSingleAmpersand) {
  EXPECT_EQ(orva::MnemonicOf(GetParam().caption), GetParam().mnemonic);
}

// A doubled ampersand is a literal one and is skipped as a pair: "Fish && &Chips" gives C and "A
// && B" gives nothing. An ampersand at the very end has no character after it, so "Fin&" gives 0
// too. The character comes back as written, in its own case and also when it is accented.
INSTANTIATE_TEST_SUITE_P(Captions, Mnemonic,
                         testing::Values(MnemonicCase{"&OK", 'O'}, MnemonicCase{"Ajo&uter", 'u'},
                                         MnemonicCase{"Fish && &Chips", 'C'}, MnemonicCase{"A && B", 0},
                                         MnemonicCase{"Type ", 0}, MnemonicCase{"Fin&", 0},
                                         MnemonicCase{"L&\xF6schen", '\xF6'}));

}  // namespace
