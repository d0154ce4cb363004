// The bundled sample: its dictionary (samples/dictionary.xml) and the records made from it
// reproducibly (the same file on every machine and in every time zone), which `sample` writes
// and `demo` reads.
#pragma once

#include <functional>
#include <string>

#include "dictionary/Dictionary.h"
#include "dictionary/RecordFile.h"
#include "platform/Result.h"

namespace orvafilter {

// Records the generator makes unless told otherwise.
constexpr int kSampleRecordCount = 3000;

std::string SampleDictionaryPath(const std::string& samples);
std::string SampleRecordsPath(const std::string& samples);

// Loads the sample dictionary and finds its ORDERS rubric, which `rubric` points to on success.
orva::Result LoadSampleRubric(const std::string& samples, DDictionary& dictionary, DRubric*& rubric);

// Appends `count` records of `rubric` to `records`; `progress`, when given, hears how many are
// made now and then.
orva::Result MakeSampleRecords(const DRubric& rubric, int count, CRecordSet& records,
                               const std::function<void(int)>& progress = {});

// Writes `count` records of `rubric` to SampleRecordsPath(samples), creating its folder.
orva::Result WriteSampleRecords(const std::string& samples, const DRubric& rubric, int count);

}  // namespace orvafilter
