// The dialog manager: the tab order over a dialog and the pages it holds, groups, mnemonics,
// Enter, Escape and the default push button.
#include "platform/DialogKeyboard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/CString.h"
#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"

namespace {

using orva::StyleOf;

bool LendsControls(HWND window) {
  return orva::IsWindowClass(window, WC_DIALOG) || (GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

// The controls of `parent` in tab order: its children in creation order, each child dialog or
// control parent replaced by its own controls.
void CollectControls(HWND parent, std::vector<HWND>& controls) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (LendsControls(child)) CollectControls(child, controls);
    else controls.push_back(child);
  }
}

std::vector<HWND> ControlsOf(HWND dialog) {
  std::vector<HWND> controls;
  CollectControls(dialog, controls);
  return controls;
}

// Visible and enabled, it and every window between it and the dialog. The windows' own styles
// count, so that a dialog not yet shown finds its first tab stop.
bool Usable(HWND control, HWND dialog) {
  for (HWND window = control; window && window != dialog; window = GetParent(window))
    if ((StyleOf(window) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) return false;
  return true;
}

LRESULT DialogCodeOf(HWND control, const MSG* message = nullptr) {
  return control ? SendMessage(control, WM_GETDLGCODE, message ? message->wParam : 0, reinterpret_cast<LPARAM>(message))
                 : 0;
}

bool IsRadioControl(HWND control) { return (DialogCodeOf(control) & DLGC_RADIOBUTTON) != 0; }
bool IsLabelControl(HWND control) { return (DialogCodeOf(control) & DLGC_STATIC) != 0 || orva::IsWindowClass(control, "Static"); }
bool IsPushButtonControl(HWND control) {
  return (DialogCodeOf(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The radio button of `radio`'s group that Tab reaches: the checked one, else the first.
HWND RadioTabStop(HWND radio) {
  HWND first = nullptr;
  for (HWND other = orva::FirstOfGroup(radio); other; other = orva::NextInGroup(other)) {
    if (!IsRadioControl(other) || (StyleOf(other) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
    if (SendMessage(other, BM_GETCHECK) == BST_CHECKED) return other;
    if (!first) first = other;
  }
  return first;
}

bool IsTabStop(HWND control, HWND dialog) {
  if (!Usable(control, dialog)) return false;
  if (IsRadioControl(control)) return RadioTabStop(control) == control;
  return (StyleOf(control) & WS_TABSTOP) != 0;
}

// The position of `window` in `controls`, or of the control that holds it (a tree's label
// edit box); -1 when it is none of them.
int PositionOf(const std::vector<HWND>& controls, HWND window) {
  for (; window; window = GetParent(window))
    if (const auto at = std::find(controls.begin(), controls.end(), window); at != controls.end())
      return int(at - controls.begin());
  return -1;
}

// The first control after (or before) position `at`, wrapping, that `accept` takes.
template <typename Accept>
HWND NextControl(const std::vector<HWND>& controls, int at, bool previous, Accept accept) {
  const int count = int(controls.size());
  if (at < 0) at = previous ? 0 : count - 1;
  for (int step = 1; step <= count; ++step) {
    const HWND candidate = controls[std::size_t(((previous ? at - step : at + step) % count + count) % count)];
    if (accept(candidate)) return candidate;
  }
  return nullptr;
}

bool PressEnter(HWND dialog, HWND focus, LRESULT code) {
  int id = IDOK;
  HWND button = nullptr;
  if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    button = focus;
    id = GetDlgCtrlID(focus);
  } else if (const DWORD defaultId = DWORD(SendMessage(dialog, DM_GETDEFID)); HIWORD(defaultId) == DC_HASDEFID) {
    id = LOWORD(defaultId);
    button = orva::FindDescendant(dialog, id);
  }
  if (button && !IsWindowEnabled(button)) return true;
  SendMessage(button ? GetParent(button) : dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(button));
  return true;
}

bool HasMnemonic(HWND control, unsigned char letter) {
  if (!orva::IsWindowClass(control, WC_BUTTON) && !orva::IsWindowClass(control, "Static")) return false;
  const int length = GetWindowTextLength(control);
  std::string caption(std::size_t(length) + 1, '\0');
  GetWindowText(control, caption.data(), length + 1);
  const char mnemonic = orva::MnemonicOf(caption.c_str());
  // Letters compare without case over Windows-1252, as the captions are written.
  return mnemonic && orva::UpperAnsi(mnemonic) == orva::UpperAnsi(static_cast<char>(letter));
}

// What a mnemonic does to the control it names: a push button is pressed, a radio button or
// check box clicked, a label or group box gives the focus to the next control that can take it.
// When the letter names several controls, the focus only moves to the next of them.
bool PressMnemonic(HWND dialog, HWND focus, unsigned char letter) {
  const std::vector<HWND> controls = ControlsOf(dialog);
  const auto named = [&](HWND control) { return Usable(control, dialog) && HasMnemonic(control, letter); };
  const int at = PositionOf(controls, focus);
  const HWND target = NextControl(controls, at, false, named);
  if (!target) return false;
  const bool shared = NextControl(controls, PositionOf(controls, target), false, named) != target;
  if (IsLabelControl(target)) {
    const auto takesFocus = [&](HWND control) { return Usable(control, dialog) && !IsLabelControl(control); };
    if (HWND next = NextControl(controls, PositionOf(controls, target), false, takesFocus)) orva::GotoDialogControl(next);
    return true;
  }
  if (shared) {
    orva::GotoDialogControl(target);
  } else if (IsPushButtonControl(target)) {
    SendMessage(GetParent(target), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(target)), BN_CLICKED),
                reinterpret_cast<LPARAM>(target));
  } else {
    SendMessage(target, BM_CLICK);
  }
  return true;
}

bool MoveInGroup(HWND dialog, HWND focus, bool previous) {
  const HWND next = GetNextDlgGroupItem(dialog, focus, previous);
  if (!next || next == focus) return true;
  orva::GotoDialogControl(next);
  if (GetFocus() == next && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && IsRadioControl(next))
    SendMessage(next, BM_CLICK);
  return true;
}

bool IsInDialog(HWND dialog, HWND window) { return window && (window == dialog || IsChild(dialog, window)); }

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = ControlsOf(dialog);
  return NextControl(controls, PositionOf(controls, control), previous != FALSE,
                     [&](HWND candidate) { return IsTabStop(candidate, dialog); });
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!control) return nullptr;
  std::vector<HWND> group;
  for (HWND member = orva::FirstOfGroup(control); member; member = orva::NextInGroup(member)) group.push_back(member);
  const auto at = std::find(group.begin(), group.end(), control);
  if (at == group.end()) return nullptr;
  const HWND next = NextControl(group, int(at - group.begin()), previous != FALSE,
                                [&](HWND candidate) { return Usable(candidate, dialog) && !IsLabelControl(candidate); });
  return next ? next : control;
}

BOOL IsDialogMessage(HWND dialog, LPMSG message) {
  if (!message || !IsWindow(dialog) || !IsInDialog(dialog, message->hwnd)) return FALSE;
  const UINT kind = message->message;
  if (kind != WM_KEYDOWN && kind != WM_CHAR && kind != WM_SYSCHAR) return FALSE;
  const HWND focus = GetFocus();
  const LRESULT code = IsInDialog(dialog, focus) ? DialogCodeOf(focus, message) : 0;
  if (code & DLGC_WANTALLKEYS) return FALSE;
  if (kind == WM_SYSCHAR) return PressMnemonic(dialog, focus, static_cast<unsigned char>(message->wParam));
  if (kind == WM_CHAR)
    return !(code & DLGC_WANTCHARS) && PressMnemonic(dialog, focus, static_cast<unsigned char>(message->wParam));
  const bool shift = (GetKeyState(int(VK_SHIFT)) & 0x8000) != 0;
  switch (message->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return FALSE;
      if (HWND next = GetNextDlgTabItem(dialog, focus, shift)) orva::GotoDialogControl(next);
      return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if ((code & DLGC_WANTARROWS) || !IsInDialog(dialog, focus) || focus == dialog) return FALSE;
      return MoveInGroup(dialog, focus, message->wParam == VK_LEFT || message->wParam == VK_UP);
    case VK_RETURN:
      return PressEnter(dialog, IsInDialog(dialog, focus) ? focus : nullptr, code);
    case VK_ESCAPE:
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return TRUE;
    default:
      return FALSE;
  }
}

namespace orva {

void GotoDialogControl(HWND control) {
  SetFocus(control);
  if (GetFocus() != control || !(DialogCodeOf(control) & DLGC_HASSETSEL)) return;
  const bool edit = IsWindowClass(control, WC_EDIT);
  SendMessage(control, edit ? EM_SETSEL : CB_SETEDITSEL, 0, edit ? -1 : MAKELPARAM(0, 0xFFFF));
}

void UpdateDefaultButton(HWND dialog, HWND focus) {
  if (!IsWindowClass(dialog, WC_DIALOG)) return;
  std::vector<HWND> buttons = ControlsOf(dialog);
  buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [](HWND control) { return !IsPushButtonControl(control); }),
                buttons.end());
  HWND chosen = std::find(buttons.begin(), buttons.end(), focus) != buttons.end() ? focus : nullptr;
  if (!chosen)
    if (const DWORD defaultId = DWORD(SendMessage(dialog, DM_GETDEFID)); HIWORD(defaultId) == DC_HASDEFID)
      chosen = orva::FindDescendant(dialog, LOWORD(defaultId));
  for (HWND button : buttons) {
    const DWORD wanted = button == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((StyleOf(button) & BS_TYPEMASK) != wanted) SendMessage(button, BM_SETSTYLE, wanted, TRUE);
  }
}

HWND FindDescendant(HWND root, int id) {
  if (HWND direct = GetDlgItem(root, id)) return direct;
  for (HWND child = GetWindow(root, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (HWND found = FindDescendant(child, id)) return found;
  return nullptr;
}

char MnemonicOf(const char* caption) {
  for (const char* at = caption ? caption : ""; *at; ++at) {
    if (*at != '&') continue;
    if (at[1] != '&') return at[1];
    ++at;
  }
  return 0;
}

}  // namespace orva
