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
  kNone,                    // it can
  kRelationNotInCatalogue,  // no valid row of the catalogue has its relation number
  kVariableNotInRubric,     // its variable is not in the rubric
  kElementBeyondVariable,   // its array index lies outside the variable
  kRelationDoesNotFit,      // its row tests values of another type than its variable's
};

// What a test resolves to: its variable (null for a test of every variable) and its row.
struct SResolvedTest {
  DVariable* variable = nullptr;          // the rubric's variable of the test's DDF name
  RelTestFunction test = nullptr;         // the row's Test; null when the test cannot be evaluated
  long userValue = 0;                     // the row's user value, handed to Test
  LONG rowType = 0;                       // the value type code of the row
  const SRelation* row = nullptr;         // the catalogue's row, once the test resolves to it
  Unresolved reason = Unresolved::kNone;  // why the test cannot be evaluated
};

// Resolves a test condition against a rubric and a catalogue (either may be null), as PreProcess does.
ORVA_EXPORT SResolvedTest ResolveTest(const CCondition& test, const DRubric* rubric, const CRelationsArray* relations);

}  // namespace orva
