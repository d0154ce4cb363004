// GUID registry-form text: the exact form written, the forms read and refused.
#include "platform/GuidText.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

namespace {

// All sixteen bytes differ, so a swapped field or a reversed byte order changes the text. The last
// array is split in writing: its first two bytes form the group FEDC and the other six the final
// group.
constexpr GUID kSample = {0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};

TEST(GuidText, WritesUpperCaseRegistryFormInFieldOrder) {
  EXPECT_EQ(orva::GuidToText(kSample), "{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  EXPECT_EQ(orva::GuidToText(GUID{}), "{00000000-0000-0000-0000-000000000000}");
  // The constant counts the braces and hyphens but no terminator: 32 digits, 4 hyphens and 2
  // braces make 38.
  EXPECT_EQ(orva::GuidToText(kSample).GetLength(), orva::kGuidTextLength);
}

TEST(GuidText, ReadsEitherCaseBackToTheSameBytes) {
  GUID read{};
  ASSERT_TRUE(orva::TextToGuid("{0123abcd-4567-89ef-fedc-ba9876543210}", read));
  EXPECT_EQ(std::memcmp(&read, &kSample, sizeof read), 0);
  ASSERT_TRUE(orva::TextToGuid(orva::GuidToText(kSample), read));
  EXPECT_EQ(std::memcmp(&read, &kSample, sizeof read), 0);
}

struct RefusedCase {
  const char* name;
  const char* text;
  friend void PrintTo(const RefusedCase& row, std::ostream* out) { *out << row.name; }
};

class GuidTextRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(GuidTextRefused, FailsAndLeavesZeros) {
  // Starts from a non-zero value, so the zeros found afterwards must have been written by the
  // failed call.
  GUID read = kSample;
  EXPECT_FALSE(orva::TextToGuid(GetParam().text, read));
  const GUID zero{};
  EXPECT_EQ(std::memcmp(&read, &zero, sizeof read), 0);
}

// HyphenMissing moves the last hyphen to the end and so keeps the right length of 38; checking the
// length alone would let it through. SignInField does the same for number parsers that accept a
// leading plus.
INSTANTIATE_TEST_SUITE_P(
    GuidText, GuidTextRefused,
    testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"NoBraces", "0123ABCD-4567-89EF-FEDC-BA9876543210"},
                    RefusedCase{"HyphenMissing", "{0123ABCD-4567-89EF-FEDCBA9876543210-}"},
                    RefusedCase{"NotHex", "{0123ABCD-4567-89EF-FEDC-BA987654321G}"},
                    RefusedCase{"OneShort", "{0123ABCD-4567-89EF-FEDC-BA987654321}"},
                    RefusedCase{"TrailingText", "{0123ABCD-4567-89EF-FEDC-BA9876543210} "},
                    RefusedCase{"SignInField", "{+123ABCD-4567-89EF-FEDC-BA9876543210}"},
                    RefusedCase{"Null", nullptr}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
