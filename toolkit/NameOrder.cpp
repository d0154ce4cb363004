// The toolkit's name order.
#include "toolkit/NameOrder.h"

namespace orva {

BYTE FoldNameByte(BYTE value) {
  if (value >= 'a' && value <= 'z') return BYTE(value - 0x20);
  if (value >= 0xE0 && value <= 0xFD && value != 0xED && value != 0xF0 && value != 0xF7) return BYTE(value - 0x20);
  return value;
}

int CompareNameOrder(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Ends are compared before folding: as a signed value the terminator 0 lies above 0xC9 (-55),
    // so "caf" would otherwise sort after "café".
    if (*a == 0 || *b == 0) return (*a != 0) - (*b != 0);
    // The sign matters: "é" folds to 0xC9, -55, and comes before "A", 65.
    const auto left = static_cast<signed char>(FoldNameByte(BYTE(*a)));
    const auto right = static_cast<signed char>(FoldNameByte(BYTE(*b)));
    if (left != right) return left < right ? -1 : 1;
  }
}

}  // namespace orva
