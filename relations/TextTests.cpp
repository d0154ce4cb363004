// The text tests (types 0, 9, 7) with the C runtime's a-to-z case folding, and the string
// object tests (type 24), whose field and block hold their texts inline.
#include <algorithm>
#include <cstring>

#include "relations/Tests.h"
#include "relations/TestsCommon_p.h"

using orva::BlockTextLength;
using orva::detail::BoundedLength;
using orva::detail::LowerC;
using orva::detail::UpperC;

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
      if (UpperC(param.At(i)) != UpperC(field.At(i))) return false;
      ++i;
    } while (i < param.length);
  }
  return UpperC(field.At(i)) == UpperC(param.At(i));
}

bool StartsWithFolded(const BYTE* text, const BYTE* prefix, int length) {
  for (int i = 0; i < length; ++i)
    if (UpperC(text[i]) != UpperC(prefix[i])) return false;
  return true;
}

// _stricmp of the field text and the block text.
int CompareNoCase(const void* record, const DVariable* variable, int index, const BYTE* block) {
  const SFieldText field = FieldTextOf(record, variable, index);
  const SBlockText param(block);
  for (int i = 0;; ++i) {
    const int left = LowerC(field.At(i));
    const int right = LowerC(param.At(i));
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

// One pass over the field: a zero byte inside a candidate window never matches the parameter's
// (non-zero) bytes, so the field's length need not be known first.
int RelTestTextContains(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  const int capacity = std::max(variable->GetCapacity(), 0);
  const int length = BoundedLength(block, std::min(orva::kBlockTextMax, capacity));
  if (length == 0) return 1;
  const BYTE* field = variable->GetFieldAdrInMappedRecord(record, index);
  const BYTE first = UpperC(block[0]);
  for (int start = 0; start + length <= capacity && field[start] != 0; ++start) {
    if (UpperC(field[start]) != first) continue;
    int i = 1;
    while (i < length && UpperC(field[start + i]) == UpperC(block[i])) ++i;
    if (i == length) return 1;
  }
  return 0;
}

int RelTestCStringStartsWith(const void* record, DVariable* variable, int index, const BYTE* block, long) {
  const SFieldText field = FieldTextOf(record, variable, index);
  const SBlockText param(block);
  return field.length >= param.length && std::memcmp(field.bytes, param.bytes, std::size_t(param.length)) == 0;
}

}  // extern "C"
