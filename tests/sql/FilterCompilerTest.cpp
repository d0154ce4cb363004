// The compiled filters against Match: random filters over records full of edge values select
// the same records in memory, in SQLite and in PostgreSQL; plus the clause's own guarantees
// (no value in the SQL text, names validated) and the mapping file's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/Dictionary.h"
#include "dictionary/RecordFile.h"
#include "platform/Calendar.h"
#include "relations/Catalogue.h"
#include "relations/Clock.h"
#include "relations/ParamBlock.h"
#include "relations/Tests.h"
#include "sql/ColumnMapping.h"
#include "sql/FilterCompiler.h"
#include "sql/RecordDatabase.h"
#include "tests/support/PinnedZone.h"
#include "tests/support/SqlSampleOrders.h"
#include "tests/support/StressRounds.h"
#include "tests/support/TableDatabases.h"

namespace {

using namespace orva::sql;
using orva::ReadBlock;
using orva::SqlDialect;
using orva::WriteBlock;
using orva::test::Database;
using orva::test::PinnedZone;
using orva::test::TableDatabase;

// 2026-03-29, the day Europe/Zurich changes to summer time, at noon there (morning in Chile).
constexpr std::time_t kToday = 1774778400;
// CompileFilter is given this date, while the rest of the fixture goes by the clock set to kToday,
// so the two must name the same local day in each pinned zone. 10:00 UTC is 12:00 in Zurich and
// 07:00 in Santiago, both on 29 March.
const std::chrono::year_month_day kTodayDate{std::chrono::year(2026), std::chrono::month(3), std::chrono::day(29)};

// Edge values of the integer widths, as raw little-endian bits.
const std::uint64_t kIntegerBits[] = {0, 1, 2, 48, 49, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF,
                                      0x80000000, 0xFFFFFFFF, 0x7FFFFFFFFFFFFFFF, 0x8000000000000000,
                                      0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE, 1000, 12345};
// NaN is unequal even to itself, and -0.0 equals 0.0 though their bits differ. The largest float
// still fits a float field, while 16777217 (2^24 + 1) becomes 16777216 there.
const double kReals[] = {0.0, -0.0, 1.0, -1.5, 0.1, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::denorm_min(), 3.4028234663852886e38, 16777217.0};
// Windows-1252 texts: cases, accents, bytes above 0x7F, quotes, LIKE and escape characters.
const char* const kTexts[] = {"", "a", "A", "abc", "ABC", "Abd", "Gen\xE8ve", "GEN\xC8VE", "gen\xE8ve", "\xFF",
                              "\x80uro", "\x9C\x8C", "%", "_", "a%b", "a_b", "\\", "'", "\"", "'; DROP TABLE x; --",
                              "zz", "Zz", "[", "`", "\xE9", "\xC9", "h\xF4tel", "H\xD4TEL", "12", "9"};
// Day, month, year, in the order RandomValue stores them. The first entry is the empty date.
// Others lie one, seven and eight days from today, a year before it, at a year's end, or around
// the end of February with and without a leap day.
const int kDates[][3] = {{0, 0, 0},     {29, 3, 2026}, {28, 3, 2026}, {30, 3, 2026}, {22, 3, 2026},
                         {21, 3, 2026}, {5, 4, 2026},  {29, 2, 2024}, {28, 2, 2025}, {1, 3, 2025},
                         {31, 12, 2025}, {1, 1, 2026}, {29, 9, 2026}, {30, 9, 2026}, {28, 9, 2025},
                         {29, 3, 2025}, {30, 3, 2025}, {15, 7, 1999}, {31, 10, 2026}, {26, 10, 2026}};
// Besides the ends of the range, these hold clock changes with neighbours: 1774746000 is 01:00 UTC
// on 29 March 2026, when Zurich goes to summer time. 1775358000 and 1788667200 are the Chilean
// changes of April and September, each followed by the stamps an hour before and an hour after.
const std::int64_t kStamps[] = {0, -1, 1774746000, 1774745999, 1774749600, 1774778400, 1774832399, 1774832400,
                                1792112400, 1792108800, 1792116000, 1704067200,
                                1775358000, 1775354400, 1775361600, 1788667200, 1788663600, 1788670800,
                                std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};

// Draws by remainder from mt19937, whose sequence the C++ standard fixes. The standard
// distributions may give other numbers in another library, so a failing round would be harder to
// repeat.
class CRandom {
 public:
  explicit CRandom(unsigned seed) : m_engine(seed) {}
  // Gives 0 to bound - 1; `bound` must be above zero, since it is the divisor.
  int Below(int bound) { return int(m_engine() % unsigned(bound)); }
  bool OneIn(int odds) { return Below(odds) == 0; }
  // Takes the length from the array type. The reference points into the pool itself, so a row of
  // kDates can be kept as a plain int pointer.
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) { return items[std::size_t(Below(int(N)))]; }

 private:
  std::mt19937 m_engine;
};

// Clears the whole room first, so a shorter text is padded with zeros. A text of `room` bytes or
// more fills it and leaves no terminating zero; a caller that needs one passes a smaller room.
void WriteText(BYTE* target, int room, const std::string& text) {
  std::memset(target, 0, std::size_t(room));
  std::memcpy(target, text.data(), std::min<std::size_t>(text.size(), std::size_t(room)));
}

// Joins two pool texts one time in four, and one time in eight takes a run of x or X that fills
// the room exactly. The final cut keeps a joined text within `room`, which must not be negative
// because it is converted to an unsigned size.
std::string RandomText(CRandom& random, int room) {
  std::string text = random.Pick(kTexts);
  if (random.OneIn(4)) text += random.Pick(kTexts);
  if (random.OneIn(8)) text = std::string(std::size_t(room), random.OneIn(2) ? 'x' : 'X');
  return text.substr(0, std::size_t(room));
}

// A random value of `variable`'s type written at `target` (a field element or a block).
void RandomValue(CRandom& random, const DVariable& variable, BYTE* target, int room) {
  const int type = variable.GetType();
  switch (type) {
    case eTypeDouble: WriteBlock<double>(target, random.Pick(kReals)); return;
    case eTypeFloat: WriteBlock<float>(target, float(random.Pick(kReals))); return;
    case eTypeDate: {
      const int* date = random.Pick(kDates);
      target[0] = BYTE(date[0]);
      target[1] = BYTE(date[1]);
      // The year takes the two bytes after day and month, so a date fills four bytes.
      WriteBlock<std::uint16_t>(target + 2, std::uint16_t(date[2]));
      return;
    }
    case eTypeTime: {
      // The ranges follow the byte order: under 100, under 60, under 60, and last the hour. The
      // hour 23 is favoured to get values near the end of a day.
      const BYTE parts[4] = {BYTE(random.Below(100)), BYTE(random.Below(60)), BYTE(random.Below(60)),
                             BYTE(random.OneIn(3) ? 23 : random.Below(24))};
      std::memcpy(target, parts, 4);
      // Clears all but the hour, which gives times exactly on the hour, midnight among them.
      if (random.OneIn(3)) std::memset(target, 0, 3);
      return;
    }
    case eTypeTimeStamp: {
      std::int64_t stamp = random.Pick(kStamps);
      if (random.OneIn(2)) {  // about the local midnight of a date of the pool
        const int* date = random.Pick(kDates);
        std::tm local{};
        // A date with zero parts has no midnight of its own, so {0, 0, 0} stands for 1 January
        // 2026 here.
        local.tm_mday = date[0] ? date[0] : 1, local.tm_mon = date[1] ? date[1] - 1 : 0;
        // tm_year counts from 1900, and -1 lets mktime find out whether summer time applies.
        // mktime reads the zone of the process, so the zone must be pinned before records are
        // made.
        local.tm_year = (date[2] ? date[2] : 2026) - 1900, local.tm_isdst = -1;
        stamp = std::int64_t(mktime(&local));
      }
      // Half of the stamps move by -1, 0 or +1 second, to fall on either side of a boundary. The
      // sum is done unsigned because a signed overflow is undefined: the largest stamp plus one
      // becomes the smallest.
      const std::int64_t step = random.OneIn(2) ? random.Below(3) - 1 : 0;
      WriteBlock<std::int64_t>(target, std::int64_t(std::uint64_t(stamp) + std::uint64_t(step)));  // wraps at the ends
      return;
    }
    case eTypeGuid:
      // Few distinct byte values make guids share their leading bytes, so an order comparison
      // often has to look further than the first one.
      for (int i = 0; i < 16; ++i) target[i] = BYTE(random.OneIn(2) ? 0 : random.Below(4));
      return;
    // For the empty text this takes its terminating zero, so the zero character is drawn too.
    case eTypeChar: target[0] = BYTE(random.Pick(kTexts)[0]); return;
    case eTypeText: case eTypeText2: case eTypeStringObject:
      // One byte less than the field, so a terminating zero always fits. The fixed text below may
      // use its full width and then has none.
      WriteText(target, room, RandomText(random, std::min(room, variable.GetCapacity()) - 1));
      return;
    case eTypeFixedText: WriteText(target, room, RandomText(random, std::min(room, variable.GetCapacity()))); return;
    default: {
      std::uint64_t bits = random.Pick(kIntegerBits);
      // A variable with a string table gets a small number from 0 to 5 instead of an edge value.
      if (variable.GetStringTable().GetLength() > 0) bits = std::uint64_t(random.Below(6));
      // Copies only the low bytes that the field holds: 0x8000 becomes 0 in a one-byte field and
      // -32768 in a signed two-byte one. The capacity must not exceed the eight bytes of `bits`.
      std::memcpy(target, &bits, std::size_t(variable.GetCapacity()));
    }
  }
}

// A parameter block for `relation` on `variable`: often a value of a record, else random.
void RandomBlock(CRandom& random, const DVariable* variable, const SRelation& relation, const CRecordSet& records,
                 int index, BYTE* block) {
  // Texts are written into all but the last byte of the block, so this clearing is what ends a
  // text that fills its room. A test without a variable keeps the zero block.
  std::memset(block, 0, kParamBlockSize);
  if (!variable) return;
  // These relations read a number from the block, not a value of the variable's type. The draw
  // runs from -1 to 4, so it also leaves the range 1 to 4.
  if (relation.test == RelTestDateQuarter) {
    WriteBlock<std::int32_t>(block, random.Below(5) - (random.OneIn(8) ? 1 : 0));
    return;
  }
  if (relation.test == RelTestDateFromToday || relation.test == RelTestTimeStampFromToday ||
      relation.test == RelTestTimeStampQuarter) {
    // A count from 0 to 13, for date and time stamp variables alike.
    WriteBlock<std::int32_t>(block, random.Below(14));
    return;
  }
  // The remaining relations of a time stamp compare it with a date. A throwaway date variable lets
  // RandomValue write one; its layout gives it the four bytes of a date.
  const bool stampAgainstDate = variable->GetType() == eTypeTimeStamp;
  if (stampAgainstDate) {
    DVariable date(CString("D"), CString("D"), VariableLayout{eTypeDate, 4, 1, 0, 0});
    RandomValue(random, date, block, kParamBlockSize - 1);
    return;
  }
  const bool isText = variable->GetType() == eTypeText || variable->GetType() == eTypeText2 ||
                      variable->GetType() == eTypeFixedText || variable->GetType() == eTypeStringObject;
  // Two times in three the value comes from a record, at the same array element. Independent draws
  // would seldom equal a stored guid or text, and the equality tests would then select next to
  // nothing.
  if (records.GetCount() > 0 && !random.OneIn(3)) {
    const BYTE* field = variable->GetFieldAdrInMappedRecord(records.GetRecord(random.Below(records.GetCount())), index);
    if (!isText) {
      std::memcpy(block, field, std::size_t(std::min(variable->GetCapacity(), kParamBlockSize)));
      return;
    }
    // The length is bounded by the capacity because a fixed text that fills its field has no zero
    // to stop at.
    std::string text(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field),
                                                                   std::size_t(variable->GetCapacity())));
    // Cuts at the front and then at the back, each half of the time, so that the block may hold a
    // beginning, a middle or an end of the stored text: "abc" can become "bc" and then "b", or
    // nothing at all.
    if (random.OneIn(2) && !text.empty()) text = text.substr(std::size_t(random.Below(int(text.size()))));
    if (random.OneIn(2) && !text.empty()) text.resize(std::size_t(random.Below(int(text.size()) + 1)));
    // Flips the case of ASCII letters only, since they differ in bit 0x20: 'a' is 0x61 and 'A'
    // 0x41. Accented bytes stay as they are.
    for (char& ch : text)
      if (random.OneIn(2) && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) ch = char(ch ^ 0x20);
    WriteText(block, kParamBlockSize - 1, text);
    return;
  }
  if (isText && random.OneIn(5)) {
    // As long as the field or up to two bytes longer, so the value may be one that the field
    // cannot hold. WriteText cuts it to the block.
    WriteText(block, kParamBlockSize - 1, std::string(std::size_t(variable->GetCapacity() + random.Below(3)), 'x'));
    return;
  }
  RandomValue(random, *variable, block, std::min(variable->GetCapacity() > 0 ? variable->GetCapacity() : 8, kParamBlockSize - 1));
  if (isText) RandomValue(random, *variable, block, kParamBlockSize - 1);
}

// Builds one test whose relation usually fits its variable, with a few broken ones mixed in: no
// variable, an unknown name, an element out of range, a relation that does not apply. The compiler
// and Match must agree on those too. The caller owns the result.
CCondition* RandomTest(CRandom& random, DRubric& rubric, CRelationsArray& relations, const CRecordSet& records) {
  auto* test = new CCondition();
  DVariable* variable = random.OneIn(20) ? nullptr : rubric.GetVariable(random.Below(rubric.GetVariableCount()));
  std::vector<int> rows;
  // The last argument 1 starts the search and 0 continues it; row 0 means that nothing more was
  // found.
  for (int row = relations.Find(&rubric, variable, 1); row; row = relations.Find(&rubric, variable, 0)) rows.push_back(row);
  test->m_relation = rows.empty() ? 0 : WORD(rows[std::size_t(random.Below(int(rows.size())))]);
  if (random.OneIn(40)) test->m_relation = WORD(random.Below(relations.GetSize() + 5));  // may not fit
  if (variable) {
    test->SetVariable(variable->GetDDFName());
    test->m_arrayIndex = random.Below(int(variable->GetElementCount()));
    // One past the last element, the nearest index that is out of range.
    if (random.OneIn(50)) test->m_arrayIndex = int(variable->GetElementCount());
    // Only the name changes; relation and block are still chosen for the real variable.
    if (random.OneIn(50)) test->SetVariable(CString("NO_SUCH_VARIABLE"));
  }
  // A broken index must not reach RandomBlock, which would read the record outside the field, so
  // element 0 supplies the value instead.
  const int element = variable && test->m_arrayIndex < int(variable->GetElementCount()) ? test->m_arrayIndex : 0;
  // The relation may lie up to four rows past the end of the array, so it is checked before it is
  // used as an index.
  if (relations.IsValidRelation(test->m_relation))
    RandomBlock(random, variable, relations[test->m_relation], records, element, test->m_param);
  return test;
}

// Called with depth 1 for the root, which is a single test one time in six; deeper nodes are one
// time in three. Beyond depth 3 only tests are made, so the recursion ends at depth 4 at the
// latest.
CCondition* RandomTree(CRandom& random, DRubric& rubric, CRelationsArray& relations, const CRecordSet& records, int depth) {
  if (depth > 3 || random.OneIn(depth == 1 ? 6 : 3)) return RandomTest(random, rubric, relations, records);
  auto* group = new CCondition();
  group->SetType(CCondition::eGroup);
  // From none to four children, so empty groups occur as well.
  const int children = random.Below(5);
  for (int i = 0; i < children; ++i) {
    CCondition* child = RandomTree(random, rubric, relations, records, depth + 1);
    child->m_conj = random.OneIn(3) ? CCondition::eOr : CCondition::eAnd;
    group->AddConjCondition(child);
  }
  return group;
}

// The positions that a selection of records holds, read from the record number field.
std::vector<std::uint32_t> Numbers(const DVariable& number, const CRecordSet& records, const CCondition* residual) {
  std::vector<std::uint32_t> numbers;
  // Without a residual all records count; with one, only those it matches. The same function gives
  // the expected numbers from the records in memory and the actual ones from those a database
  // returned.
  for (int i = 0; i < records.GetCount(); ++i)
    if (!residual || residual->Match(records.GetRecord(i)))
      numbers.push_back(ReadBlock<std::uint32_t>(number.GetFieldAdrInMappedRecord(records.GetRecord(i), 0)));
  return numbers;
}

class FilterCompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed load leaves SetUp here, before the rubric pointer is used.
    ASSERT_NO_FATAL_FAILURE(orva::test::LoadSampleOrders(m_dictionary, m_rubric));
    m_number = m_rubric->FindVariable("ORDER_NO");
  }

  // Records full of edge values; their time stamps are about local midnights of the zone in force.
  void MakeRecords() {
    m_records = std::make_unique<CRecordSet>(m_rubric->GetRecordSize());
    // A fixed seed gives the same draws on each run; the time stamps still differ between zones
    // because mktime makes them.
    CRandom random(20261225);
    for (int i = 0; i < 400; ++i) {
      BYTE* record = static_cast<BYTE*>(m_records->AddRecord());
      for (int position = 0; position < m_rubric->GetVariableCount(); ++position) {
        const DVariable& variable = *m_rubric->GetVariable(position);
        for (int index = 0; index < int(variable.GetElementCount()); ++index)
          RandomValue(random, variable, variable.GetFieldAdrInMappedRecord(record, index), variable.GetCapacity());
      }
      // Must follow the random fill, which writes this field too. It makes the number equal to the
      // record's position, so it identifies the record when it comes back from a database.
      WriteBlock<std::uint32_t>(m_number->GetFieldAdrInMappedRecord(record, 0), std::uint32_t(i));
    }
  }

  // Every filter selects in `database` the records Match selects in memory, in time zone `zone`.
  void ExpectSameSelections(Database kind, const char* zone) {
    // Pinned before the records are made and until the end of the function, so that mktime, the
    // compiler and Match work in one zone.
    PinnedZone pinned(zone);
    MakeRecords();
    TableDatabase place(kind);
    ORVA_REQUIRE_DATABASE(place);
    std::unique_ptr<CRecordDatabase> database;
    const std::string name = (kind == Database::kSqlite ? "sqlite:" : "postgres:") + place.Location();
    ASSERT_TRUE(OpenRecordDatabase(name, database)) << "cannot open the database";
    CColumnMapping mapping(*m_rubric);
    const orva::Result loaded = database->Load(place.TableName(), mapping, *m_records);
    ASSERT_TRUE(loaded) << loaded.message;
    // Each kind of database has its own seed and so gets other filters.
    CRandom random(kind == Database::kSqlite ? 17 : 29);
    int exact = 0;
    const int filters = orva::test::StressRounds(250);
    for (int round = 0; round < filters; ++round) {
      std::unique_ptr<CCondition> filter(RandomTree(random, *m_rubric, *gDefaultRelationsArray, *m_records, 1));
      bool compiledExactly = false;
      ExpectSameSelection(*database, place.TableName(), mapping, *filter, compiledExactly);
      // A failed ASSERT in the helper returns only from the helper. Without this check the loop
      // would go on, and the round would not be named.
      if (HasFatalFailure()) FAIL() << "round " << round;
      exact += compiledExactly;
    }
    // Inexact filters are tested again with Match, so a compiler that selected the whole table and
    // called it inexact would pass each round. This bound rules that out: of 250 filters at least
    // 126 must be exact.
    EXPECT_GT(exact, filters / 2) << "most random filters compile exactly";
  }

  // `filter` compiled selects in `database` the records that Match selects in memory.
  void ExpectSameSelection(CRecordDatabase& database, const std::string& table, const CColumnMapping& mapping,
                           CCondition& filter, bool& exact) {
    // Prepares the tree for Match, which Numbers calls on it below; this is why the filter is not
    // const.
    filter.PreProcess(m_rubric, gDefaultRelationsArray);
    const SCompiledFilter compiled =
        CompileFilter(filter, *m_rubric, *gDefaultRelationsArray, mapping, {database.GetDialect(), kTodayDate});
    exact = compiled.exact;
    CRecordSet selected(m_rubric->GetRecordSize());
    const orva::Result read = database.Select(table, mapping, compiled, selected);
    ASSERT_TRUE(read) << read.message << "\n" << compiled.where;
    // An exact clause must select precisely the matching records. An inexact one may return more,
    // which Match then sorts out, but it must not miss any. Comparing the vectors also demands the
    // order of the records in memory.
    ASSERT_EQ(Numbers(*m_number, selected, compiled.exact ? nullptr : &filter), Numbers(*m_number, *m_records, &filter))
        << compiled.where;
  }

  orva::ScopedClock m_clock{kToday};
  DDictionary m_dictionary;
  DRubric* m_rubric = nullptr;
  DVariable* m_number = nullptr;
  std::unique_ptr<CRecordSet> m_records;
};

TEST_F(FilterCompilerTest, RandomFiltersSelectTheSameRecordsInSqlite) {
  ExpectSameSelections(Database::kSqlite, "Europe/Zurich");
}
TEST_F(FilterCompilerTest, RandomFiltersSelectTheSameRecordsInPostgres) {
  ExpectSameSelections(Database::kPostgres, "Europe/Zurich");
}
// Chile puts its clocks back at midnight: local dates of time stamps stay in order there.
TEST_F(FilterCompilerTest, RandomFiltersSelectTheSameRecordsWhereClocksGoBackAtMidnight) {
  ExpectSameSelections(Database::kSqlite, "America/Santiago");
}

// Date fields reach the year 65535, beyond chrono's 32767, where a chrono year wraps round: a
// record holding such a date loads, and the date and time stamp comparisons with such a date
// select what Match selects.
struct SFarDateCase {
  const char* name;
  int day, month, year;
};

// The cases stand on both sides of chrono's last year, and at the largest year that sixteen bits
// hold.
const SFarDateCase kFarDates[] = {
    {"LastDayOfYear32767", 31, 12, 32767},
    {"FirstDayOfYear32768", 1, 1, 32768},
    {"Year40000", 1, 6, 40000},
    {"LastDayOfYear65535", 31, 12, 65535},
};

// The relations whose block holds a date. The test skips others, such as the quarter, whose block
// holds a number.
const RelTestFunction kDateComparisons[] = {
    RelTestDateEqual,      RelTestDateDifferent,      RelTestDateLess,           RelTestDateLessOrEqual,
    RelTestDateGreater,    RelTestDateGreaterOrEqual, RelTestTimeStampEqual,     RelTestTimeStampDifferent,
    RelTestTimeStampLess,  RelTestTimeStampLessOrEqual, RelTestTimeStampGreater, RelTestTimeStampGreaterOrEqual,
};

class FarDateTest : public FilterCompilerTest, public ::testing::WithParamInterface<SFarDateCase> {};

TEST_P(FarDateTest, ComparisonsWithTheDateSelectWhatMatchSelects) {
  const SFarDateCase& far = GetParam();
  PinnedZone pinned("Europe/Zurich");
  MakeRecords();
  DVariable* dateField = m_rubric->FindVariable("ORDER_DATE");
  DVariable* stampField = m_rubric->FindVariable("CREATED");
  // Day, month, then the year with its low byte first: 40000 is 0x9C40 and gives 0x40, 0x9C.
  const BYTE farDate[4] = {BYTE(far.day), BYTE(far.month), BYTE(far.year & 0xFF), BYTE(far.year >> 8)};
  // Noon UTC is early afternoon in Zurich, so the local date is the same and each step of 86400
  // seconds changes it by one day. After 31 December 65535 the last stamp falls in a year that no
  // date field can hold.
  const std::int64_t noonUtc = orva::DayNumber(far.year, far.month, far.day) * 86400 + 43200;
  for (int i = 0; i < 3; ++i) {  // the day before, the day itself and the day after
    void* record = m_records->GetRecord(i);
    // The three records share the date; only their time stamps differ.
    std::memcpy(dateField->GetFieldAdrInMappedRecord(record, 0), farDate, sizeof farDate);
    WriteBlock<std::int64_t>(stampField->GetFieldAdrInMappedRecord(record, 0), noonUtc + (i - 1) * 86400);
  }
  TableDatabase place(Database::kSqlite);
  ORVA_REQUIRE_DATABASE(place);
  std::unique_ptr<CRecordDatabase> database;
  ASSERT_TRUE(OpenRecordDatabase("sqlite:" + place.Location(), database)) << "cannot open the database";
  CColumnMapping mapping(*m_rubric);
  const orva::Result loaded = database->Load(place.TableName(), mapping, *m_records);
  ASSERT_TRUE(loaded) << loaded.message;
  for (DVariable* variable : {dateField, stampField}) {
    for (int row = gDefaultRelationsArray->Find(m_rubric, variable, 1); row;
         row = gDefaultRelationsArray->Find(m_rubric, variable, 0)) {
      const RelTestFunction test = (*gDefaultRelationsArray)[row].test;
      if (std::find(std::begin(kDateComparisons), std::end(kDateComparisons), test) == std::end(kDateComparisons))
        continue;
      CCondition filter;
      filter.SetVariable(variable->GetDDFName());
      filter.m_relation = WORD(row);
      std::memcpy(filter.m_param, farDate, sizeof farDate);
      bool exact = false;
      ExpectSameSelection(*database, place.TableName(), mapping, filter, exact);
      if (HasFatalFailure()) FAIL() << variable->GetDDFName().GetString() << ", relation " << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dates, FarDateTest, ::testing::ValuesIn(kFarDates),
                         [](const auto& info) { return std::string(info.param.name); });

// A date column holds calendar dates only, in every year a date field reaches.
struct SDateColumnCase {
  const char* name;
  int day, month, year;
  bool loads;
};

// The leap rule must hold beyond chrono's years: 33000 divides by 100 but not by 400 and has no 29
// February, while 40000 divides by 400 and has one.
const SDateColumnCase kDateColumnCases[] = {
    {"LeapDayOf2024", 29, 2, 2024, true},
    {"NoLeapDayIn2023", 29, 2, 2023, false},
    {"FirstDayOfYear32768", 1, 1, 32768, true},
    {"NoLeapDayIn33000", 29, 2, 33000, false},
    {"LeapDayOf40000", 29, 2, 40000, true},
};

class DateColumnTest : public FilterCompilerTest, public ::testing::WithParamInterface<SDateColumnCase> {};

TEST_P(DateColumnTest, LoadsOnlyCalendarDates) {
  const SDateColumnCase& c = GetParam();
  CRecordSet records(m_rubric->GetRecordSize());
  BYTE* record = static_cast<BYTE*>(records.AddRecord());
  const BYTE date[4] = {BYTE(c.day), BYTE(c.month), BYTE(c.year & 0xFF), BYTE(c.year >> 8)};
  std::memcpy(m_rubric->FindVariable("ORDER_DATE")->GetFieldAdrInMappedRecord(record, 0), date, sizeof date);
  TableDatabase place(Database::kSqlite);
  ORVA_REQUIRE_DATABASE(place);
  std::unique_ptr<CRecordDatabase> database;
  ASSERT_TRUE(OpenRecordDatabase("sqlite:" + place.Location(), database)) << "cannot open the database";
  CColumnMapping mapping(*m_rubric);
  const orva::Result loaded = database->Load(place.TableName(), mapping, records);
  ASSERT_EQ(bool(loaded), c.loads) << loaded.message;
  // A refused date ends the test here, as nothing was loaded that could be read back.
  if (!c.loads) return;
  CRecordSet selected(m_rubric->GetRecordSize());
  // A hand-written clause that is true for each row, without parameters, reads the table back
  // without the compiler.
  const orva::Result read = database->Select(place.TableName(), mapping, SCompiledFilter{"(1=1)", {}, true}, selected);
  ASSERT_TRUE(read) << read.message;
  ASSERT_EQ(selected.GetCount(), 1);
  EXPECT_EQ(std::memcmp(m_rubric->FindVariable("ORDER_DATE")->GetFieldAdrInMappedRecord(selected.GetRecord(0), 0), date,
                        sizeof date), 0);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateColumnTest, ::testing::ValuesIn(kDateColumnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterCompilerTest, NoValueStandsInTheClause) {
  CCondition test;
  test.SetVariable(CString("CUSTOMER"));
  test.m_relation = 41;  // "Commence par" on a text
  orva::WriteBlockText(test.m_param, "O'Brien\"; DROP TABLE t; --");
  CColumnMapping mapping(*m_rubric);
  for (SqlDialect dialect : {SqlDialect::kSqlite, SqlDialect::kPostgres}) {
    const SCompiledFilter compiled = CompileFilter(test, *m_rubric, *gDefaultRelationsArray, mapping, {dialect, kTodayDate});
    EXPECT_EQ(compiled.where.find("Brien"), std::string::npos) << compiled.where;
    ASSERT_EQ(compiled.parameters.size(), 1u);
    // The value is bound in capitals with its quotes unchanged, because a parameter needs no
    // escaping. std::get throws if the parameter is not a text.
    EXPECT_EQ(std::get<std::string>(compiled.parameters[0]), "O'BRIEN\"; DROP TABLE T; --");
    EXPECT_TRUE(compiled.exact);
  }
}

struct MappingCase {
  const char* name;
  const char* text;
  const char* message;  // empty: accepted
};

// Messages count lines from 1, and array elements count from 0, so QUARTER_QTY[3] is accepted and
// [4] refused. A column given twice names no line: CUSTOMER CITY clashes with the column that the
// variable CITY has by default.
const MappingCase kMappingCases[] = {
    {"RenamesAColumn", "# orders\nCUSTOMER client\n", ""},
    {"RenamesAnArrayElement", "QUARTER_QTY[3] q4\n", ""},
    {"NamesTheTable", "TABLE orders_2026\n", ""},
    {"RefusesAnUnknownVariable", "CUSTOMER client\nNOPE x\n", "orders.map:2: the rubric has no variable \"NOPE\""},
    {"RefusesAQuotedName", "CUSTOMER \"x\"\n", "orders.map:1: \"\"x\"\" is not a valid table or column name"},
    {"RefusesAnElementOutside", "QUARTER_QTY[4] q5\n", "orders.map:1: \"QUARTER_QTY[4]\" is not an element of the variable"},
    {"RefusesAWholeArray", "QUARTER_QTY q\n", "orders.map:1: \"QUARTER_QTY\" is not an element of the variable"},
    {"RefusesAMissingColumn", "CUSTOMER\n", "orders.map:1: expected \"NAME COLUMN\" or \"TABLE NAME\""},
    {"RefusesAColumnGivenTwice", "CUSTOMER CITY\n", "orders.map: column \"CITY\" is given to two elements"},
};

class MappingFileTest : public FilterCompilerTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(MappingFileTest, ReadsOrNamesTheLine) {
  CColumnMapping mapping(*m_rubric);
  const orva::Result read = mapping.ReadText(GetParam().text, "orders.map");
  EXPECT_EQ(read.ok, *GetParam().message == '\0');
  EXPECT_EQ(read.message, GetParam().message);
  if (!read) {
    EXPECT_EQ(mapping.Find(m_rubric->FindVariable("CUSTOMER"), 0)->name, "CUSTOMER") << "left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, MappingFileTest, ::testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
