// Rubrics: the variable list and the record size.
#include "dictionary/Rubric.h"

#include <algorithm>

#include "dictionary/ValueTypeInfo.h"
#include "platform/Encoding.h"

// Grows a rubric one variable at a time, keeping the sibling chain, the byte ranges in m_layout
// and the record size in step. AddVariable records a field as given, while PlaceVariable refuses a
// bad one. Both turn kAfterLast into a real offset first and finish in Append, which takes
// ownership.
DRubric::DRubric(CString ddfName, CString header) : DDicoBase(std::move(ddfName), std::move(header)) {}

DDicoBase* DRubric::GetFirstChild(int mode) const {
  if (mode != eDicoBrowse || m_variables.empty()) return nullptr;
  return m_variables.front().get();
}

// Counts from the variable added last, which need not be the one ending furthest: at offset 8 with
// 3 elements of 4 bytes it gives 20.
int DRubric::NextOffset() const {
  if (m_variables.empty()) return 0;
  const VariableLayout& last = m_variables.back()->m_layout;
  return last.offset + last.capacity * int(last.elementCount);
}

DVariable* DRubric::AddVariable(std::unique_ptr<DVariable> variable) {
  DVariable* added = variable.get();
  VariableLayout& layout = added->m_layout;
  if (layout.offset == VariableLayout::kAfterLast) layout.offset = NextOffset();
  const long long size = layout.capacity * (long long)layout.elementCount;
  m_layout.Record(orva::AnsiToUtf8(added->GetDDFName().str()), layout.offset, size);
  Append(std::move(variable));
  return added;
}

orva::Result DRubric::PlaceVariable(std::unique_ptr<DVariable> variable) {
  VariableLayout& layout = variable->m_layout;
  const std::string name = orva::AnsiToUtf8(variable->GetDDFName().str());
  const orva::ValueTypeInfo* info = orva::FindValueType(layout.type);
  if (!info) return {false, "variable \"" + name + "\": unknown type code " + std::to_string(int(layout.type))};
  // Text kinds have a fixedSize of 0, so a text without a capacity of its own still fails the next
  // check.
  if (layout.capacity == 0) layout.capacity = info->fixedSize;
  if (layout.capacity < 1)
    return {false, "variable \"" + name + "\" of type " + info->name + " needs a capacity of at least 1 byte"};
  if (layout.elementCount < 1) return {false, "variable \"" + name + "\" has no element"};
  if (layout.offset == VariableLayout::kAfterLast) layout.offset = NextOffset();
  const long long size = layout.capacity * (long long)layout.elementCount;
  // Runs before Append, so a refusal leaves the list, the chain and the record size as they were.
  if (orva::Result placed = m_layout.Place(name, layout.offset, size); !placed) return placed;
  Append(std::move(variable));
  return {};
}

void DRubric::Append(std::unique_ptr<DVariable> variable) {
  const VariableLayout& layout = variable->m_layout;
  m_recordSize = std::max(m_recordSize, layout.offset + layout.capacity * int(layout.elementCount));
  // Must come before the push_back, while back() is still the previous variable.
  if (!m_variables.empty()) m_variables.back()->LinkNext(variable.get());
  m_variables.push_back(std::move(variable));
}

DVariable* DRubric::FindVariable(const char* ddfName) const {
  for (const auto& variable : m_variables)
    if (variable->GetDDFName() == ddfName) return variable.get();
  return nullptr;
}
