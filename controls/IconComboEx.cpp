// CIconComboEx: lines with icons through the control's image list.
#include "controls/IconComboEx.h"

// Gives each distinct icon one image: AddString asks ImageOf, which reuses a known image or adds
// one to a list created on first need. The destructor detaches that list while the window still
// exists, before the member is destroyed.
CIconComboEx::~CIconComboEx() {
  if (GetSafeHwnd()) SetImageList(nullptr);
}

int CIconComboEx::AddString(const char* text, HICON icon) { return AddItem(text, icon ? ImageOf(icon) : -1); }

int CIconComboEx::ImageOf(HICON icon) {
  if (const auto known = m_imageOfIcon.find(icon); known != m_imageOfIcon.end()) return known->second;
  const orva::ImagePixels* pixels = orva::GetIconPixels(icon);
  if (!pixels) return -1;
  if (!m_images.GetSafeHandle()) {
    // The first icon's size becomes the size of every image in the list.
    if (!m_images.Create(pixels->cx, pixels->cy, ILC_COLOR4 | ILC_MASK, 0, 16)) return -1;
    SetImageList(m_images.GetSafeHandle());
  }
  const int image = m_images.Add(icon);
  if (image >= 0) m_imageOfIcon[icon] = image;
  return image;
}
