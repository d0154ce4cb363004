// Resolving a test: catalogue row, variable, element, then the row's type against the variable's.
#include "dictionary/TestResolution.h"

namespace orva {

// Checks the catalogue row, the variable, the element and the type fit in that order and returns
// at the first failure with its reason. The test and row pointers are filled only when all pass,
// though the variable may already be set on a refusal.
SResolvedTest ResolveTest(const CCondition& test, const DRubric* rubric, const CRelationsArray* relations) {
  SResolvedTest resolved;
  if (!relations || !relations->IsValidRelation(test.m_relation)) {
    resolved.reason = Unresolved::kRelationNotInCatalogue;
    return resolved;
  }
  if (!test.m_variable.IsEmpty()) {
    resolved.variable = rubric ? rubric->FindVariable(test.m_variable) : nullptr;
    if (!resolved.variable) {
      resolved.reason = Unresolved::kVariableNotInRubric;
      return resolved;
    }
    if (test.m_arrayIndex < 0 || test.m_arrayIndex >= int(resolved.variable->GetElementCount())) {
      resolved.reason = Unresolved::kElementBeyondVariable;
      return resolved;
    }
  }
  const SRelation& row = (*relations)[test.m_relation];
  // A test without a variable passes null here, which stands for type -2, so only an every-record
  // row fits it.
  if (CRelationsArray::RelationTypeOf(resolved.variable) != row.type) {
    resolved.reason = Unresolved::kRelationDoesNotFit;
    return resolved;
  }
  resolved.test = row.test;
  resolved.userValue = row.userValue;
  resolved.rowType = row.type;
  resolved.row = &row;
  return resolved;
}

}  // namespace orva
