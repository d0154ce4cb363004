// CComboBoxEx's members; the window class lives with the combo box's.
#include "platform/ComboBoxEx.h"

// Wraps the extended window class by turning its item and image list calls into CBEM_ messages;
// everything else is inherited from CComboBox.
IMPLEMENT_DYNAMIC(CComboBoxEx, CComboBox)

BOOL CComboBoxEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_COMBOBOXEX, nullptr, style, rect, parent, id);
}

int CComboBoxEx::InsertItem(const COMBOBOXEXITEM* item) {
  return int(SendMessage(CBEM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
}

// In the Windows headers CBEM_DELETEITEM is the same message as CB_DELETESTRING, so the shared
// handler for both classes answers it.
int CComboBoxEx::DeleteItem(int index) { return int(SendMessage(CBEM_DELETEITEM, WPARAM(INT_PTR(index)))); }
BOOL CComboBoxEx::GetItem(COMBOBOXEXITEM* item) { return BOOL(SendMessage(CBEM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CComboBoxEx::SetItem(const COMBOBOXEXITEM* item) { return BOOL(SendMessage(CBEM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }

HIMAGELIST CComboBoxEx::SetImageList(HIMAGELIST imageList) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(imageList)));
}

HIMAGELIST CComboBoxEx::GetImageList() const { return reinterpret_cast<HIMAGELIST>(SendMessage(CBEM_GETIMAGELIST)); }

// Valid because the extended window handles the CB_ messages itself.
CComboBox* CComboBoxEx::GetComboBoxCtrl() { return this; }
