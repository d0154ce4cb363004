// Rubrics: the variable list and the record size.
#include "dictionary/Rubric.h"

#include <algorithm>

// Holds the variables as an owned list that is also chained through LinkNext, and widens the
// record as each one arrives.
DRubric::DRubric(CString ddfName, CString header) : DDicoBase(std::move(ddfName), std::move(header)) {}

DDicoBase* DRubric::GetFirstChild(int mode) const {
  if (mode != eDicoBrowse || m_variables.empty()) return nullptr;
  return m_variables.front().get();
}

DVariable* DRubric::AddVariable(std::unique_ptr<DVariable> variable) {
  DVariable* added = variable.get();
  // Linked before the push, while back() is still the previous variable.
  if (!m_variables.empty()) m_variables.back()->LinkNext(added);
  m_variables.push_back(std::move(variable));
  const VariableLayout& layout = added->m_layout;
  // Offset 8, capacity 4 and 3 elements need 8 + 4 * 3 = 20 bytes.
  m_recordSize = std::max(m_recordSize, layout.offset + layout.capacity * int(layout.elementCount));
  return added;
}

DVariable* DRubric::FindVariable(const char* ddfName) const {
  for (const auto& variable : m_variables)
    if (variable->GetDDFName() == ddfName) return variable.get();
  return nullptr;
}
