// The window table, class registry, focus, capture, key state and observers. Handles are
// serial numbers, never reused, so a stale handle is simply invalid.
#include "platform/Window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/WindowObserver.h"

namespace {

// Keeps a table of windows keyed by handle and runs their life entirely through synchronous calls
// to window procedures. Calls look the handle up through Find, and a handle with no record yields
// a neutral result such as 0, FALSE or null. State changes usually go into the record first, then
// as a message to the window's procedure, then as an event to the observers. A procedure can
// re-enter these functions and destroy windows, so a record pointer has to be looked up again
// after a message before it is used. Focus, capture, active window, key states, classes and the
// creation hook share one WindowSystem object.
struct WindowRecord {
  HWND handle = nullptr;
  std::string className;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;
  std::string text;
  RECT rect{};
  HWND parent = nullptr;  // the owner, for a top-level window
  // Holds handles of live windows only: a child joins on creation and leaves in Forget, so code
  // walking this list may dereference Find without a check.
  std::vector<HWND> children;
  LONG_PTR userData = 0;
  // Owned by the record, so it is still reachable while WM_NCDESTROY is handled and dies when
  // Forget drops the record.
  std::unique_ptr<orva::WindowExtra> extra;
  // Not owned: dropping the record leaves the object alone.
  CWnd* wnd = nullptr;
  // Set once teardown has begun and never cleared; it makes a nested DestroyWindow on the same
  // handle return FALSE.
  bool destroying = false;
};

std::string Folded(LPCSTR text) { return orva::LowerAsciiText(text ? text : ""); }

struct WindowSystem {
  // Keyed by the folded name; the pair keeps the spelling given at registration, which
  // GetClassName returns, and the procedure.
  std::map<std::string, std::pair<std::string, WNDPROC>> classes;
  std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
  // In creation order. Windows without WS_CHILD are listed here even when they have an owner.
  std::vector<HWND> topLevel;
  UINT_PTR nextHandle = 0x10000;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
  bool keys[256] = {};
  orva::CreationHook creationHook = nullptr;
  std::vector<orva::WindowObserver*> observers;
};

// The function-local static is built on first use, so a class or observer can be registered during
// static initialization of another source file.
WindowSystem& System() {
  static WindowSystem system;
  return system;
}

WindowRecord* Find(HWND window) {
  auto& windows = System().windows;
  const auto found = windows.find(window);
  return found == windows.end() ? nullptr : found->second.get();
}

void Tell(orva::WindowChange change, HWND window, LPARAM item = 0) {
  orva::NotifyWindowObservers({change, window, item});
}

// True for the holder itself or a descendant. The null test matters because callers pass
// GetFocus() or GetCapture(), which may be null.
bool HoldsWindow(HWND holder, HWND window) { return window && (window == holder || IsChild(holder, window)); }

// The WS_CHILD bit, not the presence of a parent, picks the list: an owned top-level window has a
// parent handle but sits in topLevel. Creation, removal and sibling navigation all go through here
// so that they agree.
std::vector<HWND>& SiblingsOf(const WindowRecord& record) {
  if (record.style & WS_CHILD)
    if (WindowRecord* parent = Find(record.parent)) return parent->children;
  return System().topLevel;
}

void Forget(HWND window) {
  WindowRecord* record = Find(window);
  if (!record) return;
  auto& siblings = SiblingsOf(*record);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  auto& system = System();
  if (system.active == window) system.active = nullptr;
  // The record is moved out before its map entry is erased, so it is destroyed at the end of this
  // function. If the WindowExtra destructor calls back with this handle, Find already returns
  // null.
  std::unique_ptr<WindowRecord> owned = std::move(system.windows[window]);
  system.windows.erase(window);
}

// Parent first, so a parent handles WM_DESTROY while its children still exist. The record is
// looked up after the message, and the child list is copied because handlers can change it.
void SendDestroy(HWND window) {
  SendMessage(window, WM_DESTROY);
  if (WindowRecord* record = Find(window))
    for (HWND child : std::vector<HWND>(record->children)) SendDestroy(child);
}

// Children first. Each child's Forget erases it from this record's list, hence the copy, and needs
// the parent's record to still be in the table to find that list.
void SendNcDestroy(HWND window) {
  if (WindowRecord* record = Find(window))
    for (HWND child : std::vector<HWND>(record->children)) SendNcDestroy(child);
  SendMessage(window, WM_NCDESTROY);
  Forget(window);
  // Told after Forget, so observers get a handle for which IsWindow is already FALSE and must rely
  // on what they stored about it.
  Tell(orva::WindowChange::kDestroyed, window);
}

// Flags the whole subtree before any teardown message goes out, so a handler that calls
// DestroyWindow on a child cannot start a second teardown of it.
void MarkDestroying(WindowRecord& record) {
  record.destroying = true;
  for (HWND child : record.children)
    if (WindowRecord* childRecord = Find(child)) MarkDestroying(*childRecord);
}

// Client origin of a window in screen coordinates.
POINT ScreenOrigin(HWND window) {
  POINT origin{0, 0};
  for (WindowRecord* record = Find(window); record; ) {
    origin.x += record->rect.left;
    origin.y += record->rect.top;
    // A top-level rectangle is already in screen coordinates, so the walk stops here and an
    // owner's position is not added. A child at (10, 20) in a top-level window at (100, 200) gives
    // (110, 220).
    if (!(record->style & WS_CHILD)) break;
    record = Find(record->parent);
  }
  return origin;
}

}  // namespace

BOOL RegisterWindowClass(LPCSTR className, WNDPROC procedure) {
  auto& classes = System().classes;
  if (!className || !procedure || classes.count(Folded(className))) return FALSE;
  classes[Folded(className)] = {className, procedure};
  return TRUE;
}

WNDPROC GetClassProcedure(LPCSTR className) {
  const auto& classes = System().classes;
  const auto found = classes.find(Folded(className));
  return found == classes.end() ? nullptr : found->second.second;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT_PTR idOrMenu, HINSTANCE instance,
                    LPVOID param) {
  auto& system = System();
  const auto found = system.classes.find(Folded(className));
  if (found == system.classes.end()) return nullptr;
  // A child needs a live parent; this is checked before a handle is taken or anything is stored.
  if ((style & WS_CHILD) && !Find(parent)) return nullptr;
  auto record = std::make_unique<WindowRecord>();
  HWND window = reinterpret_cast<HWND>(system.nextHandle++);
  record->handle = window;
  record->className = found->second.first;
  record->procedure = found->second.second;
  record->style = style;
  record->exStyle = exStyle;
  // Only a child keeps the value as its id. For other windows it reaches the procedure through
  // CREATESTRUCT but is not stored.
  record->id = (style & WS_CHILD) ? idOrMenu : 0;
  record->text = windowName ? windowName : "";
  record->rect = {x, y, x + width, y + height};
  record->parent = Find(parent) ? parent : nullptr;
  // The record must be in the table and in its sibling list before the hook and the first message,
  // since both work from the handle alone.
  system.windows[window] = std::move(record);
  SiblingsOf(*Find(window)).push_back(window);
  if (system.creationHook) system.creationHook(window);

  CREATESTRUCT create{param, instance, reinterpret_cast<HMENU>(idOrMenu), parent, height, width,
                      y, x, LONG(style), windowName, className, exStyle};
  // A zero result refuses creation. Only WM_NCDESTROY follows, without WM_DESTROY, because
  // WM_CREATE was never sent.
  if (!SendMessage(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    SendNcDestroy(window);
    return nullptr;
  }
  // By now the window may have children and focus, so refusal takes the full DestroyWindow path.
  // On either refusal observers get kDestroyed for a handle never announced with kCreated.
  if (SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  // A WM_CREATE handler may have destroyed the window while still returning success; the dead
  // handle must not be announced or returned.
  if (!IsWindow(window)) return nullptr;
  Tell(orva::WindowChange::kCreated, window);
  return window;
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* record = Find(window);
  if (!record || record->destroying) return FALSE;
  // Owned top-level windows go before their owner. The loop runs over a copy because each
  // destruction edits topLevel, and Find skips entries that an earlier step already removed.
  for (HWND owned : std::vector<HWND>(System().topLevel))
    if (WindowRecord* ownedRecord = Find(owned); ownedRecord && ownedRecord->parent == window)
      DestroyWindow(owned);
  MarkDestroying(*record);
  // Capture and focus are given up while the window is still in the table, so it or the descendant
  // holding them still receives WM_CAPTURECHANGED and WM_KILLFOCUS ahead of WM_DESTROY.
  if (HoldsWindow(window, GetCapture())) ReleaseCapture();
  if (HoldsWindow(window, GetFocus())) SetFocus(nullptr);
  SendDestroy(window);
  SendNcDestroy(window);
  return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) != nullptr; }

// Calls the procedure directly and returns its result; there is no queue. The record is read only
// to fetch the procedure, so the window may be destroyed during the call.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = Find(window);
  return record ? record->procedure(window, message, wParam, lParam) : 0;
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = Find(window);
  if (!record) return 0;
  switch (message) {
    case WM_NCCREATE:
      // A nonzero result is what lets CreateWindowEx go on; a class procedure that handles this
      // message itself must also return nonzero.
      return TRUE;
    case WM_SETTEXT:
      orva::StoreWindowText(window, reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      // wParam is the buffer size including the terminator. Zero has to be turned away here, since
      // wParam - 1 would wrap to a huge count.
      if (!buffer || wParam == 0) return 0;
      // With the text "Button" and a size of 5, min(6, 4) copies "Butt", adds the terminator and
      // returns 4.
      const std::size_t count = std::min<std::size_t>(record->text.size(), wParam - 1);
      std::memcpy(buffer, record->text.data(), count);
      buffer[count] = '\0';
      return LRESULT(count);
    }
    case WM_GETTEXTLENGTH:
      return LRESULT(record->text.size());
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  const WindowRecord* record = Find(window);
  if (!record) return 0;
  switch (index) {
    case GWL_STYLE: return LONG_PTR(record->style);
    case GWL_EXSTYLE: return LONG_PTR(record->exStyle);
    case GWL_ID: return LONG_PTR(record->id);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record->procedure);
    case GWLP_USERDATA: return record->userData;
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  WindowRecord* record = Find(window);
  if (!record) return 0;
  const LONG_PTR old = GetWindowLongPtr(window, index);
  switch (index) {
    case GWL_STYLE: {
      // XOR leaves just the bits that differ, so writing the same style again sends and reports
      // nothing.
      const DWORD changed = record->style ^ DWORD(value);
      record->style = DWORD(value);
      // Visibility and enabled changes made through the style are reported to observers only;
      // WM_SHOWWINDOW and WM_ENABLE come from ShowWindow and EnableWindow.
      if (changed & WS_VISIBLE) Tell(orva::WindowChange::kVisible, window);
      if (changed & WS_DISABLED) Tell(orva::WindowChange::kEnabled, window);
      if (changed & ~(WS_VISIBLE | WS_DISABLED)) {
        // lParam is 0 here, so a handler must not read it as a STYLESTRUCT pointer.
        SendMessage(window, WM_STYLECHANGED, WPARAM(GWL_STYLE), 0);
        Tell(orva::WindowChange::kStyle, window);
      }
      break;
    }
    case GWL_EXSTYLE: record->exStyle = DWORD(value); break;
    case GWL_ID: record->id = UINT_PTR(value); break;
    // Takes effect with the next SendMessage. The returned old procedure is what a subclass passes
    // to CallWindowProc to chain to it.
    case GWLP_WNDPROC: record->procedure = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_USERDATA: record->userData = value; break;
    default: return 0;
  }
  return old;
}

int GetClassName(HWND window, LPSTR buffer, int size) {
  const WindowRecord* record = Find(window);
  if (!record || !buffer || size <= 0) return 0;
  const std::size_t count = std::min<std::size_t>(record->className.size(), std::size_t(size - 1));
  std::memcpy(buffer, record->className.data(), count);
  buffer[count] = '\0';
  return int(count);
}

HWND GetParent(HWND window) {
  const WindowRecord* record = Find(window);
  return record ? record->parent : nullptr;
}

HWND GetWindow(HWND window, UINT relation) {
  const WindowRecord* record = Find(window);
  if (!record) return nullptr;
  // Null for no children; otherwise the first one created.
  if (relation == GW_CHILD) return record->children.empty() ? nullptr : record->children.front();
  if (relation == GW_OWNER) return (record->style & WS_CHILD) ? nullptr : record->parent;
  // The window is itself in this list, so front() and back() below always have an element.
  const auto& siblings = SiblingsOf(*record);
  const auto at = std::find(siblings.begin(), siblings.end(), window);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV: return at > siblings.begin() ? *(at - 1) : nullptr;
    default: return nullptr;
  }
}

// Searches direct children only, in creation order, so the first one wins when ids repeat.
HWND GetDlgItem(HWND parent, int id) {
  const WindowRecord* record = Find(parent);
  if (!record) return nullptr;
  // Dialog control ids are 16 bits: -1 finds the control whose template id was -1 (0xFFFF).
  for (HWND child : record->children)
    if (WORD(Find(child)->id) == WORD(id)) return child;
  return nullptr;
}

int GetDlgCtrlID(HWND window) {
  const WindowRecord* record = Find(window);
  return record ? int(record->id) : 0;
}

// Walks up from the window while WS_CHILD is set. A window is not its own child, and an owned
// top-level window is not a child of its owner.
BOOL IsChild(HWND parent, HWND window) {
  for (const WindowRecord* record = Find(window); record && (record->style & WS_CHILD);) {
    if (record->parent == parent) return TRUE;
    record = Find(record->parent);
  }
  return FALSE;
}

HWND GetAncestorTopLevel(HWND window) {
  const WindowRecord* record = Find(window);
  while (record && (record->style & WS_CHILD)) record = Find(record->parent);
  return record ? record->handle : nullptr;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  WindowRecord* record = Find(window);
  if (!record) return FALSE;
  const BOOL wasDisabled = (record->style & WS_DISABLED) ? TRUE : FALSE;
  // Already in the requested state: nothing is sent. Enabling an enabled window compares true with
  // !FALSE and returns FALSE.
  if (bool(enable) == !wasDisabled) return wasDisabled;
  if (!enable && HoldsWindow(window, GetFocus())) SetFocus(nullptr);
  // A WM_KILLFOCUS handler or an observer may have destroyed the window, so the earlier pointer
  // cannot be reused.
  if (!(record = Find(window))) return wasDisabled;
  // The bit changes before WM_ENABLE goes out, so the handler already reads the new state.
  record->style = enable ? (record->style & ~WS_DISABLED) : (record->style | WS_DISABLED);
  SendMessage(window, WM_ENABLE, WPARAM(enable ? TRUE : FALSE));
  Tell(orva::WindowChange::kEnabled, window);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  const WindowRecord* record = Find(window);
  return record && !(record->style & WS_DISABLED);
}

BOOL ShowWindow(HWND window, int command) {
  WindowRecord* record = Find(window);
  if (!record) return FALSE;
  const BOOL wasVisible = (record->style & WS_VISIBLE) ? TRUE : FALSE;
  // Every command other than SW_HIDE simply shows; minimized or maximized states are not told
  // apart.
  const bool show = command != SW_HIDE;
  if (show == bool(wasVisible)) return wasVisible;
  if (!show && HoldsWindow(window, GetFocus())) SetFocus(nullptr);
  // Looked up again because taking the focus away ran handlers that could destroy the window.
  if (!(record = Find(window))) return wasVisible;
  record->style = show ? (record->style | WS_VISIBLE) : (record->style & ~WS_VISIBLE);
  SendMessage(window, WM_SHOWWINDOW, WPARAM(show ? TRUE : FALSE));
  Tell(orva::WindowChange::kVisible, window);
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  for (const WindowRecord* record = Find(window); record; record = Find(record->parent)) {
    if (!(record->style & WS_VISIBLE)) return FALSE;
    // Reaching a visible top-level window settles the answer; whether its owner is visible does
    // not count.
    if (!(record->style & WS_CHILD)) return TRUE;
  }
  return FALSE;
}

BOOL SetWindowText(HWND window, LPCSTR text) {
  // Goes through WM_SETTEXT so that a class or subclass procedure can act on the text. Null is
  // sent as an empty string.
  return IsWindow(window) ? BOOL(SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0) : FALSE;
}

int GetWindowText(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Terminated up front, so the caller gets an empty string even if the handle is dead or the
  // procedure ignores the message.
  buffer[0] = '\0';
  return int(SendMessage(window, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) { return int(SendMessage(window, WM_GETTEXTLENGTH)); }

BOOL GetWindowRect(HWND window, RECT* rect) {
  const WindowRecord* record = Find(window);
  if (!record || !rect) return FALSE;
  const POINT origin = ScreenOrigin(window);
  *rect = {origin.x, origin.y, origin.x + record->rect.right - record->rect.left,
           origin.y + record->rect.bottom - record->rect.top};
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  const WindowRecord* record = Find(window);
  if (!record || !rect) return FALSE;
  *rect = {0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  WindowRecord* record = Find(window);
  if (!record) return FALSE;
  const RECT moved{x, y, x + width, y + height};
  // An unchanged rectangle succeeds without messages or an event, so handlers that move a window
  // to where it already is do not loop.
  if (std::memcmp(&moved, &record->rect, sizeof moved) == 0) return TRUE;
  // Must be worked out before the rectangle is overwritten; a plain move sends WM_MOVE but no
  // WM_SIZE.
  const bool resized = width != record->rect.right - record->rect.left ||
                       height != record->rect.bottom - record->rect.top;
  record->rect = moved;
  // Coordinates are cut to 16 bits: x = -5 travels as 0xFFFB, so a handler must sign-extend the
  // word.
  SendMessage(window, WM_MOVE, 0, MAKELPARAM(WORD(x), WORD(y)));
  if (resized) SendMessage(window, WM_SIZE, 0, MAKELPARAM(WORD(width), WORD(height)));
  Tell(orva::WindowChange::kGeometry, window);
  return TRUE;
}

// The insert-after argument is ignored, so sibling order never changes here.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  const WindowRecord* record = Find(window);
  if (!record) return FALSE;
  RECT rect = record->rect;
  // Moves with the size kept: {10, 10, 110, 60} moved to (0, 0) becomes {0, 0, 100, 50}. The size
  // step below then builds on the new left and top.
  if (!(flags & SWP_NOMOVE)) rect = {x, y, x + rect.right - rect.left, y + rect.bottom - rect.top};
  if (!(flags & SWP_NOSIZE)) rect.right = rect.left + width, rect.bottom = rect.top + height;
  MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  if (!IsWindow(window) || !point) return FALSE;
  const POINT origin = ScreenOrigin(window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (!IsWindow(window) || !point) return FALSE;
  const POINT origin = ScreenOrigin(window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

namespace {

bool Holds(HWND window, POINT screen) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // The right and bottom edges are excluded, so windows that touch do not both claim the shared
  // edge. Only the window's own visible bit is tested.
  return (GetWindowLongPtr(window, GWL_STYLE) & WS_VISIBLE) && screen.x >= rect.left && screen.x < rect.right &&
         screen.y >= rect.top && screen.y < rect.bottom;
}

}  // namespace

HWND WindowFromPoint(POINT point) {
  const auto& topLevel = System().topLevel;
  HWND found = nullptr;
  for (auto at = topLevel.rbegin(); at != topLevel.rend() && !found; ++at)
    if (Holds(*at, point)) found = *at;
  // Goes down one level per pass and only into a child that holds the point, so hidden parents are
  // never entered and the part of a child lying outside its parent is not hit.
  for (HWND deeper = found; deeper;) {
    found = deeper;
    deeper = nullptr;
    for (HWND child : Find(found)->children)
      if (Holds(child, point)) {
        deeper = child;
        break;
      }
  }
  return found;
}

HWND SetFocus(HWND window) {
  auto& system = System();
  if (window && !IsWindow(window)) return nullptr;
  const HWND old = system.focus;
  if (old == window) return old;
  // Stored before any message, so GetFocus inside a WM_KILLFOCUS handler already gives the new
  // window.
  system.focus = window;
  if (IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window));
  // The handler moved the focus again or destroyed the new window; that nested call has done its
  // own notifying, so this one stops.
  if (system.focus != window) return old;
  if (window) SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
  // Checked once more after WM_SETFOCUS, so observers are not told of a focus that has already
  // moved on. Taking the focus away is reported with a null window.
  if (system.focus == window) Tell(orva::WindowChange::kFocus, window);
  return old;
}

HWND GetFocus() { return System().focus; }

HWND SetActiveWindow(HWND window) {
  auto& system = System();
  const HWND old = system.active;
  // A child is resolved to its top-level window; null or a dead handle clears the state. No
  // message or event is sent.
  system.active = IsWindow(window) ? GetAncestorTopLevel(window) : nullptr;
  return old;
}

HWND GetActiveWindow() { return System().active; }

HWND SetCapture(HWND window) {
  auto& system = System();
  const HWND old = system.capture;
  // Null or a dead handle leaves the current capture in place; ReleaseCapture is the way to clear
  // it.
  if (old == window || !IsWindow(window)) return old;
  system.capture = window;
  if (IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  Tell(orva::WindowChange::kCapture, window);
  return old;
}

BOOL ReleaseCapture() {
  auto& system = System();
  const HWND old = system.capture;
  if (!old) return TRUE;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds nothing to
  // release.
  system.capture = nullptr;
  if (IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  Tell(orva::WindowChange::kCapture, nullptr);
  return TRUE;
}

HWND GetCapture() { return System().capture; }

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // The value is negative while the key is down. The low toggle bit is never set.
  return System().keys[virtualKey] ? SHORT(0x8000) : SHORT(0);
}

namespace orva {

WindowExtra* GetWindowExtra(HWND window) {
  const WindowRecord* record = Find(window);
  return record ? record->extra.get() : nullptr;
}

// Replaces and destroys any earlier state. For a dead handle the passed object is destroyed on
// return.
void SetWindowExtra(HWND window, std::unique_ptr<WindowExtra> extra) {
  if (WindowRecord* record = Find(window)) record->extra = std::move(extra);
}

bool IsWindowClass(HWND window, LPCSTR className) {
  const WindowRecord* record = Find(window);
  return record && Folded(record->className.c_str()) == Folded(className);
}

// The pointer reaches into the record's string, so it holds only until the text changes or the
// window is destroyed.
const char* StoredWindowText(HWND window) {
  const WindowRecord* record = Find(window);
  return record ? record->text.c_str() : "";
}

void StoreWindowText(HWND window, LPCSTR text) {
  WindowRecord* record = Find(window);
  if (!record) return;
  // Copied first, because the argument may be a pointer from StoredWindowText into the very string
  // being assigned.
  const std::string value = text ? text : "";
  if (value == record->text) return;
  record->text = value;
  Tell(WindowChange::kText, window);
}

LRESULT NotifyParentCommand(HWND control, WORD code) {
  const WindowRecord* record = Find(control);
  if (!record || !(record->style & WS_CHILD)) return 0;
  // The id is in the low word and the code in the high word: id 5 with code 2 gives 0x00020005.
  return SendMessage(record->parent, WM_COMMAND, MAKEWPARAM(WORD(record->id), code),
                     reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR& header, UINT code) {
  const WindowRecord* record = Find(control);
  if (!record || !(record->style & WS_CHILD)) return 0;
  header.hwndFrom = control;
  header.idFrom = record->id;
  header.code = code;
  // The call is synchronous, so the header can live on the caller's stack and the parent may write
  // answers into it.
  return SendMessage(record->parent, WM_NOTIFY, WPARAM(record->id), reinterpret_cast<LPARAM>(&header));
}

KeyState SetKeyState(int virtualKey, KeyState state) {
  if (virtualKey < 0 || virtualKey > 255) return KeyState::kUp;
  const bool wasDown = System().keys[virtualKey];
  System().keys[virtualKey] = state == KeyState::kDown;
  return wasDown ? KeyState::kDown : KeyState::kUp;
}

CWnd* GetAttachedWnd(HWND window) {
  const WindowRecord* record = Find(window);
  return record ? record->wnd : nullptr;
}

void SetAttachedWnd(HWND window, CWnd* wnd) {
  if (WindowRecord* record = Find(window)) record->wnd = wnd;
}

// Counts a window from its insertion in CreateWindowEx until Forget, including while it is being
// created or torn down.
int CountWindows() { return int(System().windows.size()); }

HWND GetFirstTopLevelWindow() {
  const auto& topLevel = System().topLevel;
  return topLevel.empty() ? nullptr : topLevel.front();
}

HWND GetNextTopLevelWindow(HWND window) {
  const auto& topLevel = System().topLevel;
  const auto at = std::find(topLevel.begin(), topLevel.end(), window);
  return at != topLevel.end() && at + 1 != topLevel.end() ? *(at + 1) : nullptr;
}

CreationHook SetCreationHook(CreationHook hook) {
  // Returning the old hook lets a caller put it back after creating its window.
  return std::exchange(System().creationHook, hook);
}

// The observer is not owned, so it must be removed before it dies.
void AddWindowObserver(WindowObserver& observer) { System().observers.push_back(&observer); }

void RemoveWindowObserver(WindowObserver& observer) {
  auto& observers = System().observers;
  observers.erase(std::remove(observers.begin(), observers.end(), &observer), observers.end());
}

void NotifyWindowObservers(const WindowEvent& event) {
  const auto& observers = System().observers;
  // Iterates over a copy, since a callback may add or remove observers. One added during the event
  // waits for the next. One removed is caught by the search in the live list, which compares its
  // pointer without touching the possibly destroyed object.
  for (WindowObserver* observer : std::vector<WindowObserver*>(observers))
    if (std::find(observers.begin(), observers.end(), observer) != observers.end())
      observer->OnWindowEvent(event);
}

}  // namespace orva
