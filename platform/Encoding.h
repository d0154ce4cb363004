// The one pair of conversions between the library's single-byte Windows-1252 texts and UTF-8,
// used at every edge (files, databases, terminal, view). All 256 bytes round-trip; a character
// that Windows-1252 cannot hold becomes "?", and bytes that are not valid UTF-8 become "?" too.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

namespace orva {

// Windows-1252 bytes to UTF-8. The five bytes that Windows-1252 leaves undefined map to the
// C1 controls of the same value (U+0081, U+008D, U+008F, U+0090, U+009D).
ORVA_EXPORT std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252 bytes; each malformed sequence or unmappable character gives one "?".
ORVA_EXPORT std::string Utf8ToAnsi(std::string_view utf8);
// Utf8ToAnsi into `ansi`, which has room for utf8.size() bytes (each byte comes from one byte of
// UTF-8 at least); returns the count of bytes written. Allocates nothing.
ORVA_EXPORT std::size_t Utf8ToAnsi(std::string_view utf8, char* ansi);
// Whether every byte of `text` is ASCII, which both encodings write the same.
ORVA_EXPORT bool IsAscii(std::string_view text);
// The length of Utf8ToAnsi(utf8), without building it.
ORVA_EXPORT std::size_t AnsiLengthOfUtf8(std::string_view utf8);

}  // namespace orva
