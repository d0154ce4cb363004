// Whether a test can be evaluated over a rubric's records, and why not: the one rule that the
// evaluation, the SQL compiler and the tool's warnings follow. A test that cannot be evaluated
// (its relation is not in the catalogue, its variable not in the rubric, its element beyond the
// variable, or its relation made for another type) matches no record.
#pragma once

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"

namespace orva {

// Why a test cannot be evaluated; kNone when it can.
enum class Unresolved {
  kNone,
  kRelationNotInCatalogue,
  kVariableNotInRubric,
  kElementBeyondVariable,
  kRelationDoesNotFit,
};

// What a test resolves to: its variable (null for a test of every variable) and its row.
struct SResolvedTest {
  DVariable* variable = nullptr;
  RelTestFunction test = nullptr;  // null when the test cannot be evaluated
  long userValue = 0;
  LONG rowType = 0;
  const SRelation* row = nullptr;
  Unresolved reason = Unresolved::kNone;
};

// Resolves a test condition against a rubric and a catalogue (either may be null), as PreProcess does.
ORVA_EXPORT SResolvedTest ResolveTest(const CCondition& test, const DRubric* rubric, const CRelationsArray* relations);

}  // namespace orva
