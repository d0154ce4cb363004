// The checks that PreProcess makes of a test, said in words.
#include "apps/orvafilter/TestProblems.h"

#include "platform/Encoding.h"

namespace orvafilter {

std::string Quoted(const CString& ansi) { return "\"" + orva::AnsiToUtf8(ansi.str()) + "\""; }

std::string UnresolvedReason(const CCondition& test, const DRubric& rubric, const CRelationsArray& relations) {
  const std::string relation = "relation " + std::to_string(test.m_relation);
  if (!relations.IsValidRelation(test.m_relation)) return relation + " is not in the catalogue";
  const DVariable* variable = nullptr;
  if (!test.GetVariable().IsEmpty()) {
    variable = rubric.FindVariable(test.GetVariable());
    if (!variable)
      return "the variable " + Quoted(test.GetVariable()) + " is not in rubric " + Quoted(rubric.GetDDFName());
    if (test.m_arrayIndex < 0 || test.m_arrayIndex >= int(variable->GetElementCount()))
      return "the variable " + Quoted(test.GetVariable()) + " has no element " + std::to_string(test.m_arrayIndex);
  }
  if (CRelationsArray::RelationTypeOf(variable) != relations[test.m_relation].type)
    return relation + " does not fit " +
           (variable ? "the variable " + Quoted(test.GetVariable()) + " of type " + std::to_string(variable->GetType())
                     : std::string("every variable"));
  return std::string();
}

}  // namespace orvafilter
