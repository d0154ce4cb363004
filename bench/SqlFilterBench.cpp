// A stored filter of five tests run inside the database against reading every row and testing
// it in memory, over 1,000,000 rows in SQLite and in PostgreSQL (ORVA_PG_CONNINFO; `make bench`
// starts a server), with an index on one tested column. Prints the ratios; every way must find
// the same count, the times are not asserted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "dictionary/Condition.h"
#include "dictionary/RecordFile.h"
#include "dictionary/Rubric.h"
#include "relations/Catalogue.h"
#include "relations/ParamBlock.h"
#include "sql/FilterCompiler.h"
#include "sql/RecordDatabase.h"

namespace {

using namespace orva::sql;

constexpr int kRowCount = 1'000'000;
// The longest name built below is "Bernard 99999", 13 characters and a terminator, so the 24 bytes
// hold it without truncation.
constexpr int kNameCapacity = 24;

// Relation indices of the default catalogue (a persistent numbering).
constexpr WORD kDateFrom = 47;        // "Est à partir de"
// Each index belongs to one variable type. The tests below pair it with a column of that type, so
// this one goes with AMOUNT, an eTypeInt32.
constexpr WORD kInt32Greater = 11;    // "Est strict. sup. à"
constexpr WORD kTextContains = 126;   // "Contient"
constexpr WORD kBool8Is = 65;         // "Est"
constexpr WORD kInt32Different = 5;   // "Est différent de"

// Holds the records, the filter and the loaded databases that the benchmarks share. Both databases
// are filled from the same records, which is what makes their match counts comparable.
struct SFixture {
  DRubric rubric{"CLIENTS", "Clients"};
  std::unique_ptr<CRecordSet> records;
  std::unique_ptr<CCondition> filter;
  std::string sqliteDirectory;
  std::map<std::string, std::unique_ptr<CRecordDatabase>> databases;

  SFixture() {
    const struct { const char* name; signed char type; int capacity; } variables[] = {
        {"SINCE", eTypeDate, 4}, {"AMOUNT", eTypeInt32, 4}, {"NAME", eTypeText, kNameCapacity},
        {"ACTIVE", eTypeBool8, 1}, {"VISITS", eTypeInt32, 4}};
    // Packs the variables without padding: SINCE at 0, AMOUNT at 4, NAME at 8, ACTIVE at 32,
    // VISITS at 33, 37 bytes together. The record writes below repeat these offsets by hand, so a
    // change in the table has to be made there too.
    int offset = 0;
    for (const auto& variable : variables) {
      rubric.AddVariable(std::make_unique<DVariable>(variable.name, variable.name,
                                                     VariableLayout{variable.type, variable.capacity, 1, offset, 0}));
      offset += variable.capacity;
    }
    records = std::make_unique<CRecordSet>(rubric.GetRecordSize());
    const char* const surnames[] = {"Dupont", "Martin", "Bernard", "Favre", "Keller", "Meier", "Durand", "Petit"};
    std::mt19937_64 random(20261225);
    for (int i = 0; i < kRowCount; ++i) {
      BYTE* record = static_cast<BYTE*>(records->AddRecord());
      // A date is a day byte, a month byte and a 16-bit year. Days stop at 28 so that any month
      // gives a real date.
      record[0] = BYTE(random() % 28 + 1);
      record[1] = BYTE(random() % 12 + 1);
      // Years run from 1990 to 2026, 37 values. The filter's lower bound of 2026-01-01 therefore
      // keeps about one row in 37, some 27,000 of the million.
      orva::WriteBlock<std::uint16_t>(record + 2, std::uint16_t(1990 + random() % 37));
      orva::WriteBlock<std::int32_t>(record + 4, std::int32_t(random() % 100000));
      std::snprintf(reinterpret_cast<char*>(record + 8), kNameCapacity, "%s %u", surnames[random() % 8],
                    unsigned(random() % 100000));
      record[8 + kNameCapacity] = BYTE(random() % 2);
      // VISITS starts at byte 33, which is not a multiple of four, so it is written through
      // WriteBlock and not through a cast pointer.
      orva::WriteBlock<std::int32_t>(record + 9 + kNameCapacity, std::int32_t(random() % 10));
    }
    // Since 2026-01-01 and amount > 50000 and name contains "dupont" and active and visits <> 3.
    filter = std::make_unique<CCondition>();
    filter->SetType(CCondition::eGroup);
    const struct { const char* variable; WORD relation; } tests[] = {
        {"SINCE", kDateFrom}, {"AMOUNT", kInt32Greater}, {"NAME", kTextContains}, {"ACTIVE", kBool8Is},
        {"VISITS", kInt32Different}};
    for (const auto& each : tests) {
      auto* test = new CCondition();
      test->SetVariable(each.variable);
      test->m_relation = each.relation;
      filter->AddConjCondition(test);
    }
    // Walks the children in the order of tests[] and gives each its parameter in the form of its
    // column's type. Reordering that table without these lines would put a value under the wrong
    // relation.
    CCondition* test = filter->m_firstChild;
    test->m_param[0] = 1, test->m_param[1] = 1, orva::WriteBlock<std::uint16_t>(test->m_param + 2, 2026);
    orva::WriteBlock<std::int32_t>((test = test->m_next)->m_param, 50000);
    orva::WriteBlockText((test = test->m_next)->m_param, "dupont");
    (test = test->m_next)->m_param[0] = 1;
    orva::WriteBlock<std::int32_t>((test = test->m_next)->m_param, 3);
    // Comes after the variables, relations and parameters are set, and before Run compiles the
    // tree or calls Match on it.
    filter->PreProcess(&rubric, gDefaultRelationsArray);

    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/orva-sqlbench-XXXXXX";
    sqliteDirectory = mkdtemp(pattern) ? pattern : "/tmp";
    Add("sqlite", "sqlite:" + sqliteDirectory + "/records.db");
    // Without the variable no "postgres" entry is made, and Run then skips the two PostgreSQL
    // benchmarks.
    if (const char* conninfo = std::getenv("ORVA_PG_CONNINFO")) Add("postgres", std::string("postgres:") + conninfo);
  }
  ~SFixture() {
    // A table left behind goes with the throw-away server; the next run drops it first anyway.
    if (databases.count("postgres"))
      static_cast<void>(databases["postgres"]->Execute("DROP TABLE IF EXISTS clients_bench"));
    // The database objects are destroyed while the directory that holds the SQLite file still
    // exists.
    databases.clear();
    std::filesystem::remove_all(sqliteDirectory);
  }

  // Enters a database in the map only once its table is loaded, so finding `kind` there means that
  // it can be queried. A failed open returns without a message here; Run reports it as not
  // available.
  void Add(const std::string& kind, const std::string& name) {
    std::unique_ptr<CRecordDatabase> database;
    CColumnMapping mapping(rubric);
    if (!OpenRecordDatabase(name, database)) return;
    // A table that cannot be dropped makes the load below fail, which says why.
    static_cast<void>(database->Execute("DROP TABLE IF EXISTS clients_bench"));
    if (const orva::Result loaded = database->Load("clients_bench", mapping, *records); !loaded) {
      std::fprintf(stderr, "%s: %s\n", kind.c_str(), loaded.message.c_str());
      return;
    }
    // The index is built after the load, so inserting the rows does not have to maintain it, and
    // ANALYZE then gives the planner its statistics. A failure here is printed, but the database
    // still takes part.
    for (const char* statement : {"CREATE INDEX clients_bench_since ON clients_bench (\"SINCE\")", "ANALYZE"})
      if (const orva::Result done = database->Execute(statement); !done)
        std::fprintf(stderr, "%s: %s\n", kind.c_str(), done.message.c_str());
    databases[kind] = std::move(database);
  }
};

// Built on the first call, which comes from Run, after main has checked the relation catalogue and
// before the timed loop starts.
SFixture& Fixture() {
  static SFixture fixture;
  return fixture;
}

// Keyed by benchmark function name, such as "BM_SqliteInDatabase". The values are real time per
// iteration in the benchmark's own unit, milliseconds here; only their quotients are used.
std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}
// A way that was skipped or failed leaves no entry, so main compares only counts that were really
// obtained.
std::map<std::string, std::int64_t>& Counts() {
  static std::map<std::string, std::int64_t> counts;
  return counts;
}

// Rows selected by `compiled`, then Match on each (a no-op filter for exact clauses).
void Run(benchmark::State& state, const std::string& kind, bool inDatabase) {
  SFixture& fixture = Fixture();
  // Looks with count() first, because operator[] would insert a null pointer for a missing kind.
  if (!fixture.databases.count(kind)) {
    state.SkipWithError((kind + " is not available").c_str());
    return;
  }
  CRecordDatabase& database = *fixture.databases[kind];
  CColumnMapping mapping(fixture.rubric);
  // The in-memory way selects every row and, with `exact` false, leaves the whole decision to
  // Match. The other way replaces this with the compiled clause.
  SCompiledFilter compiled{"(1=1)", {}, false};
  if (inDatabase) compiled = CompileFilter(*fixture.filter, fixture.rubric, *gDefaultRelationsArray, mapping,
                                           {database.GetDialect(), {}});
  std::int64_t count = 0;
  for (auto _ : state) {
    // Made anew in each iteration, so the time covers fetching the rows into memory as well as
    // testing them.
    CRecordSet rows(fixture.rubric.GetRecordSize());
    if (const orva::Result selected = database.Select("clients_bench", mapping, compiled, rows); !selected) {
      state.SkipWithError(selected.message.c_str());
      return;
    }
    count = 0;
    // An exact clause adds 1 per row without calling Match; otherwise a row adds 1 or 0 by its
    // result.
    for (int i = 0; i < rows.GetCount(); ++i) count += compiled.exact || fixture.filter->Match(rows.GetRecord(i));
    benchmark::DoNotOptimize(count);
  }
  const std::string name = kind + (inDatabase ? " in the database" : " read and tested in memory");
  Counts()[name] = count;
  state.counters["matches"] = double(count);
}

void BM_SqliteInDatabase(benchmark::State& state) { Run(state, "sqlite", true); }
void BM_SqliteInMemory(benchmark::State& state) { Run(state, "sqlite", false); }
void BM_PostgresInDatabase(benchmark::State& state) { Run(state, "postgres", true); }
void BM_PostgresInMemory(benchmark::State& state) { Run(state, "postgres", false); }

// Real time is used because a PostgreSQL server works in another process, whose CPU time is not
// counted in this one.
BENCHMARK(BM_SqliteInDatabase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_SqliteInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PostgresInDatabase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PostgresInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Run is the reporter's own type here, not the function above. function_name leaves out
    // suffixes such as the minimum time, so main can look the entries up by plain name.
    for (const Run& run : runs) Seconds()[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Has to precede the benchmarks, since they dereference this pointer.
  if (!gDefaultRelationsArray) {
    std::fprintf(stderr, "the relation catalogue is not built\n");
    return 1;
  }
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // No count is negative, so -1 marks that there is nothing to compare yet, and a count of zero
  // still takes part.
  std::int64_t first = -1;
  for (const auto& [name, count] : Counts()) {
    std::printf("%s: %lld matches\n", name.c_str(), static_cast<long long>(count));
    if (first >= 0 && count != first) {
      std::fprintf(stderr, "the ways disagree on the matches\n");
      return 1;
    }
    first = count;
  }
  for (const char* kind : {"Sqlite", "Postgres"}) {
    // The key is put together from the function names, so renaming a benchmark means changing this
    // too. An entry without a time reads as 0 and gets no ratio; 600 ms against 20 ms prints 30.0.
    const double inDatabase = Seconds()[std::string("BM_") + kind + "InDatabase"];
    const double inMemory = Seconds()[std::string("BM_") + kind + "InMemory"];
    if (inDatabase > 0 && inMemory > 0)
      std::printf("%s: reading every row and testing it in memory takes %.1f times the filter run in the database\n",
                  kind, inMemory / inDatabase);
  }
  benchmark::Shutdown();
  return 0;
}
