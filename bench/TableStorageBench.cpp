// The table storage on SQLite and on PostgreSQL against the XML storage holding the same
// filters: save, enumerate, lock and unlock, and load 10,000 filters of 20 conditions each.
// PostgreSQL needs ORVA_PG_CONNINFO (make bench runs this under a throw-away cluster). Figures
// and ratios are printed, never asserted.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "hosts/PostgresFilterTable.h"
#include "hosts/SqliteFilterTable.h"
#include "storage/FilterTableStorage.h"
#include "storage/FilterXMLStorage.h"

namespace {

constexpr int kFilters = 10000;
const CString kRubric = "CLIENTS";

// 20 conditions: a root group of three "or" groups of five tests, and one test.
std::unique_ptr<CCondition> MakeFilter(int number) {
  auto root = std::make_unique<CCondition>();
  root->SetType(CCondition::eGroup);
  root->SetName(CString(("Filtre " + std::to_string(number)).c_str()), 0);
  for (int g = 0; g < 3; ++g) {
    auto* group = new CCondition;
    group->SetType(CCondition::eGroup);
    group->m_conj = CCondition::eOr;
    for (int t = 0; t < 5; ++t) {
      auto* test = new CCondition;
      test->SetName("Ville \xE9gale \xE0 Gen\xE8ve", 1);
      test->SetVariable("CLI_VILLE");
      test->m_relation = WORD(10 + t);
      // The first six bytes spell the city in Latin-1, where the accented letter is one byte. The
      // rest vary with the filter: for number 3, byte 6 is (3 + 6) % 7 = 2.
      for (int i = 0; i < kParamBlockSize; ++i) test->m_param[i] = BYTE(i < 6 ? "Gen\xE8ve"[i] : (number + i) % 7);
      group->AddConjCondition(test);
    }
    root->AddConjCondition(group);
  }
  // The twentieth condition: 1 root + 3 groups + 15 tests + this one, which keeps its default
  // name, relation and parameters.
  auto* last = new CCondition;
  last->SetVariable("CLI_CA");
  root->AddConjCondition(last);
  return root;
}

// One storage under test with what it needs kept alive, and the identifiers it gave.
struct Subject {
  std::string name;
  std::unique_ptr<orva::CDatabaseFilterTable> table;
  // Declared after table so that it is destroyed first: CFilterTableStorage is built on a raw
  // pointer to that table.
  std::unique_ptr<CFilterStorage> storage;
  std::function<void()> finishSave;  // the XML file is written at Close
  // Filled by BM_Save in saving order; the lock and load benchmarks go through it, so they make no
  // assumption about how a storage numbers its filters.
  std::vector<UINT> ids;
};

std::string g_directory;
// Subjects are added by BM_Save and stay until main clears the map. Map nodes do not move, so a
// pointer to a Subject stays valid as others are added.
std::map<std::string, Subject> g_subjects;
std::map<std::string, std::map<std::string, double>> g_seconds;  // operation -> subject -> time

// The process id keeps parallel runs on one server apart, and is constant within a run, so
// MakeSubject and DropPostgresTable mean the same table.
std::string PostgresTableName() { return "orva_bench_" + std::to_string(getpid()); }

void DropPostgresTable() {
  const char* conninfo = getenv("ORVA_PG_CONNINFO");
  if (!conninfo) return;
  // Needs a connection of its own, as main has already destroyed the table object. libpq requires
  // PQfinish even when connecting failed, so only the query depends on the status.
  PGconn* connection = PQconnectdb(conninfo);
  const std::string drop = "DROP TABLE IF EXISTS " + PostgresTableName();
  if (PQstatus(connection) == CONNECTION_OK) PQclear(PQexec(connection, drop.c_str()));
  PQfinish(connection);
}

// Opens the storage called name and registers it, or returns null without registering anything if
// its database cannot be opened. A name other than XML or SQLite is taken as PostgreSQL.
Subject* MakeSubject(const std::string& name) {
  // finishSave starts as an empty function, so BM_Save can call it without asking which storage it
  // has.
  Subject subject{name, nullptr, nullptr, [] {}, {}};
  if (name == "XML") {
    const std::string path = g_directory + "/filters.xml";
    auto storage = std::make_unique<CFilterXMLStorage>();
    storage->Open(const_cast<char*>(path.c_str()));
    // The lambda keeps a raw pointer because ownership moves to subject.storage below. Moving the
    // unique_ptr leaves the object where it is, so the pointer stays valid while the Subject
    // lives.
    CFilterXMLStorage* xml = storage.get();
    subject.finishSave = [xml, path] {
      // Close writes the file; opening it again makes the storage usable for the later benchmarks.
      // BM_Save calls this inside its timed part, so the writing counts as saving.
      xml->Close();
      xml->Open(const_cast<char*>(path.c_str()));
    };
    subject.storage = std::move(storage);
  } else if (name == "SQLite") {
    auto table = std::make_unique<orva::CSqliteFilterTable>();
    if (!table->Open(g_directory + "/filters.db")) return nullptr;
    subject.table = std::move(table);
  } else {
    const char* conninfo = getenv("ORVA_PG_CONNINFO");
    auto table = std::make_unique<orva::CPostgresFilterTable>();
    if (!conninfo || !table->Open(conninfo, PostgresTableName())) return nullptr;
    subject.table = std::move(table);
  }
  // The XML branch sets no table and already has its storage.
  if (subject.table) subject.storage = std::make_unique<CFilterTableStorage>(subject.table.get());
  return &(g_subjects[name] = std::move(subject));
}

void Record(benchmark::State& state, const char* operation, const std::string& subject,
            const std::function<void(Subject&)>& run) {
  // Checks with count first, as operator[] alone would create an empty Subject. A storage that
  // BM_Save could not open leads to a skip here.
  Subject* found = g_subjects.count(subject) ? &g_subjects[subject] : nullptr;
  if (!found || !found->storage) {
    state.SkipWithError("storage not available");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run(*found);
    g_seconds[operation][subject] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetItemsProcessed(kFilters);
}

void BM_Save(benchmark::State& state, std::string subject) {
  // The only place where a subject is created, so the other three operations are skipped if the
  // save did not run for it.
  if (!g_subjects.count(subject) && !MakeSubject(subject)) {
    state.SkipWithError("storage not available (PostgreSQL needs ORVA_PG_CONNINFO)");
    return;
  }
  // Built before Record starts its clock.
  std::vector<std::unique_ptr<CCondition>> filters;
  for (int i = 0; i < kFilters; ++i) filters.push_back(MakeFilter(i));
  Record(state, "save", subject, [&](Subject& s) {
    for (const auto& filter : filters) {
      // Starts from 0 for each filter; the value found after the call is what the later benchmarks
      // use as its identifier.
      UINT id = 0;
      if (!s.storage->SaveFilter(kRubric, id, filter.get())) state.SkipWithError("save failed");
      s.ids.push_back(id);
    }
    s.finishSave();
  });
}

void BM_Enumerate(benchmark::State& state, std::string subject) {
  Record(state, "enumerate", subject, [&](Subject& s) {
    CString name;
    UINT id = 0;
    int count = 0;
    while (s.storage->EnumFilters(count, kRubric, name, id)) ++count;
    // Holds only if the storage was empty before and BM_Save ran exactly once.
    if (count != kFilters) state.SkipWithError("enumeration incomplete");
  });
}

void BM_LockUnlock(benchmark::State& state, std::string subject) {
  Record(state, "lock+unlock", subject, [&](Subject& s) {
    for (UINT id : s.ids) {
      if (!s.storage->LockFilter(id)) state.SkipWithError("lock failed");
      s.storage->UnlockFilter(id);
    }
  });
}

void BM_Load(benchmark::State& state, std::string subject) {
  Record(state, "load", subject, [&](Subject& s) {
    for (UINT id : s.ids) {
      // A copy, so that the call cannot alter the list of identifiers.
      UINT asked = id;
      std::unique_ptr<CCondition> tree(s.storage->LoadFilter(kRubric, asked, nullptr, nullptr));
      if (!tree) state.SkipWithError("load failed");
      benchmark::DoNotOptimize(tree.get());
    }
  });
}

// These names select the branch in MakeSubject, key g_seconds and set the column order. Likewise,
// the operations below must match the labels passed to Record, or their row shows only dashes.
const char* const kSubjects[] = {"XML", "SQLite", "PostgreSQL"};
const char* const kOperations[] = {"save", "enumerate", "lock+unlock", "load"};

void PrintRatios() {
  std::printf("\nseconds for %d filters of 20 conditions, and ratio to the XML storage:\n", kFilters);
  std::printf("%-12s", "operation");
  for (const char* subject : kSubjects) std::printf(" %22s", subject);
  std::printf("\n");
  for (const char* operation : kOperations) {
    std::printf("%-12s", operation);
    // operator[] gives an empty map for an operation that did not run.
    const auto& times = g_seconds[operation];
    const double xml = times.count("XML") ? times.at("XML") : 0;
    for (const char* subject : kSubjects) {
      if (!times.count(subject)) {
        std::printf(" %22s", "-");
        continue;
      }
      const double seconds = times.at(subject);
      // With 2 s for XML and 5 s for SQLite this shows x 2.5; without an XML time it shows x 0.0.
      std::printf(" %10.3f s (x %7.1f)", seconds, xml > 0 ? seconds / xml : 0.0);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orva-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  g_directory = pattern;
  // Save is registered first for each subject because it creates the storage the next three use. A
  // single iteration keeps the number of stored filters at kFilters.
  for (const char* subject : kSubjects) {
    const std::string name = subject;
    benchmark::RegisterBenchmark((std::string("Save/") + subject).c_str(), BM_Save, name)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Enumerate/") + subject).c_str(), BM_Enumerate, name)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("LockUnlock/") + subject).c_str(), BM_LockUnlock, name)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Load/") + subject).c_str(), BM_Load, name)->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  // Destroys the storages and tables before the server table is dropped and the directory removed.
  g_subjects.clear();
  DropPostgresTable();
  std::filesystem::remove_all(g_directory);
  return 0;
}
