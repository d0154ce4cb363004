// The framework's window classes: CCmdTarget (message maps) and CWnd, the wrapper of a window
// handle. A CWnd attached to a window by Create or SubclassWindow is permanent: messages reach
// its WindowProc, which routes them through the message maps and then to the window's class
// procedure. FromHandle gives a temporary wrapper for windows without one; it lives as long as
// the window. User-interface thread only.
#pragma once

#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/MessageMap.h"
#include "platform/Object.h"
#include "platform/Window.h"

class ORVA_EXPORT CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Runs the first entry of the maps (this class, then its bases) for `message` with `code`
  // and an id within the entry's range; FALSE when none matches.
  BOOL DispatchToMap(UINT message, UINT code, UINT id, const AFX_MSGCALL& call);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

class ORVA_EXPORT CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)

 public:
  CWnd() = default;
  // Destroys the window when this object is its permanent wrapper.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  operator HWND() const { return m_hWnd; }  // NOLINT: implicit as in MFC
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The permanent wrapper, else a temporary one; null for a null or invalid handle.
  static CWnd* FromHandle(HWND window);
  static CWnd* FromHandlePermanent(HWND window);
  BOOL Attach(HWND window);
  HWND Detach();
  // Routes the window's messages through this object; its previous procedure becomes the one
  // DefWindowProc calls.
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR buffer, int size) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;

  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetDlgItem(int id) const;
  void GetDlgItem(int id, HWND* window) const;
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, CString& text) const;
  // Reads the control's text as a decimal number; `translated` tells whether it was one.
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // Checks `checkId` and clears the other buttons of ids first..last.
  void CheckRadioButton(int firstId, int lastId, int checkId);
  // The id of the checked button among first..last, or 0.
  int GetCheckedRadioButton(int firstId, int lastId) const;

  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;

  CWnd* GetParent() const;
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetTopLevelParent() const;
  BOOL IsChild(const CWnd* window) const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // A message box owned by this window, through the modal driver (platform/ModalLoop.h);
  // `type` is MB_OK (0) unless given.
  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = 0);
  // Sends `message` to every child (and their children when `deep`).
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE) const;

  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;

  // Sees a message before it is dispatched (keys and mouse input from the user-input layer);
  // TRUE when it was handled and must not be dispatched.
  virtual BOOL PreTranslateMessage(MSG* message);
  // Offers the message to PreTranslateMessage of the window that receives it and of each
  // ancestor up to `stop` (included); TRUE when one handled it.
  static BOOL WalkPreTranslateTree(HWND stop, MSG* message);

  // The procedure of every window with a permanent wrapper.
  static LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification this control sent to its parent, offered to the control's reflected entries
  // first; TRUE when handled there.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void PreSubclassWindow() {}
  // Called after the window is gone and this object detached; a self-owning wrapper deletes
  // itself here.
  virtual void PostNcDestroy() {}
  // The class procedure for the message being handled (what the handler did not do).
  LRESULT Default();

  // Default handlers; a derived handler calls its base's to keep the class behaviour.
  int OnCreate(LPCREATESTRUCT) { return int(Default()); }
  void OnDestroy() { Default(); }
  void OnClose() { Default(); }
  void OnCancelMode() { Default(); }
  void OnTimer(UINT_PTR) { Default(); }
  void OnSize(UINT, int, int) { Default(); }
  void OnSetFocus(CWnd*) { Default(); }
  void OnKillFocus(CWnd*) { Default(); }
  void OnCaptureChanged(CWnd*) { Default(); }
  void OnParentNotify(UINT, LPARAM) { Default(); }
  void OnMouseMove(UINT, CPoint) { Default(); }
  void OnLButtonDown(UINT, CPoint) { Default(); }
  void OnLButtonUp(UINT, CPoint) { Default(); }
  void OnLButtonDblClk(UINT, CPoint) { Default(); }
  void OnRButtonDown(UINT, CPoint) { Default(); }
  void OnRButtonUp(UINT, CPoint) { Default(); }
  void OnKeyDown(UINT, UINT, UINT) { Default(); }
  void OnKeyUp(UINT, UINT, UINT) { Default(); }
  void OnChar(UINT, UINT, UINT) { Default(); }
  UINT OnGetDlgCode() { return UINT(Default()); }
  void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
  void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }

  WNDPROC m_pfnSuper = nullptr;

 private:
  void AttachForCreation(HWND window);
  static void CreationHook(HWND window);
};

// A scroll bar; here only the type the scroll handlers receive.
class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
};

namespace orva {
// The wrapper class that FromHandle makes for a window of `className` without a permanent
// wrapper (CEdit for "Edit", ...), so that casting GetDlgItem's result to the control's class
// is sound. Window classes register theirs when the library loads.
using TemporaryWrapperFactory = CWnd* (*)();
ORVA_EXPORT bool RegisterTemporaryWrapper(LPCSTR className, TemporaryWrapperFactory create);
}  // namespace orva

// The framework's thread state, reduced to the message being handled.
ORVA_EXPORT const MSG* AfxGetCurrentMessage();
