// KBase64: encoding by groups of three bytes; decoding validates the whole text first so that an
// invalid text leaves the buffer untouched.
#include "toolkit/KBase64.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 76;
// Both marks are negative so that they cannot be mistaken for a sextet, which is 0 to 63.
constexpr signed char kWhite = -2;
constexpr signed char kInvalid = -1;

// Evaluated at compile time. "=" keeps kInvalid here, so Decode has to test for it before it
// refuses invalid characters.
constexpr std::array<signed char, 256> MakeDecodeTable() {
  std::array<signed char, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  for (unsigned char white : {' ', '\t', '\n', '\r', '\v', '\f'}) table[white] = kWhite;
  return table;
}
constexpr std::array<signed char, 256> kDecode = MakeDecodeTable();

}  // namespace

CString KBase64::Encode(const void* bytes, int count, Lines lines) {
  const auto* in = static_cast<const unsigned char*>(bytes);
  std::string out;
  out.reserve(std::size_t(count > 0 ? count : 0) / 3 * 4 + 8);
  for (int i = 0; i < count; i += 3) {
    const int rest = count - i;
    const unsigned group = unsigned(in[i]) << 16 | (rest > 1 ? unsigned(in[i + 1]) << 8 : 0u) |
                           (rest > 2 ? unsigned(in[i + 2]) : 0u);
    // The break goes in before a group, never after the last one, so the text has no trailing line
    // feed. A full line and its break take 77 characters: 57 bytes give 76 characters and no
    // break, and a 58th byte starts the second line.
    if (lines == Lines::kWrapLines && !out.empty() && out.size() % (kLineLength + 1) == kLineLength)
      out += '\n';
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += rest > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += rest > 2 ? kAlphabet[group & 63] : '=';
  }
  return CString(std::move(out));
}

int KBase64::Decode(const CString& text, void* buffer, int capacity) {
  std::vector<unsigned char> sextets;
  sextets.reserve(std::size_t(text.GetLength()));
  int padding = 0;
  for (unsigned char ch : text.str()) {
    const signed char value = kDecode[ch];
    if (value == kWhite) continue;
    if (ch == '=') {
      ++padding;
      continue;
    }
    // Nothing but white space and padding may follow the padding.
    if (value == kInvalid || padding > 0) return -1;
    sextets.push_back(static_cast<unsigned char>(value));
  }
  // One leftover sextet holds 6 bits, too few for a byte. Padding may be left out, but when
  // present it must complete the group: "QQ" and "QQ==" pass, "QQ=" does not.
  const std::size_t tail = sextets.size() % 4;
  if (tail == 1 || padding > 2 || (padding > 0 && (sextets.size() + padding) % 4 != 0)) return -1;

  auto* out = static_cast<unsigned char*>(buffer);
  int written = 0;
  unsigned group = 0;
  int bits = 0;
  for (unsigned char sextet : sextets) {
    // Bits already written stay in the upper part of the group; the cast to a byte drops them. For
    // "QUI=" the sextets 16, 20, 8 give 1044 >> 4 = 65, then 66824 >> 2, whose low byte is 66.
    group = (group << 6) | sextet;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // A full buffer ends the decoding without an error, so the result alone does not tell that
      // bytes were cut off.
      if (written == capacity) return written;
      out[written++] = static_cast<unsigned char>(group >> bits);
    }
  }
  return written;
}
