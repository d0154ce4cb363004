// The equality tests: booleans, characters, GUIDs, and the every-record and no-record rows.
#include <cstdint>
#include <cstring>

#include "relations/Tests.h"
#include "relations/TestsCommon_p.h"

using orva::ReadBlock;

namespace {

constexpr std::size_t kGuidSize = 16;
// A type 6 field may hold the list position itself or its digit character.
constexpr std::uint32_t kDigitZero = '0';

const BYTE* FieldOf(const void* record, const DVariable* variable, int index) {
  return variable->GetFieldAdrInMappedRecord(record, index);
}

bool Bool8Equal(const void* record, const DVariable* variable, int index, const BYTE* block) {
  return (*FieldOf(record, variable, index) != 0) == (block[0] != 0);
}

bool BoolEqual(const void* record, const DVariable* variable, int index, const BYTE* block) {
  const auto field = ReadBlock<std::uint32_t>(FieldOf(record, variable, index));
  const auto position = ReadBlock<std::uint32_t>(block);
  return field == position || field == position + kDigitZero;
}

bool CharEqual(const void* record, const DVariable* variable, int index, const BYTE* block) {
  return *FieldOf(record, variable, index) == block[0];
}

bool GuidEqual(const void* record, const DVariable* variable, int index, const BYTE* block) {
  return std::memcmp(FieldOf(record, variable, index), block, kGuidSize) == 0;
}

}  // namespace

extern "C" {

ORVA_EQUALITY_TESTS(Bool8, Bool8Equal)
ORVA_EQUALITY_TESTS(Bool, BoolEqual)
ORVA_EQUALITY_TESTS(Char, CharEqual)
ORVA_EQUALITY_TESTS(Guid, GuidEqual)

int RelTestEveryRecord(const void*, DVariable*, int, const BYTE*, long) { return 1; }
int RelTestNoRecord(const void*, DVariable*, int, const BYTE*, long) { return 0; }

}  // extern "C"
