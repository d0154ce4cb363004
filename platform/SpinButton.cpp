// The "msctls_updown32" window class and CSpinButtonCtrl. Arrow keys in the buddy step the
// control (UDS_ARROWKEYS) through a subclass of the buddy's procedure.
#include "platform/SpinButton.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/WindowObserver.h"

namespace {

// State of one control. `lower` may be greater than `upper`, which turns the direction of the
// arrows round. Changing the range does not move `position`; the next set or step clamps it.
struct SpinState : orva::WindowExtra {
  int lower = 0;
  int upper = 100;
  int position = 0;
  HWND buddy = nullptr;
};

using orva::StyleOf;

// Buddies whose arrow keys step an up-down control, with the procedure they had before.
struct BuddyHook {
  // Null once the control has let go of a buddy whose hook could not be removed; BuddyProcedure
  // then only passes messages on.
  HWND spin;
  WNDPROC previous;
};
// Keyed by buddy, so the arrow keys of one buddy step one control at a time.
std::map<HWND, BuddyHook>& BuddyHooks() {
  static std::map<HWND, BuddyHook> hooks;
  return hooks;
}

// Gives the number typed in the buddy. On false `value` is untouched: the control is not tied to
// its buddy's text, the buddy is gone, or the text is no number within the range.
bool ReadBuddy(HWND spin, const SpinState& state, int& value) {
  if (!(StyleOf(spin) & UDS_SETBUDDYINT) || !IsWindow(state.buddy)) return false;
  const int length = GetWindowTextLength(state.buddy);
  std::string text(std::size_t(length) + 1, '\0');
  GetWindowText(state.buddy, text.data(), length + 1);
  text.resize(std::size_t(length));
  // Spaces may group digits: "1 000" reads as 1000.
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  char* end = nullptr;
  const long read = std::strtol(text.c_str(), &end, 10);
  // A character left over, as in "12a", rejects the text. Empty text needs its own test, because
  // strtol then stops at the terminator just as after a good number.
  if (text.empty() || *end) return false;
  // The test comes before the narrowing to int, so the conversion below cannot lose anything.
  if (read < std::min(state.lower, state.upper) || read > std::max(state.lower, state.upper)) return false;
  value = int(read);
  return true;
}

void WriteBuddy(HWND spin, const SpinState& state) {
  if ((StyleOf(spin) & UDS_SETBUDDYINT) && IsWindow(state.buddy))
    SetWindowText(state.buddy, std::to_string(state.position).c_str());
}

// std::clamp needs its bounds in ascending order, hence the min and max for a reversed range.
int Clamped(const SpinState& state, int position) {
  return std::clamp(position, std::min(state.lower, state.upper), std::max(state.lower, state.upper));
}

// Sends the parent no scroll message; that is left to UserStep, so a position set by program does
// not look like a user's step.
void SetPosition(HWND spin, SpinState& state, int position) {
  state.position = Clamped(state, position);
  WriteBuddy(spin, state);
  orva::NotifyWindowObservers({orva::WindowChange::kValue, spin, state.position});
}

// One step by the user: +1 for the up (or right) arrow, -1 for the other.
void UserStep(HWND spin, SpinState& state, int direction) {
  int current = state.position;
  // A number typed since the last step is the starting point; unreadable or out-of-range text
  // leaves the stored position as the start.
  if (ReadBuddy(spin, state, current)) state.position = current;
  // Up moves towards `upper`: with lower 100, upper 0 and position 40, the up arrow gives delta -1
  // and so 39.
  const int delta = state.upper >= state.lower ? direction : -direction;
  NMUPDOWN change{{}, state.position, delta};
  // The parent may change iDelta, or refuse the step with a nonzero result. Its handler may also
  // destroy the control, after which `state` must not be touched.
  if (orva::NotifyParent(spin, change.hdr, UDN_DELTAPOS) || !IsWindow(spin)) return;
  const int next = Clamped(state, state.position + change.iDelta);
  // At the end of the range nothing moves, and the parent gets no scroll message.
  if (next == state.position) return;
  SetPosition(spin, state, next);
  const UINT scroll = (StyleOf(spin) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  // The message carries only 16 bits of the position: 70000 arrives as 4464. UDM_GETPOS32 gives
  // the full value.
  SendMessage(GetParent(spin), scroll, MAKEWPARAM(WORD(SB_THUMBPOSITION), WORD(SHORT(state.position))),
              reinterpret_cast<LPARAM>(spin));
}

LRESULT BuddyProcedure(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = BuddyHooks().find(buddy);
  if (found == BuddyHooks().end()) return DefWindowProc(buddy, message, wParam, lParam);
  // A copy, because the entry may be erased below, or changed by handlers that UserStep runs,
  // while `previous` is still needed for the last call.
  const BuddyHook hook = found->second;
  if (hook.spin && message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
    if (auto* state = orva::WindowExtraOf<SpinState>(hook.spin); state && IsWindowEnabled(hook.spin))
      UserStep(hook.spin, *state, wParam == VK_UP ? 1 : -1);
    // The key is consumed even when the control is disabled, so the buddy does not act on it
    // itself.
    return 0;
  }
  // The last message a window gets. Dropping the entry keeps a later window with the same handle
  // value from inheriting this hook.
  if (message == WM_NCDESTROY) BuddyHooks().erase(buddy);
  return CallWindowProc(hook.previous, buddy, message, wParam, lParam);
}

// A hook that another subclass sits on stays in the chain, passing everything through.
void Unhook(HWND buddy) {
  const auto found = BuddyHooks().find(buddy);
  if (found == BuddyHooks().end()) return;
  // Putting the old procedure back here would cut out the subclass installed on top, so the entry
  // stays and only its control is cleared.
  if (GetWindowLongPtr(buddy, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&BuddyProcedure)) {
    found->second.spin = nullptr;
    return;
  }
  SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.previous));
  BuddyHooks().erase(found);
}

// Returns the former buddy, which is also the result of UDM_SETBUDDY. A handle that is no live
// window, null included, just detaches.
HWND AttachBuddy(HWND spin, SpinState& state, HWND buddy) {
  const HWND old = state.buddy;
  if (old) Unhook(old);
  state.buddy = IsWindow(buddy) ? buddy : nullptr;
  if (!state.buddy) return old;
  const DWORD style = StyleOf(spin);
  // BuddyProcedure is already in this buddy's chain, so only the target changes. Installing it
  // twice would make `previous` lead back to BuddyProcedure and the calls would never end.
  if ((style & UDS_ARROWKEYS) && BuddyHooks().count(buddy)) {
    BuddyHooks()[buddy].spin = spin;
  } else if (style & UDS_ARROWKEYS) {
    const auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProcedure)));
    BuddyHooks()[buddy] = {spin, previous};
  }
  if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    // The control takes its place inside the buddy's rectangle, which narrows to make room.
    RECT buddyRect{};
    RECT spinRect{};
    GetWindowRect(buddy, &buddyRect);
    GetWindowRect(spin, &spinRect);
    POINT origin{buddyRect.left, buddyRect.top};
    // GetWindowRect gives screen coordinates, while MoveWindow takes those of the parent's client
    // area; buddy and control are taken to share that parent.
    ScreenToClient(GetParent(spin), &origin);
    const int width = spinRect.right - spinRect.left;
    // A buddy 80 wide at x 10 with a control 16 wide shrinks to 64. Aligned right, the control
    // lands at 74; aligned left, it takes 10 and the buddy moves to 26. A buddy narrower than the
    // control ends at width 0.
    const int buddyWidth = std::max(0, int(buddyRect.right - buddyRect.left - width));
    const int height = int(buddyRect.bottom - buddyRect.top);
    if (style & UDS_ALIGNRIGHT) {
      MoveWindow(buddy, origin.x, origin.y, buddyWidth, height);
      MoveWindow(spin, origin.x + buddyWidth, origin.y, width, height);
    } else {
      MoveWindow(spin, origin.x, origin.y, width, height);
      MoveWindow(buddy, origin.x + width, origin.y, buddyWidth, height);
    }
  }
  return old;
}

LRESULT SpinProcedure(HWND spin, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = orva::ClassStateFor<SpinState>(spin, message);
  if (!state) return DefWindowProc(spin, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      // The buddy is the window just before this one in the z-order, so it must exist before the
      // control is created.
      if (StyleOf(spin) & UDS_AUTOBUDDY) AttachBuddy(spin, *state, GetWindow(spin, GW_HWNDPREV));
      return 0;
    case WM_DESTROY:
      // Without this the buddy's arrow keys would go on naming a destroyed control.
      if (state->buddy) Unhook(state->buddy);
      return 0;
    case WM_GETDLGCODE:  // the arrows step it, in its buddy
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      if (IsWindow(state->buddy) && GetFocus() != state->buddy) SetFocus(state->buddy);
      // Moving the focus runs other windows' handlers, which may have destroyed the control and
      // its state.
      if (!IsWindow(spin)) return 0;
      RECT rect{};
      GetClientRect(spin, &rect);
      const CPoint point(lParam);
      // Upright, the top half steps up: at height 20, y 0 to 9 is up and 10 to 19 down. Lying
      // flat, the right half is up.
      const bool first = (StyleOf(spin) & UDS_HORZ) ? point.x >= rect.right / 2 : point.y < rect.bottom / 2;
      UserStep(spin, *state, first ? 1 : -1);
      return 0;
    }
    case WM_LBUTTONUP: {
      const UINT scroll = (StyleOf(spin) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
      SendMessage(GetParent(spin), scroll, MAKEWPARAM(WORD(SB_ENDSCROLL), WORD(SHORT(state->position))),
                  reinterpret_cast<LPARAM>(spin));
      return 0;
    }
    case UDM_SETRANGE:
      // The high word is the lower bound and the low word the upper one, as SetRange packs them;
      // SHORT brings back the sign of negative bounds.
      state->lower = SHORT(HIWORD(DWORD_PTR(lParam)));
      state->upper = SHORT(LOWORD(DWORD_PTR(lParam)));
      return 0;
    case UDM_SETRANGE32:
      state->lower = int(INT_PTR(wParam));
      state->upper = int(lParam);
      return 0;
    case UDM_GETRANGE:
      return LRESULT(MAKELONG(WORD(SHORT(state->upper)), WORD(SHORT(state->lower))));
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = state->lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = state->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int old = state->position;
      SetPosition(spin, *state, message == UDM_SETPOS ? SHORT(LOWORD(DWORD_PTR(lParam))) : int(lParam));
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      int value = state->position;
      // ReadBuddy also fails when there is no buddy to read, which is no error, so the style and
      // the window are tested first.
      const bool error = (StyleOf(spin) & UDS_SETBUDDYINT) && IsWindow(state->buddy) && !ReadBuddy(spin, *state, value);
      // Keeps what the user typed, without notifying observers or the parent.
      if (!error) state->position = value;
      if (message == UDM_GETPOS32) {
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
        return state->position;
      }
      // Low word the position, high word 1 when the buddy's text could not be used.
      return LRESULT(MAKELONG(WORD(SHORT(state->position)), WORD(error ? 1 : 0)));
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(AttachBuddy(spin, *state, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(state->buddy);
    default:
      return DefWindowProc(spin, message, wParam, lParam);
  }
}

// These constants exist for their initializers, which register the window class and the wrapper's
// factory during static initialization.
const BOOL kSpinClass = RegisterWindowClass(UPDOWN_CLASS, &SpinProcedure);
const bool kSpinButtonCtrlWrapper = orva::RegisterTemporaryWrapper(UPDOWN_CLASS, []() -> CWnd* { return new CSpinButtonCtrl; });

}  // namespace

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(UPDOWN_CLASS, nullptr, style, rect, parent, id);
}

void CSpinButtonCtrl::SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(WORD(upper), WORD(lower))); }
void CSpinButtonCtrl::SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, WPARAM(INT_PTR(lower)), LPARAM(upper)); }

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  const DWORD range = DWORD(SendMessage(UDM_GETRANGE));
  lower = SHORT(HIWORD(range));
  upper = SHORT(LOWORD(range));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}

// Both the new and the returned old position pass through 16 signed bits; SetPos32 carries the
// full int.
int CSpinButtonCtrl::SetPos(int position) { return int(SHORT(SendMessage(UDM_SETPOS, 0, MAKELPARAM(WORD(SHORT(position)), 0)))); }
// The packed result comes back as it is: position 40 with an unusable buddy text gives 65576, that
// is 40 in the low word and the flag above it.
int CSpinButtonCtrl::GetPos() const { return int(SendMessage(UDM_GETPOS)); }
int CSpinButtonCtrl::SetPos32(int position) { return int(SendMessage(UDM_SETPOS32, 0, LPARAM(position))); }
// `error` may be null; the window procedure then skips writing it.
int CSpinButtonCtrl::GetPos32(BOOL* error) const { return int(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error))); }

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
}

CWnd* CSpinButtonCtrl::GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
