// The records of a set that a prepared filter matches, found by the batch evaluation on every
// core: what `eval` and the demo print.
#pragma once

#include <cstddef>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/RecordFile.h"

namespace orvafilter {

// Fills `positions` with the positions of the matching records, in order; false when the
// evaluation could not have its scratch memory.
inline bool FindMatchingRecords(const CCondition& filter, const CRecordSet& records, std::vector<std::size_t>& positions) {
  positions.resize(std::size_t(records.GetCount()));
  const std::size_t found = filter.MatchMany(records.GetRecord(0), std::size_t(records.GetRecordSize()),
                                             positions.size(), positions.data(), 0);
  if (found == CCondition::kMatchManyFailed) return false;
  positions.resize(found);
  return true;
}

}  // namespace orvafilter
