// The caption of the filter editors' dialogs: a title the host set, else "Filtre sur la table %s"
// (string IDS_FILTERTITLE) with the rubric's header, else the template's own caption.
// User-interface thread.
#pragma once

#include "dictionary/Rubric.h"
#include "platform/Wnd.h"

namespace orva {

// Sets the caption of `window` by the rule above; a window without title nor rubric keeps its caption.
void InitFilterTitle(CWnd& window, const CString& title, const DRubric* rubric);

}  // namespace orva
