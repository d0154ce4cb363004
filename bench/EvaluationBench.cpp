// Evaluation of one filter over 1,000,000 records, three ways in one run: the library's
// CCondition::Match after PreProcess, a hand-written loop with the same predicate on the same
// record buffers (the practical limit), and SQLite over an in-memory table of the same rows.
// Prints the ratios; the three must agree on the matching count, the times are not asserted.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/Rubric.h"
#include "relations/Catalogue.h"

namespace {

constexpr int kRecordCount = 1'000'000;
constexpr int kNameCapacity = 32;

// The record layout: a 64-bit decimal amount, a date, a name, a one-byte boolean, a count.
constexpr int kAmountOffset = 0;
constexpr int kDateOffset = 8;
constexpr int kNameOffset = 12;
constexpr int kFlagOffset = kNameOffset + kNameCapacity;
constexpr int kCountOffset = kFlagOffset + 1;
constexpr int kRecordSize = kCountOffset + 4;

// The filter: (amount > 500 and date in the second quarter and name contains "dupont")
//             or (flag is true and count differs from 3).
constexpr std::int64_t kAmountLimit = 500LL * 10'000'000;  // ten-millionths
constexpr std::int32_t kQuarter = 1;
constexpr const char kNamePart[] = "dupont";
constexpr std::int32_t kCountOther = 3;

// Relation indices of the default catalogue (a persistent numbering).
constexpr WORD kDecimal64Greater = 57;
constexpr WORD kDateInQuarter = 50;
constexpr WORD kTextContains = 126;
constexpr WORD kBool8Is = 65;
constexpr WORD kInt32Different = 5;

struct SRow {
  std::int64_t amount;
  int day, month, year;
  std::string name;
  int flag;
  std::int32_t count;
};

const char* const kSurnames[] = {"Dupont", "Martin", "Bernard", "Müller", "Meier", "Schneider", "Durand", "Petit",
                                 "Lefebvre", "DUPONTEL", "Favre", "Keller"};
const char* const kFirstNames[] = {"Anne", "Jean", "Marie", "Pierre", "Hans", "Ursula", "Luc", "Claire"};

std::vector<SRow> MakeRows() {
  std::mt19937_64 random(20240229);
  std::vector<SRow> rows(kRecordCount);
  for (SRow& row : rows) {
    row.amount = std::int64_t(random() % 1'000'000'000'000ULL) - 10'000'000'000LL;
    row.day = int(random() % 28) + 1;
    row.month = int(random() % 12) + 1;
    row.year = 1990 + int(random() % 40);
    row.name = std::string(kFirstNames[random() % std::size(kFirstNames)]) + " " +
               kSurnames[random() % std::size(kSurnames)] + " " + std::to_string(random() % 10000);
    row.flag = int(random() % 2);
    row.count = std::int32_t(random() % 10);
  }
  return rows;
}

struct SData {
  std::vector<SRow> rows = MakeRows();
  std::vector<BYTE> records;
  DRubric rubric{"CLIENTS", "Clients"};
  CCondition filter;
  sqlite3* db = nullptr;

  SData() {
    BuildRecords();
    BuildFilter();
    BuildTable();
  }
  ~SData() { sqlite3_close(db); }

  void BuildRecords() {
    records.assign(std::size_t(kRecordCount) * kRecordSize, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      BYTE* record = &records[i * kRecordSize];
      const SRow& row = rows[i];
      std::memcpy(record + kAmountOffset, &row.amount, 8);
      record[kDateOffset] = BYTE(row.day);
      record[kDateOffset + 1] = BYTE(row.month);
      const auto year = std::uint16_t(row.year);
      std::memcpy(record + kDateOffset + 2, &year, 2);
      std::memcpy(record + kNameOffset, row.name.data(), std::min<std::size_t>(row.name.size(), kNameCapacity - 1));
      record[kFlagOffset] = BYTE(row.flag);
      std::memcpy(record + kCountOffset, &row.count, 4);
    }
  }

  template <typename T>
    requires std::is_trivially_copyable_v<T>
  static void AddTest(CCondition& group, const char* variable, WORD relation, T param, CCondition::Conj conj) {
    auto* test = new CCondition;
    test->SetVariable(variable);
    test->m_relation = relation;
    test->m_conj = conj;
    std::memcpy(test->m_param, &param, sizeof param);
    group.AddConjCondition(test);
  }

  void BuildFilter() {
    const auto add = [this](const char* name, signed char type, int capacity, int offset) {
      rubric.AddVariable(std::make_unique<DVariable>(name, name, VariableLayout{type, capacity, 1, offset, 0}));
    };
    add("AMOUNT", eTypeDecimal64, 8, kAmountOffset);
    add("SINCE", eTypeDate, 4, kDateOffset);
    add("NAME", eTypeText, kNameCapacity, kNameOffset);
    add("ACTIVE", eTypeBool8, 1, kFlagOffset);
    add("VISITS", eTypeInt32, 4, kCountOffset);
    filter.SetType(CCondition::eGroup);
    AddTest(filter, "AMOUNT", kDecimal64Greater, kAmountLimit, CCondition::eAnd);
    AddTest(filter, "SINCE", kDateInQuarter, kQuarter, CCondition::eAnd);
    std::array<char, sizeof kNamePart> namePart;
    std::memcpy(namePart.data(), kNamePart, sizeof kNamePart);
    AddTest(filter, "NAME", kTextContains, namePart, CCondition::eAnd);
    AddTest(filter, "ACTIVE", kBool8Is, BYTE(1), CCondition::eOr);
    AddTest(filter, "VISITS", kInt32Different, kCountOther, CCondition::eAnd);
    filter.PreProcess(&rubric, gDefaultRelationsArray);
  }

  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s\n", error);
      sqlite3_free(error);
      std::exit(1);
    }
  }

  void BuildTable() {
    sqlite3_open(":memory:", &db);
    Exec("CREATE TABLE clients(amount INTEGER, day INTEGER, month INTEGER, year INTEGER, name TEXT,"
         " active INTEGER, visits INTEGER)");
    Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO clients VALUES(?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const SRow& row : rows) {
      sqlite3_bind_int64(insert, 1, row.amount);
      sqlite3_bind_int(insert, 2, row.day);
      sqlite3_bind_int(insert, 3, row.month);
      sqlite3_bind_int(insert, 4, row.year);
      sqlite3_bind_text(insert, 5, row.name.c_str(), int(row.name.size()), SQLITE_STATIC);
      sqlite3_bind_int(insert, 6, row.flag);
      sqlite3_bind_int(insert, 7, row.count);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
  }
};

SData& Data() {
  static SData data;
  return data;
}

std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}
std::map<std::string, std::int64_t>& Counts() {
  static std::map<std::string, std::int64_t> counts;
  return counts;
}

void Record(benchmark::State& state, const char* way, std::int64_t count) {
  Counts()[way] = count;
  state.counters["matches"] = double(count);
  state.SetItemsProcessed(state.iterations() * kRecordCount);
}

void BM_Match(benchmark::State& state) {
  SData& data = Data();
  std::int64_t count = 0;
  for (auto _ : state) {
    count = 0;
    for (std::size_t i = 0; i < std::size_t(kRecordCount); ++i) count += data.filter.Match(&data.records[i * kRecordSize]);
    benchmark::DoNotOptimize(count);
  }
  Record(state, "match", count);
}

BYTE UpperAscii(BYTE ch) { return ch >= 'a' && ch <= 'z' ? BYTE(ch - 0x20) : ch; }

bool NameContains(const BYTE* name) {
  static constexpr char kUpperPart[] = "DUPONT";
  constexpr std::size_t kPartLength = sizeof kUpperPart - 1;
  const std::size_t length = strnlen(reinterpret_cast<const char*>(name), kNameCapacity);
  for (std::size_t start = 0; start + kPartLength <= length; ++start) {
    std::size_t i = 0;
    while (i < kPartLength && UpperAscii(name[start + i]) == BYTE(kUpperPart[i])) ++i;
    if (i == kPartLength) return true;
  }
  return false;
}

bool HandPredicate(const BYTE* record) {
  std::int64_t amount;
  std::memcpy(&amount, record + kAmountOffset, 8);
  std::int32_t count;
  std::memcpy(&count, record + kCountOffset, 4);
  return (amount > kAmountLimit && (record[kDateOffset + 1] - 1) / 3 == kQuarter && NameContains(record + kNameOffset)) ||
         (record[kFlagOffset] != 0 && count != kCountOther);
}

void BM_HandLoop(benchmark::State& state) {
  SData& data = Data();
  std::int64_t count = 0;
  for (auto _ : state) {
    count = 0;
    for (std::size_t i = 0; i < std::size_t(kRecordCount); ++i) count += HandPredicate(&data.records[i * kRecordSize]);
    benchmark::DoNotOptimize(count);
  }
  Record(state, "hand", count);
}

void BM_SQLite(benchmark::State& state) {
  SData& data = Data();
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(data.db,
                     "SELECT count(*) FROM clients WHERE (amount > ?1 AND (month - 1) / 3 = ?2 AND name LIKE ?3)"
                     " OR (active <> 0 AND visits <> ?4)",
                     -1, &query, nullptr);
  const std::string pattern = std::string("%") + kNamePart + "%";
  sqlite3_bind_int64(query, 1, kAmountLimit);
  sqlite3_bind_int(query, 2, kQuarter);
  sqlite3_bind_text(query, 3, pattern.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(query, 4, kCountOther);
  std::int64_t count = 0;
  for (auto _ : state) {
    sqlite3_step(query);
    count = sqlite3_column_int64(query, 0);
    sqlite3_reset(query);
    benchmark::DoNotOptimize(count);
  }
  sqlite3_finalize(query);
  Record(state, "sqlite", count);
}

BENCHMARK(BM_Match)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HandLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SQLite)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps each benchmark's time per iteration for the ratios.
class CRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) Seconds()[run.run_name.function_name] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!gDefaultRelationsArray) {
    std::fprintf(stderr, "the relation catalogue is not built\n");
    return 1;
  }
  Data();
  CRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::map<std::string, std::int64_t>& counts = Counts();
  if (counts.size() == 3 && (counts["match"] != counts["hand"] || counts["match"] != counts["sqlite"])) {
    std::fprintf(stderr, "the three ways disagree: match %lld, hand %lld, sqlite %lld\n",
                 static_cast<long long>(counts["match"]), static_cast<long long>(counts["hand"]),
                 static_cast<long long>(counts["sqlite"]));
    return 1;
  }
  std::map<std::string, double>& seconds = Seconds();
  const double match = seconds["BM_Match"];
  const double hand = seconds["BM_HandLoop"];
  const double sqlite = seconds["BM_SQLite"];
  if (match > 0 && hand > 0 && sqlite > 0) {
    std::printf("\nfilter over %d records, %lld matching\n", kRecordCount, static_cast<long long>(counts["match"]));
    std::printf("Match / hand-written loop: %.2f (target: at most 2)\n", match / hand);
    std::printf("SQLite / Match:            %.2f (target: at least 10)\n", sqlite / match);
  }
  return 0;
}
