// The equality tests: booleans, characters, GUIDs, and the every-record and no-record rows.
#include <cstdint>
#include <cstring>

#include "relations/Tests.h"
#include "relations/TestsCommon.h"

using orva::ReadBlock;
using orva::detail::FieldBytes;

namespace {

constexpr std::size_t kGuidSize = 16;
// A type 6 field may hold the list position itself or its digit character.
constexpr std::uint32_t kDigitZero = '0';

// Both sides are reduced to zero or not zero before they are compared, so a field holding 255
// equals a block holding 1.
bool Bool8Equal(const void* record, const DVariable* variable, int index, const BYTE* block) {
  BYTE scratch[1];
  return (*FieldBytes(record, variable, index, scratch) != 0) == (block[0] != 0);
}

bool BoolEqual(const void* record, const DVariable* variable, int index, const BYTE* block) {
  BYTE scratch[sizeof(std::uint32_t)];
  const auto field = ReadBlock<std::uint32_t>(FieldBytes(record, variable, index, scratch));
  const auto position = ReadBlock<std::uint32_t>(block);
  // For list position 1 a field of 1 matches, and so does 49, the code of the character '1'. All
  // 32 bits are compared, so any other bit set in the field makes the two differ.
  return field == position || field == position + kDigitZero;
}

// The comparison is by byte value, so upper and lower case letters differ.
bool CharEqual(const void* record, const DVariable* variable, int index, const BYTE* block) {
  BYTE scratch[1];
  return *FieldBytes(record, variable, index, scratch) == block[0];
}

// All 16 bytes must match; the order of the GUID's parts plays no role, as both sides are compared
// as stored.
bool GuidEqual(const void* record, const DVariable* variable, int index, const BYTE* block) {
  BYTE scratch[kGuidSize];
  return std::memcmp(FieldBytes(record, variable, index, scratch), block, kGuidSize) == 0;
}

}  // namespace

extern "C" {

ORVA_EQUALITY_TESTS(Bool8, Bool8Equal)
ORVA_EQUALITY_TESTS(Bool, BoolEqual)
ORVA_EQUALITY_TESTS(Char, CharEqual)
ORVA_EQUALITY_TESTS(Guid, GuidEqual)

int RelTestEveryRecord(const void*, DVariable*, int, const BYTE*, long) { return 1; }
// The arguments are ignored, so this row needs neither a variable nor a parameter value.
int RelTestNoRecord(const void*, DVariable*, int, const BYTE*, long) { return 0; }

}  // extern "C"
