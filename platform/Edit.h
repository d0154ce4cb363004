// The edit box: window class "Edit" and its wrapper CEdit. A single-line text the user types
// into, with Win32's default limit of 32,767 characters, read-only and digits-only styles;
// EN_CHANGE after user typing and after WM_SETTEXT, EN_SETFOCUS/EN_KILLFOCUS to the parent.
#pragma once

#include "platform/Wnd.h"

constexpr const char* WC_EDIT = "Edit";

class ORVA_EXPORT CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // 0 sets the largest limit.
  void LimitText(int maxChars = 0);
  void SetLimitText(UINT maxChars);
  UINT GetLimitText() const;
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const;
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
};
