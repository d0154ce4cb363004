// The bundled sample: its dictionary (samples/dictionary.xml) and the records made from it
// reproducibly (the same file on every machine and in every time zone), which `sample` writes
// and `demo` reads.
#pragma once

#include <string>

#include "dictionary/Dictionary.h"
#include "platform/Result.h"

namespace orvafilter {

// Records the generator makes unless told otherwise.
constexpr int kSampleRecordCount = 3000;

std::string SampleDictionaryPath(const std::string& samples);
std::string SampleRecordsPath(const std::string& samples);

// Loads the sample dictionary and finds its ORDERS rubric, which `rubric` points to on success.
orva::Result LoadSampleRubric(const std::string& samples, DDictionary& dictionary, DRubric*& rubric);

// Writes `count` records of `rubric` to SampleRecordsPath(samples), creating its folder.
orva::Result WriteSampleRecords(const std::string& samples, const DRubric& rubric, int count);

}  // namespace orvafilter
