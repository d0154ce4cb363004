// The condition the filter editors make when they need a new one: for Add, and when a host gives
// them no condition to edit. User-interface thread.
#pragma once

#include "dictionary/Condition.h"

namespace orva {

// A new test on every variable through the every-record relation (row 1 of a catalogue), as the
// editors' fields show an empty test and the condition dialog stores it, and automatically
// named: a default condition (relation 0, an empty manual name) would show an empty name and
// let no record pass. The caller owns it.
CCondition* NewEditorCondition();

}  // namespace orva
