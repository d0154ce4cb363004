// libFuzzer target of the table storage over arbitrary rows: the input fills a small table held
// in memory (identifiers, parents and orders that may loop or dangle, any column values); every
// filter of its rubrics is enumerated and loaded, each loaded tree is saved into an empty table
// and must load back equal, and every filter is renamed and deleted.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hosts/DatabaseFilterTable.h"
#include "storage/FilterTableStorage.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/MemoryFilterTable.h"

namespace {

using orva::SFilterRow;

using orva::test::CMemoryFilterTable;

const char* const kRubrics[] = {"R", "S"};

CString FuzzedText(FuzzedDataProvider& input, std::size_t longest) {
  return CString(input.ConsumeRandomLengthString(longest).c_str());
}

SFilterRow FuzzedRow(FuzzedDataProvider& input) {
  SFilterRow row;
  // Small identifiers, so that parents and orders meet other rows (and loops) often.
  row.id = input.ConsumeIntegralInRange<UINT>(1, 40);
  row.parent = input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange<UINT>(0, 40);
  row.order = input.ConsumeIntegralInRange<UINT>(0, 8);
  row.rubric = input.ConsumeBool() ? CString(kRubrics[input.ConsumeIntegralInRange(0, 1)]) : FuzzedText(input, 4);
  row.name = FuzzedText(input, 40);
  row.automaticName = input.ConsumeIntegral<int>();
  row.conj = input.ConsumeIntegral<int>();
  row.type = input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 1) : input.ConsumeIntegral<int>();
  row.variable = FuzzedText(input, 20);
  row.index = input.ConsumeIntegral<int>();
  row.relation = input.ConsumeIntegral<WORD>();
  input.ConsumeData(row.value, sizeof row.value);
  return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  CMemoryFilterTable table;
  for (int rows = input.ConsumeIntegralInRange(0, 48); rows > 0 && input.remaining_bytes() > 0; --rows)
    table.Insert(FuzzedRow(input));
  CFilterTableStorage storage(&table);
  // The copies' tables outlive the storages that work on them.
  std::vector<std::unique_ptr<CMemoryFilterTable>> copyTables;
  for (const char* rubric : kRubrics) {
    orva::fuzz::CheckEveryFilter(
        storage, rubric, orva::fuzz::Loading::kEveryFilterLoads,
        [&copyTables] {
          copyTables.push_back(std::make_unique<CMemoryFilterTable>());
          return std::make_unique<CFilterTableStorage>(copyTables.back().get());
        },
        [&input] { return FuzzedText(input, 20); });
  }
  return 0;
}
