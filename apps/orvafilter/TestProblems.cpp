// The reasons the evaluation gives for a test it cannot evaluate, said in words.
#include "apps/orvafilter/TestProblems.h"

#include "dictionary/TestResolution.h"
#include "platform/Encoding.h"

namespace orvafilter {

// Puts into words why a test cannot be evaluated. UnresolvedReason lets ResolveTest decide and
// only translates its reason, quoting names through Quoted, so the wording follows the same
// decision as the resolution itself.
std::string Quoted(const CString& ansi) { return "\"" + orva::AnsiToUtf8(ansi.str()) + "\""; }

std::string UnresolvedReason(const CCondition& test, const DRubric& rubric, const CRelationsArray& relations) {
  const orva::SResolvedTest resolved = orva::ResolveTest(test, &rubric, &relations);
  const std::string relation = "relation " + std::to_string(test.m_relation);
  const std::string variable = "the variable " + Quoted(test.GetVariable());
  switch (resolved.reason) {
    case orva::Unresolved::kNone: return std::string();
    case orva::Unresolved::kRelationNotInCatalogue: return relation + " is not in the catalogue";
    case orva::Unresolved::kVariableNotInRubric: return variable + " is not in rubric " + Quoted(rubric.GetDDFName());
    case orva::Unresolved::kElementBeyondVariable:
      return variable + " has no element " + std::to_string(test.m_arrayIndex);
    case orva::Unresolved::kRelationDoesNotFit:
      // A misfit can come without a resolved variable, so the pointer is checked before its type
      // is read.
      return relation + " does not fit " +
             (resolved.variable ? variable + " of type " + std::to_string(resolved.variable->GetType())
                                : std::string("every variable"));
  }
  // Reached only for a reason that has no case above, which then reads like a test that resolves.
  return std::string();
}

}  // namespace orvafilter
