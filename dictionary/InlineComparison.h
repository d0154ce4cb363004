// Inline comparisons: for a relation Test function, a form that tests a whole selection of
// records in one loop, with the parameter prepared once (a selection as positions, and for
// the cheap fixed-width fields also as a bit per record). The relation library registers one
// beside each Test it mirrors; the batch evaluation looks them up by Test function, never by
// relation number, and calls the Test itself for a row without one (a host's own Tests).
// Registration happens while the library loads; lookups may then run on any thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dictionary/Relation.h"

class DVariable;

namespace orva {

// Room for what a comparison prepares from the parameter block (its operand).
constexpr int kInlineOperandSize = 96;

// A comparison that MatchMany runs over a block of records in place of a row's Test.
struct ORVA_EXPORT SInlineComparison {
  // Prepares `operand` from the block for one field of `variable` (null for a test of every
  // variable). False when the comparison cannot stand for the Test on this variable (its
  // capacity is not the width the comparison reads, say): the Test is then called.
  bool (*prepare)(const BYTE* block, const DVariable* variable, BYTE* operand);
  // Writes to `to`, in their order, the records of `from` whose field passes (every record of
  // the block, 0 to count - 1, when `from` is null) and returns how many; `to` may be `from`.
  // The field of record i starts at fields + i * stride.
  std::size_t (*narrow)(const BYTE* operand, const BYTE* fields, std::size_t stride, const std::uint16_t* from,
                        std::uint16_t* to, std::size_t count);
  // Sets in `to` the bits of the records of `within` whose field passes and clears the others,
  // for the words of the block's `count` records (record r is bit r % 64 of word r / 64;
  // `within` has no bit at count or past it); `to` may be `within`. Null for a comparison that
  // costs too much per record to test records outside the selection: positions are used.
  void (*mark)(const BYTE* operand, const BYTE* fields, std::size_t stride, std::size_t count,
               const std::uint64_t* within, std::uint64_t* to) = nullptr;
  // What one record costs, relative to a comparison of one fixed-size number (1): the tests of
  // an "and" run go by cost over the share of records they drop.
  int cost = 1;
};

// The comparison that stands for one Test function.
struct SInlineRegistration {
  RelTestFunction test;           // the row's Test
  SInlineComparison comparison;   // what MatchMany runs instead
};

// Writes to `to`, in their order, the records of `from` (of the whole block, 0 to count - 1,
// when `from` is null) for which keep(record i's field at fields + i * stride) holds; returns
// how many; `to` may be `from`. Without a branch on the outcome.
template <typename Keep>
std::size_t NarrowSelection(const BYTE* fields, std::size_t stride, const std::uint16_t* from, std::uint16_t* to,
                            std::size_t count, Keep keep) {
  std::size_t kept = 0;
  if (!from) {
    for (std::size_t record = 0; record < count; ++record) {
      to[kept] = std::uint16_t(record);
      kept += keep(fields + record * stride) ? 1 : 0;
    }
    return kept;
  }
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint16_t record = from[k];
    to[kept] = record;
    kept += keep(fields + record * stride) ? 1 : 0;
  }
  return kept;
}

// The bits of `within` (as SInlineComparison::mark reads it) whose record's field at
// fields + r * stride passes keep(field), written to `to`. A word with no record of `within`
// reads no field; the others test all of their records without a branch on the outcome, one
// byte per record, then gather eight bytes of 0 or 1 into eight bits with one multiplication
// (byte i times 2^(56 - 7i) lands on bit 56 + i, every other product below bit 56, none twice).
template <typename Keep>
void MarkSelection(const BYTE* fields, std::size_t stride, std::size_t count, const std::uint64_t* within,
                   std::uint64_t* to, Keep keep) {
  constexpr std::uint64_t kGather = 0x0102040810204080;
  const std::size_t words = (count + 63) / 64;
  for (std::size_t word = 0; word < words; ++word) {
    const std::uint64_t selected = within[word];
    if (selected == 0) {
      to[word] = 0;
      continue;
    }
    const BYTE* field = fields + word * 64 * stride;
    const std::size_t records = std::min<std::size_t>(64, count - word * 64);
    BYTE passes[64];
    if (records == 64) {
#pragma GCC unroll 8
      for (unsigned record = 0; record < 64; ++record, field += stride) passes[record] = keep(field) ? 1 : 0;
    } else {
      std::fill(passes + records, passes + 64, BYTE(0));
      for (unsigned record = 0; record < records; ++record, field += stride) passes[record] = keep(field) ? 1 : 0;
    }
    std::uint64_t bits = 0;
    for (unsigned eight = 0; eight < 8; ++eight) {
      std::uint64_t lanes;
      std::memcpy(&lanes, passes + 8 * eight, 8);
      bits |= ((lanes * kGather) >> 56) << (8 * eight);
    }
    to[word] = bits & selected;
  }
}

// Writes every record of `from` (of the whole block when `from` is null) to `to`; returns count.
inline std::size_t KeepEvery(const std::uint16_t* from, std::uint16_t* to, std::size_t count) {
  if (!from)
    for (std::size_t record = 0; record < count; ++record) to[record] = std::uint16_t(record);
  else if (from != to)
    std::copy_n(from, count, to);
  return count;
}

// Adds comparisons for their Test functions; a later registration of one Test replaces the earlier.
ORVA_EXPORT void RegisterInlineComparisons(const SInlineRegistration* registrations, std::size_t count);
// The comparison registered for `test`, or null.
ORVA_EXPORT const SInlineComparison* FindInlineComparison(RelTestFunction test);

}  // namespace orva
