// The ready counter over records in memory: its answer is what Match says record by record; of a
// burst of requests the newest is always answered and an answer never belongs to an older tree
// than one answered before; a tree with a test the rubric cannot evaluate is said incomplete;
// a counter destroyed with requests in flight answers nothing more.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "dictionary/FieldText.h"
#include "editing/RecordSetMatchCounter.h"
#include "tests/editing/FilterEditorFixture.h"
#include "tests/editing/MatchCountAnswers.h"
#include "tests/storage/ConditionTrees.h"

namespace orva::test {
namespace {

constexpr WORD kInt32Greater = 11;  // ">" on a 32-bit integer

// QUANTITY runs 0 .. 999 over and over.
CRecordSet QuantityRecords(int count) {
  CRecordSet records(SampleOrders()->GetRecordSize());
  const DVariable* quantity = SampleOrders()->FindVariable("QUANTITY");
  for (int i = 0; i < count; ++i) {
    const orva::Result read = ReadField(*quantity, 0, std::to_string(i % 1000), records.AddRecord());
    EXPECT_TRUE(read) << read.message;
  }
  return records;
}

std::unique_ptr<CCondition> Above(int value) {
  auto test = MakeTest("Q", "QUANTITY", 0, kInt32Greater);
  const LONG stored = value;
  std::memcpy(test->m_param, &stored, sizeof stored);
  return test;
}

std::uint64_t MatchCountOf(const CCondition& tree, const CRecordSet& records) {
  CCondition copy(tree);
  copy.PreProcess(SampleOrders(), gDefaultRelationsArray);
  std::uint64_t matching = 0;
  for (int i = 0; i < records.GetCount(); ++i) matching += std::uint64_t(copy.Match(records.GetRecord(i)));
  return matching;
}


TEST(RecordSetMatchCounter, OfABurstTheNewestIsAnsweredAndNoAnswerIsOlderThanOneBefore) {
  const CRecordSet records = QuantityRecords(400000);
  RecordSetMatchCounter counter(records, *SampleOrders(), *gDefaultRelationsArray);
  MatchCountAnswers answers;
  constexpr int kRequests = 50;
  for (int request = 0; request < kRequests; ++request) counter.CountMatches(Above(request * 20), answers.For(request));
  ASSERT_TRUE(answers.WaitFor(kRequests - 1));
  const auto taken = answers.Taken();
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.back().first, kRequests - 1);
  int previous = -1;
  for (const auto& [request, count] : taken) {
    EXPECT_GT(request, previous);
    previous = request;
    EXPECT_TRUE(count.complete);
    EXPECT_EQ(count.total, 400000u);
    EXPECT_EQ(count.matching, MatchCountOf(*Above(request * 20), records)) << "request " << request;
  }
}

TEST(RecordSetMatchCounter, ATestTheRubricCannotEvaluateMakesTheTreeIncomplete) {
  const CRecordSet records = QuantityRecords(10);
  RecordSetMatchCounter counter(records, *SampleOrders(), *gDefaultRelationsArray);
  MatchCountAnswers answers;
  counter.CountMatches(MakeGroup("R", CCondition::eOr, {Above(0).release(), MakeTest("X", "NO_SUCH", 0, 1).release()}),
                       answers.For(0));
  ASSERT_TRUE(answers.WaitFor(0));
  counter.CountMatches(MakeGroup("R", CCondition::eOr, {}), answers.For(1));
  ASSERT_TRUE(answers.WaitFor(1));
  const auto taken = answers.Taken();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_FALSE(taken[0].second.complete);
  EXPECT_TRUE(taken[1].second.complete);
  EXPECT_EQ(taken[1].second.matching, 10u) << "an empty group matches every record";
}

TEST(RecordSetMatchCounter, ACounterDestroyedWithRequestsInFlightAnswersNothingMore) {
  const CRecordSet records = QuantityRecords(400000);
  MatchCountAnswers answers;
  {
    RecordSetMatchCounter counter(records, *SampleOrders(), *gDefaultRelationsArray);
    for (int request = 0; request < 5; ++request) counter.CountMatches(Above(request), answers.For(request));
  }
  const std::size_t answered = answers.Taken().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(answers.Taken().size(), answered);
}

}  // namespace
}  // namespace orva::test
