// The XML storage on 10,000 filters of 20 conditions: save, enumerate and load; and its Open and
// Close of that file against pugixml parsing and saving the same file on its own (the limit).
// Prints the times, then the ratios storage / pugixml.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "dictionary/Condition.h"
#include "storage/FilterXMLStorage.h"

namespace {

constexpr int kFilters = 10000;
// Counts the group itself, so the file holds 10,000 * 20 = 200,000 conditions in all.
constexpr int kConditions = 20;
constexpr const char* kRubric = "CLIENTS";

// A group of 19 tests: 20 conditions.
std::unique_ptr<CCondition> MakeFilter() {
  auto group = std::make_unique<CCondition>();
  group->SetName("Clients de Paris", 0);
  group->SetType(CCondition::eGroup);
  // Starts at 1 because the group is the first condition; i then runs from 1 to 19 and gives each
  // test a different relation code.
  for (int i = 1; i < kConditions; ++i) {
    auto* test = new CCondition;
    // The escapes are single-byte accented letters, so names outside ASCII are part of what is
    // saved and loaded. A hex escape swallows any hex digits after it; \xE9 ends properly here
    // because g is not one.
    test->SetName("Ville Est \xE9gal \xE0 Paris", 1);
    test->SetVariable("VILLE");
    test->m_relation = WORD(i);
    // Alternates 1, 0, 1 and so on, so both values occur in every filter.
    test->m_conj = i % 2;
    // Fills the first 12 parameter bytes with the letters A to L, without a terminating null.
    for (int b = 0; b < 12; ++b) test->m_param[b] = BYTE('A' + b);
    group->AddConjCondition(test);
  }
  return group;
}

// Owns a temporary directory for the whole run: the constructor writes the 10,000 filters there
// once, the benchmarks read that file or put their own files beside it, and the destructor removes
// everything.
class Workspace {
 public:
  Workspace() {
    // mkdtemp replaces the six X in place with a unique ending, so it needs a writable string, and
    // the path is known only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "orva-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    m_directory = pattern;
    // Local to the constructor, so it is closed on leaving it and the file is complete before a
    // benchmark opens it.
    CFilterXMLStorage storage;
    storage.Open(const_cast<char*>(File().c_str()));
    const auto filter = MakeFilter();
    for (int i = 0; i < kFilters; ++i) {
      // Reset for each save so that every pass adds a new filter instead of naming the previous
      // one; BM_XmlStorageLoad counts on the ids 1 to 10,000.
      UINT id = 0;
      storage.SaveFilter(kRubric, id, filter.get());
    }
  }
  ~Workspace() { std::filesystem::remove_all(m_directory); }
  std::string File(const char* name = "filters.xml") const { return m_directory + "/" + name; }

 private:
  std::string m_directory;
};

const Workspace& Files() {
  static const Workspace workspace;
  return workspace;
}

// Aborts on failure, because timing a storage that did not open would print a meaningless figure.
void OpenStorage(CFilterXMLStorage& storage, const std::string& path) {
  if (!storage.Open(const_cast<char*>(path.c_str()))) std::abort();
}

void BM_XmlStorageSave(benchmark::State& state) {
  const auto filter = MakeFilter();
  const std::string path = Files().File("save.xml");
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration must start from no file, or the filters of the previous one would still be
    // there. Removing a file that does not exist yet is not an error.
    std::filesystem::remove(path);
    auto storage = std::make_unique<CFilterXMLStorage>();
    OpenStorage(*storage, path);
    state.ResumeTiming();
    for (int i = 0; i < kFilters; ++i) {
      UINT id = 0;
      storage->SaveFilter(kRubric, id, filter.get());
    }
    state.PauseTiming();
    // Destroying the storage closes it, so that work is kept out of the time for saving.
    storage.reset();
    state.ResumeTiming();
  }
}

void BM_XmlStorageEnumerate(benchmark::State& state) {
  CFilterXMLStorage storage;
  OpenStorage(storage, Files().File());
  for (auto _ : state) {
    CString name;
    UINT id = 0;
    // Serves as both the position asked for and the number found: 10,000 successful calls, then
    // one that fails and ends the loop.
    int count = 0;
    while (storage.EnumFilters(count, kRubric, name, id)) ++count;
    if (count != kFilters) std::abort();
  }
}

void BM_XmlStorageLoad(benchmark::State& state) {
  CFilterXMLStorage storage;
  OpenStorage(storage, Files().File());
  for (auto _ : state) {
    for (UINT id = 1; id <= UINT(kFilters); ++id) {
      // A copy is passed so that the call cannot disturb the loop counter.
      UINT loaded = id;
      // The caller owns the loaded filter; its destruction is part of the measured time.
      delete storage.LoadFilter(kRubric, loaded, nullptr, nullptr);
    }
  }
}

// Open and parse into a fresh object; its destruction (for the storage, a Close) is not timed.
void BM_XmlStorageOpen(benchmark::State& state) {
  for (auto _ : state) {
    auto storage = std::make_unique<CFilterXMLStorage>();
    OpenStorage(*storage, Files().File());
    state.PauseTiming();
    storage.reset();
    state.ResumeTiming();
  }
}

// Has the same shape as BM_XmlStorageOpen, with construction timed and destruction not, so that
// dividing one by the other compares like with like.
void BM_PugixmlParse(benchmark::State& state) {
  for (auto _ : state) {
    auto document = std::make_unique<pugi::xml_document>();
    if (!document->load_file(Files().File().c_str())) std::abort();
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
}

void BM_XmlStorageClose(benchmark::State& state) {
  const std::string path = Files().File("close.xml");
  // Close rewrites its file, so it works on a copy and leaves the shared one as the other
  // benchmarks expect. The body may run more than once, hence the overwriting.
  std::filesystem::copy_file(Files().File(), path, std::filesystem::copy_options::overwrite_existing);
  CFilterXMLStorage storage;
  for (auto _ : state) {
    state.PauseTiming();
    OpenStorage(storage, path);
    // Close writes only a changed document: one rename makes it read the file again, merge and
    // write it.
    if (!storage.RenameFilter(kRubric, 1, "renamed")) std::abort();
    state.ResumeTiming();
    storage.Close();
  }
}

// Parses once outside the loop; an iteration only writes the document out, to a file of its own.
void BM_PugixmlSave(benchmark::State& state) {
  pugi::xml_document document;
  if (!document.load_file(Files().File().c_str())) std::abort();
  const std::string path = Files().File("pugixml.xml");
  for (auto _ : state)
    if (!document.save_file(path.c_str(), "\t")) std::abort();
}

// Both sides of a ratio must keep the same unit: the reporter divides times already scaled to it,
// so milliseconds over microseconds would be wrong by a factor of 1000.
BENCHMARK(BM_XmlStorageSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlStorageEnumerate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlStorageLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlStorageOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlStorageClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSave)->Unit(benchmark::kMillisecond);

// Keeps the real and processor times of each benchmark so that the ratios can be printed at the
// end (the processor time is the steadier figure on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Notes the times under the full benchmark name, a later run of the same name replacing the
  // earlier, then lets the base class print the usual lines.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      m_times[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const char* what, const char* storage, const char* limit) const {
    // Prints nothing when either benchmark did not run, for instance when a filter on the command
    // line left it out. With 300 ms against 200 ms it prints 1.50.
    const auto s = m_times.find(storage), l = m_times.find(limit);
    if (s == m_times.end() || l == m_times.end()) return;
    std::printf("%-34s real %5.2f   cpu %5.2f\n", what, s->second.first / l->second.first,
                s->second.second / l->second.second);
  }

 private:
  std::map<std::string, std::pair<double, double>> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Builds the workspace now, so that the cost does not fall inside the first benchmark that asks
  // for a path.
  Files();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratios (XML storage / pugixml alone, %d filters of %d conditions):\n", kFilters, kConditions);
  // The names must match the registered functions exactly, otherwise the line is silently left
  // out.
  reporter.PrintRatio("Open / parse", "BM_XmlStorageOpen", "BM_PugixmlParse");
  reporter.PrintRatio("Close (read again, merged, atomic, flushed) / save", "BM_XmlStorageClose", "BM_PugixmlSave");
  benchmark::Shutdown();
  return 0;
}
