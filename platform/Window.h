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
ORVA_EXPORT BOOL RegisterWindowClass(LPCSTR className, WNDPROC procedure);
// The procedure of a registered class, or null.
ORVA_EXPORT WNDPROC GetClassProcedure(LPCSTR className);

// Creates a window. The rectangle is in the parent's client coordinates (pixels) for a child,
// in screen coordinates otherwise. For a child, `idOrMenu` is its control id. Sends
// WM_NCCREATE and WM_CREATE; null when the class is unknown or creation is refused.
ORVA_EXPORT HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT_PTR idOrMenu, HINSTANCE instance,
                    LPVOID param);
// Destroys the window and its children (kill focus and capture first, then WM_DESTROY parent
// first, WM_NCDESTROY children first). The handle is never valid again.
ORVA_EXPORT BOOL DestroyWindow(HWND window);
ORVA_EXPORT BOOL IsWindow(HWND window);

ORVA_EXPORT LRESULT SendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
ORVA_EXPORT LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ORVA_EXPORT LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

ORVA_EXPORT LONG_PTR GetWindowLongPtr(HWND window, int index);
// Sets the style, extended style, id, procedure (subclassing) or user data; returns the old.
ORVA_EXPORT LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
// Name of the window's class.
ORVA_EXPORT int GetClassName(HWND window, LPSTR buffer, int size);

ORVA_EXPORT HWND GetParent(HWND window);
ORVA_EXPORT HWND GetWindow(HWND window, UINT relation);
ORVA_EXPORT HWND GetDlgItem(HWND parent, int id);
ORVA_EXPORT int GetDlgCtrlID(HWND window);
ORVA_EXPORT BOOL IsChild(HWND parent, HWND window);
// The top-level window that holds `window` (itself when it has no parent).
ORVA_EXPORT HWND GetAncestorTopLevel(HWND window);

// Changes WS_DISABLED; sends WM_ENABLE on a change. Disabling the window that has the focus,
// or one that holds it, leaves the focus nowhere (the kill-focus notifications are sent).
// Returns TRUE when the window was disabled before.
ORVA_EXPORT BOOL EnableWindow(HWND window, BOOL enable);
// Enabled itself and every ancestor.
ORVA_EXPORT BOOL IsWindowEnabled(HWND window);
// Changes WS_VISIBLE; hiding the window that holds the focus leaves the focus nowhere.
// Returns TRUE when the window was visible before.
ORVA_EXPORT BOOL ShowWindow(HWND window, int command);
// Visible itself and every ancestor.
ORVA_EXPORT BOOL IsWindowVisible(HWND window);

ORVA_EXPORT BOOL SetWindowText(HWND window, LPCSTR text);
ORVA_EXPORT int GetWindowText(HWND window, LPSTR buffer, int size);
ORVA_EXPORT int GetWindowTextLength(HWND window);

// The window's rectangle in screen coordinates, and its client rectangle (0, 0, width, height;
// the layer has no non-client area).
ORVA_EXPORT BOOL GetWindowRect(HWND window, RECT* rect);
ORVA_EXPORT BOOL GetClientRect(HWND window, RECT* rect);
ORVA_EXPORT BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint = TRUE);
ORVA_EXPORT BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
ORVA_EXPORT BOOL ClientToScreen(HWND window, POINT* point);
ORVA_EXPORT BOOL ScreenToClient(HWND window, POINT* point);
// The visible window under a point in screen coordinates: the last top-level window created
// that holds it, then its deepest visible child there (the first created among siblings that
// overlap, as Win32's z-order puts it on top); disabled windows count, as in Win32. Null when
// none holds the point. For views that turn a click on screen into a user-input call.
ORVA_EXPORT HWND WindowFromPoint(POINT point);

// Focus: WM_KILLFOCUS to the window losing it (wParam: the new one), then WM_SETFOCUS to the
// new one (wParam: the old one). Returns the window that had it. Null takes the focus away.
ORVA_EXPORT HWND SetFocus(HWND window);
ORVA_EXPORT HWND GetFocus();
// The active top-level window: where keys go when no window has the focus.
ORVA_EXPORT HWND SetActiveWindow(HWND window);
ORVA_EXPORT HWND GetActiveWindow();

// Mouse capture: the window losing it gets WM_CAPTURECHANGED (lParam: the new one).
ORVA_EXPORT HWND SetCapture(HWND window);
ORVA_EXPORT BOOL ReleaseCapture();
ORVA_EXPORT HWND GetCapture();

// Key state as the input layer holds it: the high bit is set while the key is down.
ORVA_EXPORT SHORT GetKeyState(int virtualKey);

namespace orva {

// Per-window state of a window class (Win32's window extra bytes). A class procedure creates
// it on WM_NCCREATE; it is destroyed with the window, after WM_NCDESTROY.
class ORVA_EXPORT WindowExtra {
 public:
  virtual ~WindowExtra() = default;
};
ORVA_EXPORT WindowExtra* GetWindowExtra(HWND window);
ORVA_EXPORT void SetWindowExtra(HWND window, std::unique_ptr<WindowExtra> extra);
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

// The window's style bits (WS_..., and the class's own), for class procedures and the view.
inline DWORD StyleOf(HWND window) { return DWORD(GetWindowLongPtr(window, GWL_STYLE)); }

// True when `window` belongs to class `className` (compared without regard to ASCII case).
ORVA_EXPORT bool IsWindowClass(HWND window, LPCSTR className);

// The window's text as stored, without sending WM_GETTEXT; for class procedures.
ORVA_EXPORT const char* StoredWindowText(HWND window);
// Stores the text and tells the observers, without sending WM_SETTEXT; for class procedures.
ORVA_EXPORT void StoreWindowText(HWND window, LPCSTR text);

// Sends WM_COMMAND with `code` from a control to its parent; nothing for a window without one.
ORVA_EXPORT LRESULT NotifyParentCommand(HWND control, WORD code);
// Fills the header's sender fields and sends WM_NOTIFY to the parent.
ORVA_EXPORT LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);

// Sets a key's state for the input layer (UserInput.h), returning the previous one (kUp for a
// code outside 0..255, which is left alone).
enum class KeyState { kUp, kDown };
ORVA_EXPORT KeyState SetKeyState(int virtualKey, KeyState state);

}  // namespace orva

class CWnd;

namespace orva {

// The CWnd attached to a window (the framework's permanent handle map), or null.
ORVA_EXPORT CWnd* GetAttachedWnd(HWND window);
ORVA_EXPORT void SetAttachedWnd(HWND window, CWnd* wnd);

// The number of live windows; for leak checks in tests.
ORVA_EXPORT int CountWindows();
// Top-level windows (no parent), in creation order; for views that attach late.
ORVA_EXPORT HWND GetFirstTopLevelWindow();
ORVA_EXPORT HWND GetNextTopLevelWindow(HWND window);

// Called by CreateWindowEx with the new handle before WM_NCCREATE, so that a wrapper object
// is attached to the window before its first message. Returns the hook it replaces.
using CreationHook = void (*)(HWND window);
ORVA_EXPORT CreationHook SetCreationHook(CreationHook hook);

}  // namespace orva
