// The filter editors' caption rule.
#include "editing/FilterTitle.h"

#include "platform/TextSubstitution.h"
#include "resources/ResourceIds.h"

namespace orva {

// Sets a dialog's caption by precedence: a non-empty title returns early, so the rubric matters
// only without one and may be null.
void InitFilterTitle(CWnd& window, const CString& title, const DRubric* rubric) {
  if (!title.IsEmpty()) {
    window.SetWindowText(title);
    return;
  }
  if (rubric) window.SetWindowText(LoadStringWith(IDS_FILTERTITLE, rubric->GetHeader()));
}

}  // namespace orva
