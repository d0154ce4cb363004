// A ready counter over records in memory: the records of a CRecordSet of one rubric, counted
// with MatchMany on the counter's worker thread, in slices so that a newer request stops an
// older count soon. The record set, the rubric and the catalogue belong to the host and must
// stay unchanged while the counter lives.
#pragma once

#include "dictionary/RecordFile.h"
#include "editing/SupersedingMatchCounter.h"

namespace orva {

// The counter over records in memory, as the file comment says.
class ORVA_EXPORT RecordSetMatchCounter final : public SupersedingMatchCounter {
 public:
  // Counts over `records` of `rubric`, tested with the rows of `relations`.
  RecordSetMatchCounter(const CRecordSet& records, DRubric& rubric, CRelationsArray& relations);
  ~RecordSetMatchCounter() override;

 private:
  MatchCount Count(CCondition& tree, const Superseded& superseded) override;

  const CRecordSet& m_records;
  DRubric& m_rubric;
  CRelationsArray& m_relations;
};

}  // namespace orva
