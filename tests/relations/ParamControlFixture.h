// A window holding the two parameter controls the relations' Init, Get and Set work on: the
// edit box and the drop-down list, as the condition editors show them. For the relation tests
// and the catalogue's fuzz target alike (no test framework here).
#pragma once

#include "platform/ComboBox.h"
#include "platform/Edit.h"

namespace orva::test {

inline LRESULT TestParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

class ParamControlFixture {
 public:
  // The ids the condition editors give the two controls.
  static constexpr int kEditId = 1005;
  static constexpr int kListId = 1010;

  ParamControlFixture() {
    RegisterWindowClass("OrvaValueTestParent", TestParentProcedure);
    const RECT rect{0, 0, 300, 200};
    m_parent.CreateEx(0, "OrvaValueTestParent", "", WS_POPUP, rect, nullptr, 0);
    m_edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, RECT{0, 0, 200, 20}, &m_parent, kEditId);
    m_list.Create(WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 30, 200, 200}, &m_parent, kListId);
  }

  CWnd m_parent;
  CEdit m_edit;
  CComboBox m_list;
};

}  // namespace orva::test
