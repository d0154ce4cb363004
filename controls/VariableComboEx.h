// CVariableComboEx: an extended combo box with icons that lists a rubric's variables, each with
// the icon of its value type and its DVariable pointer as item data, by header in name order.
// The library's editors use it on their variable control. User-interface thread only.
#pragma once

#include "controls/IconComboEx.h"
#include "controls/VariablePicker.h"

class ORVA_EXPORT CVariableComboEx : public orva::detail::VariablePicker<CIconComboEx> {
 public:
  // As CVariableCombo::Fill, the variables ordered by header in name order (accented capitals
  // before A, a prefix before the longer header, letter case ignored); variables with equal
  // headers all appear, next to each other, in dictionary order.
  void Fill(DRubric* rubric, unsigned long excludeFlags, bool allVariables);
};
