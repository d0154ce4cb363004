// The word-at-a-time helpers of the text tests: each byte lane of a word must come out as the
// single-byte helpers give it, whatever its neighbours hold (no carry or borrow between lanes).
#include <gtest/gtest.h>

#include <cstdint>

#include "relations/TestsCommon_p.h"

namespace {

using orva::detail::LoadLanes;
using orva::detail::UpperC;
using orva::detail::UpperLanes;
using orva::detail::ZeroLanes;

std::uint64_t Lane(std::uint64_t word, int lane) { return (word >> (8 * lane)) & 0xFF; }

// Every byte value in every lane, its neighbours chosen to provoke carries: 0x00, 0x7F, 0x80
// and 0xFF around it, and the value itself.
TEST(TestsCommon, LanesFoldAndFindZerosAsSingleBytesDo) {
  const std::uint64_t neighbours[] = {0x00, 0x7F, 0x80, 0xFF, 0x61, 0x7A};
  for (int value = 0; value < 256; ++value) {
    for (const std::uint64_t neighbour : neighbours) {
      for (int lane = 0; lane < 8; ++lane) {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i) word |= (i == lane ? std::uint64_t(value) : neighbour) << (8 * i);
        const std::uint64_t upper = UpperLanes(word);
        const std::uint64_t zeros = ZeroLanes(word);
        for (int i = 0; i < 8; ++i) {
          const auto byte = BYTE(Lane(word, i));
          ASSERT_EQ(Lane(upper, i), UpperC(byte)) << "value " << value << " lane " << i;
          ASSERT_EQ(Lane(zeros, i), byte == 0 ? 0x80u : 0u) << "value " << value << " lane " << i;
        }
      }
    }
  }
}

TEST(TestsCommon, LoadLanesReadsOnlyTheAvailableBytes) {
  const BYTE bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(LoadLanes(bytes, 8), 0x0807060504030201u);
  EXPECT_EQ(LoadLanes(bytes + 5, 3), 0x080706u);
  EXPECT_EQ(LoadLanes(bytes, 0), 0u);
}

}  // namespace
