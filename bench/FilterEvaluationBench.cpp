// Evaluating a resolved filter tree on mapped records, against a hand-written loop that tests
// the same condition on the same records: the ratio is the cost of the tree walk and the
// relation calls. Filter: (QTY = 42 and AMOUNT >= 500) or (CITY begins with "Gen" and QTY > 200).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "relations/Tests.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kRecordSize = 48;  // QTY int32 at 0, AMOUNT currency at 8, CITY text of 32 at 16

// Builds the data that both benchmarks read. The constructor fills the rubric and the relations,
// writes the records, then assembles the tree. PreProcess comes last because it resolves the
// variable names and relation indices held by the tests.
struct Fixture {
  Fixture() {
    rubric.AddVariable(std::make_unique<DVariable>("QTY", "Qty", VariableLayout{eTypeInt32, 4, 1, 0, 0}));
    rubric.AddVariable(std::make_unique<DVariable>("AMOUNT", "Amount", VariableLayout{eTypeCurrency, 8, 1, 8, 0}));
    rubric.AddVariable(std::make_unique<DVariable>("CITY", "City", VariableLayout{eTypeText, 32, 1, 16, 0}));
    // A row's position here is the relation index passed to Test and Text below: 1 and 2 for the
    // first group, 3 and 4 for the second. Row 0 is a filler, so inserting or moving a row means
    // renumbering those calls.
    const struct {
      LONG type;
      RelTestFunction test;
    } rows[] = {{0, nullptr},
                {eTypeInt32, RelTestInt32Equal},
                {eTypeCurrency, RelTestInt64GreaterOrEqual},
                {eTypeText, RelTestTextStartsWith},
                {eTypeInt32, RelTestInt32Greater}};
    for (const auto& row : rows) {
      SRelation relation{};
      relation.type = row.type;
      relation.test = row.test;
      relations.AddRelation(&relation);
    }
    const char* const cities[] = {"Genève", "Lausanne", "Genf", "Zürich", "Bern"};
    std::mt19937 random(7);
    // resize zeroes the bytes, so the gap at 4 to 7 and the last byte of CITY, which the strncpy
    // below does not reach, stay zero.
    records.resize(std::size_t(kRecords) * kRecordSize);
    for (int i = 0; i < kRecords; ++i) {
      BYTE* record = &records[std::size_t(i) * kRecordSize];
      const LONG qty = LONG(random() % 300);
      // Amounts are scaled by 10000: the filter's 500 becomes 5000000, the literal used in the
      // hand-written loop.
      const LONGLONG amount = LONGLONG(random() % 1000) * 10000;
      std::memcpy(record, &qty, 4);
      std::memcpy(record + 8, &amount, 8);
      std::strncpy(reinterpret_cast<char*>(record + 16), cities[random() % 5], 31);
    }
    filter.SetType(CCondition::eGroup);
    CCondition* first = Group(CCondition::eAnd, Test("QTY", 1, LONGLONG(42)), Test("AMOUNT", 2, LONGLONG(500) * 10000));
    // The eOr belongs to the group as a whole and joins it to the first one; the tests inside keep
    // their default conjunction, which has to mean "and".
    CCondition* second = Group(CCondition::eOr, Text("CITY", 3, "Gen"), Test("QTY", 4, LONGLONG(200)));
    filter.AddConjCondition(first);
    filter.AddConjCondition(second);
    filter.PreProcess(&rubric, &relations);
  }

  static CCondition* Test(const char* variable, WORD relation, LONGLONG value) {
    auto* test = new CCondition;
    test->SetVariable(variable);
    test->m_relation = relation;
    // Copies eight bytes even for QTY: on a little-endian machine 42 then fills the first four,
    // where an int32 is expected.
    std::memcpy(test->m_param, &value, sizeof value);
    return test;
  }
  static CCondition* Text(const char* variable, WORD relation, const char* text) {
    auto* test = Test(variable, relation, 0);
    // Test has zeroed the first eight bytes and strncpy pads with zeros, so "Gen" is terminated.
    std::strncpy(reinterpret_cast<char*>(test->m_param), text, kParamBlockSize - 1);
    return test;
  }
  static CCondition* Group(int conj, CCondition* a, CCondition* b) {
    auto* group = new CCondition;
    group->SetType(CCondition::eGroup);
    group->m_conj = conj;
    group->AddConjCondition(a);
    group->AddConjCondition(b);
    return group;
  }

  DRubric rubric{"R", "R"};
  CRelationsArray relations;
  CCondition filter;
  std::vector<BYTE> records;
};

const Fixture& TheFixture() {
  // Built on the first call, which both benchmarks make before their timed loop, so the setup is
  // not measured.
  static const Fixture fixture;
  return fixture;
}

void BM_FilterTree(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  for (auto _ : state) {
    int matched = 0;
    for (int i = 0; i < kRecords; ++i) matched += fixture.filter.Match(&fixture.records[std::size_t(i) * kRecordSize]);
    benchmark::DoNotOptimize(matched);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_HandWrittenLoop(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  for (auto _ : state) {
    int matched = 0;
    for (int i = 0; i < kRecords; ++i) {
      const BYTE* record = &fixture.records[std::size_t(i) * kRecordSize];
      LONG qty;
      LONGLONG amount;
      std::memcpy(&qty, record, 4);
      std::memcpy(&amount, record + 8, 8);
      const char* city = reinterpret_cast<const char*>(record + 16);
      // Clearing bit 0x20 folds ASCII case: 'g' (0x67) becomes 'G' (0x47). The && stops at the
      // first mismatch, so a short city is not read past its end.
      const bool gen = (city[0] & 0xDF) == 'G' && (city[1] & 0xDF) == 'E' && (city[2] & 0xDF) == 'N';
      matched += (qty == 42 && amount >= 5000000) || (gen && qty > 200);
    }
    benchmark::DoNotOptimize(matched);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_FilterTree);
BENCHMARK(BM_HandWrittenLoop);

}  // namespace

BENCHMARK_MAIN();
