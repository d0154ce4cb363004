// Why a record matches a filter or not: the filter's tree with each condition's outcome, found
// the way Match finds it. A group's children form runs joined by "and"; the group holds when
// one run holds (an empty group holds); once a run has failed the rest of it is not evaluated,
// and once a run holds the group is decided and its later children are not evaluated. A test
// that cannot be evaluated (see UnresolvedReason) is false, and so is anything below the
// deepest level Match evaluates.
#pragma once

#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"

namespace orvafilter {

enum class Outcome { kTrue, kFalse, kNotEvaluated, kCannotEvaluate };

struct SExplained {
  const CCondition* condition = nullptr;
  Outcome outcome = Outcome::kNotEvaluated;
  std::string reason;  // why it could not be evaluated, or why it was not
  std::vector<SExplained> children;

  // Whether the condition holds: only kTrue does.
  bool Holds() const { return outcome == Outcome::kTrue; }
};

// `filter` prepared (PreProcess) against `rubric` and `relations`; `record` a mapped record of
// the rubric. The root's Holds() is Match(record) != 0.
SExplained ExplainMatch(const CCondition& filter, const void* record, const DRubric& rubric,
                        const CRelationsArray& relations);

}  // namespace orvafilter
