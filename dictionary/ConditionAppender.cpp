// Appending to a group while keeping its last child, so that each append is one link.
#include "dictionary/ConditionAppender.h"

CConditionAppender::CConditionAppender(CCondition& group)
    : m_group(group), m_last(group.m_firstChild ? group.m_firstChild->GetPrevious() : nullptr) {}

void CConditionAppender::Append(CCondition* child) {
  if (m_last)
    child->MoveAfter(m_last);
  else {
    child->Remove();
    m_group.m_firstChild = child;
  }
  m_last = child;
}
