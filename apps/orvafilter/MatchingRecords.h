// The records of a set that a prepared filter matches, found by the batch evaluation on every
// core: what `eval` and the demo print.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/RecordFile.h"

namespace orvafilter {

// Fills `positions` with the positions of the matching records, in order; false when the
// evaluation could not have its scratch memory. `progress`, when given, hears how many records
// are done after each slice of them.
inline bool FindMatchingRecords(const CCondition& filter, const CRecordSet& records, std::vector<std::size_t>& positions,
                                const std::function<void(std::size_t)>& progress = {}) {
  // Slices big enough for every core, small enough that progress moves a few times a second.
  constexpr std::size_t kSlice = std::size_t(1) << 18;
  const std::size_t count = std::size_t(records.GetCount()), stride = std::size_t(records.GetRecordSize());
  positions.resize(count);
  std::size_t found = 0;
  for (std::size_t start = 0; start < count; start += kSlice) {
    const std::size_t slice = std::min(kSlice, count - start);
    const std::size_t matched =
        filter.MatchMany(records.GetRecord(int(start)), stride, slice, positions.data() + found, 0);
    if (matched == CCondition::kMatchManyFailed) return false;
    for (std::size_t i = found; i < found + matched; ++i) positions[i] += start;
    found += matched;
    if (progress) progress(start + slice);
  }
  positions.resize(found);
  return true;
}

}  // namespace orvafilter
