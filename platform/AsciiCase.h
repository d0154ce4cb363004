// Letter case of a to z alone, every other byte as it is: the C runtime's toupper and tolower in
// the "C" locale, SQLite's upper() and lower(), the registry's comparison of names. The text
// relations fold this way, and the SQL compiled from them must fold the same. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace orva {

// `byte` with a to z turned to A to Z; every other byte (0x80 and above included) unchanged.
constexpr unsigned char UpperAscii(unsigned char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}
// `byte` with A to Z turned to a to z; every other byte (0x80 and above included) unchanged.
constexpr unsigned char LowerAscii(unsigned char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// `text` with each byte turned by UpperAscii: the bytes of a UTF-8 or Windows-1252 text beyond
// ASCII stay as they are, so a multi-byte character is never split or changed.
inline std::string UpperAsciiText(std::string_view text) {
  std::string folded(text);
  for (char& ch : folded) ch = static_cast<char>(UpperAscii(static_cast<unsigned char>(ch)));
  return folded;
}
// `text` with each byte turned by LowerAscii, as UpperAsciiText does.
inline std::string LowerAsciiText(std::string_view text) {
  std::string folded(text);
  for (char& ch : folded) ch = static_cast<char>(LowerAscii(static_cast<unsigned char>(ch)));
  return folded;
}

}  // namespace orva
