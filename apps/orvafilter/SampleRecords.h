// The bundled sample: its dictionary (samples/dictionary.xml) and the records made from it
// reproducibly (the same file on every machine and in every time zone), which `sample` writes
// and `demo` reads.
#pragma once

#include <string>

#include "dictionary/Dictionary.h"

namespace orvafilter {

// Records the generator makes unless told otherwise.
constexpr int kSampleRecordCount = 3000;

std::string SampleDictionaryPath(const std::string& samples);
std::string SampleRecordsPath(const std::string& samples);

// Loads the sample dictionary and returns its ORDERS rubric; null with `error` set on failure.
DRubric* LoadSampleRubric(const std::string& samples, DDictionary& dictionary, std::string& error);

// Writes `count` records of `rubric` to SampleRecordsPath(samples), creating its folder.
// Returns false with `error` set on failure.
bool WriteSampleRecords(const std::string& samples, const DRubric& rubric, int count, std::string& error);

}  // namespace orvafilter
