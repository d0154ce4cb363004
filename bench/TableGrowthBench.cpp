// How the table storage's times grow with size, on a SQLite table: a filter of one group of
// 10^4 and 10^5 children saved and loaded, and a host that alternates EnumFilters(i) and
// LoadFilter over 2,000 and 4,000 filters. Linear work grows about 10 and 2 times; figures are
// printed, never asserted.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "dictionary/Condition.h"
#include "hosts/SqliteFilterTable.h"
#include "storage/FilterTableStorage.h"

namespace {

// Each run works on its own database in a fresh temporary directory and builds its condition tree
// before the clock starts. The program runs the two wide groups, then the two alternating lists,
// and prints each pair of times with their ratio. A failed run is counted without stopping the
// later ones, and makes the exit code 1.
const CString kRubric = "CLIENTS";

// AddConjCondition walks the ring to find the last child, so building the group is quadratic in
// `children`; keep it outside the timed calls. The root owns the tests and deletes them with
// itself.
std::unique_ptr<CCondition> MakeWideGroup(int children) {
  auto root = std::make_unique<CCondition>();
  root->SetType(CCondition::eGroup);
  root->SetName("Large", 0);
  for (int i = 0; i < children; ++i) {
    auto* test = new CCondition;
    test->SetName(CString(("Test " + std::to_string(i)).c_str()), 0);
    test->SetVariable("CLI_VILLE");
    // Cycles through seven relations: i = 0 gives 10, i = 6 gives 16, i = 7 gives 10 again.
    test->m_relation = WORD(10 + i % 7);
    root->AddConjCondition(test);
  }
  return root;
}

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Place {
  explicit Place(const std::string& directory, const std::string& name) {
    if (!table.Open(directory + "/" + name + ".db")) std::fprintf(stderr, "%s\n", table.LastFailure().message.c_str());
    storage.Open(&table);
  }
  // Declared before `storage`, which keeps to this table: members are destroyed in reverse order,
  // so the table goes last.
  orva::CSqliteFilterTable table;
  CFilterTableStorage storage;
};

// Save and load of one filter of `children` children; false when either failed.
bool WideGroup(const std::string& directory, int children, double& save, double& load) {
  Place place(directory, "wide" + std::to_string(children));
  const std::unique_ptr<CCondition> filter = MakeWideGroup(children);
  UINT id = 0;
  bool ok = true;
  save = Seconds([&] { ok = place.storage.SaveFilter(kRubric, id, filter.get()) != 0; });
  // Lives outside the lambda so that deleting the loaded tree is not timed.
  std::unique_ptr<CCondition> loaded;
  load = Seconds([&] { loaded.reset(place.storage.LoadFilter(kRubric, id, nullptr, nullptr)); });
  return ok && loaded && loaded->GetConjConditionCount() == children;
}

// The host that asks for entry i, loads it, and asks for entry i + 1.
bool Alternating(const std::string& directory, int filters, double& seconds) {
  Place place(directory, "list" + std::to_string(filters));
  const std::unique_ptr<CCondition> filter = MakeWideGroup(1);
  for (int i = 0; i < filters; ++i) {
    // Back to 0 for each save: the final count matches only if every save adds its own entry.
    UINT id = 0;
    if (!place.storage.SaveFilter(kRubric, id, filter.get())) return false;
  }
  int listed = 0;
  seconds = Seconds([&] {
    CString name;
    UINT id = 0;
    for (; place.storage.EnumFilters(listed, kRubric, name, id); ++listed) {
      // A copy, so that LoadFilter is not handed the variable EnumFilters fills.
      UINT loaded = id;
      delete place.storage.LoadFilter(kRubric, loaded, nullptr, nullptr);
    }
  });
  return listed == filters;
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orva-growth-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real directory name from here on.
  if (!mkdtemp(pattern.data())) return 1;
  int failed = 0;
  double save[2] = {}, load[2] = {};
  const int widths[2] = {10000, 100000};
  for (int i = 0; i < 2; ++i) failed += !WideGroup(pattern, widths[i], save[i], load[i]);
  std::printf("one group of N children in a SQLite table\n");
  std::printf("  %-8s %12s %12s\n", "N", "save", "load");
  for (int i = 0; i < 2; ++i) std::printf("  %-8d %10.3f s %10.3f s\n", widths[i], save[i], load[i]);
  std::printf("  growth x10 children: save x %.1f, load x %.1f (linear: about 10)\n", save[1] / save[0],
              load[1] / load[0]);
  double alternating[2] = {};
  const int counts[2] = {2000, 4000};
  for (int i = 0; i < 2; ++i) failed += !Alternating(pattern, counts[i], alternating[i]);
  std::printf("EnumFilters(i) and LoadFilter alternating over F filters\n");
  for (int i = 0; i < 2; ++i) std::printf("  F = %-6d %10.3f s\n", counts[i], alternating[i]);
  // Rescanning from entry 0 at each step would take F(F+1)/2 steps, 2,001,000 against 8,002,000,
  // and show about 4.
  std::printf("  growth x2 filters: x %.1f (linear: about 2)\n", alternating[1] / alternating[0]);
  std::filesystem::remove_all(pattern);
  if (failed) std::printf("%d runs failed\n", failed);
  return failed ? 1 : 0;
}
