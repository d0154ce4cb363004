// Reading and writing values in a condition's 80-byte parameter block: little-endian numbers at
// the start of the block, and its zero-terminated text, which no reader follows past 79 bytes
// (a block read from a storage may hold no zero byte). Pure functions, any thread.
#pragma once

#include <concepts>
#include <cstring>

#include "dictionary/Relation.h"
#include "platform/CString.h"

namespace orva {

// Longest text a block holds: 79 bytes and the terminator.
constexpr int kBlockTextMax = kParamBlockSize - 1;

template <std::integral T>
T ReadBlock(const BYTE* block) {
  using U = std::make_unsigned_t<T>;
  U value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value = U(value | U(U(block[i]) << (8 * i)));
  return static_cast<T>(value);
}

template <std::integral T>
void WriteBlock(BYTE* block, T value) {
  using U = std::make_unsigned_t<T>;
  const U bits = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) block[i] = BYTE(bits >> (8 * i));
}

template <std::floating_point T>
T ReadBlock(const BYTE* block) {
  using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  const Bits bits = ReadBlock<Bits>(block);
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

template <std::floating_point T>
void WriteBlock(BYTE* block, T value) {
  using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteBlock(block, bits);
}

// Length of the block's text: up to its first zero byte, at most 79.
int BlockTextLength(const BYTE* block);
// The block's text, as BlockTextLength bounds it.
CString BlockText(const BYTE* block);
// Writes at most 79 bytes of `text` (up to its first zero) and a terminator; the bytes after
// the terminator keep their values.
void WriteBlockText(BYTE* block, const char* text);

}  // namespace orva
