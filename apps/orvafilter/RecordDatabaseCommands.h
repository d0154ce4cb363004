// What the tool does with record tables in a database: `load` fills one from a CSV file, `sql`
// prints a filter's compiled clause, and `eval --database` reads the rows a filter selects.
#pragma once

#include <string>

#include "dictionary/Condition.h"
#include "dictionary/RecordFile.h"
#include "dictionary/Rubric.h"
#include "platform/Result.h"

namespace orvafilter {

// Appends to `records` the rows of `table` in `database` ("sqlite:PATH" or "postgres:CONNINFO")
// that the prepared `filter` selects, the columns named by `mappingPath` (empty: the default
// mapping). On failure the message says what could not be read.
orva::Result SelectRecords(const std::string& database, const std::string& table, const std::string& mappingPath,
                           const CCondition& filter, DRubric& rubric, CRecordSet& records);

}  // namespace orvafilter
