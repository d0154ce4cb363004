// Registry-form GUID text, written and read field by field in the GUID's own byte order: the
// first three fields as numbers, the last eight bytes one by one.
#include "platform/GuidText.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orva {
namespace {

// Digit positions of the 16 bytes in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", in the order
// Data1 (most significant first), Data2, Data3, Data4[0..7].
constexpr int kBytePositions[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
constexpr int kHyphens[4] = {9, 14, 19, 24};

// Hexadecimal digits by a table: random digits would make the branches of a comparison chain
// mispredict on every other digit of a file's GUIDs.
constexpr std::array<signed char, 256> kHexValues = [] {
  std::array<signed char, 256> values{};
  values.fill(-1);
  for (int digit = 0; digit < 10; ++digit) values[std::size_t('0' + digit)] = static_cast<signed char>(digit);
  for (int digit = 0; digit < 6; ++digit) {
    values[std::size_t('a' + digit)] = static_cast<signed char>(10 + digit);
    values[std::size_t('A' + digit)] = static_cast<signed char>(10 + digit);
  }
  return values;
}();

int HexValue(char ch) { return kHexValues[static_cast<unsigned char>(ch)]; }

#if defined(__SSE2__)
// The form in three parts of 16 bytes that overlap, each with a bit per byte that is a digit.
struct SGuidPart {
  std::size_t from;
  unsigned digitBits;
};
constexpr std::array<SGuidPart, 3> kGuidParts = [] {
  constexpr std::string_view kForm = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  static_assert(kForm.size() == std::size_t(kGuidTextLength));
  std::array<SGuidPart, 3> parts{{{0, 0}, {16, 0}, {kForm.size() - 16, 0}}};
  for (SGuidPart& part : parts)
    for (std::size_t i = 0; i < 16; ++i) part.digitBits |= kForm[part.from + i] == 'X' ? 1u << i : 0u;
  return parts;
}();
#endif

}  // namespace

CString GuidToText(const GUID& guid) {
  char text[kGuidTextLength + 1];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                unsigned(guid.Data1), unsigned(guid.Data2), unsigned(guid.Data3),
                guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return CString(text);
}

bool IsGuidText(std::string_view text) {
  if (text.size() != std::size_t(kGuidTextLength) || text[0] != '{' || text[kGuidTextLength - 1] != '}') return false;
  for (int hyphen : kHyphens)
    if (text[hyphen] != '-') return false;
#if defined(__SSE2__)
  // The digits 16 at a time, in three parts that overlap: each part's bits of hexadecimal
  // digits against those of the form.
  const auto between = [](__m128i bytes, char low, char high) {
    return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(char(low - 1))), _mm_cmpgt_epi8(_mm_set1_epi8(char(high + 1)), bytes));
  };
  for (const SGuidPart& part : kGuidParts) {
    __m128i bytes;
    std::memcpy(&bytes, text.data() + part.from, sizeof bytes);
    const __m128i letters = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    const __m128i digits = _mm_or_si128(between(bytes, '0', '9'), between(letters, 'a', 'f'));
    if (unsigned(_mm_movemask_epi8(digits)) != part.digitBits) return false;
  }
  return true;
#else
  // Without a branch per digit: a negative value marks a byte that is no digit.
  int digits = 0;
  for (const int position : kBytePositions)
    digits |= HexValue(text[std::size_t(position)]) | HexValue(text[std::size_t(position) + 1]);
  return digits >= 0;
#endif
}

bool TextToGuid(const char* text, GUID& guid) {
  guid = GUID{};
  if (!text || !IsGuidText(std::string_view(text, strnlen(text, kGuidTextLength + 1)))) return false;
  BYTE bytes[16];
  for (int i = 0; i < 16; ++i)
    bytes[i] = BYTE(HexValue(text[kBytePositions[i]]) * 16 + HexValue(text[kBytePositions[i] + 1]));
  GUID read{};
  read.Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
  read.Data2 = WORD((bytes[4] << 8) | bytes[5]);
  read.Data3 = WORD((bytes[6] << 8) | bytes[7]);
  std::memcpy(read.Data4, bytes + 8, 8);
  guid = read;
  return true;
}

}  // namespace orva
