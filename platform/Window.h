// The headless window system: windows with a handle, a class, an id, a style, a text, enabled
// and visible states, a rectangle, a parent and children in creation (tab) order; window
// classes with their procedures; SendMessage; focus and capture. It never draws; views follow
// it through WindowObserver.h. User-interface thread only.
#pragma once

#include <memory>
#include <utility>

#include "platform/WinMessages.h"
#include "platform/Win32Types.h"

// Registers a window class (Win32 RegisterClass reduced to name and procedure). Names compare
// without regard to ASCII case. FALSE when the name is taken.
BOOL RegisterWindowClass(LPCSTR className, WNDPROC procedure);
// The procedure of a registered class, or null.
WNDPROC GetClassProcedure(LPCSTR className);

// Creates a window. The rectangle is in the parent's client coordinates (pixels) for a child,
// in screen coordinates otherwise. For a child, `idOrMenu` is its control id. Sends
// WM_NCCREATE and WM_CREATE; null when the class is unknown or creation is refused.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT_PTR idOrMenu, HINSTANCE instance,
                    LPVOID param);
// Destroys the window and its children (kill focus and capture first, then WM_DESTROY parent
// first, WM_NCDESTROY children first). The handle is never valid again.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LONG_PTR GetWindowLongPtr(HWND window, int index);
// Sets the style, extended style, id, procedure (subclassing) or user data; returns the old.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
// Name of the window's class.
int GetClassName(HWND window, LPSTR buffer, int size);

HWND GetParent(HWND window);
HWND GetWindow(HWND window, UINT relation);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
BOOL IsChild(HWND parent, HWND window);
// The top-level window that holds `window` (itself when it has no parent).
HWND GetAncestorTopLevel(HWND window);

// Changes WS_DISABLED; sends WM_ENABLE on a change. Disabling the window that has the focus,
// or one that holds it, leaves the focus nowhere (the kill-focus notifications are sent).
// Returns TRUE when the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
// Enabled itself and every ancestor.
BOOL IsWindowEnabled(HWND window);
// Changes WS_VISIBLE; hiding the window that holds the focus leaves the focus nowhere.
// Returns TRUE when the window was visible before.
BOOL ShowWindow(HWND window, int command);
// Visible itself and every ancestor.
BOOL IsWindowVisible(HWND window);

BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
int GetWindowTextLength(HWND window);

// The window's rectangle in screen coordinates, and its client rectangle (0, 0, width, height;
// the layer has no non-client area).
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint = TRUE);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// The visible window under a point in screen coordinates: the last top-level window created
// that holds it, then its deepest visible child there (the first created among siblings that
// overlap, as Win32's z-order puts it on top); disabled windows count, as in Win32. Null when
// none holds the point. For views that turn a click on screen into a user-input call.
HWND WindowFromPoint(POINT point);

// Focus: WM_KILLFOCUS to the window losing it (wParam: the new one), then WM_SETFOCUS to the
// new one (wParam: the old one). Returns the window that had it. Null takes the focus away.
HWND SetFocus(HWND window);
HWND GetFocus();
// The active top-level window: where keys go when no window has the focus.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

// Mouse capture: the window losing it gets WM_CAPTURECHANGED (lParam: the new one).
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// Key state as the input layer holds it: the high bit is set while the key is down.
SHORT GetKeyState(int virtualKey);

namespace orva {

// Per-window state of a window class (Win32's window extra bytes). A class procedure creates
// it on WM_NCCREATE; it is destroyed with the window, after WM_NCDESTROY.
class WindowExtra {
 public:
  virtual ~WindowExtra() = default;
};
WindowExtra* GetWindowExtra(HWND window);
void SetWindowExtra(HWND window, std::unique_ptr<WindowExtra> extra);
template <class T>
T* WindowExtraOf(HWND window) {
  return dynamic_cast<T*>(GetWindowExtra(window));
}
// For a class procedure: makes the window's state on WM_NCCREATE, and gives it for every
// message (null when the window has none).
template <class T, class... Args>
T* ClassStateFor(HWND window, UINT message, Args&&... args) {
  if (message == WM_NCCREATE) SetWindowExtra(window, std::make_unique<T>(std::forward<Args>(args)...));
  return WindowExtraOf<T>(window);
}

// True when `window` belongs to class `className` (compared without regard to ASCII case).
bool IsWindowClass(HWND window, LPCSTR className);

// The window's text as stored, without sending WM_GETTEXT; for class procedures.
const char* StoredWindowText(HWND window);
// Stores the text and tells the observers, without sending WM_SETTEXT; for class procedures.
void StoreWindowText(HWND window, LPCSTR text);

// Sends WM_COMMAND with `code` from a control to its parent; nothing for a window without one.
LRESULT NotifyParentCommand(HWND control, WORD code);
// Fills the header's sender fields and sends WM_NOTIFY to the parent.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);

// Sets a key's state for the input layer (UserInput.h), returning the previous one.
bool SetKeyDown(int virtualKey, bool down);

}  // namespace orva

class CWnd;

namespace orva {

// The CWnd attached to a window (the framework's permanent handle map), or null.
CWnd* GetAttachedWnd(HWND window);
void SetAttachedWnd(HWND window, CWnd* wnd);

// The number of live windows; for leak checks in tests.
int CountWindows();
// Top-level windows (no parent), in creation order; for views that attach late.
HWND GetFirstTopLevelWindow();
HWND GetNextTopLevelWindow(HWND window);

// Called by CreateWindowEx with the new handle before WM_NCCREATE, so that a wrapper object
// is attached to the window before its first message. Returns the hook it replaces.
using CreationHook = void (*)(HWND window);
CreationHook SetCreationHook(CreationHook hook);

}  // namespace orva
