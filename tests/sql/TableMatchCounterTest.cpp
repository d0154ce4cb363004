// The counter over a database table, in SQLite and PostgreSQL: its answers are what Match says of
// the same records, for a filter the database counts itself and for one whose rows are read
// back and tested; a tree the rubric cannot evaluate is incomplete; of a burst of requests the
// newest is answered; a table that cannot be read says so.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RecordFile.h"
#include "platform/Encoding.h"
#include "relations/ParamBlock.h"
#include "sql/TableMatchCounter.h"
#include "tests/editing/MatchCountAnswers.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/TableDatabases.h"

namespace orva::sql {
namespace {

using orva::test::Database;
using orva::test::MakeGroup;
using orva::test::MakeTest;
using orva::test::MatchCountAnswers;
using orva::test::TableDatabase;

// Row numbers in gDefaultRelationsArray; they must follow the catalogue if its rows move.
constexpr WORD kInt32Greater = 11;
constexpr WORD kText2Contains = 127;
constexpr int kRecords = 2000;

// Loaded on first use and never deleted, so the reference stays valid for the fixtures and for the
// records built on this rubric.
DRubric& Orders() {
  static DDictionary* dictionary = [] {
    auto* loaded = new DDictionary;
    const orva::Result result = LoadDictionaryFile(ORVA_SOURCE_DIR "/samples/dictionary.xml", *loaded);
    EXPECT_TRUE(result) << result.message;
    return loaded;
  }();
  return *dictionary->FindRubric("ORDERS");
}

// Built once and only read afterwards. Quantities run through 0 to 699 and cities repeat every
// four records, so the counts can be worked out: "Genève" is in two of the four names, hence in
// 1000 of the 2000 records.
const CRecordSet& Records() {
  static const CRecordSet* records = [] {
    auto* set = new CRecordSet(Orders().GetRecordSize());
    const char* cities[] = {"Genève", "Lausanne", "Sion", "Genève-Cointrin"};
    for (int i = 0; i < kRecords; ++i) {
      void* record = set->AddRecord();
      const orva::Result quantity = ReadField(*Orders().FindVariable("QUANTITY"), 0, std::to_string(i % 700), record);
      EXPECT_TRUE(quantity) << quantity.message;
      const orva::Result city = ReadField(*Orders().FindVariable("CITY"), 0, cities[i % 4], record);
      EXPECT_TRUE(city) << city.message;
    }
    return set;
  }();
  return *records;
}

// The value goes into the block as raw bytes. Above 450 there are 249 quantities in each of the
// two full runs of 700 and 149 in the last 600 records, 647 in all.
std::unique_ptr<CCondition> QuantityAbove(LONG value) {
  auto test = MakeTest("Q", "QUANTITY", 0, kInt32Greater);
  std::memcpy(test->m_param, &value, sizeof value);
  return test;
}

// The literal is UTF-8, where "è" takes two bytes; the block needs the ANSI form that the record
// fields use.
std::unique_ptr<CCondition> CityContains(const char* utf8) {
  auto test = MakeTest("C", "CITY", 0, kText2Contains);
  WriteBlockText(test->m_param, Utf8ToAnsi(utf8).c_str());
  return test;
}

// The yardstick for the counter. It works on a copy because PreProcess changes the tree, and it
// must run before Match.
std::uint64_t MatchCountOf(const CCondition& tree) {
  CCondition copy(tree);
  copy.PreProcess(&Orders(), gDefaultRelationsArray);
  std::uint64_t matching = 0;
  for (int i = 0; i < Records().GetCount(); ++i) matching += std::uint64_t(copy.Match(Records().GetRecord(i)));
  return matching;
}


class TableMatchCounterTest : public testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    m_place = std::make_unique<TableDatabase>(GetParam());
    ORVA_REQUIRE_DATABASE(*m_place);
    const std::string name = (GetParam() == Database::kSqlite ? "sqlite:" : "postgres:") + m_place->Location();
    ASSERT_TRUE(OpenRecordDatabase(name, m_database)) << "cannot open " << name;
  }

  // A counter over the test's table loaded with the records.
  std::unique_ptr<TableMatchCounter> LoadedCounter() {
    // The load must come first, because the next statement moves the connection into the counter.
    // m_database is empty afterwards, so a test can call this only once.
    const orva::Result loaded = m_database->Load(m_place->TableName(), m_mapping, Records());
    EXPECT_TRUE(loaded) << loaded.message;
    return std::make_unique<TableMatchCounter>(std::move(m_database), m_place->TableName(), Orders(),
                                               *gDefaultRelationsArray, m_mapping);
  }

  // Declared before the connection and therefore destroyed after it, so the table's place outlives
  // its user.
  std::unique_ptr<TableDatabase> m_place;
  std::unique_ptr<CRecordDatabase> m_database;
  CColumnMapping m_mapping{Orders()};
};

struct TreeCase {
  const char* name;
  // A function and not a tree, because CountMatches takes the tree away and the expected count
  // needs an equal one.
  std::function<std::unique_ptr<CCondition>()> tree;
};

TEST_P(TableMatchCounterTest, AnswersWhatMatchSaysOfTheSameRecords) {
  const std::unique_ptr<TableMatchCounter> counter = LoadedCounter();
  const TreeCase cases[] = {
      {"counted by the database", [] { return QuantityAbove(450); }},
      {"read back and tested", [] { return CityContains("Genève"); }},
      {"both, or",
       [] {
         // MakeGroup takes raw pointers, so both tests are released to it.
         auto tree = MakeGroup("R", CCondition::eOr, {QuantityAbove(650).release(), CityContains("Sion").release()});
         // The conjunction between two siblings is kept on the second one.
         tree->m_firstChild->m_next->m_conj = CCondition::eOr;
         return tree;
       }},
      {"every record", [] { return MakeGroup("R", CCondition::eAnd, {}); }},
  };
  MatchCountAnswers answers;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Each answer is awaited before the next request, so that no request here is replaced by a
    // newer one.
    counter->CountMatches(cases[i].tree(), answers.For(int(i)));
    const std::optional<MatchCount> count = answers.WaitFor(int(i));
    ASSERT_TRUE(count) << cases[i].name;
    EXPECT_TRUE(count->complete && count->counted) << cases[i].name;
    EXPECT_EQ(count->total, std::uint64_t(kRecords)) << cases[i].name;
    EXPECT_EQ(count->matching, MatchCountOf(*cases[i].tree())) << cases[i].name;
  }
}

TEST_P(TableMatchCounterTest, ATreeTheRubricCannotEvaluateIsIncomplete) {
  const std::unique_ptr<TableMatchCounter> counter = LoadedCounter();
  MatchCountAnswers answers;
  counter->CountMatches(MakeTest("X", "NO_SUCH", 0, 1), answers.For(0));
  const std::optional<MatchCount> count = answers.WaitFor(0);
  ASSERT_TRUE(count);
  EXPECT_FALSE(count->complete);
  // The total is still reported, though the tree could not be evaluated.
  EXPECT_EQ(count->total, std::uint64_t(kRecords));
}

TEST_P(TableMatchCounterTest, OfABurstTheNewestIsAnsweredAndAnswersComeInRequestOrder) {
  const std::unique_ptr<TableMatchCounter> counter = LoadedCounter();
  MatchCountAnswers answers;
  constexpr int kBurst = 30;
  // The thresholds rise from 0 to 580, so the answers differ: the last one must be 257, and the
  // answer to an older request would be larger.
  for (int request = 0; request < kBurst; ++request) counter->CountMatches(QuantityAbove(request * 20), answers.For(request));
  const std::optional<MatchCount> last = answers.WaitFor(kBurst - 1);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->matching, MatchCountOf(*QuantityAbove((kBurst - 1) * 20)));
  std::vector<int> requests;
  // Requests overtaken by a newer one may be absent, so only the order is checked, not the number
  // of answers.
  for (const auto& [request, count] : answers.Taken()) requests.push_back(request);
  EXPECT_TRUE(std::is_sorted(requests.begin(), requests.end()));
}

TEST_P(TableMatchCounterTest, ATableThatCannotBeReadSaysTheCountFailed) {
  // The connection is good but nothing was loaded, so the failure comes from the missing table.
  TableMatchCounter counter(std::move(m_database), "never_loaded", Orders(), *gDefaultRelationsArray, m_mapping);
  MatchCountAnswers answers;
  counter.CountMatches(QuantityAbove(1), answers.For(0));
  const std::optional<MatchCount> count = answers.WaitFor(0);
  ASSERT_TRUE(count);
  EXPECT_FALSE(count->counted);
}

// What lets a newer request stop an older count: the database abandons a count whose `stop`
// says so, and the connection counts again afterwards. PostgreSQL gets a clause that waits two
// seconds first, so that the cancel finds the count still running.
TEST_P(TableMatchCounterTest, ACountAskedToStopIsAbandoned) {
  const orva::Result loaded = m_database->Load(m_place->TableName(), m_mapping, Records());
  ASSERT_TRUE(loaded) << loaded.message;
  const SCompiledFilter slow{
      .where = GetParam() == Database::kSqlite ? "1 = 1" : "(SELECT true FROM pg_sleep(2))", .parameters = {}, .exact = true};
  std::uint64_t count = 0;
  int asked = 0;
  // Asks to stop at the first call. The counter shows that the callback was really consulted;
  // otherwise a count that failed for another reason would pass as well.
  const orva::Result counted = m_database->Count(m_place->TableName(), m_mapping, slow, count, [&asked] {
    ++asked;
    return true;
  });
  EXPECT_FALSE(counted);
  EXPECT_GT(asked, 0);
  const SCompiledFilter everything{.where = "1 = 1", .parameters = {}, .exact = true};
  std::uint64_t again = 0;
  // Runs on the same connection without a stop function: the abandoned count must leave nothing
  // behind that spoils the next one.
  const orva::Result recounted = m_database->Count(m_place->TableName(), m_mapping, everything, again);
  ASSERT_TRUE(recounted) << recounted.message;
  EXPECT_EQ(again, std::uint64_t(kRecords));
}

INSTANTIATE_TEST_SUITE_P(Databases, TableMatchCounterTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const testing::TestParamInfo<Database>& info) { return orva::test::DatabaseName(info.param); });

}  // namespace
}  // namespace orva::sql
