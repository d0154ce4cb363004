// A record as JSON, for the tool's --format json: an object with a member per variable (an
// array for an array variable), each value typed: integers and finite reals as numbers,
// booleans as true or false, decimals as strings (they are exact only as written), dates as
// "YYYY-MM-DD" (null for the empty date), the other values as their record-file text.
#pragma once

#include "apps/orvafilter/OutputFormat.h"
#include "dictionary/Rubric.h"
#include "dictionary/Variable.h"

namespace orvafilter {

// Element `index` of `variable` in `record`.
Json FieldJson(const DVariable& variable, int index, const void* record);
// Every variable of `rubric` in `record`, in dictionary order.
Json RecordJson(const DRubric& rubric, const void* record);

}  // namespace orvafilter
