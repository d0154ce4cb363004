// What the relation tests share: the word-at-a-time helpers of the text tests (each byte lane
// of a word comes out as the single-byte helpers give it, whatever its neighbours hold), and
// the bounded reading of a field that a dictionary built in code makes narrower than its type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "dictionary/RelationsArray.h"
#include "dictionary/ValueTypeInfo.h"
#include "relations/TestsCommon.h"

namespace {

using orva::UpperAscii;
using orva::detail::LoadLanes;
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
          ASSERT_EQ(Lane(upper, i), UpperAscii(byte)) << "value " << value << " lane " << i;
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


// A field of `capacity` bytes that ends its heap buffer, so that reading past it shows under
// AddressSanitizer, tested with one catalogue row.
int RunOnField(const SRelation& row, signed char type, int capacity, const BYTE* bytes, const BYTE* block) {
  const CString list = row.type == eTypeListFormat ? CString("1|Un\n255|Tout") : CString();
  DVariable variable("FIELD", "Field", VariableLayout{type, capacity, 1, 0, 0}, list);
  const auto record = std::make_unique<BYTE[]>(std::size_t(capacity));
  std::copy_n(bytes, capacity, record.get());
  return row.test(record.get(), &variable, 0, block, row.userValue);
}

// A host may give a variable fewer bytes than its type reads (a list text on a one-byte field,
// say). Every Test of the catalogue then reads the field's bytes only, as if the bytes its type
// reads beyond the capacity were zero.
TEST(TestsCommon, EveryTestReadsNoMoreThanTheFieldsCapacity) {
  const CRelationsArray& catalogue = *gDefaultRelationsArray;
  BYTE bytes[16];
  std::fill(std::begin(bytes), std::end(bytes), BYTE(0xFF));
  BYTE block[kParamBlockSize] = {0xFF};
  for (int index = 1; index < catalogue.GetSize(); ++index) {
    const SRelation& row = catalogue[index];
    if (!catalogue.IsValidRelation(index) || row.type == eTypeEveryRecord) continue;
    // A list-format test reads the 32-bit item value of whatever field carries the list.
    const signed char type = static_cast<signed char>(row.type == eTypeListFormat ? eTypeUInt8 : row.type);
    const int width = row.type == eTypeListFormat ? 4 : orva::FindValueType(type)->fixedSize;
    for (const int capacity : {0, 1}) {
      const int narrow = RunOnField(row, type, capacity, bytes, block);
      if (width <= capacity) continue;
      BYTE widened[16] = {};
      std::copy_n(bytes, capacity, widened);
      EXPECT_EQ(narrow, RunOnField(row, type, width, widened, block))
          << "relation " << index << " on a field of " << capacity << " bytes";
    }
  }
}

TEST(TestsCommon, AListTestOnAOneByteFieldComparesItsValue) {
  const SRelation& equal = (*gDefaultRelationsArray)[51];
  const BYTE field[] = {255};
  BYTE block[kParamBlockSize] = {255};
  EXPECT_EQ(RunOnField(equal, eTypeUInt8, 1, field, block), 1);
  block[0] = 1;
  EXPECT_EQ(RunOnField(equal, eTypeUInt8, 1, field, block), 0);
}

}  // namespace
