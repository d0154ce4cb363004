// The demo's sample data.
#include "apps/demo/DemoSample.h"

#include <filesystem>

#include "apps/orvafilter/SampleConditions.h"
#include "apps/orvafilter/SampleRecords.h"
#include "dictionary/RelationsArray.h"

namespace demo {

using namespace orvafilter;

namespace {

// Names every condition of the tree automatically, as the editors do.
void NameAutomatically(CCondition& condition, DRubric& rubric) {
  condition.SetName("", 1);
  condition.FormatAutomaticName(&rubric, gDefaultRelationsArray);
  for (CCondition& child : condition.Children()) NameAutomatically(child, rubric);
}

}  // namespace

bool LoadSample(const std::string& samples, SSample& sample, std::string& error) {
  sample.rubric = LoadSampleRubric(samples, sample.dictionary, error);
  if (!sample.rubric) return false;
  if (!std::filesystem::exists(SampleRecordsPath(samples)) &&
      !WriteSampleRecords(samples, *sample.rubric, kSampleRecordCount, error))
    return false;
  sample.records = std::make_unique<CRecordSet>(sample.rubric->GetRecordSize());
  if (const RecordFileResult read = LoadRecordFile(SampleRecordsPath(samples), *sample.rubric, *sample.records); !read) {
    error = read.message;
    return false;
  }
  return true;
}

std::unique_ptr<CCondition> SampleFilter(DRubric& rubric) {
  CCondition* quarter = WithValue(NewTest("ORDER_DATE", kDateInQuarter), LONG(1));
  CCondition* state = NewGroup(CCondition::eAnd, {WithValue(NewTest("STATUS", kListFormatEqual), LONG(3)), quarter});
  quarter->m_conj = CCondition::eOr;
  std::unique_ptr<CCondition> filter(NewGroup(
      CCondition::eAnd, {WithText(NewTest("CITY", kText2Contains), "Gen\xE8ve"),
                         WithValue(NewTest("AMOUNT", kCurrencyGreaterOrEqual), LONGLONG(5000) * 10000), state}));
  NameAutomatically(*filter, rubric);
  filter->PreProcess(&rubric, gDefaultRelationsArray);
  return filter;
}

}  // namespace demo
