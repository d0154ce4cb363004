// Reading and writing values in a condition's 80-byte parameter block: little-endian numbers at
// the start of the block, and its zero-terminated text, which no reader follows past 79 bytes
// (a block read from a storage may hold no zero byte). Pure functions, any thread.
#pragma once

#include <bit>
#include <type_traits>

#include "dictionary/Relation.h"
#include "platform/CString.h"
#include "platform/Unaligned.h"

namespace orva {

// Longest text a block holds: 79 bytes and the terminator.
constexpr int kBlockTextMax = kParamBlockSize - 1;

static_assert(std::endian::native == std::endian::little, "blocks and records are little-endian");

// A little-endian number at any alignment, in one machine load or store: the relation tests
// read field elements and block values this way once per record and condition.
template <typename T>
  requires std::is_arithmetic_v<T>
T ReadBlock(const BYTE* block) {
  return LoadUnaligned<T>(block);
}

template <typename T>
  requires std::is_arithmetic_v<T>
void WriteBlock(BYTE* block, T value) {
  StoreUnaligned(block, value);
}

// Length of the block's text: up to its first zero byte, at most 79.
ORVA_EXPORT int BlockTextLength(const BYTE* block);
// The block's text, as BlockTextLength bounds it.
ORVA_EXPORT CString BlockText(const BYTE* block);
// Writes at most 79 bytes of `text` (up to its first zero) and a terminator; the bytes after
// the terminator keep their values.
ORVA_EXPORT void WriteBlockText(BYTE* block, const char* text);

}  // namespace orva
