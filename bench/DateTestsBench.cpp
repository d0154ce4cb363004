// The per-record cost of the date and time stamp tests and of a time stamp's field text, over
// stamps spread across a century in a zone with summer time, beside the plain date comparison
// (no local time at all) as their floor. Figures are printed, never asserted.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include "dictionary/FieldText.h"
#include "dictionary/Variable.h"
#include "relations/ParamBlock.h"
#include "relations/Tests.h"

namespace {

// At 8 bytes each the records take 32 KiB, which the loops walk round and round.
constexpr std::size_t kRecordCount = 4096;
// Seconds since 1970 in UTC, hence negative for 1950. Both limits can be drawn.
constexpr std::int64_t kFirstStamp = -631152000;  // 1950-01-01
constexpr std::int64_t kLastStamp = 2524608000;   // 2050-01-01

using Block = std::array<BYTE, kParamBlockSize>;

// One field of `size` bytes at the start of each record.
struct SRecords {
  SRecords(signed char type, int size) : variable("FIELD", "Field", VariableLayout{type, size, 1, 0, 0}) {}
  DVariable variable;
  // Eight bytes hold the larger of the two field types; a date fills the first four and leaves the
  // rest zero.
  std::vector<std::array<BYTE, 8>> records;
};

// Local time then no longer depends on the machine's own zone. An existing TZ is replaced, and
// tzset makes the C library take up the new value.
void PinZone() {
  setenv("TZ", "Europe/Zurich", 1);
  tzset();
}

// Filled on the first call and shared by the benches after that. The fixed seed gives the same
// stamps from run to run.
SRecords& Stamps() {
  static SRecords stamps(eTypeTimeStamp, 8);
  if (stamps.records.empty()) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> stamp(kFirstStamp, kLastStamp);
    for (std::size_t i = 0; i < kRecordCount; ++i) {
      const std::int64_t value = stamp(random);
      std::array<BYTE, 8> record{};
      std::memcpy(record.data(), &value, sizeof value);
      stamps.records.push_back(record);
    }
  }
  return stamps;
}

SRecords& Dates() {
  static SRecords dates(eTypeDate, 4);
  if (dates.records.empty()) {
    std::mt19937 random(7);
    // Days stop at 28 so that any drawn day exists in any drawn month.
    std::uniform_int_distribution<int> year(1950, 2049), month(1, 12), day(1, 28);
    for (std::size_t i = 0; i < kRecordCount; ++i) {
      const int y = year(random);
      // Day, month, then the year with its low byte first: 2000 is 0x07D0 and is stored as 208, 7.
      dates.records.push_back({BYTE(day(random)), BYTE(month(random)), BYTE(y & 0xFF), BYTE(y >> 8), 0, 0, 0, 0});
    }
  }
  return dates;
}

// 15 June 2000 in the same byte layout as the records of Dates; the bytes not listed are zero.
Block DateBlock() { return Block{15, 6, BYTE(2000 & 0xFF), BYTE(2000 >> 8)}; }

Block ChoiceBlock(std::int32_t choice) {
  Block block{};
  orva::WriteBlock(block.data(), choice);
  return block;
}

// The zone is set and the records are fetched before the loop, so neither is timed, even for the
// bench that has to build them.
void TestBench(benchmark::State& state, SRecords& (*records)(), RelTestFunction test, Block block) {
  PinZone();
  SRecords& data = records();
  std::size_t at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(test(data.records[at].data(), &data.variable, 0, block.data(), 0));
    // After record 4,095 the walk starts again at 0. This step is timed too, but costs the same
    // for each test compared.
    at = (at + 1) % data.records.size();
  }
}

BENCHMARK_CAPTURE(TestBench, DateLess, Dates, RelTestDateLess, DateBlock());
BENCHMARK_CAPTURE(TestBench, DateFromTodayMonth, Dates, RelTestDateFromToday, ChoiceBlock(5));
BENCHMARK_CAPTURE(TestBench, TimeStampLess, Stamps, RelTestTimeStampLess, DateBlock());
BENCHMARK_CAPTURE(TestBench, TimeStampQuarter, Stamps, RelTestTimeStampQuarter, ChoiceBlock(1));
BENCHMARK_CAPTURE(TestBench, TimeStampFromTodayMonth, Stamps, RelTestTimeStampFromToday, ChoiceBlock(5));

void BM_TimeStampFieldText(benchmark::State& state) {
  // The zone is set here as well, because a bench can be selected to run alone.
  PinZone();
  const SRecords& data = Stamps();
  std::size_t at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatField(data.variable, 0, data.records[at].data()));
    at = (at + 1) % data.records.size();
  }
}
BENCHMARK(BM_TimeStampFieldText);

}  // namespace

BENCHMARK_MAIN();
