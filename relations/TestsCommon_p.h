// What the relation tests share: the bounded text of a field, the C runtime's single-byte case
// folding, and the templates behind each family's comparisons. Field elements and blocks are
// read with ReadBlock and their texts bounded as ParamBlock.h does. Internal to relations/.
#pragma once

#include <cstring>
#include <functional>

#include "dictionary/Relation.h"
#include "dictionary/Variable.h"
#include "relations/ParamBlock.h"

namespace orva::detail {

// Bytes before the first zero, at most `limit`.
inline int BoundedLength(const BYTE* text, int limit) {
  if (limit <= 0) return 0;
  const void* zero = std::memchr(text, 0, std::size_t(limit));
  return zero ? int(static_cast<const BYTE*>(zero) - text) : limit;
}

// The C runtime's toupper/tolower of one byte in the "C" locale: a to z and A to Z only.
inline BYTE UpperC(BYTE ch) { return ch >= 'a' && ch <= 'z' ? BYTE(ch - 0x20) : ch; }
inline BYTE LowerC(BYTE ch) { return ch >= 'A' && ch <= 'Z' ? BYTE(ch + 0x20) : ch; }

// One comparison of a field element with the block: each side turned into a comparable value
// by its reader, then compared by `Compare`.
template <auto ReadField, auto ReadBlock, typename Compare>
inline int CompareTest(const void* record, const DVariable* variable, int index, const BYTE* block) {
  return Compare{}(ReadField(variable->GetFieldAdrInMappedRecord(record, index)), ReadBlock(block)) ? 1 : 0;
}

}  // namespace orva::detail

// Defines RelTest<Name>Equal, ...Different, ...Less, ...LessOrEqual, ...Greater and
// ...GreaterOrEqual over the readers of one family.
#define ORVA_COMPARISON_TEST(Name, Relation, ReadField, ReadBlock, Compare)                    \
  int RelTest##Name##Relation(const void* record, DVariable* variable, int index, const BYTE* block, \
                              long) {                                                           \
    return orva::detail::CompareTest<ReadField, ReadBlock, Compare>(record, variable, index, block); \
  }
#define ORVA_COMPARISON_TESTS(Name, ReadField, ReadBlock)                                \
  ORVA_COMPARISON_TEST(Name, Equal, ReadField, ReadBlock, std::equal_to<>)               \
  ORVA_COMPARISON_TEST(Name, Different, ReadField, ReadBlock, std::not_equal_to<>)       \
  ORVA_COMPARISON_TEST(Name, Less, ReadField, ReadBlock, std::less<>)                    \
  ORVA_COMPARISON_TEST(Name, LessOrEqual, ReadField, ReadBlock, std::less_equal<>)       \
  ORVA_COMPARISON_TEST(Name, Greater, ReadField, ReadBlock, std::greater<>)              \
  ORVA_COMPARISON_TEST(Name, GreaterOrEqual, ReadField, ReadBlock, std::greater_equal<>)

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
