// CIconCombo: a combo box whose lines carry an icon drawn beside their text. The icon of each
// line is kept beside the line, whoever adds or removes lines; the item data stay free for the
// owner. The icons belong to whoever added them. User-interface thread only.
#pragma once

#include <vector>

#include "platform/ComboBox.h"

class ORVA_EXPORT CIconCombo : public CComboBox {
 public:
  CIconCombo() = default;
  ~CIconCombo() override = default;

  // Adds a line (at its sorted place in a sorted combo box, else at the end) with `icon` (an
  // HICON, or null for none); the line's position, negative on failure.
  int AddString(const char* text, void* icon);
  using CComboBox::AddString;
  // The icon of line `index`; null when it has none or there is no such line.
  HICON GetIcon(int index) const;

 protected:
  // Draws each line with its icon; every other message goes to the combo box.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<HICON> m_icons;  // one per line, in line order
  HICON m_nextIcon = nullptr;  // for the line being added
};
