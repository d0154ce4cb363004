// The demo's sample data.
#include "apps/demo/DemoSample.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "apps/orvafilter/SampleRecords.h"
#include "dictionary/RelationsArray.h"
#include "platform/Resources.h"
#include "relations/FilterBuilder.h"

namespace demo {

using namespace orvafilter;

namespace {

// What of the sample filter a person writes in the language the dialogs speak: its name
// (Windows-1252), the city it looks for and the state it accepts (UTF-8, as typed or chosen).
struct SSampleTexts {
  const char* name;
  const char* city;
  const char* delivered;
};
const SSampleTexts kFrenchTexts{"Gen\xE8ve et montants \xE9lev\xE9s", "Genève", "Livrée"};
const SSampleTexts kGermanTexts{"Genf und hohe Betr\xE4ge", "Genf", "Geliefert"};

const SSampleTexts& SampleTexts() { return orva::GetUILanguage() == kLangSwissGerman ? kGermanTexts : kFrenchTexts; }

}  // namespace

orva::Result LoadSample(const std::string& samples, SSample& sample) {
  if (orva::Result loaded = LoadSampleRubric(samples, sample.dictionary, sample.rubric); !loaded) return loaded;
  // An existing record file is reused as it stands, so it must be deleted to be generated anew.
  // The rubric has to be loaded by now, since both writing and reading the records depend on it.
  if (!std::filesystem::exists(SampleRecordsPath(samples)))
    if (orva::Result written = WriteSampleRecords(samples, *sample.rubric, kSampleRecordCount); !written)
      return written;
  sample.records = std::make_unique<CRecordSet>(sample.rubric->GetRecordSize());
  return LoadRecordFile(SampleRecordsPath(samples), *sample.rubric, *sample.records);
}

std::unique_ptr<CCondition> SampleFilter(DRubric& rubric) {
  using orva::FilterBuilder;
  using orva::Join;
  using orva::Relation;
  FilterBuilder build(rubric);
  orva::ConditionResult made = FilterBuilder::Group(
      "", Join::kAnd, build.Test("CITY", Relation::kContains, SampleTexts().city),
      build.Test("AMOUNT", Relation::kGreaterOrEqual, orva::Decimal{"5000"}),
      FilterBuilder::Group("", Join::kOr, build.Test("STATUS", Relation::kEqual, SampleTexts().delivered),
                           build.Test("ORDER_DATE", Relation::kInQuarter, orva::ListPosition{1})));
  // The sample dictionary is the demo's own: a variable missing there is a fault of the demo.
  if (!made) {
    std::fprintf(stderr, "orvafilters-demo: the sample filter does not fit the sample dictionary: %s\n",
                 made.message.c_str());
    std::abort();
  }
  made.condition->PreProcess(&rubric, gDefaultRelationsArray);
  return std::move(made.condition);
}

const char* SampleFilterName() { return SampleTexts().name; }

}  // namespace demo
