// The counter over records in memory.
#include "editing/RecordSetMatchCounter.h"

#include <algorithm>
#include <vector>

namespace orva {
namespace {

// Records tested between two checks for a newer request: well under a millisecond of work.
constexpr std::size_t kSlice = 1 << 16;

}  // namespace

RecordSetMatchCounter::RecordSetMatchCounter(const CRecordSet& records, DRubric& rubric, CRelationsArray& relations)
    : m_records(records), m_rubric(rubric), m_relations(relations) {}

RecordSetMatchCounter::~RecordSetMatchCounter() { Stop(); }

MatchCount RecordSetMatchCounter::Count(CCondition& tree, const Superseded& superseded) {
  const std::size_t total = std::size_t(m_records.GetCount());
  MatchCount count{.complete = CanEvaluate(tree, &m_rubric, &m_relations), .matching = 0, .total = total};
  if (!count.complete || total == 0) return count;
  tree.PreProcess(&m_rubric, &m_relations);
  const std::size_t stride = std::size_t(m_records.GetRecordSize());
  std::vector<std::size_t> matches(std::min(total, kSlice));
  for (std::size_t first = 0; first < total && !superseded(); first += kSlice) {
    const std::size_t slice = std::min(kSlice, total - first);
    std::size_t found = tree.MatchMany(m_records.GetRecord(int(first)), stride, slice, matches.data());
    if (found == CCondition::kMatchManyFailed) {  // no scratch memory: one record at a time
      found = 0;
      for (std::size_t i = first; i < first + slice; ++i) found += std::size_t(tree.Match(m_records.GetRecord(int(i))));
    }
    count.matching += found;
  }
  return count;
}

}  // namespace orva
