// The filter editors' new condition.
#include "editing/NewCondition.h"

namespace orva {

namespace {
constexpr WORD kEveryRecordRelation = 1;
}  // namespace

CCondition* NewEditorCondition() {
  auto* condition = new CCondition;
  condition->m_relation = kEveryRecordRelation;
  condition->m_automaticName = 1;
  return condition;
}

}  // namespace orva
