// The table part of `orvafilter demo`: the sample filters kept in the embedded filter table, a
// SQLite file beside the generated sample records, listed and evaluated over the records.
#pragma once

#include <string>

#include "dictionary/RecordFile.h"

namespace orvafilter {

using HeaderPrinter = void (*)(const DRubric& rubric);
using RecordPrinter = void (*)(const DRubric& rubric, const void* record);

// The filter table file of the sample: SAMPLES/generated/filters.db.
std::string SampleFilterTablePath(const std::string& samples);

// Opens the sample filter table (creating it, and its sample filters for `rubric`, the first
// time), lists the rubric's filters and evaluates each over `records`, printing its count and
// its first matching rows with the printers. Returns the process exit code.
int RunTableDemo(const std::string& samples, DRubric& rubric, const CRecordSet& records, HeaderPrinter printHeaders,
                 RecordPrinter printRecord);

}  // namespace orvafilter
