// The filter the examples' host gives a user who has none yet: the orders of a city that starts
// with "Gen" with an amount of at least 1000, built from the rubric's variable names, relations
// named by what they test and values as the user would type them.
#pragma once

#include <orvafilters/orvafilters.h>

namespace example {

// The starter filter on `orders`, or why it cannot be made (a variable the dictionary lacks).
inline orva::ConditionResult StarterFilter(DRubric& orders) {
  using orva::Relation;
  orva::FilterBuilder build(orders);
  return orva::FilterBuilder::Group("Grandes commandes", orva::Join::kAnd,
                                    build.Test("CITY", Relation::kStartsWith, "Gen"),
                                    build.Test("AMOUNT", Relation::kGreaterOrEqual, orva::Decimal{"1000"}));
}

}  // namespace example
