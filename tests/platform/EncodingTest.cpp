// The Windows-1252 / UTF-8 pair: every byte round-trips, and what 1252 cannot hold becomes "?".
#include "platform/Encoding.h"

#include <gtest/gtest.h>

namespace orva {
namespace {

TEST(Encoding, EveryByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string ansi(1, char(byte));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(ansi)), ansi) << "byte " << byte;
  }
}

struct KnownCharacter {
  const char* name;
  std::string ansi;
  std::string utf8;
};

TEST(Encoding, MapsTheCharactersOfWindows1252) {
  const KnownCharacter table[] = {
      {"ascii", "Az09", "Az09"},
      {"e acute", "\xE9", "\xC3\xA9"},
      {"euro sign", "\x80", "\xE2\x82\xAC"},
      {"left double quote", "\x93", "\xE2\x80\x9C"},
      {"undefined byte 0x81 keeps its C1 control", "\x81", "\xC2\x81"},
      {"undefined byte 0x9D keeps its C1 control", "\x9D", "\xC2\x9D"},
      {"y diaeresis", "\xFF", "\xC3\xBF"},
      {"capital Y diaeresis", "\x9F", "\xC5\xB8"},
  };
  for (const auto& row : table) {
    EXPECT_EQ(AnsiToUtf8(row.ansi), row.utf8) << row.name;
    EXPECT_EQ(Utf8ToAnsi(row.utf8), row.ansi) << row.name;
  }
}

TEST(Encoding, UnmappableAndMalformedInputBecomesQuestionMarks) {
  const std::pair<const char*, std::string> table[] = {
      {"\xE4\xB8\xAD", "?"},                 // a CJK character
      {"\xF0\x9F\x98\x80", "?"},             // an emoji, four bytes
      {"a\xFF" "b", "a?b"},                  // a byte that never starts UTF-8
      {"\xC3", "?"},                         // truncated sequence
      {"\xC0\xAF", "??"},                    // overlong encoding of "/"
      {"\xED\xA0\x80", "???"},               // a surrogate
  };
  for (const auto& [utf8, ansi] : table) EXPECT_EQ(Utf8ToAnsi(utf8), ansi) << utf8;
}

}  // namespace
}  // namespace orva
