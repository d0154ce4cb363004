// Automatic names of conditions: composed from the variable, the index, the relation and the
// formatted parameter, as the condition editors show them.
#include "dictionary/AutomaticName.h"
#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "platform/Resources.h"

namespace {

// The space depends on what `name` already holds, so a name that starts with the relation gets no
// leading space.
void AppendPart(CString& name, const CString& part) {
  if (part.IsEmpty()) return;
  if (!name.IsEmpty()) name += ' ';
  name += part;
}

}  // namespace

CString LoadRelationName(const SRelation& relation) {
  if (relation.nameId == 0) return CString();
  const UINT id = UINT(relation.nameId);
  // The resource chain serves only rows without a known module: an id absent from a known module
  // gives an empty name.
  const orva::ResourceModule* module = orva::ModuleFromHandle(relation.module);
  const std::string* text = module ? orva::FindModuleString(*module, id) : orva::FindResourceString(id);
  return text ? CString(*text) : CString();
}

CString ComposeAutomaticName(DVariable* variable, int arrayIndex, const SRelation* relation, const BYTE* block) {
  CString name;
  if (variable) {
    name = variable->GetHeader();
    // Joined without a space and printed as stored, counting from 0: header "Total" with index 2
    // gives "Total[2]".
    if (variable->GetElementCount() > 1) name.AppendFormat("[%d]", arrayIndex);
  }
  if (!relation) return name;
  AppendPart(name, LoadRelationName(*relation));
  // `variable` may still be null here, so a row's Format has to accept that.
  if (relation->format) {
    CString value;
    relation->format(block, variable, gListFormat, value, relation->userValue);
    AppendPart(name, value);
  }
  return name;
}

void CCondition::FormatAutomaticName(DRubric* rubric, CRelationsArray* relations) {
  if (!m_automaticName) return;
  if (GetType() == eGroup) {
    SetName(DefaultConjString(), 1);
    return;
  }
  if (!relations) relations = gDefaultRelationsArray;
  DVariable* variable = rubric && !m_variable.IsEmpty() ? rubric->FindVariable(m_variable) : nullptr;
  // Only the bounds are checked, so a test that PreProcess leaves unresolved can still show its
  // relation's name.
  const SRelation* relation = relations && m_relation < relations->GetSize() ? &(*relations)[m_relation] : nullptr;
  // Passing 1 keeps the naming automatic, so a later call rebuilds the name after an edit.
  SetName(ComposeAutomaticName(variable, m_arrayIndex, relation, m_param), 1);
}
