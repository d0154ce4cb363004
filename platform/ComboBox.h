// The combo box: window class "ComboBox" and its wrapper CComboBox. Drop-down lists and
// editable drop-downs, sorted (lines take their place without regard to case, an equal line
// after the ones already there) or unsorted. Changes made by code do not notify; a user's
// choice sends CBN_SELCHANGE and CBN_SELENDOK. A press drops a drop-down list down anywhere, an
// editable box only on the arrow that CB_GETCOMBOBOXINFO places.
#pragma once

#include "platform/Wnd.h"

constexpr const char* WC_COMBOBOX = "ComboBox";

// lParam COMBOBOXINFO*: the parts of the closed box in the control's client coordinates (the
// window's rectangle holds the dropped list too). Drawing and hit tests both go by them.
constexpr UINT CB_GETCOMBOBOXINFO = 0x0164;
constexpr DWORD STATE_SYSTEM_PRESSED = 0x00000008;

struct COMBOBOXINFO {
  DWORD cbSize = sizeof(COMBOBOXINFO);
  RECT rcItem{};          // the edit part, or the selected line of a drop-down list
  RECT rcButton{};        // the arrow that drops the list down, at the right end of the closed box
  DWORD stateButton = 0;  // STATE_SYSTEM_PRESSED while the list is dropped down
  HWND hwndCombo = nullptr;
  HWND hwndItem = nullptr;  // this layer's combo box is its own edit part: none
  HWND hwndList = nullptr;  // the view draws the dropped list: none
};

// FALSE when `window` is not a combo box or info->cbSize is not sizeof(COMBOBOXINFO).
ORVA_EXPORT BOOL GetComboBoxInfo(HWND window, COMBOBOXINFO* info);

namespace orva {
// A user's choice of line `wParam` in the drop-down list (sent by the user-input layer):
// selects it and notifies as Windows does for a click on the line.
constexpr UINT kComboChooseLine = WM_USER + 0x300;
}  // namespace orva

class ORVA_EXPORT CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const;
  // CB_ERR when no line is selected.
  int GetCurSel() const;
  // -1 clears the selection (and an editable combo box's text); CB_ERR then or when out of range.
  int SetCurSel(int index);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int start, int end);
  // 0 sets the largest limit; the edit part of an editable combo box only.
  BOOL LimitText(int maxChars);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const;
  int SetItemDataPtr(int index, void* data);
  int GetLBText(int index, LPTSTR buffer) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  BOOL GetComboBoxInfo(COMBOBOXINFO* info) const;

  // Position of the new line, or CB_ERR.
  int AddString(LPCTSTR text);
  // Remaining count, or CB_ERR.
  int DeleteString(UINT index);
  // At `index` (-1: at the end), sorted or not.
  int InsertString(int index, LPCTSTR text);
  void ResetContent();
  // Searches from the line after `startAfter` (-1: from the first), wrapping around, for a line
  // that begins with `text` (FindString, SelectString) or equals it (FindStringExact), without
  // regard to case. SelectString selects it; CB_ERR when none, the selection left unchanged.
  int FindString(int startAfter, LPCTSTR text) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SelectString(int startAfter, LPCTSTR text);
};
