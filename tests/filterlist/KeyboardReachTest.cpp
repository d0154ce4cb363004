// Every input control of the library's six dialog templates, in French and in Swiss German, is
// reachable from the keyboard: by Tab, by the arrows within its group, and by its mnemonic (its
// own caption's, or the nearest label's before it) where it has one. Each dialog is opened with
// as many of its controls in use as a user can bring, then explored with keys only; what
// counts as an input control is read from the dialog on screen, not listed here. While the keys
// explore, the buttons' clicks are recorded instead of acted on, so that a mnemonic can press
// OK or Delete without ending or changing anything.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dictionary/RelationsArray.h"
#include "editing/ConditionDlg.h"
#include "editing/FilterDlg.h"
#include "editing/FilterPage.h"
#include "editing/SimpleFilterDlg.h"
#include "filterlist/FilterListDlg.h"
#include "filterlist/FilterListPage.h"
#include "platform/DialogKeyboard.h"
#include "platform/SpinButton.h"
#include "resources/ResourceIds.h"
#include "tests/filterlist/FilterListFixture.h"
#include "tests/support/ScriptedModalDriver.h"

namespace orva::test {
namespace {

// ---- Clicks recorded instead of acted on ----------------------------------------------------

std::map<HWND, WNDPROC>& HookedProcedures() {
  static std::map<HWND, WNDPROC> procedures;
  return procedures;
}

std::vector<HWND>& Clicked() {
  static std::vector<HWND> clicked;
  return clicked;
}

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    Clicked().push_back(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  return CallWindowProc(HookedProcedures().at(window), window, message, wParam, lParam);
}

bool IsDialogWindow(HWND window) { return IsWindowClass(window, WC_DIALOG); }

// Records the clicks told to `top` and to the child dialogs (pages) it holds, for its lifetime.
class ClickRecorder {
 public:
  explicit ClickRecorder(HWND top) {
    Hook(top);
    for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (IsDialogWindow(child)) Hook(child);
  }
  ~ClickRecorder() {
    for (const auto& [window, previous] : HookedProcedures())
      SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    HookedProcedures().clear();
    Clicked().clear();
  }
  ClickRecorder(const ClickRecorder&) = delete;
  ClickRecorder& operator=(const ClickRecorder&) = delete;

 private:
  static void Hook(HWND window) {
    HookedProcedures()[window] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProcedure)));
  }
};

// ---- What the dialog shows --------------------------------------------------------------------

// The controls in tab order, each page's in its place.
void CollectControls(HWND parent, std::vector<HWND>& controls) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsDialogWindow(child)) CollectControls(child, controls);
    else controls.push_back(child);
  }
}

bool Usable(HWND control, HWND top) {
  for (HWND window = control; window && window != top; window = GetParent(window))
    if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return false;
  return true;
}

bool IsLabel(HWND control) {
  return IsWindowClass(control, "Static") ||
         (IsWindowClass(control, WC_BUTTON) && (GetWindowLongPtr(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX);
}
bool IsUpDown(HWND control) { return IsWindowClass(control, UPDOWN_CLASS); }

// The mnemonic that reaches a control: its own caption's for a button, else the nearest
// label's before it, when that label is shown and passes the focus to it.
char MnemonicReaching(const std::vector<HWND>& controls, std::size_t at, HWND top) {
  const HWND control = controls[at];
  if (IsWindowClass(control, WC_BUTTON)) return MnemonicOf(WindowText(control));
  for (std::size_t before = at; before-- > 0;) {
    if (!IsLabel(controls[before])) {
      if (Usable(controls[before], top)) return 0;
      continue;
    }
    return Usable(controls[before], top) ? MnemonicOf(WindowText(controls[before])) : 0;
  }
  return 0;
}

std::string Describe(HWND control) {
  return std::to_string(GetDlgCtrlID(control)) + " \"" + AnsiToUtf8(WindowText(control).str()) + "\"";
}

// ---- The exploration --------------------------------------------------------------------------

void ExploreWithKeys(HWND top, UserInput& user) {
  const ClickRecorder recorder(top);
  std::vector<HWND> controls;
  CollectControls(top, controls);
  std::vector<HWND> inputs;
  for (HWND control : controls)
    if (Usable(control, top) && !IsLabel(control) && !IsUpDown(control)) inputs.push_back(control);
  ASSERT_FALSE(inputs.empty());

  // Tab, until the focus comes back.
  std::set<HWND> reached;
  const HWND start = GetFocus();
  ASSERT_NE(start, nullptr);
  reached.insert(start);
  for (std::size_t i = 0; i <= controls.size(); ++i) {
    user.Key(VK_TAB);
    if (GetFocus() == start) break;
    reached.insert(GetFocus());
  }
  EXPECT_EQ(GetFocus(), start) << "Tab comes back round";

  // The arrows within each group that Tab reached, there and back again; up to a control
  // that keeps the arrows for itself (a list would take the next ones as its own moves).
  const auto keepsArrows = [](HWND control) { return (SendMessage(control, WM_GETDLGCODE) & DLGC_WANTARROWS) != 0; };
  for (HWND stop : std::set<HWND>(reached)) {
    if (keepsArrows(stop)) continue;
    GotoDialogControl(stop);
    int steps = 0;
    for (; steps < int(controls.size()); ++steps) {
      user.Key(VK_DOWN);
      if (GetFocus() == stop || keepsArrows(GetFocus())) break;
      reached.insert(GetFocus());
    }
    reached.insert(GetFocus());
    while (GetFocus() != stop && !keepsArrows(GetFocus()) && steps-- > 0) user.Key(VK_UP);
  }
  for (HWND control : inputs) EXPECT_TRUE(reached.count(control)) << Describe(control) << " is reached by neither Tab nor arrows";

  // An up-down control steps by the arrow keys in its buddy, which Tab reaches.
  for (HWND control : controls) {
    if (!IsUpDown(control) || !Usable(control, top)) continue;
    const auto buddy = reinterpret_cast<HWND>(SendMessage(control, UDM_GETBUDDY));
    EXPECT_TRUE(reached.count(buddy)) << "the buddy of up-down " << Describe(control);
    GotoDialogControl(buddy);
    const LRESULT before = SendMessage(control, UDM_GETPOS32);
    user.Key(VK_UP);
    EXPECT_NE(SendMessage(control, UDM_GETPOS32), before) << "Up in the buddy steps " << Describe(control);
  }

  // Each mnemonic, pressed as often as controls share it, reaches its control.
  for (std::size_t at = 0; at < controls.size(); ++at) {
    const HWND control = controls[at];
    if (std::find(inputs.begin(), inputs.end(), control) == inputs.end()) continue;
    const char letter = MnemonicReaching(controls, at, top);
    if (!letter) continue;
    bool arrived = false;
    for (std::size_t press = 0; press <= controls.size() && !arrived; ++press) {
      Clicked().clear();
      user.KeyPress(0, kAlt, std::string(1, letter).c_str());
      arrived = GetFocus() == control || std::find(Clicked().begin(), Clicked().end(), control) != Clicked().end();
    }
    EXPECT_TRUE(arrived) << Describe(control) << " is not reached by Alt+" << letter;
  }
}

// ---- The six dialogs, each with its controls in use ------------------------------------------

struct Setup {
  LANGID language;
  const char* relation;  // a relation of "Quantité par trimestre" with a value box, UTF-8
};

// Makes the second test of the tree the selected one, an array element with a value.
void UseArrayTest(UserInput& user, const Setup& setup) {
  const TreeReader reader(user);
  user.SelectTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
  EditTest(user, "Quantité par trimestre", setup.relation, "100");
}

std::unique_ptr<CCondition> TwoTests() { return MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")}); }

using Opener = std::function<void(ScriptedModalDriver&, const Setup&)>;

void TreeFilterDialog(ScriptedModalDriver& driver, const Setup& setup) {
  const std::unique_ptr<CCondition> tree = TwoTests();
  CFilterDlg dialog(SampleOrders(), tree.get());
  dialog.SetUseDicoFlags(false);
  driver.Then([&](HWND window, UserInput& user) {
    UseArrayTest(user, setup);
    ExploreWithKeys(window, user);
    orva::EndDialog(window, IDCANCEL);
  });
  dialog.DoModal();
}

void TreeFilterPage(ScriptedModalDriver& driver, const Setup& setup) {
  const std::unique_ptr<CCondition> tree = TwoTests();
  CFilterPage page(SampleOrders(), tree.get());
  page.SetUseDicoFlags(false);
  CPropertySheet sheet("Filtres");
  sheet.AddPage(&page);
  driver.Then([&](HWND window, UserInput& user) {
    UseArrayTest(user, setup);
    ExploreWithKeys(window, user);
    orva::EndDialog(window, IDCANCEL);
  });
  sheet.DoModal();
}

void SimpleFilterDialog(ScriptedModalDriver& driver, const Setup&) {
  const std::unique_ptr<CCondition> tree = TwoTests();
  CSimpleFilterDlg dialog(SampleOrders(), tree.get());
  dialog.SetUseDicoFlags(false);
  driver.Then([&](HWND window, UserInput& user) {
    const TreeReader reader(user);
    user.SelectTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
    ExploreWithKeys(window, user);
    orva::EndDialog(window, IDCANCEL);
  });
  dialog.DoModal();
}

void ConditionDialog(ScriptedModalDriver& driver, const Setup& setup) {
  CCondition condition;
  condition.SetName("", 1);
  CConditionDlg dialog(&condition, SampleOrders());
  dialog.SetUseDicoFlags(false);
  driver.Then([&](HWND window, UserInput& user) {
    EditTest(user, "Quantité par trimestre", setup.relation, "100");
    ExploreWithKeys(window, user);
    orva::EndDialog(window, IDCANCEL);
  });
  dialog.DoModal();
}

void FilterListDialog(ScriptedModalDriver& driver, const Setup&) {
  StorageUnderTest place(StorageKind::kXml);
  const std::vector<UINT> ids = SaveFilters(*place.Storage(), kClients, {"Paris", "Lyon"});
  CFilterListDlg dialog(&ClientsRubric(), place.Storage(), gDefaultRelationsArray, 1, 0);
  dialog.SetSelected(ids[1]);
  driver.Then([&](HWND window, UserInput& user) {
    ExploreWithKeys(window, user);
    orva::EndDialog(window, IDCANCEL);
  });
  dialog.DoModal();
}

void FilterListPage(ScriptedModalDriver& driver, const Setup&) {
  StorageUnderTest place(StorageKind::kXml);
  const std::vector<UINT> ids = SaveFilters(*place.Storage(), kClients, {"Paris", "Lyon"});
  CFilterListPage page(&ClientsRubric(), place.Storage());
  page.SetSelected(ids[1]);
  CPropertySheet sheet("Filtres");
  sheet.AddPage(&page);
  driver.Then([&](HWND window, UserInput& user) {
    ExploreWithKeys(window, user);
    orva::EndDialog(window, IDCANCEL);
  });
  sheet.DoModal();
}

struct ReachCase {
  const char* name;
  Opener open;
  Setup setup;
};

constexpr Setup kFrench{kLangFrench, "Est supérieur à"};
constexpr Setup kGerman{kLangSwissGerman, "Ist gleich oder grösser als"};

class KeyboardReach : public testing::TestWithParam<ReachCase> {};

TEST_P(KeyboardReach, EveryInputControlIsReachedByTabArrowsAndMnemonics) {
  const EditorEnvironment environment(GetParam().setup.language);
  ScriptedModalDriver driver;
  GetParam().open(driver, GetParam().setup);
  EXPECT_EQ(driver.WindowsRun().size(), 1u) << "the keys opened no other window";
}

INSTANTIATE_TEST_SUITE_P(
    Templates, KeyboardReach,
    testing::Values(ReachCase{"TreeFilterDialogFrench", TreeFilterDialog, kFrench},
                    ReachCase{"TreeFilterDialogGerman", TreeFilterDialog, kGerman},
                    ReachCase{"TreeFilterPageFrench", TreeFilterPage, kFrench},
                    ReachCase{"TreeFilterPageGerman", TreeFilterPage, kGerman},
                    ReachCase{"SimpleFilterDialogFrench", SimpleFilterDialog, kFrench},
                    ReachCase{"SimpleFilterDialogGerman", SimpleFilterDialog, kGerman},
                    ReachCase{"ConditionDialogFrench", ConditionDialog, kFrench},
                    ReachCase{"ConditionDialogGerman", ConditionDialog, kGerman},
                    ReachCase{"FilterListDialogFrench", FilterListDialog, kFrench},
                    ReachCase{"FilterListDialogGerman", FilterListDialog, kGerman},
                    ReachCase{"FilterListPageFrench", FilterListPage, kFrench},
                    ReachCase{"FilterListPageGerman", FilterListPage, kGerman}),
    [](const testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
