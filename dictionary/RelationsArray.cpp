// The catalogue container and its Find iteration.
#include "dictionary/RelationsArray.h"

#include "dictionary/Variable.h"

// Relation indices are append order: each row keeps the index AddRelation returned. Find walks the
// rows with a position and type code stored in the object, so a run must start with a non-zero
// first, and two runs cannot be interleaved.
CRelationsArray* gDefaultRelationsArray = nullptr;
void* gListFormat = nullptr;

int CRelationsArray::AddRelation(const SRelation* relation) {
  m_relations.push_back(*relation);
  return GetSize() - 1;
}

int CRelationsArray::IsValidRelation(int index) const {
  if (index <= 0 || index >= GetSize()) return 0;
  const RelTestFunction test = m_relations[std::size_t(index)].test;
  return test != nullptr && test != kPlaceholderTest;
}

LONG CRelationsArray::RelationTypeOf(const DVariable* variable) {
  if (!variable) return eTypeEveryRecord;
  if (!variable->GetStringTable().IsEmpty()) return eTypeListFormat;
  return variable->GetType();
}

int CRelationsArray::Find(DRubric* /*rubric*/, DVariable* variable, int first) {
  if (first) {
    m_findPosition = 0;
    m_findType = RelationTypeOf(variable);
  }
  // Incrementing before the test skips row 0, which leaves 0 free to mean the end.
  while (++m_findPosition < GetSize()) {
    if (IsValidRelation(m_findPosition) && m_relations[std::size_t(m_findPosition)].type == m_findType)
      return m_findPosition;
  }
  m_findPosition = GetSize();
  return 0;
}
