// The registry storage over its SQLite hive: save, enumerate and load 10,000 filters of 20
// conditions, against the floor of its design, plain SQLite doing the same row writes (one
// transaction each) and the same key lookups. Figures and ratios are printed, never asserted.
// ORVA_BENCH_FILTERS changes the number of filters.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "storage/FilterRegistryStorage.h"

namespace {

const CString kRubric = "CLIENTS";
int g_filters = 10000;
std::string g_directory;
std::map<std::string, double> g_seconds;

// 20 conditions: a root group holding four groups of four tests and three more tests.
std::unique_ptr<CCondition> MakeFilter(int number) {
  auto root = std::make_unique<CCondition>();
  root->SetType(CCondition::eGroup);
  root->SetName(CString(("Filtre " + std::to_string(number)).c_str()), 0);
  auto addTest = [number](CCondition& group, int position) {
    auto* test = new CCondition;
    test->SetName("Montant sup\xE9rieur \xE0 1000", 1);
    test->SetVariable("CLI_MONTANT");
    test->m_relation = WORD(40 + position);
    test->m_conj = position % 2;
    for (int i = 0; i < kParamBlockSize; ++i) test->m_param[i] = BYTE((number + i * position) % 251);
    group.AddConjCondition(test);
  };
  for (int g = 0; g < 4; ++g) {
    auto* group = new CCondition;
    group->SetType(CCondition::eGroup);
    group->m_conj = CCondition::eOr;
    for (int t = 0; t < 4; ++t) addTest(*group, t);
    root->AddConjCondition(group);
  }
  for (int t = 0; t < 3; ++t) addTest(*root, t);
  return root;
}

// Counts what the registry storage writes for a tree: one key per condition and its values.
struct RowCount {
  int keys = 0;
  int values = 0;
};

RowCount CountRows(const CCondition& condition) {
  RowCount count{1, condition.m_type == CCondition::eTest ? 8 : 4};
  for (const CCondition& child : condition.Children()) {
    const RowCount below = CountRows(child);
    count.keys += below.keys;
    count.values += below.values;
  }
  return count;
}

// The peer: the hive's two tables in plain SQLite with the same journal settings, written and
// read with prepared statements and no registry layer.
class PlainSqlite {
 public:
  explicit PlainSqlite(const std::string& path) {
    sqlite3_open(path.c_str(), &m_db);
    sqlite3_exec(m_db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER, name TEXT, fold TEXT,"
                 " UNIQUE(parent, fold));"
                 "CREATE TABLE vals(key INTEGER, fold TEXT, name TEXT, type INTEGER, data BLOB,"
                 " PRIMARY KEY(key, fold)) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    for (auto& [statement, sql] : {std::pair{&m_insertKey, "INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?)"},
                                   {&m_insertValue, "INSERT OR REPLACE INTO vals VALUES(?, ?, ?, ?, ?)"},
                                   {&m_findKey, "SELECT id FROM keys WHERE parent = ? AND fold = ?"},
                                   {&m_readValues, "SELECT type, data FROM vals WHERE key = ?"},
                                   {&m_begin, "BEGIN IMMEDIATE"},
                                   {&m_commit, "COMMIT"}})
      sqlite3_prepare_v2(m_db, sql, -1, statement, nullptr);
  }
  PlainSqlite(const PlainSqlite&) = delete;
  PlainSqlite& operator=(const PlainSqlite&) = delete;
  ~PlainSqlite() {
    for (sqlite3_stmt* statement : {m_insertKey, m_insertValue, m_findKey, m_readValues, m_begin, m_commit})
      sqlite3_finalize(statement);
    sqlite3_close(m_db);
  }

  // Writes `count` keys below `parent`, each with `valuesPerKey` values, in transactions of
  // `keysPerTransaction` keys: one filter's keys each, as a save writes them.
  void WriteKeys(sqlite3_int64 parent, int count, int valuesPerKey, int keysPerTransaction) {
    static const BYTE block[kParamBlockSize] = {1, 2, 3};
    for (int first = 0; first < count; first += keysPerTransaction) {
      Transaction([&] {
        for (int key = first; key < std::min(count, first + keysPerTransaction); ++key) {
          const std::string name = std::to_string(key + 1);
          sqlite3_bind_int64(m_insertKey, 1, parent);
          sqlite3_bind_text(m_insertKey, 2, name.c_str(), -1, SQLITE_STATIC);
          sqlite3_bind_text(m_insertKey, 3, name.c_str(), -1, SQLITE_STATIC);
          Run(m_insertKey);
          const sqlite3_int64 id = sqlite3_last_insert_rowid(m_db);
          for (int value = 0; value < valuesPerKey; ++value) {
            const std::string valueName = "V" + std::to_string(value);
            sqlite3_bind_int64(m_insertValue, 1, id);
            sqlite3_bind_text(m_insertValue, 2, valueName.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(m_insertValue, 3, valueName.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(m_insertValue, 4, 3);
            sqlite3_bind_blob(m_insertValue, 5, block, value == 0 ? kParamBlockSize : 4, SQLITE_STATIC);
            Run(m_insertValue);
          }
        }
      });
    }
  }

  // Looks up each of the `count` keys below `parent` by name and reads all its values.
  sqlite3_int64 ReadKeys(sqlite3_int64 parent, int count) {
    sqlite3_int64 bytes = 0;
    for (int key = 0; key < count; ++key) {
      const std::string name = std::to_string(key + 1);
      sqlite3_bind_int64(m_findKey, 1, parent);
      sqlite3_bind_text(m_findKey, 2, name.c_str(), -1, SQLITE_STATIC);
      const sqlite3_int64 id = sqlite3_step(m_findKey) == SQLITE_ROW ? sqlite3_column_int64(m_findKey, 0) : 0;
      sqlite3_reset(m_findKey);
      sqlite3_bind_int64(m_readValues, 1, id);
      while (sqlite3_step(m_readValues) == SQLITE_ROW) bytes += sqlite3_column_bytes(m_readValues, 1);
      sqlite3_reset(m_readValues);
    }
    return bytes;
  }

 private:
  void Run(sqlite3_stmt* statement) {
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }
  void Transaction(const std::function<void()>& body) {
    Run(m_begin);
    body();
    Run(m_commit);
  }

  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_insertKey = nullptr;
  sqlite3_stmt* m_insertValue = nullptr;
  sqlite3_stmt* m_findKey = nullptr;
  sqlite3_stmt* m_readValues = nullptr;
  sqlite3_stmt* m_begin = nullptr;
  sqlite3_stmt* m_commit = nullptr;
};

CFilterRegistryStorage& Storage() {
  static CFilterRegistryStorage storage("Bench");
  return storage;
}

PlainSqlite& Peer() {
  static PlainSqlite peer(g_directory + "/plain.db");
  return peer;
}

void Timed(benchmark::State& state, const char* what, const std::function<void()>& run) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run();
    g_seconds[what] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetItemsProcessed(g_filters);
}

void BM_RegistrySave(benchmark::State& state) {
  std::vector<std::unique_ptr<CCondition>> filters;
  for (int i = 0; i < g_filters; ++i) filters.push_back(MakeFilter(i));
  Timed(state, "registry save", [&] {
    for (const auto& filter : filters) {
      UINT id = 0;
      if (!Storage().SaveFilter(kRubric, id, filter.get())) state.SkipWithError("save failed");
    }
  });
}

void BM_RegistryEnumerate(benchmark::State& state) {
  Timed(state, "registry enumerate", [&] {
    CString name;
    UINT id = 0;
    int count = 0;
    while (Storage().EnumFilters(count, kRubric, name, id)) ++count;
    if (count != g_filters) state.SkipWithError("enumeration incomplete");
  });
}

void BM_RegistryLoad(benchmark::State& state) {
  Timed(state, "registry load", [&] {
    for (UINT id = 1; id <= UINT(g_filters); ++id) {
      UINT asked = id;
      std::unique_ptr<CCondition> tree(Storage().LoadFilter(kRubric, asked, nullptr, nullptr));
      if (!tree) state.SkipWithError("load failed");
      benchmark::DoNotOptimize(tree.get());
    }
  });
}

// The same number of keys and values as the registry save, one transaction per filter.
void BM_PlainSqliteWrites(benchmark::State& state) {
  const RowCount rows = CountRows(*MakeFilter(0));
  Timed(state, "sqlite writes", [&] {
    Peer().WriteKeys(1, g_filters * rows.keys, rows.values / rows.keys, rows.keys);
  });
}

void BM_PlainSqliteReads(benchmark::State& state) {
  const RowCount rows = CountRows(*MakeFilter(0));
  Timed(state, "sqlite reads", [&] { benchmark::DoNotOptimize(Peer().ReadKeys(1, g_filters * rows.keys)); });
}

void PrintRatios() {
  auto seconds = [](const char* what) { return g_seconds.count(what) ? g_seconds.at(what) : 0.0; };
  std::printf("\n%d filters of 20 conditions in the registry storage:\n", g_filters);
  for (const char* what : {"registry save", "registry enumerate", "registry load", "sqlite writes", "sqlite reads"})
    std::printf("  %-20s %9.3f s\n", what, seconds(what));
  if (seconds("sqlite writes") > 0)
    std::printf("  save / plain SQLite writes of the same rows: x %.2f\n", seconds("registry save") / seconds("sqlite writes"));
  if (seconds("sqlite reads") > 0)
    std::printf("  load / plain SQLite reads of the same rows:  x %.2f\n", seconds("registry load") / seconds("sqlite reads"));
  if (seconds("registry load") > 0)
    std::printf("  enumerate / load:                            x %.3f\n", seconds("registry enumerate") / seconds("registry load"));
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* count = getenv("ORVA_BENCH_FILTERS"); count && atoi(count) > 0) g_filters = atoi(count);
  std::string pattern = (std::filesystem::temp_directory_path() / "orva-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  g_directory = pattern;
  setenv("ORVA_REGISTRY", (g_directory + "/registry.db").c_str(), 1);
  using Function = void (*)(benchmark::State&);
  const std::pair<const char*, Function> benchmarks[] = {{"RegistrySave", BM_RegistrySave},
                                                         {"RegistryEnumerate", BM_RegistryEnumerate},
                                                         {"RegistryLoad", BM_RegistryLoad},
                                                         {"PlainSqliteWrites", BM_PlainSqliteWrites},
                                                         {"PlainSqliteReads", BM_PlainSqliteReads}};
  for (const auto& [name, function] : benchmarks)
    benchmark::RegisterBenchmark(name, function)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  Storage().Close();
  std::error_code ignored;
  std::filesystem::remove_all(g_directory, ignored);
  return 0;
}
