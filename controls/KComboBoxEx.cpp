// KComboBoxEx: appending lines with an image.
#include "controls/KComboBoxEx.h"

// An item index of -1 makes the control append the line, and giving both states the same image
// keeps the picture unchanged on selection.
int KComboBoxEx::AddItem(const char* text, int image) {
  COMBOBOXEXITEM item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  item.iItem = -1;
  item.pszText = const_cast<char*>(text);
  item.iImage = image;
  item.iSelectedImage = image;
  return InsertItem(&item);
}
