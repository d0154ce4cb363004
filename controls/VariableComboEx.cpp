// CVariableComboEx: the picker on the icon extended combo box, emptied by message.
#include "controls/VariableComboEx.h"

void CVariableComboEx::Fill(DRubric* rubric, unsigned long excludeFlags, bool allVariables) {
  SendMessage(CB_RESETCONTENT);
  FillEmptied(rubric, excludeFlags, allVariables, orva::detail::PickerOrder::kName);
}
