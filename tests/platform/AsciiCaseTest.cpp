// The a-to-z folding: only the 52 ASCII letters change, so the bytes of Windows-1252 and UTF-8
// texts beyond ASCII (accented letters, the parts of a multi-byte character) come out as they went in.
#include "platform/AsciiCase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using orva::LowerAscii;
using orva::LowerAsciiText;
using orva::UpperAscii;
using orva::UpperAsciiText;

struct SFoldCase {
  const char* name;
  std::string text;
  std::string upper;
  std::string lower;
  friend void PrintTo(const SFoldCase& row, std::ostream* out) { *out << row.name; }
};

const SFoldCase kFoldCases[] = {
    {"AsciiLettersOnly", "Hello, World_09 @[`{", "HELLO, WORLD_09 @[`{", "hello, world_09 @[`{"},
    // Windows-1252: e acute, E acute, y diaeresis, micro sign, sharp s, each beside a letter.
    {"Windows1252AccentsStay", "d\xE9" "j\xC9" "\xFF" "a\xB5" "b\xDF", "D\xE9" "J\xC9" "\xFF" "A\xB5" "B\xDF",
     "d\xE9" "j\xC9" "\xFF" "a\xB5" "b\xDF"},
    // UTF-8: "Straße Élan" with its two-byte characters; the continuation bytes 0x9F and 0x89
    // are not letters either.
    {"Utf8CharactersStay", "Stra\xC3\x9F" "e \xC3\x89lan", "STRA\xC3\x9F" "E \xC3\x89LAN",
     "stra\xC3\x9F" "e \xC3\x89lan"},
    {"ZeroAndControlBytesStay", std::string("a\0B\x7F\x80", 5), std::string("A\0B\x7F\x80", 5),
     std::string("a\0b\x7F\x80", 5)},
    {"Empty", "", "", ""},
};

class AsciiCaseFold : public testing::TestWithParam<SFoldCase> {};

TEST_P(AsciiCaseFold, ChangesTheAsciiLettersAlone) {
  EXPECT_EQ(UpperAsciiText(GetParam().text), GetParam().upper);
  EXPECT_EQ(LowerAsciiText(GetParam().text), GetParam().lower);
}

INSTANTIATE_TEST_SUITE_P(Texts, AsciiCaseFold, testing::ValuesIn(kFoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every byte: the letters pair up, and no byte from 0x80 on moves, though Windows-1252 has
// upper and lower case there (0xC0-0xDE against 0xE0-0xFE).
TEST(AsciiCase, EveryByteOutsideTheAsciiLettersStays) {
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    const bool small = value >= 'a' && value <= 'z';
    const bool capital = value >= 'A' && value <= 'Z';
    EXPECT_EQ(UpperAscii(byte), small ? value - 32 : value) << "byte " << value;
    EXPECT_EQ(LowerAscii(byte), capital ? value + 32 : value) << "byte " << value;
  }
}

}  // namespace
