// CVariableCombo: the picker on the icon combo box, emptied through its base.
#include "controls/VariableCombo.h"

void CVariableCombo::Fill(DRubric* rubric, unsigned long excludeFlags, bool allVariables) {
  ResetContent();
  FillEmptied(rubric, excludeFlags, allVariables, orva::detail::PickerOrder::kWalk);
}
