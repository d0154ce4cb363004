// RecordLayout: the byte ranges that the fields of one rubric take in its mapped record, and
// their names. Both ways of describing a rubric (the dictionary file and a host's code) place
// every field through Place, which refuses a taken name, a field that leaves the record and a
// field that overlaps another. Names are found by hashing and ranges by an ordered map, so that
// a rubric of n fields is checked in O(n log n).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/Export.h"
#include "platform/Result.h"

/// The largest mapped record: every field ends within 1 MB, so that a careless capacity or
/// offset cannot make each record a huge allocation.
constexpr long long kMaxRecordSize = 1 << 20;

namespace orva {

/// The names and byte ranges of a rubric's fields. Not thread-safe; one per rubric.
class ORVA_EXPORT RecordLayout {
 public:
  /// From now on the fields placed must end within `size` bytes (without it: within
  /// kMaxRecordSize, the record growing to hold its fields).
  void DeclareSize(long long size) { m_declaredSize = size; }

  /// Checks the field `name` (UTF-8, for the messages) of `size` bytes at `offset` and records
  /// it. Refuses, with a message naming the field and the byte ranges: a name already placed,
  /// a negative offset, a field past the declared size or past kMaxRecordSize, and a field
  /// that shares a byte with a field placed before (naming both ranges).
  Result Place(const std::string& name, long long offset, long long size);

  /// Records a field without any check: for rubrics whose fields share bytes on purpose.
  /// Later calls of Place are still checked against it.
  void Record(const std::string& name, long long offset, long long size);

  /// True when a field of this name was placed or recorded.
  bool HasName(std::string_view name) const { return m_names.count(std::string(name)) != 0; }

  /// The byte after the furthest field (0 without fields).
  long long End() const { return m_end; }

 private:
  struct Field {
    long long end;
    std::string name;
  };
  // The field of [offset, offset + size) that shares a byte with it, or null.
  const std::pair<const long long, Field>* FindOverlap(long long offset, long long size) const;

  long long m_declaredSize = -1;
  long long m_end = 0;
  std::unordered_set<std::string> m_names;
  // Fields that share no byte, by offset; the recorded fields that overlap are kept aside
  // (normally none) and searched one by one.
  std::map<long long, Field> m_fields;
  std::vector<std::pair<const long long, Field>> m_sharing;
};

}  // namespace orva
