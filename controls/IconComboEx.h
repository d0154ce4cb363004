// CIconComboEx: an extended combo box whose lines are added with an icon. Each distinct icon
// is copied once into the control's own image list; the icons stay their owner's and must live
// as long as the control (an icon's handle names its image).
// User-interface thread only.
#pragma once

#include <map>

#include "controls/KComboBoxEx.h"
#include "platform/ImageList.h"

class ORVA_EXPORT CIconComboEx : public KComboBoxEx {
 public:
  CIconComboEx() = default;
  // Takes the image list away from the control before the list goes.
  ~CIconComboEx() override;

  // Appends a line with `icon` beside it (null: no image); its position, negative on failure.
  int AddString(const char* text, HICON icon);

 private:
  // The image of `icon` in the control's list, added at its first use; -1 when it cannot be.
  int ImageOf(HICON icon);

  CImageList m_images;
  std::map<HICON, int> m_imageOfIcon;
};
