// What the relation tests share: the bounded reading of a field element, the eight-lane form of
// the a-to-z folding (platform/AsciiCase.h) for long scans, and the templates behind each
// family's comparisons. Block texts are bounded as ParamBlock.h does. Internal to relations/.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

#include "dictionary/Relation.h"
#include "dictionary/Variable.h"
#include "platform/AsciiCase.h"
#include "relations/ParamBlock.h"

namespace orva::detail {

// Bytes before the first zero, at most `limit`. Texts of records and blocks are short: a plain
// loop beats a library call here.
inline int BoundedLength(const BYTE* text, int limit) {
  int length = 0;
  while (length < limit && text[length] != 0) ++length;
  return length;
}

// UpperAscii on the eight byte lanes of a little-endian word, for scans of long texts.
// Lane arithmetic stays below 0x100 in each lane, so no carry or borrow crosses lanes.
constexpr std::uint64_t kLaneOnes = 0x0101010101010101;
constexpr std::uint64_t kLaneHighBits = kLaneOnes * 0x80;
inline std::uint64_t UpperLanes(std::uint64_t word) {
  const std::uint64_t low7 = word & ~kLaneHighBits;
  const std::uint64_t fromA = low7 + kLaneOnes * (0x80 - 'a');     // high bit: low 7 bits >= 'a'
  const std::uint64_t pastZ = low7 + kLaneOnes * (0x80 - 'z' - 1); // high bit: low 7 bits > 'z'
  const std::uint64_t lower = fromA & ~pastZ & ~word & kLaneHighBits;
  return word - (lower >> 2);  // 0x80 >> 2 is 'a' - 'A'
}
// The high bit of every lane that holds zero, and no other bit.
inline std::uint64_t ZeroLanes(std::uint64_t word) {
  const std::uint64_t low7 = ~kLaneHighBits;
  return ~(((word & low7) + low7) | word | low7);
}
// The `available` bytes at `bytes` (all eight when there are so many) as a word; missing
// lanes are zero, so nothing past the end is read.
inline std::uint64_t LoadLanes(const BYTE* bytes, int available) {
  if (available >= 8) return ReadBlock<std::uint64_t>(bytes);
  std::uint64_t word = 0;
  for (int i = 0; i < available; ++i) word |= std::uint64_t(bytes[i]) << (8 * i);
  return word;
}

// The first `Width` bytes of a field element, never more than the variable's capacity: a
// dictionary built in code may give a variable fewer bytes than its type reads (a list text on
// a one-byte field, say). The bytes of such a field are copied into `scratch`, whose missing
// bytes are zero, so no test reads past the field.
template <std::size_t Width>
inline const BYTE* FieldBytes(const void* record, const DVariable* variable, int index, BYTE (&scratch)[Width]) {
  const BYTE* field = variable->GetFieldAdrInMappedRecord(record, index);
  const int capacity = variable->GetCapacity();
  if (capacity >= int(Width)) [[likely]]
    return field;
  std::memset(scratch, 0, Width);
  if (capacity > 0) std::memcpy(scratch, field, std::size_t(capacity));
  return scratch;
}

// One comparison of a field element of `Width` bytes with the block: each side turned into a
// comparable value by its reader, then compared by `Compare`.
template <std::size_t Width, auto ReadField, auto ReadBlock, typename Compare>
inline int CompareTest(const void* record, const DVariable* variable, int index, const BYTE* block) {
  BYTE scratch[Width];
  return Compare{}(ReadField(FieldBytes(record, variable, index, scratch)), ReadBlock(block)) ? 1 : 0;
}

}  // namespace orva::detail

// Defines RelTest<Name>Equal, ...Different, ...Less, ...LessOrEqual, ...Greater and
// ...GreaterOrEqual over the readers of one family, whose field elements are `Width` bytes.
#define ORVA_COMPARISON_TEST(Name, Relation, Width, ReadField, ReadBlock, Compare)             \
  int RelTest##Name##Relation(const void* record, DVariable* variable, int index, const BYTE* block, \
                              long) {                                                           \
    return orva::detail::CompareTest<Width, ReadField, ReadBlock, Compare>(record, variable, index, block); \
  }
#define ORVA_COMPARISON_TESTS(Name, Width, ReadField, ReadBlock)                                \
  ORVA_COMPARISON_TEST(Name, Equal, Width, ReadField, ReadBlock, std::equal_to<>)               \
  ORVA_COMPARISON_TEST(Name, Different, Width, ReadField, ReadBlock, std::not_equal_to<>)       \
  ORVA_COMPARISON_TEST(Name, Less, Width, ReadField, ReadBlock, std::less<>)                    \
  ORVA_COMPARISON_TEST(Name, LessOrEqual, Width, ReadField, ReadBlock, std::less_equal<>)       \
  ORVA_COMPARISON_TEST(Name, Greater, Width, ReadField, ReadBlock, std::greater<>)              \
  ORVA_COMPARISON_TEST(Name, GreaterOrEqual, Width, ReadField, ReadBlock, std::greater_equal<>)

// Defines RelTest<Name>Equal from `predicate` (bool (const void*, const DVariable*, int,
// const BYTE*)) and RelTest<Name>Different as its negation.
#define ORVA_EQUALITY_TESTS(Name, predicate)                                                         \
  int RelTest##Name##Equal(const void* record, DVariable* variable, int index, const BYTE* block, long) { \
    return predicate(record, variable, index, block) ? 1 : 0;                                        \
  }                                                                                                  \
  int RelTest##Name##Different(const void* record, DVariable* variable, int index, const BYTE* block,   \
                               long) {                                                               \
    return predicate(record, variable, index, block) ? 0 : 1;                                        \
  }
