// A host that filters its orders with the user's stored filter: loads the dictionary file,
// takes the rubric's first filter from the registry storage (saving a starter filter when the
// user has none yet), resolves it once and prints the order numbers of the matching records,
// then tests them all at once and prints how many match.
// Usage: MatchStoredFilter DICTIONARY.xml RECORDS.csv
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <orvafilters/orvafilters.h>

#include "StarterFilter.h"

static int Report(const std::string& message) {
  std::fprintf(stderr, "MatchStoredFilter: %s\n", message.c_str());
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 3) return Report("usage: MatchStoredFilter DICTIONARY.xml RECORDS.csv");
  if (!gDefaultRelationsArray) return Report("the relation catalogue could not be built");

  DDictionary dictionary;
  if (orva::Result loaded = LoadDictionaryFile(argv[1], dictionary); !loaded)
    return Report(loaded.message);                    // orders.xml:12: variable "STATE": unknown type code "3"
  DRubric* orders = dictionary.FindRubric("ORDERS");
  if (!orders) return Report(std::string(argv[1]) + ": no rubric ORDERS");

  CFilterRegistryStorage storage("MyApplication");    // the user's stored filters
  if (!storage.IsOpened()) return Report(storage.LastResult().message);
  UINT id = 0;                                        // 0: the rubric's first filter
  std::unique_ptr<CCondition> filter(
      storage.LoadFilter(orders->GetDDFName(), id, orders, gDefaultRelationsArray));
  if (!filter) {                                      // none stored yet: the user starts with ours
    orva::ConditionResult starter = example::StarterFilter(*orders);
    if (!starter) return Report(starter.message);      // unknown variable "CITY" in rubric "ORDERS"
    filter = std::move(starter.condition);
    if (!storage.SaveFilter(orders->GetDDFName(), id, filter.get()))
      return Report(storage.LastResult().message);
    std::printf("saved filter %u\n", id);
  }

  filter->PreProcess(orders, gDefaultRelationsArray); // names resolved once, not per record
  CRecordSet records(orders->GetRecordSize());
  if (orva::Result read = LoadRecordFile(argv[2], *orders, records); !read)
    return Report(read.message);                      // orders.csv:4: column "AMOUNT": ...
  const DVariable& number = *orders->FindVariable("ORDER_NO");
  for (int i = 0; i < records.GetCount(); ++i)
    if (filter->Match(records.GetRecord(i)))
      std::printf("%s\n", FormatField(number, 0, records.GetRecord(i)).c_str());

  // Or all records at once, a block of them and one test at a time, on every core (0):
  std::vector<std::size_t> matching(records.GetCount());
  const std::size_t found = filter->MatchMany(records.GetRecord(0), records.GetRecordSize(), records.GetCount(),
                                              matching.data(), 0);
  if (found == CCondition::kMatchManyFailed) return Report("no scratch memory to test the records at once");
  std::printf("%zu of %d records match\n", found, records.GetCount());
  return 0;
}
