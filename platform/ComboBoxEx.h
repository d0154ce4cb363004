// The extended combo box: window class "ComboBoxEx32" and its wrapper CComboBoxEx. Lines carry
// a text, an image, a selected image, an overlay, an indent and item data; they go where
// CBEM_INSERTITEM puts them (the sort style does not apply). Selection, finding and the
// notifications are those of the combo box.
#pragma once

#include "platform/ComboBox.h"

constexpr const char* WC_COMBOBOXEX = "ComboBoxEx32";

class ORVA_EXPORT CComboBoxEx : public CComboBox {
  DECLARE_DYNAMIC(CComboBoxEx)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Inserts at item->iItem (-1: at the end); the new position, or -1.
  int InsertItem(const COMBOBOXEXITEM* item);
  // Remaining count, or CB_ERR.
  int DeleteItem(int index);
  BOOL GetItem(COMBOBOXEXITEM* item);
  BOOL SetItem(const COMBOBOXEXITEM* item);
  HIMAGELIST SetImageList(HIMAGELIST imageList);
  HIMAGELIST GetImageList() const;
  // The combo box inside; this layer's extended combo box is its own combo box.
  CComboBox* GetComboBoxCtrl();
};
