// Evaluation of one filter over 1,000,000 records, every way interleaved round by round: the
// library's Match after PreProcess, its batch MatchMany on one thread and on every core, a
// hand-written loop with the filter's parameters as constants and the same loop reading them at
// run time, SQLite over an in-memory table of the same rows (prepared, no index), and the
// memory floor (a sum over every 8-byte word of the records). Each ratio is the median of the
// per-round ratios, with its range. Then MatchMany on 1, 2, 4 and 8 threads beside an
// arithmetic spin and the memory floor cut and shared out the same way on the same pool, and
// the growth with the record count and the filter size.
// Every way must find the same matching count; the times are printed, never asserted.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <thread>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/ConditionProgram.h"
#include "dictionary/WorkerPool.h"
#include "dictionary/Rubric.h"
#include "platform/AsciiCase.h"
#include "relations/Catalogue.h"

namespace {

using orva::CConditionProgram;
using orva::CWorkerPool;
using orva::UpperAscii;

constexpr std::size_t kRecordCount = 1'000'000;
// The capacity includes the terminating zero, so a name has at most 31 bytes.
constexpr int kNameCapacity = 32;

// The record layout: a 64-bit decimal amount, a date, a name, a one-byte boolean, a count.
constexpr int kAmountOffset = 0;
// The date takes bytes 8 to 11: day, month, and a two-byte year.
constexpr int kDateOffset = 8;
constexpr int kNameOffset = 12;
constexpr int kFlagOffset = kNameOffset + kNameCapacity;
// The fields are packed: the flag is at 44, the count at 45, and a record is 49 bytes long.
// Numbers are therefore often unaligned, which is why they are copied with memcpy instead of being
// read through a typed pointer.
constexpr int kCountOffset = kFlagOffset + 1;
constexpr int kRecordSize = kCountOffset + 4;

// The filter: (amount > 500 and date in the second quarter and name contains "dupont")
//             or (flag is true and count differs from 3).
constexpr std::int64_t kAmountLimit = 500LL * 10'000'000;  // ten-millionths
// Quarters count from 0, as (month - 1) / 3 gives them: April to June are 1.
constexpr std::int32_t kQuarter = 1;
constexpr const char kNamePart[] = "dupont";
constexpr std::int32_t kCountOther = 3;

// Relation indices of the default catalogue (a persistent numbering).
constexpr WORD kDecimal64Greater = 57;
// Each relation has to suit the type of the variable that AddFiveTests pairs it with.
constexpr WORD kDateInQuarter = 50;
constexpr WORD kTextContains = 126;
constexpr WORD kBool8Is = 65;
constexpr WORD kInt32Different = 5;

// The one source of both the binary records and the SQLite table, so that the ways search the same
// data.
struct SRow {
  std::int64_t amount;
  int day, month, year;
  std::string name;
  int flag;
  std::int32_t count;
};

// "Dupont" and "DUPONTEL" both contain the wanted part once case is ignored, so about one name in
// six passes that test.
const char* const kSurnames[] = {"Dupont", "Martin", "Bernard", "Müller", "Meier", "Schneider", "Durand", "Petit",
                                 "Lefebvre", "DUPONTEL", "Favre", "Keller"};
const char* const kFirstNames[] = {"Anne", "Jean", "Marie", "Pierre", "Hans", "Ursula", "Luc", "Claire"};

std::vector<SRow> MakeRows(std::size_t count) {
  // A fixed seed keeps the rows, and so the matching count, the same from run to run.
  std::mt19937_64 random(20240229);
  std::vector<SRow> rows(count);
  for (SRow& row : rows) {
    // In ten-millionths this runs from -1,000 to just under 99,000, so about 98.5% of the amounts
    // exceed the limit of 500 and the date test is reached often.
    row.amount = std::int64_t(random() % 1'000'000'000'000ULL) - 10'000'000'000LL;
    row.day = int(random() % 28) + 1;
    row.month = int(random() % 12) + 1;
    row.year = 1990 + int(random() % 40);
    // The longest name has 21 bytes (6 + 1 + 9 + 1 + 4), so none is cut in the record and SQLite
    // sees the same text.
    row.name = std::string(kFirstNames[random() % std::size(kFirstNames)]) + " " +
               kSurnames[random() % std::size(kSurnames)] + " " + std::to_string(random() % 10000);
    row.flag = int(random() % 2);
    row.count = std::int32_t(random() % 10);
  }
  return rows;
}

// The filter is prepared against `rubric`, which is declared before it and is therefore destroyed
// after it.
struct SData {
  std::vector<SRow> rows = MakeRows(kRecordCount);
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

  void BuildRecords() { records = RecordsOf(rows); }

  static std::vector<BYTE> RecordsOf(const std::vector<SRow>& rows) {
    // The buffer starts as zeros, which also supplies the zeros after each name.
    std::vector<BYTE> records(rows.size() * kRecordSize, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      BYTE* record = &records[i * kRecordSize];
      const SRow& row = rows[i];
      std::memcpy(record + kAmountOffset, &row.amount, 8);
      record[kDateOffset] = BYTE(row.day);
      record[kDateOffset + 1] = BYTE(row.month);
      const auto year = std::uint16_t(row.year);
      std::memcpy(record + kDateOffset + 2, &year, 2);
      // Leaving out the last byte of the field keeps a terminating zero even for a name that is
      // too long.
      std::memcpy(record + kNameOffset, row.name.data(), std::min<std::size_t>(row.name.size(), kNameCapacity - 1));
      record[kFlagOffset] = BYTE(row.flag);
      std::memcpy(record + kCountOffset, &row.count, 4);
    }
    return records;
  }

  template <typename T>
    requires std::is_trivially_copyable_v<T>
  static void AddTest(CCondition& group, const char* variable, WORD relation, T param, CCondition::Conj conj) {
    // The group takes the test over. The parameter is copied byte for byte, hence the constraint
    // on T, and it must fit into m_param.
    auto* test = new CCondition;
    test->SetVariable(variable);
    test->m_relation = relation;
    test->m_conj = conj;
    std::memcpy(test->m_param, &param, sizeof param);
    group.AddConjCondition(test);
  }

  // The five tests of the filter, the constants shifted by `variant` so that copies differ.
  static void AddFiveTests(CCondition& group, int variant, CCondition::Conj firstConj) {
    // "And" binds before "or", so the one eOr on the fourth test splits the flat list into (1 and
    // 2 and 3) or (4 and 5). Variant 3, for example, asks for an amount over 503, quarter (1 + 3)
    // % 4 = 0 and a count other than 6.
    AddTest(group, "AMOUNT", kDecimal64Greater, kAmountLimit + variant * 10'000'000LL, firstConj);
    AddTest(group, "SINCE", kDateInQuarter, std::int32_t((kQuarter + variant) % 4), CCondition::eAnd);
    // An array passed by value would decay to a pointer, and AddTest would copy the address. The
    // std::array carries the seven bytes themselves, with the terminating zero.
    std::array<char, sizeof kNamePart> namePart;
    std::memcpy(namePart.data(), kNamePart, sizeof kNamePart);
    AddTest(group, "NAME", kTextContains, namePart, CCondition::eAnd);
    AddTest(group, "ACTIVE", kBool8Is, BYTE(1), CCondition::eOr);
    AddTest(group, "VISITS", kInt32Different, std::int32_t(kCountOther + variant), CCondition::eAnd);
  }

  // A filter of `tests` tests: one, or groups of the five joined by "or".
  std::unique_ptr<CCondition> FilterOf(int tests) {
    auto root = std::make_unique<CCondition>();
    root->SetType(CCondition::eGroup);
    if (tests == 1) {
      AddTest(*root, "AMOUNT", kDecimal64Greater, kAmountLimit, CCondition::eAnd);
    } else {
      // Sizes other than 1 should be multiples of five: 20 gives 4 groups and 100 gives 20, while
      // a remainder would be dropped.
      for (int variant = 0; variant < tests / 5; ++variant) {
        auto* group = new CCondition;
        group->SetType(CCondition::eGroup);
        AddFiveTests(*group, variant, CCondition::eAnd);
        group->m_conj = variant ? CCondition::eOr : CCondition::eAnd;
        root->AddConjCondition(group);
      }
    }
    // Preparation comes last, once the tree is complete.
    root->PreProcess(&rubric, gDefaultRelationsArray);
    return root;
  }

  void BuildFilter() {
    // The name also serves as the label. It has to be the one that AddFiveTests uses.
    const auto add = [this](const char* name, signed char type, int capacity, int offset) {
      rubric.AddVariable(std::make_unique<DVariable>(name, name, VariableLayout{type, capacity, 1, offset, 0}));
    };
    // Types, sizes and offsets describe what RecordsOf writes; the two must change together.
    add("AMOUNT", eTypeDecimal64, 8, kAmountOffset);
    add("SINCE", eTypeDate, 4, kDateOffset);
    add("NAME", eTypeText, kNameCapacity, kNameOffset);
    add("ACTIVE", eTypeBool8, 1, kFlagOffset);
    add("VISITS", eTypeInt32, 4, kCountOffset);
    filter.SetType(CCondition::eGroup);
    AddFiveTests(filter, 0, CCondition::eAnd);
    // The variables have to be in the rubric by now, since the tests refer to them by name.
    filter.PreProcess(&rubric, gDefaultRelationsArray);
  }

  void Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s\n", error);
      sqlite3_free(error);
      // A failed statement ends the program, as figures from a partly filled table would mean
      // nothing.
      std::exit(1);
    }
  }

  void BuildTable() {
    sqlite3_open(":memory:", &db);
    Exec("CREATE TABLE clients(amount INTEGER, day INTEGER, month INTEGER, year INTEGER, name TEXT,"
         " active INTEGER, visits INTEGER)");
    // One transaction around the million inserts avoids a commit for each row.
    Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO clients VALUES(?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const SRow& row : rows) {
      sqlite3_bind_int64(insert, 1, row.amount);
      sqlite3_bind_int(insert, 2, row.day);
      sqlite3_bind_int(insert, 3, row.month);
      sqlite3_bind_int(insert, 4, row.year);
      // SQLITE_STATIC makes SQLite use the text in place; `rows` keeps it unchanged while the
      // statement runs.
      sqlite3_bind_text(insert, 5, row.name.c_str(), int(row.name.size()), SQLITE_STATIC);
      sqlite3_bind_int(insert, 6, row.flag);
      sqlite3_bind_int(insert, 7, row.count);
      sqlite3_step(insert);
      // A statement must be reset before its parameters can be bound again for the next row.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
  }
};

SData& Data() {
  // Built on the first call, not at program start, so that main can first check that the catalogue
  // exists.
  static SData data;
  return data;
}

// The filter's parameters as the hand loop reads them at run time.
struct SHandParams {
  std::int64_t amountLimit;
  std::int32_t quarter;
  // Must already be in upper case, because NameContains folds only the name.
  char upperPart[kNameCapacity];
  std::size_t partLength;
  std::int32_t countOther;
};

// Kept where the optimiser cannot see its values, as an evaluator's parameters would be.
SHandParams gRuntimeParams;

// Taking the array by reference lets the same search serve a constant part and one held in
// SHandParams.
template <typename Part>
bool NameContains(const BYTE* name, const Part& upperPart, std::size_t partLength) {
  // The bound keeps the scan inside the field even if a name had no terminating zero.
  const std::size_t length = strnlen(reinterpret_cast<const char*>(name), kNameCapacity);
  // Adding on the left avoids the unsigned difference length - partLength, which would wrap for a
  // name shorter than the part. In "Anne Dupont 7" (13 bytes) a part of 6 can start at 0 to 7 and
  // is found at 5.
  for (std::size_t start = 0; start + partLength <= length; ++start) {
    std::size_t i = 0;
    while (i < partLength && UpperAscii(name[start + i]) == BYTE(upperPart[i])) ++i;
    if (i == partLength) return true;
  }
  return false;
}

bool ConstantPredicate(const BYTE* record) {
  static constexpr char kUpperPart[] = "DUPONT";
  std::int64_t amount;
  std::memcpy(&amount, record + kAmountOffset, 8);
  std::int32_t count;
  std::memcpy(&count, record + kCountOffset, 4);
  // The cheap comparisons come first, so the name is searched only when amount and quarter have
  // passed. Months 4 to 6 give 1 in the integer division, month 7 gives 2.
  return (amount > kAmountLimit && (record[kDateOffset + 1] - 1) / 3 == kQuarter &&
          NameContains(record + kNameOffset, kUpperPart, sizeof kUpperPart - 1)) ||
         (record[kFlagOffset] != 0 && count != kCountOther);
}

// The same expression as in ConstantPredicate with the values read from `params`; both must stay
// alike for their comparison to mean anything.
bool RuntimePredicate(const BYTE* record, const SHandParams& params) {
  std::int64_t amount;
  std::memcpy(&amount, record + kAmountOffset, 8);
  std::int32_t count;
  std::memcpy(&count, record + kCountOffset, 4);
  return (amount > params.amountLimit && (record[kDateOffset + 1] - 1) / 3 == params.quarter &&
          NameContains(record + kNameOffset, params.upperPart, params.partLength)) ||
         (record[kFlagOffset] != 0 && count != params.countOther);
}

std::int64_t CountByMatch(const SData& data, const CCondition& filter, std::size_t count) {
  std::int64_t found = 0;
  // Match adds 1 or 0 for each record. `count` must not exceed the number of records held.
  for (std::size_t i = 0; i < count; ++i) found += filter.Match(&data.records[i * kRecordSize]);
  return found;
}

std::vector<std::size_t>& MatchBuffer() {
  // Kept between calls, so that in CompareWays the buffer grows in the warm-up round and the
  // measured rounds contain no allocation.
  static std::vector<std::size_t> matches;
  return matches;
}

std::int64_t CountByBatch(const SData& data, const CCondition& filter, std::size_t count, unsigned threads) {
  std::vector<std::size_t>& matches = MatchBuffer();
  // One place per record, since all of them could match. The buffer never shrinks.
  if (matches.size() < count) matches.resize(count);
  return std::int64_t(filter.MatchMany(data.records.data(), kRecordSize, count, matches.data(), threads));
}

std::int64_t CountByHandConstant(const SData& data) {
  std::int64_t found = 0;
  for (std::size_t i = 0; i < kRecordCount; ++i) found += ConstantPredicate(&data.records[i * kRecordSize]);
  return found;
}

std::int64_t CountByHandRuntime(const SData& data) {
  const SHandParams& params = gRuntimeParams;
  std::int64_t found = 0;
  for (std::size_t i = 0; i < kRecordCount; ++i) found += RuntimePredicate(&data.records[i * kRecordSize], params);
  return found;
}

// The sum of every 8-byte word of the records, in the chunks of MatchMany on its pool of
// threads: what reading them from memory costs. It finds no count (-1).
std::int64_t MemoryFloor(const SData& data, unsigned threads) {
  constexpr std::size_t kChunkBytes = CConditionProgram::kChunkRecords * kRecordSize;
  const std::size_t bytes = data.records.size();
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> total{0};
  const std::function<void()> work = [&] {
    std::uint64_t sum = 0;
    for (std::size_t chunk; (chunk = next.fetch_add(1, std::memory_order_relaxed)) * kChunkBytes < bytes;) {
      const std::size_t end = std::min(bytes, (chunk + 1) * kChunkBytes);
      for (std::size_t at = chunk * kChunkBytes; at + 8 <= end; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, &data.records[at], 8);
        sum += word;
      }
    }
    total += sum;
  };
  CWorkerPool::Run(work, threads - 1);
  benchmark::DoNotOptimize(total.load());
  return -1;
}

// The query is prepared once, so parsing and planning are not timed. It has to be finalized before
// the database closes, which holds here: it is local to CompareWays, while the database lives in
// static data.
struct SSqlite {
  sqlite3_stmt* query = nullptr;
  explicit SSqlite(SData& data) {
    // The division of integers truncates as in the C++ loops, and LIKE ignores the case of ASCII
    // letters by default, so the condition selects the same rows as the filter.
    sqlite3_prepare_v2(data.db,
                       "SELECT count(*) FROM clients WHERE (amount > ?1 AND (month - 1) / 3 = ?2 AND name LIKE ?3)"
                       " OR (active <> 0 AND visits <> ?4)",
                       -1, &query, nullptr);
    const std::string pattern = std::string("%") + kNamePart + "%";
    sqlite3_bind_int64(query, 1, kAmountLimit);
    sqlite3_bind_int(query, 2, kQuarter);
    // SQLITE_TRANSIENT makes SQLite keep its own copy, needed because `pattern` is gone when the
    // constructor ends.
    sqlite3_bind_text(query, 3, pattern.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(query, 4, kCountOther);
  }
  ~SSqlite() { sqlite3_finalize(query); }
  std::int64_t Count() {
    // A count gives exactly one row. Its value must be read before the reset, which also readies
    // the query for the next round.
    sqlite3_step(query);
    const std::int64_t count = sqlite3_column_int64(query, 0);
    sqlite3_reset(query);
    return count;
  }
};

// The clock is steady, so a change of the system time cannot distort a figure. The indirect call
// happens once per pass over the records, not once per record.
double SecondsOf(const std::function<std::int64_t()>& way, std::int64_t& count) {
  const auto start = std::chrono::steady_clock::now();
  count = way();
  benchmark::DoNotOptimize(count);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct SSpread {
  double median, low, high;
};

// Takes a copy because it sorts. The median of 15 values is the one at index 7; for an even number
// it is the upper of the middle two. The list must not be empty.
SSpread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

struct SWay {
  const char* name;
  std::function<std::int64_t()> run;
  std::vector<double> seconds;
};

int CompareWays(SData& data, int rounds) {
  SSqlite sqlite(data);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<SWay> ways = {
      {"Match", [&] { return CountByMatch(data, data.filter, kRecordCount); }, {}},
      {"MatchMany, 1 thread", [&] { return CountByBatch(data, data.filter, kRecordCount, 1); }, {}},
      {"MatchMany, all cores", [&] { return CountByBatch(data, data.filter, kRecordCount, 0); }, {}},
      {"hand loop, constants", [&] { return CountByHandConstant(data); }, {}},
      {"hand loop, run-time", [&] { return CountByHandRuntime(data); }, {}},
      {"SQLite", [&] { return sqlite.Count(); }, {}},
      {"memory floor", [&] { return MemoryFloor(data, 1); }, {}},
  };
  std::int64_t expected = -1;
  for (int round = 0; round <= rounds; ++round) {  // round 0 warms the caches and is not kept
    for (SWay& way : ways) {
      std::int64_t count = 0;
      const double seconds = SecondsOf(way.run, count);
      if (count >= 0 && expected < 0) expected = count;
      if (count >= 0 && count != expected) {
        std::fprintf(stderr, "%s finds %lld records, the first way %lld\n", way.name, static_cast<long long>(count),
                     static_cast<long long>(expected));
        return 1;
      }
      if (round > 0) way.seconds.push_back(seconds);
    }
  }
  std::printf("five-test filter over %zu records, %lld matching, %d rounds, %u cores\n\n", kRecordCount,
              static_cast<long long>(expected), rounds, cores);
  for (const SWay& way : ways) {
    const SSpread spread = SpreadOf(way.seconds);
    std::printf("  %-22s %8.2f ms  (%.2f .. %.2f)\n", way.name, spread.median * 1e3, spread.low * 1e3, spread.high * 1e3);
  }
  auto ratio = [&ways](std::size_t a, std::size_t b) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < ways[a].seconds.size(); ++round)
      ratios.push_back(ways[a].seconds[round] / ways[b].seconds[round]);
    return SpreadOf(ratios);
  };
  struct SRatio {
    const char* text;
    std::size_t a, b;
    const char* target;
  };
  const SRatio ratios[] = {
      {"Match / hand loop, run-time", 0, 4, ""},
      {"MatchMany / Match", 1, 0, ""},
      {"MatchMany / hand loop, run-time", 1, 4, "at most 0.9"},
      {"MatchMany / hand loop, constants", 1, 3, "at most 1.3"},
      {"SQLite / MatchMany", 5, 1, "at least 20"},
      {"MatchMany / memory floor", 1, 6, "at most 2.5"},
      {"MatchMany 1 thread / all cores", 1, 2, ""},
  };
  std::printf("\nmedian of the per-round ratios (range):\n");
  for (const SRatio& r : ratios) {
    const SSpread spread = ratio(r.a, r.b);
    std::printf("  %-34s %6.2f  (%.2f .. %.2f)  %s\n", r.text, spread.median, spread.low, spread.high, r.target);
  }
  return 0;
}

// Nanoseconds per record of Match and of MatchMany on one thread, medians of a few runs, for
// growing record counts and filter sizes: both should stay flat with the count and grow with
// the number of tests.
int ShowGrowth(SData& data) {
  std::printf("\nnanoseconds per record (median of 5 runs): Match / MatchMany, one thread\n");
  std::printf("  %-10s", "records");
  const int sizes[] = {1, 5, 20, 100};
  for (int tests : sizes) std::printf("  %9d tests     ", tests);
  std::printf("\n");
  std::vector<std::unique_ptr<CCondition>> filters;
  for (int tests : sizes) filters.push_back(data.FilterOf(tests));
  // The larger sets repeat the sample records.
  const std::size_t counts[] = {10'000, 100'000, 1'000'000, 10'000'000};
  // The sample is moved out and kept whole, as the source for each size; `data.records` is
  // refilled from it.
  std::vector<BYTE> sample = std::move(data.records);
  for (std::size_t count : counts) {
    data.records.resize(count * kRecordSize);
    // Copies the sample end to end and cuts the last copy to fit: 10,000 records take its first
    // 490,000 bytes, 10,000,000 take ten full copies.
    for (std::size_t at = 0; at < data.records.size(); at += sample.size())
      std::memcpy(&data.records[at], sample.data(), std::min(sample.size(), data.records.size() - at));
    std::printf("  %-10zu", count);
    for (const auto& filter : filters) {
      std::vector<double> match, batch;
      const int runs = count >= 10'000'000 ? 3 : 5;
      for (int run = 0; run < runs; ++run) {
        std::int64_t byMatch = 0, byBatch = 0;
        match.push_back(SecondsOf([&] { return CountByMatch(data, *filter, count); }, byMatch));
        batch.push_back(SecondsOf([&] { return CountByBatch(data, *filter, count, 1); }, byBatch));
        // The batch must agree with Match for each size and filter, as times of differing results
        // could not be compared.
        if (byMatch != byBatch) {
          std::fprintf(stderr, "MatchMany finds %lld records, Match %lld\n", static_cast<long long>(byBatch),
                       static_cast<long long>(byMatch));
          return 1;
        }
      }
      // Seconds to nanoseconds, per record: 5 ms over 1,000,000 records are 5 ns.
      std::printf("  %7.2f / %-7.2f ", SpreadOf(match).median * 1e9 / double(count),
                  SpreadOf(batch).median * 1e9 / double(count));
    }
    std::printf("\n");
    // Shows each row as soon as it is complete, as the larger counts take a while.
    std::fflush(stdout);
  }
  // Gives the data back its original million records.
  data.records = std::move(sample);
  return 0;
}

// Pure arithmetic cut into as many chunks as MatchMany cuts the records into, handed out the
// same way (an atomic counter) on the same pool of threads, each chunk `steps` long: what the
// machine's free cores give right now, against which the evaluation's scaling is read.
std::int64_t Spin(unsigned threads, std::size_t steps) {
  constexpr std::size_t kChunks = (kRecordCount + CConditionProgram::kChunkRecords - 1) / CConditionProgram::kChunkRecords;
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> total{0};
  const std::function<void()> work = [&] {
    std::uint64_t state = 88172645463325252u, sum = 0;
    while (next.fetch_add(1, std::memory_order_relaxed) < kChunks)
      for (std::size_t step = 0; step < steps; ++step) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        sum += state;
      }
    total += sum;
  };
  CWorkerPool::Run(work, threads - 1);
  benchmark::DoNotOptimize(total.load());
  return -1;
}

// Thread efficiency (speed-up over one thread, divided by the threads) of MatchMany and of the
// spin, measured in interleaved rounds; their quotient does not count a busy machine against
// the library. The spin is made to last as long as MatchMany on one thread, so that both pay
// the same for waking the threads. The memory floor on as many threads says how much of the
// evaluation's loss the memory itself sets.
int ShowThreadEfficiency(SData& data, int rounds) {
  std::vector<double> batchTimes, spinTimes;
  constexpr std::size_t kTrialSteps = 2000;
  for (int run = 0; run < 7; ++run) {
    std::int64_t count = 0;
    batchTimes.push_back(SecondsOf([&] { return CountByBatch(data, data.filter, kRecordCount, 1); }, count));
    spinTimes.push_back(SecondsOf([] { return Spin(1, kTrialSteps); }, count));
  }
  const auto steps =
      std::max<std::size_t>(1, std::size_t(double(kTrialSteps) * SpreadOf(batchTimes).median / SpreadOf(spinTimes).median));
  std::printf("\nthreads, median of %d interleaved rounds: milliseconds of MatchMany, of the spin (%zu steps a chunk)"
              " and of the memory floor; thread efficiency of each; MatchMany / spin\n",
              rounds, steps);
  struct SWays {
    std::vector<double> batch, spin, floor;
  };
  const unsigned threadCounts[] = {1, 2, 4, 8};
  std::vector<SWays> times(std::size(threadCounts));
  for (int round = 0; round <= rounds; ++round) {
    for (std::size_t at = 0; at < std::size(threadCounts); ++at) {
      const unsigned threads = threadCounts[at];
      const std::function<std::int64_t()> ways[] = {
          [&] { return CountByBatch(data, data.filter, kRecordCount, threads); },
          [&] { return Spin(threads, steps); },
          [&] { return MemoryFloor(data, threads); },
      };
      // The way that comes first finds the threads parked longest, which wakes them slower:
      // each round another way comes first.
      double seconds[std::size(ways)];
      for (std::size_t k = 0; k < std::size(ways); ++k) {
        const std::size_t way = (std::size_t(round) + k) % std::size(ways);
        std::int64_t count = 0;
        seconds[way] = SecondsOf(ways[way], count);
      }
      if (round == 0) continue;  // warms the caches and starts the cores
      times[at].batch.push_back(seconds[0]);
      times[at].spin.push_back(seconds[1]);
      times[at].floor.push_back(seconds[2]);
    }
  }
  const SWays& one = times[0];
  for (std::size_t at = 0; at < std::size(threadCounts); ++at) {
    const unsigned threads = threadCounts[at];
    const SWays& many = times[at];
    auto efficiency = [threads](const std::vector<double>& oneThread, const std::vector<double>& threaded) {
      return SpreadOf(oneThread).median / SpreadOf(threaded).median / threads;
    };
    const double batch = efficiency(one.batch, many.batch), spin = efficiency(one.spin, many.spin);
    std::printf("  %u: %6.2f / %6.2f / %5.2f ms; MatchMany %.2f, spin %.2f, floor %.2f; MatchMany / spin %.2f%s\n",
                threads, SpreadOf(many.batch).median * 1e3, SpreadOf(many.spin).median * 1e3,
                SpreadOf(many.floor).median * 1e3, batch, spin, efficiency(one.floor, many.floor), batch / spin,
                threads == 8 ? "  (at least 0.9)" : "");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gDefaultRelationsArray) {
    std::fprintf(stderr, "the relation catalogue is not built\n");
    return 1;
  }
  int rounds = 15;
  if (argc > 1) rounds = std::max(1, std::atoi(argv[1]));
  gRuntimeParams = {kAmountLimit, kQuarter, "DUPONT", std::strlen("DUPONT"), kCountOther};
  benchmark::DoNotOptimize(&gRuntimeParams);
  SData& data = Data();
  if (const int failed = CompareWays(data, rounds)) return failed;
  if (const int failed = ShowThreadEfficiency(data, rounds)) return failed;
  return ShowGrowth(data);
}
