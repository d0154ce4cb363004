// Evaluation of a prepared filter tree allocates nothing. The program of this folder replaces
// the process's allocator to count allocations, so that only these tests run with the
// replacement (it would change allocation for every test of a program it joined).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "dictionary/Condition.h"
#include "tests/dictionary/ConditionMatchFixture.h"

// Counts the allocations of the whole process while a test asks for it. The replacements pair
// malloc with free, which GCC cannot see across its inlining of new-expressions.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};

// Every unaligned form is replaced, so that whatever allocates here also frees here.
void* CountedAllocation(std::size_t size) noexcept {
  if (gCountAllocations) ++gAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
  if (void* memory = CountedAllocation(size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using orva::test::ConditionMatch;
using orva::test::NewGroup;
using orva::test::NewTest;
using enum orva::test::FixtureRelation;

TEST_F(ConditionMatch, EvaluationAllocatesNothing) {
  CCondition root;
  root.SetType(CCondition::eGroup);
  // N = 7 and (A[1] = 2 or MISSING = 2)
  CCondition* inner = NewGroup();
  inner->AddConjCondition(NewTest("A", kIntEqual, 2, 1));
  CCondition* missing = NewTest("MISSING", kIntEqual, 2);
  missing->m_conj = CCondition::eOr;
  inner->AddConjCondition(missing);
  root.AddConjCondition(NewTest("N", kIntEqual, 7));
  root.AddConjCondition(inner);
  root.PreProcess(m_rubric.get(), &m_relations);
  const LONG records[3][4] = {{7, 0, 2, 0}, {7, 0, 0, 0}, {1, 0, 2, 0}};
  int matched = 0;
  gAllocations = 0;
  gCountAllocations = true;
  for (int pass = 0; pass < 100; ++pass)
    for (const auto& record : records) matched += root.Match(record);
  gCountAllocations = false;
  EXPECT_EQ(gAllocations, 0);
  EXPECT_EQ(matched, 100);
}

}  // namespace
