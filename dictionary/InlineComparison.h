// Inline comparisons: for a relation Test function, a form that tests a whole selection of
// records in one loop, with the parameter prepared once. The relation library registers one
// beside each Test it mirrors; the batch evaluation looks them up by Test function, never by
// relation number, and calls the Test itself for a row without one (a host's own Tests).
// Registration happens while the library loads; lookups may then run on any thread.
#pragma once

#include <cstddef>
#include <cstdint>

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
  // Keeps, in their order, the records of `selection` whose field passes; returns how many.
  // The field of record i starts at fields + i * stride.
  std::size_t (*narrow)(const BYTE* operand, const BYTE* fields, std::size_t stride, std::uint16_t* selection,
                        std::size_t count);
  // What one record costs, relative to a comparison of one fixed-size number (1): the tests of
  // an "and" run go by cost over the share of records they drop.
  int cost = 1;
};

// The comparison that stands for one Test function.
struct SInlineRegistration {
  RelTestFunction test;           // the row's Test
  SInlineComparison comparison;   // what MatchMany runs instead
};

// Keeps, in their order, the records of `selection` for which keep(record i's field at
// fields + i * stride) holds; returns how many. Without a branch on the outcome.
template <typename Keep>
std::size_t NarrowSelection(const BYTE* fields, std::size_t stride, std::uint16_t* selection, std::size_t count,
                            Keep keep) {
  std::size_t kept = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint16_t record = selection[k];
    selection[kept] = record;
    kept += keep(fields + record * stride) ? 1 : 0;
  }
  return kept;
}

// Adds comparisons for their Test functions; a later registration of one Test replaces the earlier.
ORVA_EXPORT void RegisterInlineComparisons(const SInlineRegistration* registrations, std::size_t count);
// The comparison registered for `test`, or null.
ORVA_EXPORT const SInlineComparison* FindInlineComparison(RelTestFunction test);

}  // namespace orva
