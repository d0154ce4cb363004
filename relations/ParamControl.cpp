// Texts of parameter controls.
#include "relations/ParamControl.h"

namespace orva {

CString ControlText(const CWnd* control) {
  CString text;
  // A control object without a window also gives the empty text, which number readings take as 0.
  if (control && control->GetSafeHwnd()) control->GetWindowText(text);
  return text;
}

void SetControlText(CWnd* control, const char* text) {
  if (control && control->GetSafeHwnd()) control->SetWindowText(text);
}

}  // namespace orva
