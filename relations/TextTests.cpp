// The text tests (types 0, 9, 7) with the C runtime's a-to-z case folding, and the string
// object tests (type 24), whose field and block hold their texts inline.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "relations/Tests.h"
#include "relations/TestsCommon.h"

using orva::BlockTextLength;
using orva::LowerAscii;
using orva::UpperAscii;
using orva::detail::BoundedLength;
using orva::detail::kLaneOnes;
using orva::detail::LoadLanes;
using orva::detail::UpperLanes;
using orva::detail::ZeroLanes;

namespace {

// A field element's text: `length` bytes before its first zero, never past `capacity`. `limit`
// is where "Est égal à" stops scanning: one byte before the capacity for a type 7 field, whose
// last position is then compared on its own.
struct SFieldText {
  const BYTE* bytes;
  int length;
  int capacity;
  int limit;

  BYTE At(int i) const { return i < length ? bytes[i] : 0; }
};

// A block's text: up to its first zero, at most 79 bytes.
struct SBlockText {
  const BYTE* bytes;
  int length;

  explicit SBlockText(const BYTE* block) : bytes(block), length(BlockTextLength(block)) {}
  BYTE At(int i) const { return i < length ? bytes[i] : 0; }
};

SFieldText FieldTextOf(const void* record, const DVariable* variable, int index) {
  const BYTE* bytes = variable->GetFieldAdrInMappedRecord(record, index);
  const int capacity = std::max(variable->GetCapacity(), 0);
  const int limit = variable->GetType() == eTypeFixedText ? capacity - 1 : capacity;
  return {bytes, BoundedLength(bytes, capacity), capacity, limit};
}

bool TextEqual(const void* record, const DVariable* variable, int index, const BYTE* block) {
  const SFieldText field = FieldTextOf(record, variable, index);
  const SBlockText param(block);
  int i = 0;
  if (param.length > 0) {
    do {
      if (i >= field.length || i >= field.limit) break;
      if (UpperAscii(param.At(i)) != UpperAscii(field.At(i))) return false;
      ++i;
    } while (i < param.length);
  }
  return UpperAscii(field.At(i)) == UpperAscii(param.At(i));
}

bool StartsWithFolded(const BYTE* text, const BYTE* prefix, int length) {
  for (int i = 0; i < length; ++i)
    if (UpperAscii(text[i]) != UpperAscii(prefix[i])) return false;
  return true;
}

// _stricmp of the field text and the block text.
int CompareNoCase(const void* record, const DVariable* variable, int index, const BYTE* block) {
  const SFieldText field = FieldTextOf(record, variable, index);
  const SBlockText param(block);
  for (int i = 0;; ++i) {
    const int left = LowerAscii(field.At(i));
    const int right = LowerAscii(param.At(i));
    if (left != right || left == 0) return left - right;
  }
}

bool CStringEqual(const void* record, const DVariable* variable, int index, const BYTE* block) {
  const SFieldText field = FieldTextOf(record, variable, index);
  const SBlockText param(block);
  return field.length == param.length && std::memcmp(field.bytes, param.bytes, std::size_t(param.length)) == 0;
}

}  // namespace

extern "C" {

ORVA_EQUALITY_TESTS(Text, TextEqual)
ORVA_EQUALITY_TESTS(CString, CStringEqual)

int RelTestTextStartsWith(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  const SBlockText param(block);
  if (param.length == 0) return 1;
  const SFieldText field = FieldTextOf(record, variable, index);
  if (param.length > field.capacity || param.length > field.length) return 0;
  return StartsWithFolded(field.bytes, param.bytes, param.length);
}

int RelTestTextLess(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  return CompareNoCase(record, variable, index, block) < 0;
}
int RelTestTextLessOrEqual(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  return CompareNoCase(record, variable, index, block) <= 0;
}
int RelTestTextGreater(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  return CompareNoCase(record, variable, index, block) > 0;
}
int RelTestTextGreaterOrEqual(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  return CompareNoCase(record, variable, index, block) >= 0;
}

// The field is scanned eight bytes at a time for the parameter's first letter; only those
// positions are compared further. A zero byte inside a candidate window never matches the
// parameter's (non-zero) bytes, so a window may run past the text's end but not its capacity.
int RelTestTextContains(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  const int capacity = std::max(variable->GetCapacity(), 0);
  const int length = BoundedLength(block, std::min(orva::kBlockTextMax, capacity));
  if (length == 0) return 1;
  const BYTE* field = variable->GetFieldAdrInMappedRecord(record, index);
  const int starts = capacity - length + 1;  // windows that fit in the capacity
  const std::uint64_t first = kLaneOnes * UpperAscii(block[0]);
  for (int base = 0; base < starts; base += 8) {
    const std::uint64_t word = LoadLanes(field + base, capacity - base);
    const std::uint64_t zeros = ZeroLanes(word);
    // Lanes holding the first letter before the text's first zero (all lanes when none).
    std::uint64_t hits = ZeroLanes(UpperLanes(word) ^ first) & ((zeros & (~zeros + 1)) - 1);
    if (starts - base < 8) hits &= (std::uint64_t(1) << (8 * (starts - base))) - 1;
    for (; hits != 0; hits &= hits - 1) {
      const int start = base + std::countr_zero(hits) / 8;
      if (StartsWithFolded(field + start + 1, block + 1, length - 1)) return 1;
    }
    if (zeros != 0) return 0;
  }
  return 0;
}

int RelTestCStringStartsWith(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  const SFieldText field = FieldTextOf(record, variable, index);
  const SBlockText param(block);
  return field.length >= param.length && std::memcmp(field.bytes, param.bytes, std::size_t(param.length)) == 0;
}

}  // extern "C"
