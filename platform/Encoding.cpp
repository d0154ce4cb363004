// Windows-1252 <-> UTF-8 through one table of the 32 bytes 0x80-0x9F; every other byte is its
// own Unicode code point (Latin-1).
#include "platform/Encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace orva {
namespace {

// Converts between Windows-1252 and UTF-8 by way of Unicode code points. Towards UTF-8, each byte
// is looked up here or taken as it is, then written as one to three bytes. Towards Windows-1252, a
// single decoder checks each sequence and hands one byte at a time to a callback, which either
// stores or counts it, so the conversion and the length calculation cannot disagree. Runs of pure
// ASCII take shortcuts.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t CodePointOfByte(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

// Searches the table backwards: U+20AC is at index 0 and gives 0x80. Code points from U+0080 to
// U+009F succeed only if the table lists them.
int ByteOfCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == cp) return int(0x80 + i);
  return '?';
}

// Has no four-byte form: its inputs come from CodePointOfByte, whose largest value is 0x2122. For
// 0xE9 it writes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  // Most texts are plain ASCII, which both encodings write alike: copied whole.
  const auto firstHigh =
      std::find_if(ansi.begin(), ansi.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
  std::string out(ansi.begin(), firstHigh);
  if (firstHigh == ansi.end()) return out;
  out.reserve(ansi.size() + ansi.size() / 2);
  for (auto rest = firstHigh; rest != ansi.end(); ++rest) AppendUtf8(out, CodePointOfByte(static_cast<unsigned char>(*rest)));
  return out;
}

namespace {

// Calls `emit` with each Windows-1252 byte of `utf8`, in order.
template <typename Emit>
void DecodeUtf8(std::string_view utf8, Emit emit) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
    // impossible lead.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      emit('?');
      ++i;
      continue;
    }
    // Keeps the lead's payload bits. For E2 82 AC that is 2, then 0x82, then 0x20AC, which is byte
    // 0x80.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms such as C0 80, whose value 0 is below the two-byte minimum 0x80, and
    // also surrogates and values beyond Unicode.
    if (!valid || cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      emit('?');
      // Skips only the lead, so a valid character right behind it survives: C3 41 gives "?A".
      ++i;
      continue;
    }
    emit(char(ByteOfCodePoint(cp)));
    i += length;
  }
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
  // Each emitted byte uses up at least one input byte, so this size suffices; the resize then cuts
  // the unused rest.
  std::string out(utf8.size(), '\0');
  out.resize(Utf8ToAnsi(utf8, out.data()));
  return out;
}

std::size_t Utf8ToAnsi(std::string_view utf8, char* ansi) {
  std::size_t length = 0;
  DecodeUtf8(utf8, [ansi, &length](char byte) { ansi[length++] = byte; });
  return length;
}

bool IsAscii(std::string_view text) {
  // A word at a time: no byte has its high bit set.
  std::uint64_t highBits = 0;
  std::size_t at = 0;
  for (std::uint64_t word; at + 8 <= text.size(); at += 8) {
    // Copying with memcpy allows a word to start at any address.
    std::memcpy(&word, text.data() + at, 8);
    highBits |= word;
  }
  for (; at < text.size(); ++at) highBits |= static_cast<unsigned char>(text[at]);
  return (highBits & 0x8080808080808080ULL) == 0;
}

std::size_t AnsiLengthOfUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  std::size_t length = 0;
  DecodeUtf8(utf8, [&length](char) { ++length; });
  return length;
}

}  // namespace orva
