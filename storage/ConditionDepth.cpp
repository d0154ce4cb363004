// IsDeeperThanStorable: a walk that stops one level below the bound.
#include "storage/ConditionDepth.h"

#include "dictionary/Condition.h"

namespace orva {
namespace {

bool DeeperThan(const CCondition& condition, int remaining) {
  if (remaining == 0) return true;
  for (const CCondition& child : condition.Children())
    if (DeeperThan(child, remaining - 1)) return true;
  return false;
}

}  // namespace

bool IsDeeperThanStorable(const CCondition& root) { return DeeperThan(root, kMaxConditionDepth); }

}  // namespace orva
