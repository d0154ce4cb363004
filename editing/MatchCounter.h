// The seam through which a host lets the filter editors show, while the user edits, how many of
// its records the filter as it stands matches. The host gives an editor a counter; the editor
// asks it for a count after every change and shows the answer. Optional: without a counter the
// editors show nothing and start nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "dictionary/Condition.h"

namespace orva {

// What a counter answers for one tree.
struct MatchCount {
  // False when the tree cannot be evaluated as it stands (a test whose relation, variable or
  // element the records do not have); the counts are then meaningless.
  bool complete = true;
  // False when the records could not be read (a database that failed); the counts are then
  // meaningless.
  bool counted = true;
  std::uint64_t matching = 0;
  std::uint64_t total = 0;
};

// Called at most once per request, on any thread, possibly after CountMatches returned.
using MatchCountReply = std::function<void(const MatchCount&)>;

// What a host gives an editor to count the records its filter matches.
class ORVA_EXPORT MatchCounter {
 public:
  virtual ~MatchCounter() = default;
  // Counts the records `tree` (the editor's own copy, not yet pre-processed) matches. A newer
  // request supersedes the older ones: a counter may then leave an older one unanswered, and
  // the editor drops an older answer that arrives late. Called on the editor's thread.
  virtual void CountMatches(std::unique_ptr<CCondition> tree, MatchCountReply reply) = 0;
};

}  // namespace orva
