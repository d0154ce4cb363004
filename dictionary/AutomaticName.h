// The automatic name of a condition, composed from its parts: the variable's header, "[index]"
// for an array, the relation's name and the formatted parameter, with single spaces between the
// parts that are not empty. CCondition::FormatAutomaticName and the editors both compose it here.
// User-interface thread (names and Format texts come from the resource modules).
#pragma once

#include "dictionary/Relation.h"
#include "platform/CString.h"

// The display name of a catalogue row: string `nameId` of the row's module (of the resource
// chain when the row names no known module); empty for name id 0.
ORVA_EXPORT CString LoadRelationName(const SRelation& relation);

// The name of a test on `variable` (null: no variable chosen) element `arrayIndex` (shown only
// when the variable has more than one element) through `relation` (null: none chosen), whose
// parameter is `block` (formatted with the row's Format and gListFormat).
ORVA_EXPORT CString ComposeAutomaticName(DVariable* variable, int arrayIndex, const SRelation* relation, const BYTE* block);
