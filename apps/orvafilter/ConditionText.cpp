// The texts of a condition's fields, from the default catalogue's rows.
#include "apps/orvafilter/ConditionText.h"

#include "dictionary/AutomaticName.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"

namespace orvafilter {
namespace {

// Turns the parts of a stored test into UTF-8 text and JSON, looking its relation up in the
// default catalogue. This lookup yields null both when no catalogue is built and when the relation
// number lies outside it. The functions below turn that null into an empty string, or into a JSON
// null in AddTestJson. Variable, index, relation number and parameter bytes come from the
// condition itself, so they are shown even for an unknown relation.
const SRelation* RowOf(const CCondition& test) {
  const CRelationsArray* relations = gDefaultRelationsArray;
  return relations && relations->IsValidRelation(test.m_relation) ? &(*relations)[test.m_relation] : nullptr;
}

}  // namespace

ConjRole ConjRoleOfChild(const CCondition& group, const CCondition& child) {
  // Compares addresses, so `child` has to be the object linked into the group; a copy of the first
  // child would count as joined.
  return &child == group.m_firstChild ? ConjRole::kJoinsNothing : ConjRole::kJoinsPrevious;
}

std::string VariableText(const CCondition& test) {
  CString text = test.GetVariable();
  // Index 2 of QUARTER_QTY gives "QUARTER_QTY[2]"; index 0 gives the bare name, even for an array.
  if (test.m_arrayIndex != 0) text.AppendFormat("[%d]", test.m_arrayIndex);
  return orva::AnsiToUtf8(text.str());
}

std::string FormattedParameter(const CCondition& test, DRubric* rubric) {
  const SRelation* relation = RowOf(test);
  if (!relation || !relation->format) return std::string();
  DVariable* variable = rubric ? rubric->FindVariable(test.GetVariable()) : nullptr;
  CString value;
  relation->format(test.m_param, variable, gListFormat, value, relation->userValue);
  return orva::AnsiToUtf8(value.str());
}

std::string RelationName(const CCondition& test) {
  const SRelation* relation = RowOf(test);
  return relation ? orva::AnsiToUtf8(LoadRelationName(*relation).str()) : std::string();
}

std::string HexOf(const BYTE* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < count; ++i) {
    // High four bits first: the byte 0x3A becomes "3a".
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

void AddTestJson(Json& node, const CCondition& test, DRubric* rubric) {
  const bool known = RowOf(test) != nullptr;
  node["variable"] = orva::AnsiToUtf8(test.GetVariable().str());
  node["index"] = test.m_arrayIndex;
  node["relation"] = {{"number", test.m_relation}, {"name", known ? Json(RelationName(test)) : Json(nullptr)}};
  node["parameter"] = {{"text", known ? Json(FormattedParameter(test, rubric)) : Json(nullptr)},
                       {"hex", HexOf(test.m_param, kParamBlockSize)}};
}

}  // namespace orvafilter
