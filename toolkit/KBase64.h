// KBase64: the Base64 codec (RFC 4648 alphabet, "=" padding) of parameter blocks in XML files.
// The decoder ignores white space, so wrapped texts read as unwrapped ones.
#pragma once

#include "platform/CString.h"
#include "platform/Win32Types.h"

class KBase64 {
 public:
  enum class Lines { kOneLine, kWrapLines };

  // Base64 text of `count` bytes; Lines::kWrapLines breaks it into lines of 76 characters with "\n".
  static CString Encode(const void* bytes, int count, Lines lines);
  // Decodes `text` into `buffer`, at most `capacity` bytes, and returns the number written; the
  // rest of the buffer is left untouched. A text that is not Base64 (a character outside the
  // alphabet, a misplaced "=", a length that is not whole) writes nothing and gives -1.
  static int Decode(const CString& text, void* buffer, int capacity);
};
