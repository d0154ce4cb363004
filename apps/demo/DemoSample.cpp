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
  // A group is named before its members, and the recursion goes on until a condition has no
  // children, so nested groups are covered too.
  for (CCondition& child : condition.Children()) NameAutomatically(child, rubric);
}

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
  CCondition* quarter = WithValue(NewTest("ORDER_DATE", kDateInQuarter), LONG(1));
  CCondition* state = NewGroup(CCondition::eAnd, {WithValue(NewTest("STATUS", kListFormatEqual), LONG(3)), quarter});
  // The group was built with eAnd, so this member's own conjunction is changed afterwards to make
  // the pair read as status or date.
  quarter->m_conj = CCondition::eOr;
  // Currency values count ten-thousandths, so 5000 is passed as 5000 * 10000 = 50000000.
  std::unique_ptr<CCondition> filter(NewGroup(
      CCondition::eAnd, {WithText(NewTest("CITY", kText2Contains), "Gen\xE8ve"),
                         WithValue(NewTest("AMOUNT", kCurrencyGreaterOrEqual), LONGLONG(5000) * 10000), state}));
  NameAutomatically(*filter, rubric);
  filter->PreProcess(&rubric, gDefaultRelationsArray);
  return filter;
}

}  // namespace demo
