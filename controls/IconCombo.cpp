// CIconCombo: keeping one icon per line.
#include "controls/IconCombo.h"

#include <utility>

// Keeps the icons in step with the lines by watching the control's messages in WindowProc, whoever
// sends them. The add message carries only text, so AddString leaves the icon in m_nextIcon for
// WindowProc to take during the base call.
int CIconCombo::AddString(const char* text, void* icon) {
  m_nextIcon = static_cast<HICON>(icon);
  const int position = CComboBox::AddString(text);
  // If the line was not added, the icon is still waiting here and would otherwise go to the next
  // line.
  m_nextIcon = nullptr;
  return position;
}

HICON CIconCombo::GetIcon(int index) const {
  return index >= 0 && std::size_t(index) < m_icons.size() ? m_icons[std::size_t(index)] : nullptr;
}

LRESULT CIconCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class goes first because its result gives the line's real position, which sorting may
  // have chosen.
  const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
  switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
      if (result >= 0 && std::size_t(result) <= m_icons.size())
        m_icons.insert(m_icons.begin() + result, std::exchange(m_nextIcon, nullptr));
      break;
    case CB_DELETESTRING:
      if (result >= 0 && wParam < m_icons.size()) m_icons.erase(m_icons.begin() + INT_PTR(wParam));
      break;
    case CB_RESETCONTENT:
    case WM_NCDESTROY:
      m_icons.clear();
      break;
    default:
      break;
  }
  return result;
}
