// The depth bound of stored condition trees: readers stop descending at this level (a deeper
// file or table cannot overflow the stack) and storages refuse to save a deeper tree, so that
// whatever was saved loads back whole. The root condition is level 1.
#pragma once

class CCondition;

namespace orva {

constexpr int kMaxConditionDepth = 256;

// Whether the tree under `root` (included) has more than kMaxConditionDepth levels. Looks no
// deeper than one level past the bound, however deep the tree is.
bool IsDeeperThanStorable(const CCondition& root);

}  // namespace orva
