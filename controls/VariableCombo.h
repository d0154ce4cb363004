// CVariableCombo: an icon combo box that lists a rubric's variables, each with the icon of its
// value type and its DVariable pointer as item data, in the dictionary's order (a host that
// wants them sorted gives the combo box the sort style). The caller selects and reads the
// selection. User-interface thread only.
#pragma once

#include "controls/IconCombo.h"
#include "controls/VariablePicker.h"

class ORVA_EXPORT CVariableCombo : public orva::detail::VariablePicker<CIconCombo> {
 public:
  // Replaces the lines by the variables of `rubric` (not null), leaving out those whose
  // attributes share a bit with `excludeFlags` and, unless `allVariables`, those not for the
  // current country or not marked for global macros. Holds the rubric's dictionary lock while
  // it walks and inserts. Leaves no line selected.
  void Fill(DRubric* rubric, unsigned long excludeFlags, bool allVariables);
};
