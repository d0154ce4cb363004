// The default catalogue when memory runs out: its start-up leaves no half-built catalogue. The
// program of this folder replaces the process's allocator, so that only these tests run with
// the replacement (it would change allocation for every test of a program it joined).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "relations/Catalogue.h"

// Lets a test make every ordinary allocation of the program fail, as memory running out would.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<bool> gFailAllocations{false};

void* operator new(std::size_t size) {
  if (!gFailAllocations)
    if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(DefaultCatalogue, AllocationFailureLeavesNoCatalogue) {
  ExitORVAFilters();
  gFailAllocations = true;
  InitORVAFilters();
  gFailAllocations = false;
  EXPECT_EQ(gDefaultRelationsArray, nullptr);
  InitORVAFilters();
  ASSERT_NE(gDefaultRelationsArray, nullptr);
  EXPECT_EQ(gDefaultRelationsArray->GetSize(), 200);
}

}  // namespace
