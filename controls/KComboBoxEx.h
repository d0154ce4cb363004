// KComboBoxEx: the extended combo box of the maker's controls, with a shorthand for adding a
// line with an image at the end.
#pragma once

#include "platform/ComboBoxEx.h"

class ORVA_EXPORT KComboBoxEx : public CComboBoxEx {
 public:
  KComboBoxEx() = default;
  ~KComboBoxEx() override = default;

  // Appends a line showing image `image` of the control's image list (-1: none) whether
  // selected or not; its position, negative on failure.
  int AddItem(const char* text, int image);
};
