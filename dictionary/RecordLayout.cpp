// The layout check of the rubrics: one ordered map of disjoint ranges, looked at around the new
// field only.
#include "dictionary/RecordLayout.h"

#include <algorithm>

namespace orva {

namespace {

std::string Placed(const std::string& name, long long offset, long long size) {
  return "variable \"" + name + "\" (offset " + std::to_string(offset) + ", " + std::to_string(size) + " bytes)";
}

// The last byte is inclusive: offset 4 with size 4 gives "bytes 4 to 7".
std::string Bytes(long long offset, long long size) {
  return size == 1 ? "byte " + std::to_string(offset)
                   : "bytes " + std::to_string(offset) + " to " + std::to_string(offset + size - 1);
}

}  // namespace

// Expects a size above zero. The ranges in m_fields are disjoint, so only the neighbours on either
// side of `offset` can overlap; those in m_sharing may overlap one another and are scanned in
// full.
const std::pair<const long long, RecordLayout::Field>* RecordLayout::FindOverlap(long long offset,
                                                                                 long long size) const {
  const long long end = offset + size;
  auto next = m_fields.lower_bound(offset);
  if (next != m_fields.end() && next->first < end) return &*next;
  // Ends are exclusive: with a field at bytes 4 to 7 (end 8), a new one at 6 is caught here, one
  // at 8 is not.
  if (next != m_fields.begin() && std::prev(next)->second.end > offset) return &*std::prev(next);
  for (const auto& field : m_sharing)
    if (field.first < end && field.second.end > offset) return &field;
  return nullptr;
}

// Records the field only after every check has passed, so a failure leaves the layout unchanged.
Result RecordLayout::Place(const std::string& name, long long offset, long long size) {
  if (HasName(name)) return {false, "duplicate variable name \"" + name + "\""};
  if (offset < 0) return {false, Placed(name, offset, size) + " starts before the record"};
  const long long end = offset + size;
  if (m_declaredSize >= 0 && end > m_declaredSize)
    return {false, Placed(name, offset, size) + " does not fit the record of " + std::to_string(m_declaredSize) +
                       " bytes"};
  if (end > kMaxRecordSize)
    return {false, Placed(name, offset, size) + " ends past the largest record of " + std::to_string(kMaxRecordSize) +
                       " bytes (no record size is declared)"};
  // A field of no bytes cannot overlap anything.
  if (size > 0)
    if (const auto* other = FindOverlap(offset, size))
      return {false, "variable \"" + name + "\" at " + Bytes(offset, size) + " overlaps variable \"" +
                         other->second.name + "\" at " + Bytes(other->first, other->second.end - other->first)};
  Record(name, offset, size);
  return {};
}

// Refuses nothing: an overlapping range is kept too.
void RecordLayout::Record(const std::string& name, long long offset, long long size) {
  m_names.insert(name);
  // Done before the return below, so an empty field still counts towards m_end.
  m_end = std::max(m_end, offset + size);
  if (size <= 0) return;
  // Keeps m_fields disjoint, as FindOverlap needs; the map would also drop a second field at the
  // same offset.
  if (FindOverlap(offset, size))
    m_sharing.emplace_back(offset, Field{offset + size, name});
  else
    m_fields.emplace(offset, Field{offset + size, name});
}

}  // namespace orva
