// Text access to a parameter block.
#include "relations/ParamBlock.h"

namespace orva {

int BlockTextLength(const BYTE* block) {
  // Bounded, because a block without a zero byte would otherwise be read past its end.
  return int(strnlen(reinterpret_cast<const char*>(block), kBlockTextMax));
}

CString BlockText(const BYTE* block) { return CString(reinterpret_cast<const char*>(block), BlockTextLength(block)); }

void WriteBlockText(BYTE* block, const char* text) {
  const std::size_t length = strnlen(text, kBlockTextMax);
  std::memcpy(block, text, length);
  // The length is at most 79, so the terminator stays within the block.
  block[length] = 0;
}

}  // namespace orva
