// Access to the parameter control that the editors hand to Init, Get and Set as a CWnd: its
// text, and an edit-box or combo-box wrapper of its window. The framework's control classes
// only send messages to their window, so a wrapper of the right class serves whatever object
// the caller holds. User-interface thread.
#pragma once

#include "platform/ComboBox.h"
#include "platform/Edit.h"

namespace orva {

// The control's window text; empty for a null control.
ORVA_EXPORT CString ControlText(const CWnd* control);
// Sets the window text; nothing for a null control.
ORVA_EXPORT void SetControlText(CWnd* control, const char* text);

// A `Control` (CEdit, CComboBox) over the window of `control` for the wrapper's lifetime.
template <class Control>
class ControlAs {
 public:
  explicit ControlAs(const CWnd* control) { m_control.m_hWnd = control ? control->GetSafeHwnd() : nullptr; }
  ~ControlAs() { m_control.m_hWnd = nullptr; }
  ControlAs(const ControlAs&) = delete;
  ControlAs& operator=(const ControlAs&) = delete;

  explicit operator bool() const { return m_control.m_hWnd != nullptr; }
  Control* operator->() { return &m_control; }

 private:
  Control m_control;
};

}  // namespace orva
