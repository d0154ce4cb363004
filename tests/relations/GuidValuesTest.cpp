// The GUID relations: the block's 16 bytes in memory layout, texts in registry form, and the
// reading rules with their zero fallback.
#include "relations/RelationFunctions.h"

#include "relations/ParamControl.h"
#include "tests/relations/ControlReadingFixture.h"

namespace orva::test {
namespace {

// {00112233-4455-6677-8899-AABBCCDDEEFF} in memory: the first three fields little-endian.
const std::vector<BYTE> kGuidBytes = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                      0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// The expected text checks the byte order inside each field as well as the punctuation and the
// case of the digits.
TEST(GuidFormat, UpperCaseRegistryFormFromTheMemoryLayout) {
  CString text;
  // The first three fields come out byte-reversed: 33 22 11 00 prints as 00112233, 55 44 as 4455
  // and 77 66 as 6677. The last eight bytes print in stored order.
  RelFormatGuid(BlockOf(kGuidBytes, 0x5A).data(), nullptr, nullptr, text, 0);
  EXPECT_STREQ(text, "{00112233-4455-6677-8899-AABBCCDDEEFF}");
  // A zero GUID is still written in full, with braces and hyphens, and not as an empty text.
  RelFormatGuid(BlockOf({}).data(), nullptr, nullptr, text, 0);
  EXPECT_STREQ(text, "{00000000-0000-0000-0000-000000000000}");
}

const std::vector<BYTE> kZeroGuid(16, 0);

// Braces must come as a pair or not at all, and nothing is trimmed. One bad digit at the very end
// gives 16 zero bytes, not the 15 good ones before it.
const ReadingCase kGuidReadingCases[] = {
    {"RegistryForm", RelGetGuid, "{00112233-4455-6677-8899-AABBCCDDEEFF}", kGuidBytes},
    {"LowerCase", RelGetGuid, "{00112233-4455-6677-8899-aabbccddeeff}", kGuidBytes},
    {"WithoutBraces", RelGetGuid, "00112233-4455-6677-8899-AABBCCDDEEFF", kGuidBytes},
    {"OnlyClosingBraceMissing", RelGetGuid, "{00112233-4455-6677-8899-AABBCCDDEEFF", kZeroGuid},
    {"BadDigit", RelGetGuid, "{00112233-4455-6677-8899-AABBCCDDEEFG}", kZeroGuid},
    {"Empty", RelGetGuid, "", kZeroGuid},
    {"SurroundingSpaces", RelGetGuid, " {00112233-4455-6677-8899-AABBCCDDEEFF}", kZeroGuid},
};

class GuidReading : public ControlReading {};

TEST_P(GuidReading, ReadsTheRegistryForm) { ExpectReading(); }

INSTANTIATE_TEST_SUITE_P(Guids, GuidReading, testing::ValuesIn(kGuidReadingCases), RowName);

TEST(GuidControl, SetShowsTheRegistryFormAndInitLimitsTheBox) {
  ParamControlFixture controls;
  RelGuidInit(nullptr, nullptr, 0, &controls.m_edit, nullptr, nullptr, 0);
  // The registry form takes 38 characters: 32 digits, 4 hyphens and 2 braces.
  EXPECT_EQ(controls.m_edit.GetLimitText(), 39u);
  RelSetGuid(&controls.m_edit, BlockOf(kGuidBytes).data(), 0);
  EXPECT_STREQ(ControlText(&controls.m_edit), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
}

}  // namespace
}  // namespace orva::test
