// The filter editors' caption rule.
#include "editing/FilterTitle.h"

#include "resources/ResourceIds.h"

namespace orva {

// Returns at the first source that applies, so the format string is loaded only when the title is
// empty and there is a rubric.
void InitFilterTitle(CWnd& window, const CString& title, const DRubric* rubric) {
  if (!title.IsEmpty()) {
    window.SetWindowText(title);
    return;
  }
  if (!rubric) return;
  CString format;
  format.LoadString(IDS_FILTERTITLE);
  CString caption;
  caption.Format(format, rubric->GetHeader().GetString());
  window.SetWindowText(caption);
}

}  // namespace orva
