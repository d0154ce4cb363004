// Rubrics of 10,000 and 100,000 variables: loading a dictionary file that describes them, and
// placing them in code. Each variable is checked against every name and byte range before it,
// so the growth from 10^4 to 10^5 shows whether that check stays linear; Complexity() prints the
// fitted growth and the time per variable.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dictionary/DictionaryFile.h"
#include "dictionary/Relation.h"

namespace {

// A dictionary file of one rubric of `count` int32 and text variables, placed one after another.
std::string WriteDictionary(int count) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("orva-dictionary-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count) + ".xml"))
                               .string();
  std::ofstream file(path);
  file << "<dictionary><rubric name=\"WIDE\">\n";
  for (int i = 0; i < count; ++i)
    file << (i % 2 ? "<variable name=\"T" : "<variable name=\"N") << i
         << (i % 2 ? "\" type=\"0\" capacity=\"6\"/>\n" : "\" type=\"1\"/>\n");
  file << "</rubric></dictionary>\n";
  return path;
}

void BM_LoadDictionaryFile(benchmark::State& state) {
  const std::string path = WriteDictionary(int(state.range(0)));
  for (auto _ : state) {
    DDictionary dictionary;
    const orva::Result loaded = LoadDictionaryFile(path, dictionary);
    if (!loaded) state.SkipWithError(loaded.message.c_str());
    benchmark::DoNotOptimize(dictionary.FindRubric("WIDE"));
  }
  std::filesystem::remove(path);
  state.SetComplexityN(state.range(0));
  state.counters["per variable"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_PlaceVariables(benchmark::State& state) {
  const int count = int(state.range(0));
  for (auto _ : state) {
    DRubric rubric("WIDE", "Wide");
    for (int i = 0; i < count; ++i) {
      const std::string name = "N" + std::to_string(i);
      if (!rubric.PlaceVariable(std::make_unique<DVariable>(name.c_str(), name.c_str(), VariableLayout{eTypeInt32})))
        state.SkipWithError("a variable was refused");
    }
    benchmark::DoNotOptimize(rubric.GetRecordSize());
  }
  state.SetComplexityN(state.range(0));
  state.counters["per variable"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_LoadDictionaryFile)->RangeMultiplier(10)->Range(10000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceVariables)->RangeMultiplier(10)->Range(10000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
