// The "Button" window class and CButton.
#include "platform/Button.h"

#include <utility>

#include "platform/DialogKeyboard.h"
#include "platform/WindowObserver.h"

namespace {

// Turns the mouse, space-key and BM_ messages of a button window into a check state and BN_CLICKED
// notices. A press only sets `pushed`; the release takes it back and, when it was set, runs
// UserClick, which changes the check according to the kind in the window style and then tells the
// parent. The procedure gets this state per window from ClassStateFor and leaves the message to
// DefWindowProc when there is none. CButton keeps no copy of it: its calls send the same messages
// or read the style.
struct ButtonState : orva::WindowExtra {
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;
};

DWORD KindOf(HWND window) { return DWORD(GetWindowLongPtr(window, GWL_STYLE)) & BS_TYPEMASK; }
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsPushButton(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }

// Stores the value before notifying, so an observer that asks for the check gets the new one;
// setting the same value again notifies nobody.
void SetCheckState(HWND window, ButtonState& state, WPARAM check) {
  if (state.check == check) return;
  state.check = check;
  orva::NotifyWindowObservers({orva::WindowChange::kChecked, window, LPARAM(check)});
}

// Sends BM_SETCHECK rather than touching state, since each sibling's state belongs to its own
// window; the parent gets no BN_CLICKED for the cleared ones.
void ClearRestOfGroup(HWND window) {
  for (HWND other = orva::FirstOfGroup(window); other; other = orva::NextInGroup(other))
    if (other != window && orva::IsWindowClass(other, WC_BUTTON) && IsRadio(KindOf(other)))
      SendMessage(other, BM_SETCHECK, BST_UNCHECKED);
}

void UserClick(HWND window, ButtonState& state) {
  switch (KindOf(window)) {
    case BS_AUTOCHECKBOX:
      SetCheckState(window, state, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked 0, checked 1, indeterminate 2, then (2 + 1) % 3 = 0 again.
      SetCheckState(window, state, (state.check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheckState(window, state, BST_CHECKED);
      ClearRestOfGroup(window);
      break;
    default:
      break;
  }
  // Comes last so that the parent's handler already reads the new check, and `state` is not used
  // after a handler that may destroy the window.
  orva::NotifyParentCommand(window, BN_CLICKED);
}

LRESULT DialogCode(HWND window) {
  const DWORD kind = KindOf(window);
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  return DLGC_BUTTON;
}

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = orva::ClassStateFor<ButtonState>(window, message);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      return DialogCode(window);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (KindOf(window) == BS_GROUPBOX) return 0;
      if (GetFocus() != window) SetFocus(window);
      // The kill-focus handler of the window that had the focus may have destroyed this one.
      if (!IsWindow(window)) return 0;
      state->pushed = true;
      return 0;
    case WM_LBUTTONUP:
      // Clears the flag before the click runs; a release without a press, or after the focus was
      // lost in between, does nothing.
      if (!std::exchange(state->pushed, false)) return 0;
      UserClick(window, *state);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && KindOf(window) != BS_GROUPBOX) state->pushed = true;
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && std::exchange(state->pushed, false)) UserClick(window, *state);
      return 0;
    case WM_SETFOCUS:
      if (IsPushButton(KindOf(window))) orva::UpdateDefaultButton(GetAncestorTopLevel(window), window);
      return 0;
    case WM_KILLFOCUS:
      state->pushed = false;
      if (IsPushButton(KindOf(window)))
        orva::UpdateDefaultButton(GetAncestorTopLevel(window), reinterpret_cast<HWND>(wParam));
      return 0;
    case BM_CLICK:
      // Goes through the mouse path, so a click by message also moves the focus.
      SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON);
      SendMessage(window, WM_LBUTTONUP);
      return 0;
    case BM_GETCHECK:
      return LRESULT(state->check);
    case BM_SETCHECK:
      SetCheckState(window, *state, wParam);
      return 0;
    case BM_GETSTATE:
      // The pushed bit lies beside the check values: checked and pushed gives 1 | 4 = 5.
      return LRESULT(state->check | (state->pushed ? 0x0004 : 0));
    case BM_SETSTATE:
      state->pushed = wParam != 0;
      return 0;
    case BM_SETSTYLE: {
      const DWORD style = DWORD(GetWindowLongPtr(window, GWL_STYLE));
      // Swaps only the kind bits, so WS_GROUP and the other styles survive.
      SetWindowLongPtr(window, GWL_STYLE, LONG_PTR((style & ~BS_TYPEMASK) | (DWORD(wParam) & BS_TYPEMASK)));
      return 0;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

const BOOL kButtonClass = RegisterWindowClass(WC_BUTTON, &ButtonProcedure);
const bool kButtonWrapper = orva::RegisterTemporaryWrapper(WC_BUTTON, []() -> CWnd* { return new CButton; });

bool StartsGroup(HWND window) { return (GetWindowLongPtr(window, GWL_STYLE) & WS_GROUP) != 0; }

}  // namespace

namespace orva {

// With siblings A (WS_GROUP), B, C, D (WS_GROUP), C leads back to A, and NextInGroup(C) is null
// because D starts another group.
HWND FirstOfGroup(HWND control) {
  HWND first = control;
  while (!StartsGroup(first))
    if (HWND previous = GetWindow(first, GW_HWNDPREV)) first = previous;
    else break;
  return first;
}

HWND NextInGroup(HWND control) {
  HWND next = GetWindow(control, GW_HWNDNEXT);
  return next && !StartsGroup(next) ? next : nullptr;
}

}  // namespace orva

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

int CButton::GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, WPARAM(check)); }
UINT CButton::GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, WPARAM(highlight)); }
UINT CButton::GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, WPARAM(style), LPARAM(redraw)); }
