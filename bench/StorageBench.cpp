// The registry storage over its SQLite hive: save, enumerate and load 10,000 filters of 24
// conditions, against the floor of its design, plain SQLite doing the same row writes (one
// transaction per filter) and the same key lookups in a hive of the same schema. Figures and
// ratios are printed, never asserted. ORVA_BENCH_FILTERS changes the number of filters.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "platform/Encoding.h"
#include "platform/Registry.h"
#include "storage/FilterRegistryStorage.h"

namespace {

const CString kRubric = "CLIENTS";
// Has its final value before the first call of Filters(), which builds that many trees once and
// keeps them.
int g_filters = 10000;
std::string g_directory;
// Filled by Timed and read by PrintRatios under the same label texts. A label spelled differently
// in the two places would read as 0 seconds.
std::map<std::string, double> g_seconds;

// 24 conditions: a root group holding four groups of four tests and three more tests.
std::unique_ptr<CCondition> MakeFilter(int number) {
  auto root = std::make_unique<CCondition>();
  root->SetType(CCondition::eGroup);
  root->SetName(CString(("Filtre " + std::to_string(number)).c_str()), 0);
  // Varies the tests by position: relations 40 to 43, alternating conjunctions and different
  // parameter bytes. Filter 7 at position 2 gets 7, 9, 11 and so on, modulo 251; at position 0 all
  // its bytes are 7. The new test is handed to the group and not deleted here.
  auto addTest = [number](CCondition& group, int position) {
    auto* test = new CCondition;
    // Single-byte ANSI text. The hex escapes end where they should because neither "r" nor a space
    // is a hex digit.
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

// The peer: plain SQLite writing and reading the same rows in a hive file that the registry
// itself created (so the schema is the hive's own, constraints and AUTOINCREMENT included), with
// the hive's journal settings, through prepared statements and no registry layer. A save is one
// transaction per filter that reads "LastIndex", inserts one key per condition with its values
// (the same names, types and bytes as the storage's) and writes "LastIndex" back.
class PlainSqlite {
 public:
  PlainSqlite(const std::string& path, const char* rubricPath) {
    // Must come first: the statements prepared below name the tables keys and vals, which the
    // registry creates.
    CreateHive(path, rubricPath);
    sqlite3_open(path.c_str(), &m_db);
    // In WAL mode, NORMAL does not sync the log at each commit, so one transaction per filter does
    // not cost one disk sync per filter.
    sqlite3_exec(m_db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    // Prepared once and reused for all rows, which keeps SQL parsing out of the row costs. The
    // first element names std::pair so that the braces after it take the same type.
    for (auto& [statement, sql] :
         {std::pair{&m_insertKey, "INSERT INTO keys(parent, name, fold) VALUES(?1, ?2, ?3)"},
          {&m_insertValue, "INSERT OR REPLACE INTO vals(key, fold, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"},
          {&m_findKey, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2"},
          {&m_children, "SELECT id FROM keys WHERE parent = ?1 ORDER BY fold"},
          {&m_readValue, "SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2"},
          {&m_readValues, "SELECT type, data FROM vals WHERE key = ?1"},
          {&m_begin, "BEGIN IMMEDIATE"},
          {&m_commit, "COMMIT"}})
      sqlite3_prepare_v2(m_db, sql, -1, statement, nullptr);
    // Walks down from key id 1 to the rubric's key, one level at a time. FindKey compares the
    // upper-case fold column, hence the capitals, and the levels must spell the path that Peer()
    // passes in.
    m_rubric = 1;
    for (const char* level : {"SOFTWARE", "ORVA", "PEER", "FILTERS", "CLIENTS"}) m_rubric = FindKey(m_rubric, level);
  }
  // A copy would finalize the same statements and close the same connection a second time.
  PlainSqlite(const PlainSqlite&) = delete;
  PlainSqlite& operator=(const PlainSqlite&) = delete;
  // Statements go before the connection, because sqlite3_close refuses to close while any of them
  // remains.
  ~PlainSqlite() {
    for (sqlite3_stmt* statement :
         {m_insertKey, m_insertValue, m_findKey, m_children, m_readValue, m_readValues, m_begin, m_commit})
      sqlite3_finalize(statement);
    sqlite3_close(m_db);
  }

  void SaveFilters(const std::vector<std::unique_ptr<CCondition>>& filters) {
    for (const auto& filter : filters) {
      // BEGIN IMMEDIATE takes the write lock before LastIndex is read, so no other writer can
      // change the number between the read and the write back.
      Run(m_begin);
      // Stays 0 when the rubric has no LastIndex yet, which names the first filter "1".
      DWORD last = 0;
      sqlite3_bind_int64(m_readValue, 1, m_rubric);
      sqlite3_bind_text(m_readValue, 2, "LASTINDEX", -1, SQLITE_STATIC);
      // The size test keeps memcpy to a blob of exactly four bytes. The copy is made before the
      // reset, which ends the life of the column pointer.
      if (sqlite3_step(m_readValue) == SQLITE_ROW && sqlite3_column_bytes(m_readValue, 1) == sizeof last)
        std::memcpy(&last, sqlite3_column_blob(m_readValue, 1), sizeof last);
      sqlite3_reset(m_readValue);
      // Increments first, so with LastIndex at 4 the filter becomes key "5" and 5 is written back.
      WriteCondition(m_rubric, std::to_string(++last), *filter);
      WriteValue(m_rubric, "LastIndex", REG_DWORD, &last, sizeof last);
      Run(m_commit);
    }
  }

  // Finds each of the first `count` filters by name and reads every key and value of its tree.
  sqlite3_int64 LoadFilters(int count) {
    sqlite3_int64 bytes = 0;
    // Relies on SaveFilters having started from an empty rubric, so that the names run from 1 to
    // count.
    for (int number = 1; number <= count; ++number) bytes += ReadTree(FindKey(m_rubric, std::to_string(number)));
    return bytes;
  }

 private:
  // The rubric's key made by the registry, as a save makes it.
  static void CreateHive(const std::string& path, const char* rubricPath) {
    // The registry finds its file through ORVA_REGISTRY, so the variable points to the peer's file
    // just for this call. The earlier path is put back after the key is closed; otherwise the
    // registry benchmarks would be led to the peer's file. The variable belongs to the whole
    // process.
    const std::string saved = orva::RegistryHivePath();
    setenv("ORVA_REGISTRY", path.c_str(), 1);
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_CURRENT_USER, rubricPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegCloseKey(key);
    setenv("ORVA_REGISTRY", saved.c_str(), 1);
  }

  // Returns 0 when there is no such key; AUTOINCREMENT ids start at 1, so 0 cannot be taken for
  // one. SQLITE_STATIC makes no copy, which works because `fold` outlives the step.
  sqlite3_int64 FindKey(sqlite3_int64 parent, const std::string& fold) {
    sqlite3_bind_int64(m_findKey, 1, parent);
    sqlite3_bind_text(m_findKey, 2, fold.c_str(), int(fold.size()), SQLITE_STATIC);
    const sqlite3_int64 id = sqlite3_step(m_findKey) == SQLITE_ROW ? sqlite3_column_int64(m_findKey, 0) : 0;
    sqlite3_reset(m_findKey);
    return id;
  }

  void WriteValue(sqlite3_int64 key, const char* name, DWORD type, const void* data, int size) {
    // Lookups go by the upper-case form, so "LastIndex" is found as "LASTINDEX". The cast keeps
    // toupper from getting a negative value.
    std::string fold(name);
    for (char& ch : fold) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    sqlite3_bind_int64(m_insertValue, 1, key);
    sqlite3_bind_text(m_insertValue, 2, fold.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(m_insertValue, 3, name, -1, SQLITE_STATIC);
    sqlite3_bind_int(m_insertValue, 4, int(type));
    // Bound without a copy: the caller's data has to stay valid until Run has stepped the
    // statement, which happens before this returns.
    sqlite3_bind_blob(m_insertValue, 5, data, size, SQLITE_STATIC);
    Run(m_insertValue);
  }

  void WriteDword(sqlite3_int64 key, const char* name, DWORD value) { WriteValue(key, name, REG_DWORD, &value, 4); }

  void WriteText(sqlite3_int64 key, const char* name, const CString& text) {
    // The length plus one takes in the terminating null, which is stored as part of the REG_SZ
    // value. "Montant supérieur à 1000" is 25 bytes with it, and 27 in UTF-8, where the two
    // accented letters take two bytes each.
    const std::string utf8 = orva::AnsiToUtf8(std::string_view(text.GetString(), std::size_t(text.GetLength() + 1)));
    WriteValue(key, name, REG_SZ, utf8.data(), int(utf8.size()));
  }

  // Writes a key, its values and then its children, which need the key's id as parent. A group has
  // four values and a test eight, so a filter of 5 groups and 19 tests makes 24 keys and 172
  // values, besides LastIndex.
  void WriteCondition(sqlite3_int64 parent, const std::string& name, const CCondition& condition) {
    sqlite3_bind_int64(m_insertKey, 1, parent);
    // The name is a number in digits, so it serves as its own fold.
    sqlite3_bind_text(m_insertKey, 2, name.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(m_insertKey, 3, name.c_str(), -1, SQLITE_STATIC);
    Run(m_insertKey);
    // Taken before the values are written, since their inserts change the last row id.
    const sqlite3_int64 key = sqlite3_last_insert_rowid(m_db);
    WriteText(key, "Name", condition.GetName());
    WriteDword(key, "AutomaticName", condition.m_automaticName ? 1 : 0);
    WriteDword(key, "Type", DWORD(condition.m_type));
    WriteDword(key, "Conj", condition.m_conj ? 1 : 0);
    if (condition.m_type == CCondition::eTest) {
      WriteText(key, "Variable", condition.GetVariable());
      WriteDword(key, "Index", DWORD(condition.m_arrayIndex));
      WriteDword(key, "Relation", condition.m_relation);
      WriteValue(key, "Value", REG_BINARY, condition.m_param, kParamBlockSize);
    }
    int number = 0;
    // Children are numbered from 1 within their parent. The recursion reuses the same statements,
    // which Run has already reset.
    for (const CCondition& child : condition.Children()) WriteCondition(key, std::to_string(++number), child);
  }

  sqlite3_int64 ReadTree(sqlite3_int64 key) {
    sqlite3_int64 bytes = 0;
    sqlite3_bind_int64(m_readValues, 1, key);
    while (sqlite3_step(m_readValues) == SQLITE_ROW) bytes += sqlite3_column_bytes(m_readValues, 1);
    sqlite3_reset(m_readValues);
    // The ids are collected before descending, because the recursion steps and resets this same
    // m_children statement and would cut short a loop still reading from it.
    std::vector<sqlite3_int64> children;
    sqlite3_bind_int64(m_children, 1, key);
    while (sqlite3_step(m_children) == SQLITE_ROW) children.push_back(sqlite3_column_int64(m_children, 0));
    sqlite3_reset(m_children);
    for (const sqlite3_int64 child : children) bytes += ReadTree(child);
    return bytes;
  }

  // One step is enough for the inserts, BEGIN and COMMIT, which return no rows. The reset makes
  // the statement ready for new bindings.
  void Run(sqlite3_stmt* statement) {
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }

  sqlite3* m_db = nullptr;
  // Id of the key under which the filters are saved and looked up.
  sqlite3_int64 m_rubric = 0;
  sqlite3_stmt* m_insertKey = nullptr;
  sqlite3_stmt* m_insertValue = nullptr;
  sqlite3_stmt* m_findKey = nullptr;
  sqlite3_stmt* m_children = nullptr;
  sqlite3_stmt* m_readValue = nullptr;
  sqlite3_stmt* m_readValues = nullptr;
  sqlite3_stmt* m_begin = nullptr;
  sqlite3_stmt* m_commit = nullptr;
};

// Built on first use, after main has set ORVA_REGISTRY; a plain global would be constructed before
// main runs.
CFilterRegistryStorage& Storage() {
  static CFilterRegistryStorage storage("Bench");
  return storage;
}

// Also waits for the first call, because its path needs the directory that main creates.
PlainSqlite& Peer() {
  static PlainSqlite peer(g_directory + "/plain.db", "Software\\ORVA\\Peer\\Filters\\CLIENTS");
  return peer;
}

// The registry and the peer save these same trees, so their times are for equal content.
const std::vector<std::unique_ptr<CCondition>>& Filters() {
  static const std::vector<std::unique_ptr<CCondition>> filters = [] {
    std::vector<std::unique_ptr<CCondition>> made;
    for (int i = 0; i < g_filters; ++i) made.push_back(MakeFilter(i));
    return made;
  }();
  return filters;
}

// Times `run` with its own clock, so that PrintRatios has the seconds after the framework is done.
// A further iteration would overwrite the figure, and the item count too assumes a single one.
void Timed(benchmark::State& state, const char* what, const std::function<void()>& run) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run();
    g_seconds[what] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetItemsProcessed(g_filters);
}

void BM_RegistrySave(benchmark::State& state) {
  Timed(state, "registry save", [&] {
    for (const auto& filter : Filters()) {
      // Starts at 0 again for each filter. BM_RegistryLoad expects the saves to have produced the
      // ids 1 to g_filters.
      UINT id = 0;
      if (!Storage().SaveFilter(kRubric, id, filter.get())) state.SkipWithError("save failed");
    }
  });
}

void BM_RegistryEnumerate(benchmark::State& state) {
  Timed(state, "registry enumerate", [&] {
    CString name;
    UINT id = 0;
    // Serves as the index asked for and as the tally, so after the first refusal it equals the
    // number of filters found.
    int count = 0;
    while (Storage().EnumFilters(count, kRubric, name, id)) ++count;
    if (count != g_filters) state.SkipWithError("enumeration incomplete");
  });
}

void BM_RegistryLoad(benchmark::State& state) {
  Timed(state, "registry load", [&] {
    for (UINT id = 1; id <= UINT(g_filters); ++id) {
      // A copy, so that the call cannot change the loop's counter through its argument.
      UINT asked = id;
      // The unique_ptr frees the loaded tree at the end of each pass, so the trees do not pile up
      // and freeing them is part of the time.
      std::unique_ptr<CCondition> tree(Storage().LoadFilter(kRubric, asked, nullptr, nullptr));
      if (!tree) state.SkipWithError("load failed");
      benchmark::DoNotOptimize(tree.get());
    }
  });
}

void BM_PlainSqliteWrites(benchmark::State& state) {
  // Fetched before the clock starts, so building the trees cannot fall into this figure.
  const auto& filters = Filters();
  Timed(state, "sqlite writes", [&] { Peer().SaveFilters(filters); });
}

void BM_PlainSqliteReads(benchmark::State& state) {
  Timed(state, "sqlite reads", [&] { benchmark::DoNotOptimize(Peer().LoadFilters(g_filters)); });
}

void PrintRatios() {
  // Gives 0 for a benchmark that did not run, for example one left out by a filter on the command
  // line. The checks below then drop its ratio and never divide by zero; 3.0 s against 1.5 s
  // prints x 2.00.
  auto seconds = [](const char* what) { return g_seconds.count(what) ? g_seconds.at(what) : 0.0; };
  std::printf("\n%d filters of 24 conditions in the registry storage:\n", g_filters);
  for (const char* what : {"registry save", "registry enumerate", "registry load", "sqlite writes", "sqlite reads"})
    std::printf("  %-20s %9.3f s\n", what, seconds(what));
  if (seconds("sqlite writes") > 0 && seconds("registry save") > 0)
    std::printf("  save / plain SQLite writes of the same rows: x %.2f\n", seconds("registry save") / seconds("sqlite writes"));
  if (seconds("sqlite reads") > 0 && seconds("registry load") > 0)
    std::printf("  load / plain SQLite reads of the same rows:  x %.2f\n", seconds("registry load") / seconds("sqlite reads"));
  if (seconds("registry load") > 0 && seconds("registry enumerate") > 0)
    std::printf("  enumerate / load:                            x %.3f\n", seconds("registry enumerate") / seconds("registry load"));
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, so such a value, like zero or a negative one,
  // leaves the default of 10,000.
  if (const char* count = getenv("ORVA_BENCH_FILTERS"); count && atoi(count) > 0) g_filters = atoi(count);
  std::string pattern = (std::filesystem::temp_directory_path() / "orva-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  g_directory = pattern;
  // Must be set before the first call of Storage() or Peer(), so that the registry works in the
  // temporary directory.
  setenv("ORVA_REGISTRY", (g_directory + "/registry.db").c_str(), 1);
  using Function = void (*)(benchmark::State&);
  // The order matters: benchmarks run as registered, and the enumeration and the reads need what
  // the saves before them wrote.
  const std::pair<const char*, Function> benchmarks[] = {{"RegistrySave", BM_RegistrySave},
                                                         {"RegistryEnumerate", BM_RegistryEnumerate},
                                                         {"RegistryLoad", BM_RegistryLoad},
                                                         {"PlainSqliteWrites", BM_PlainSqliteWrites},
                                                         {"PlainSqliteReads", BM_PlainSqliteReads}};
  // Exactly one iteration, since a second save would add the filters again and the enumeration
  // would find twice as many as it expects.
  for (const auto& [name, function] : benchmarks)
    benchmark::RegisterBenchmark(name, function)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  // Closes the storage before its hive file is deleted with the directory.
  Storage().Close();
  // With an error code, a failed removal does not throw, and the program still ends normally after
  // printing its figures.
  std::error_code ignored;
  std::filesystem::remove_all(g_directory, ignored);
  return 0;
}
