// The toolkit's name order: the case-insensitive order in which its sorted maps keep names.
// Bytes are Windows-1252; the order compares folded bytes as signed values, so every byte
// from 0x80 up (accented letters) sorts before the ASCII range.
#pragma once

#include "platform/Win32Types.h"

namespace orva {

// Folds a to z into A to Z and the small accented letters 0xE0 to 0xFD into their capitals
// 0xC0 to 0xDD, except 0xED, 0xF0 and 0xF7; every other byte stays.
BYTE FoldNameByte(BYTE value);

// Negative when `a` comes before `b`, zero when they are equal under folding, positive after:
// the first differing folded byte decides as a signed 8-bit value; a prefix comes first.
int CompareNameOrder(const char* a, const char* b);

}  // namespace orva
