// Modal sessions (owners disabled and given back their state) and the placing of dialogs.
#include "platform/Modality.h"

#include <algorithm>
#include <utility>

#include "platform/Window.h"

namespace orva {
namespace {

// Keeps the desktop rectangle and the list of windows now running modally, both in function
// statics, and places dialogs by that rectangle. A ModalSession lists its window and disables the
// owner chain when made; End undoes this and then restores activation and focus. IsModalWindow
// only looks in the list.
RECT& Screen() {
  static RECT screen{0, 0, 1024, 768};
  return screen;
}

std::vector<HWND>& ModalWindows() {
  static std::vector<HWND> windows;
  return windows;
}

// Moves [start, start + length) as little as it takes into [low, high); `low` wins when it does
// not fit.
LONG IntoRange(LONG start, LONG length, LONG low, LONG high) { return std::max(low, std::min(start, high - length)); }

}  // namespace

RECT ScreenRect() { return Screen(); }

void SetScreenRect(const RECT& rect) { Screen() = rect; }

RECT CentredPlace(SIZE size, HWND owner) {
  const RECT screen = ScreenRect();
  RECT over = screen;
  if (const HWND topLevel = GetAncestorTopLevel(owner)) GetWindowRect(topLevel, &over);
  // With an owner from 900 to 1000, a width of 300 and a screen 1024 wide, centring gives 900 +
  // (100 - 300) / 2 = 800, and IntoRange pulls that back to 1024 - 300 = 724.
  const LONG left = IntoRange(over.left + (over.right - over.left - size.cx) / 2, size.cx, screen.left, screen.right);
  const LONG top = IntoRange(over.top + (over.bottom - over.top - size.cy) / 2, size.cy, screen.top, screen.bottom);
  return {left, top, left + size.cx, top + size.cy};
}

ModalSession::ModalSession(HWND modalWindow, HWND owner, HWND restoreFocus)
    : m_window(modalWindow), m_owner(owner), m_restoreFocus(restoreFocus), m_previousActive(GetActiveWindow()) {
  if (m_window) ModalWindows().push_back(m_window);
  // Only windows disabled here are recorded, so End leaves alone an owner that was already
  // disabled, as by an outer session.
  for (HWND window = owner; window; window = GetWindow(window, GW_OWNER))
    if (IsWindowEnabled(window) && !EnableWindow(window, FALSE)) m_disabled.push_back(window);
}

ModalSession::~ModalSession() { End(); }

void ModalSession::End() {
  // Makes the destructor do nothing after an explicit End.
  if (std::exchange(m_ended, true)) return;
  for (auto at = m_disabled.rbegin(); at != m_disabled.rend(); ++at)
    if (IsWindow(*at)) EnableWindow(*at, TRUE);
  if (m_window) {
    auto& windows = ModalWindows();
    windows.erase(std::find(windows.begin(), windows.end(), m_window));
  }
  // The modal window may still exist here, so IsWindow alone would not rule it out.
  const bool previousStays = IsWindow(m_previousActive) && m_previousActive != m_window;
  SetActiveWindow(previousStays ? m_previousActive : m_owner);
  if (IsWindow(m_restoreFocus) && m_restoreFocus != m_window && !(m_window && IsChild(m_window, m_restoreFocus)))
    SetFocus(m_restoreFocus);
}

bool IsModalWindow(HWND window) {
  const auto& windows = ModalWindows();
  return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace orva
