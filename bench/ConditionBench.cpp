// Building, copying and deleting one group of n tests: each must grow linearly with n (the
// reported complexity is fitted over 1,000 to 100,000 children). Figures are printed only.
#include <benchmark/benchmark.h>

#include <memory>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"

namespace {

std::unique_ptr<CCondition> WideGroup(int children) {
  auto group = std::make_unique<CCondition>();
  group->SetType(CCondition::eGroup);
  // One appender serves the whole loop, and each test is handed over to the group through it.
  CConditionAppender appender(*group);
  for (int i = 0; i < children; ++i) {
    auto* test = new CCondition;
    test->m_arrayIndex = i;
    appender.Append(test);
  }
  return group;
}

void BM_BuildGroup(benchmark::State& state) {
  for (auto _ : state) {
    auto group = WideGroup(int(state.range(0)));
    benchmark::DoNotOptimize(group.get());
    // The timer stands still while the group is deleted. Without the explicit reset the deletion
    // would happen at the end of the iteration, with the timer running again.
    state.PauseTiming();
    group.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_CopyGroup(benchmark::State& state) {
  // The source is built once, before the loop, so its cost stays out of the figures.
  const auto group = WideGroup(int(state.range(0)));
  for (auto _ : state) {
    auto copy = std::make_unique<CCondition>(*group);
    benchmark::DoNotOptimize(copy.get());
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_DeleteGroup(benchmark::State& state) {
  for (auto _ : state) {
    // Each iteration needs a full group again, since the deletion empties it; building it is not
    // timed.
    state.PauseTiming();
    auto group = WideGroup(int(state.range(0)));
    state.ResumeTiming();
    group->DeleteConjConditions();
    benchmark::DoNotOptimize(group.get());
  }
  state.SetComplexityN(state.range(0));
}

// The multiplier of 10 gives three sizes: 1,000, 10,000 and 100,000. Complexity without an
// argument picks the best fitting curve itself, using the n given to SetComplexityN.
BENCHMARK(BM_BuildGroup)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyGroup)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteGroup)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
