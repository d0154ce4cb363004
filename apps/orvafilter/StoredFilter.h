// A stored filter named on the command line: a storage name, a rubric, and either the filter's
// name or its identifier. Shared by the commands that evaluate or compile one filter.
#pragma once

#include <memory>
#include <string>

#include "dictionary/Condition.h"
#include "dictionary/Rubric.h"
#include "platform/Result.h"

namespace orvafilter {

// The filter, or (not ok) why there is none.
struct StoredFilterResult : orva::Result {
  std::unique_ptr<CCondition> filter;  // prepared against the rubric and the default catalogue
  UINT id = 0;                         // its identifier
};

// Loads the filter of `rubric` in storage `storageName` named `filterName` (UTF-8) or, when
// that is empty, whose identifier `id` gives (a whole number from 1 to 4294967295).
StoredFilterResult LoadStoredFilter(const std::string& storageName, DRubric& rubric, const std::string& filterName,
                                    const std::string& id);

}  // namespace orvafilter
