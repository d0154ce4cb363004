// KBase64: the encoding of blocks, the decoding of wrapped texts, and invalid texts that must
// leave the buffer untouched.
#include "toolkit/KBase64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins down what KBase64 returns and which bytes it writes. Each row of kDecodeCases drives one
// decode; the single tests after it cover a small buffer, round trips of binary data, line breaks
// and known encodings. A row's result serves twice, as the expected return value and as the count
// of bytes to compare.
struct DecodeCase {
  const char* name;
  const char* text;
  int result;             // bytes written, or -1
  const char* expected;  // the bytes written
};

// Two characters left after the full groups carry 12 bits, enough for one byte, so QUJDRA gives 4
// bytes; a single one carries 6 and is refused.
const DecodeCase kDecodeCases[] = {
    {"Empty", "", 0, ""},
    {"OnePaddedGroup", "QQ==", 1, "A"},
    {"TwoBytes", "QUI=", 2, "AB"},
    {"ThreeBytes", "QUJD", 3, "ABC"},
    {"Unpadded", "QUJDRA", 4, "ABCD"},
    {"WrappedWithNewlines", "QUJD\nREVG\r\nR0g=", 8, "ABCDEFGH"},
    {"SpacesAndTabsAnywhere", " Q U\tJ D ", 3, "ABC"},
    {"TrailingWhiteAfterPadding", "QQ==\n  ", 1, "A"},
    {"CharacterOutsideAlphabet", "QU*D", -1, ""},
    {"DataAfterPadding", "QQ==QUJD", -1, ""},
    {"SingleLeftoverCharacter", "QUJDR", -1, ""},
    {"ThreePaddingCharacters", "Q===", -1, ""},
    {"PaddingThatDoesNotCloseAGroup", "QUJ==", -1, ""},
    {"UrlSafeAlphabetIsNotBase64", "-_-_", -1, ""},
    {"NonAsciiByte", "QU\xE9" "D", -1, ""},
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, WritesTheDecodedBytesAndNothingElse) {
  const DecodeCase& row = GetParam();
  unsigned char buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), 0xAA);
  EXPECT_EQ(KBase64::Decode(row.text, buffer, sizeof buffer), row.result);
  // A refused text counts as 0 bytes, so the loop below checks all 16 for the fill value.
  const int written = row.result < 0 ? 0 : row.result;
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), std::size_t(written)), row.expected);
  for (std::size_t i = std::size_t(written); i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 0xAA) << i;
}

INSTANTIATE_TEST_SUITE_P(Texts, DecodeTest, testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Running out of room is no error: the text holds 8 bytes, 3 fit, and 3 is returned. The fourth
// byte guards against writing past the capacity.
TEST(KBase64Test, DecodingStopsAtTheCapacity) {
  unsigned char buffer[4] = {0, 0, 0, 0x55};
  EXPECT_EQ(KBase64::Decode("QUJDREVGR0g=", buffer, 3), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "ABC");
  EXPECT_EQ(buffer[3], 0x55);
}

TEST(KBase64Test, EveryByteValueRoundTripsInOneLineAndWrapped) {
  unsigned char bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(255 - i);
  // 79 and 80 both encode to 108 characters, which need a second line, with two and one padding
  // characters.
  for (int count : {0, 1, 2, 3, 79, 80, 256}) {
    const CString oneLine = KBase64::Encode(bytes, count, KBase64::Lines::kOneLine);
    const CString wrapped = KBase64::Encode(bytes, count, KBase64::Lines::kWrapLines);
    EXPECT_EQ(oneLine.Find('\n'), -1);
    EXPECT_EQ(oneLine.GetLength(), (count + 2) / 3 * 4);
    unsigned char decoded[256] = {};
    ASSERT_EQ(KBase64::Decode(wrapped, decoded, 256), count);
    EXPECT_TRUE(std::equal(bytes, bytes + count, decoded)) << count;
  }
}

TEST(KBase64Test, WrappedLinesHoldSeventySixCharacters) {
  unsigned char bytes[120] = {};
  const std::string wrapped = KBase64::Encode(bytes, 120, KBase64::Lines::kWrapLines).str();
  // 120 bytes give 160 characters in lines of 76, 76 and 8: two breaks, at 76 and 76 + 1 + 76 =
  // 153, and none at the end.
  ASSERT_EQ(wrapped.size(), 160u + 2u);
  EXPECT_EQ(wrapped[76], '\n');
  EXPECT_EQ(wrapped[153], '\n');
}

TEST(KBase64Test, EncodesTheStandardVectors) {
  EXPECT_EQ(KBase64::Encode("f", 1, KBase64::Lines::kOneLine), "Zg==");
  EXPECT_EQ(KBase64::Encode("fo", 2, KBase64::Lines::kOneLine), "Zm8=");
  EXPECT_EQ(KBase64::Encode("foobar", 6, KBase64::Lines::kOneLine), "Zm9vYmFy");
  // These bits split into the values 62, 63 and 60, so both + and / are exercised.
  const unsigned char high[] = {0xFB, 0xFF};
  EXPECT_EQ(KBase64::Encode(high, 2, KBase64::Lines::kOneLine), "+/8=");
}

}  // namespace
