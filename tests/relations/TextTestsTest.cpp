// The text tests of types 0, 9 and 7 (a-to-z folding, the capacity bound, the _stricmp order)
// and the case-sensitive string object tests of type 24.
#include <gtest/gtest.h>

#include <string>

#include "relations/Tests.h"
#include "tests/relations/RelationTestFixture.h"

namespace {

using orva::test::OneFieldRecord;
using orva::test::ParamBlock;

// Each row gives a field text, a parameter text and the expected result. The parameterised test
// puts the field into a one-variable record, copies the parameter to the start of a zeroed block
// and calls the relation function directly. Sentinel bytes 'Z' follow the field, so a function
// that reads too far meets a letter instead of a convenient zero. The two closing tests build
// their own records, for a block that holds no terminator and for an array variable.
struct STextCase {
  const char* name;
  // The ordering functions compare bytes as unsigned after folding to lower case. '_' is 0x5F,
  // below 'a' (0x61) but above 'A' (0x41), so "_" is less than "A" only with lower-case folding.
  // 0xE9 is 233 and sorts after 'z' (122); as a signed char it would be -23 and sort before it.
  RelTestFunction test;
  // Decides how a parameter longer than the field is treated by Equal. With eTypeFixedText only
  // the field's positions are compared, so "abcdef" equals a 5-byte "ABCDE"; with eTypeText the
  // extra character makes the texts differ.
  signed char type;
  // When the text is as long as the capacity, no zero is left to end it. With capacity 5, "ABCDE"
  // is directly followed by the sentinel 'Z', so comparing it with "abcdeZ" would wrongly match if
  // a sixth byte were read.
  int capacity;
  // A std::string, so that a row can hold bytes after a zero: "abc\0dupont" is given its length, 3
  // + 1 + 6 = 10, and "dupont" must not be found behind the terminator.
  std::string field;  // written, then zeros up to the capacity
  std::string param;
  // Compared exactly, so a function must return 1 for a match, not just a non-zero value.
  int expected;
};

// The Contains rows aim at the edges of a search that handles several bytes at once. In
// "abcdefgDUPONT" the match starts at index 7 and runs across the eighth byte; with capacity 13
// that is also the last possible start, 13 - 6 = 7. In "aaab" the attempt at index 0 matches two
// letters and fails, and the search must resume at index 1, not after the letters already matched.
// "dDdDupon" offers several first letters but ends one letter short. Accented letters match only
// as identical bytes.
const STextCase kCases[] = {
    {"EqualIgnoresAsciiCase", RelTestTextEqual, eTypeText, 10, "abc", "ABC", 1},
    {"EqualSecondTextKind", RelTestTextEqual, eTypeText2, 10, "aBc", "AbC", 1},
    {"EqualDoesNotFoldAccents", RelTestTextEqual, eTypeText, 10, "\xE9t\xE9", "\xC9T\xC9", 0},
    {"EqualDoesNotExpandTheSharpS", RelTestTextEqual, eTypeText, 10, "Stra\xDF" "e", "STRASSE", 0},  // "Straße"
    {"EqualEmptyParamMatchesEmptyField", RelTestTextEqual, eTypeText, 10, "", "", 1},
    {"EqualEmptyParamMissesText", RelTestTextEqual, eTypeText, 10, "a", "", 0},
    {"EqualLongerParam", RelTestTextEqual, eTypeText, 10, "abc", "abcd", 0},
    {"EqualShorterParam", RelTestTextEqual, eTypeText, 10, "abcd", "abc", 0},
    {"EqualFullFieldStopsAtCapacity", RelTestTextEqual, eTypeText, 5, "ABCDE", "abcdeZ", 0},
    {"EqualFullFieldWholeParam", RelTestTextEqual, eTypeText, 5, "ABCDE", "abcde", 1},
    {"EqualFixedWidthComparesEveryPosition", RelTestTextEqual, eTypeFixedText, 5, "ABCDE", "abcde", 1},
    {"EqualFixedWidthShorterParam", RelTestTextEqual, eTypeFixedText, 5, "ABCDE", "abcd", 0},
    {"EqualFixedWidthLongerParamOnCapacity", RelTestTextEqual, eTypeFixedText, 5, "ABCDE", "abcdef", 1},
    {"EqualFixedWidthShortText", RelTestTextEqual, eTypeFixedText, 5, "AB", "ab", 1},
    {"DifferentIsTheNegation", RelTestTextDifferent, eTypeText, 10, "abc", "ABC", 0},
    {"DifferentOtherText", RelTestTextDifferent, eTypeText, 10, "abc", "abd", 1},
    {"StartsWithEmptyParam", RelTestTextStartsWith, eTypeText, 10, "abc", "", 1},
    {"StartsWithEmptyParamEmptyField", RelTestTextStartsWith, eTypeText, 10, "", "", 1},
    {"StartsWithPrefixIgnoringCase", RelTestTextStartsWith, eTypeText, 10, "abcdef", "ABC", 1},
    {"StartsWithWholeText", RelTestTextStartsWith, eTypeText, 10, "abc", "abc", 1},
    {"StartsWithParamLongerThanText", RelTestTextStartsWith, eTypeText, 10, "abc", "abcd", 0},
    {"StartsWithParamLongerThanCapacity", RelTestTextStartsWith, eTypeFixedText, 3, "abc", "abcZ", 0},
    {"StartsWithOtherText", RelTestTextStartsWith, eTypeText, 10, "abc", "b", 0},
    {"LessFoldsToLowerCase", RelTestTextLess, eTypeText, 10, "_", "A", 1},  // '_' sorts before 'a'
    {"LessComparesUnsignedBytes", RelTestTextLess, eTypeText, 10, "\xE9", "z", 0},
    {"LessPrefixSortsFirst", RelTestTextLess, eTypeText, 10, "ab", "ABC", 1},
    {"LessEqualTexts", RelTestTextLess, eTypeText, 10, "abc", "ABC", 0},
    {"LessOrEqualEqualTexts", RelTestTextLessOrEqual, eTypeText, 10, "abc", "ABC", 1},
    {"LessOrEqualGreaterText", RelTestTextLessOrEqual, eTypeText, 10, "abd", "ABC", 0},
    {"GreaterUnsignedBytes", RelTestTextGreater, eTypeText, 10, "\xE9", "z", 1},
    {"GreaterSharpSAfterEveryAsciiLetter", RelTestTextGreater, eTypeText, 10, "Stra\xDF" "e", "strasse", 1},
    {"GreaterEmptyField", RelTestTextGreater, eTypeText, 10, "", "a", 0},
    {"GreaterOrEqualEqualTexts", RelTestTextGreaterOrEqual, eTypeText, 10, "ABC", "abc", 1},
    {"GreaterOrEqualFullFieldStopsAtCapacity", RelTestTextGreaterOrEqual, eTypeText, 3, "abc", "abcA", 0},
    {"ContainsInTheMiddle", RelTestTextContains, eTypeText, 20, "Hello World", "LO W", 1},
    {"ContainsAtTheEnd", RelTestTextContains, eTypeText, 20, "Hello World", "world", 1},
    {"ContainsEmptyParam", RelTestTextContains, eTypeText, 20, "", "", 1},
    {"ContainsMissing", RelTestTextContains, eTypeText, 20, "Hello World", "worlds", 0},
    {"ContainsAfterAFalseStart", RelTestTextContains, eTypeText, 20, "aaab", "AAB", 1},
    {"ContainsParamCutToCapacity", RelTestTextContains, eTypeFixedText, 3, "abc", "abcx", 1},
    {"ContainsNotPastTheCapacity", RelTestTextContains, eTypeText, 3, "abc", "cZ", 0},
    {"ContainsAcrossEightBytes", RelTestTextContains, eTypeText, 20, "abcdefgDUPONT", "dupont", 1},
    {"ContainsInTheLastWindowOfAFullField", RelTestTextContains, eTypeFixedText, 13, "abcdefgDUPONT", "Dupont", 1},
    {"ContainsNotAfterTheTerminator", RelTestTextContains, eTypeText, 20, std::string("abc\0dupont", 10), "dupont",
     0},
    {"ContainsAfterManyFalseStarts", RelTestTextContains, eTypeText, 40, "d d d d d d d d d Dupont", "DUPONT", 1},
    {"ContainsRepeatedFirstLetter", RelTestTextContains, eTypeText, 12, "dDdDupon", "dupont", 0},
    {"ContainsDoesNotFoldAccents", RelTestTextContains, eTypeText, 10, "x\xFA\xE9", "\xDA\xC9", 0},
    {"ContainsDoesNotFoldAccentsToLower", RelTestTextContains, eTypeText, 10, "x\xDA\xC9", "\xFA\xE9", 0},
    {"ContainsNoDoubleSInTheSharpS", RelTestTextContains, eTypeText, 10, "Stra\xDF" "e", "SS", 0},
    {"ContainsAccentedTextAsIs", RelTestTextContains, eTypeText, 10, "x\xE9t\xE9", "\xE9T\xE9", 1},
    {"CStringEqualSameText", RelTestCStringEqual, eTypeStringObject, 10, "abc", "abc", 1},
    {"CStringEqualIsCaseSensitive", RelTestCStringEqual, eTypeStringObject, 10, "abc", "ABC", 0},
    {"CStringDifferentCaseOnly", RelTestCStringDifferent, eTypeStringObject, 10, "abc", "ABC", 1},
    {"CStringEqualEmpty", RelTestCStringEqual, eTypeStringObject, 10, "", "", 1},
    {"CStringEqualLongerParam", RelTestCStringEqual, eTypeStringObject, 10, "abc", "abcd", 0},
    {"CStringEqualFullField", RelTestCStringEqual, eTypeStringObject, 3, "abc", "abc", 1},
    {"CStringStartsWithPrefix", RelTestCStringStartsWith, eTypeStringObject, 10, "abcdef", "abc", 1},
    {"CStringStartsWithIsCaseSensitive", RelTestCStringStartsWith, eTypeStringObject, 10, "abcdef", "ABC", 0},
    {"CStringStartsWithShorterField", RelTestCStringStartsWith, eTypeStringObject, 10, "ab", "abc", 0},
    {"CStringStartsWithEmptyParam", RelTestCStringStartsWith, eTypeStringObject, 10, "ab", "", 1},
};

class TextTest : public testing::TestWithParam<STextCase> {};

TEST_P(TextTest, GivesTheExpectedResult) {
  const STextCase& c = GetParam();
  OneFieldRecord record(c.type, c.capacity);
  record.Put(c.field);
  // Bytes copies the parameter without a terminator; the zeroed block provides it, as the rows'
  // parameters are all far shorter than the block.
  EXPECT_EQ(record.Run(c.test, ParamBlock::Bytes(c.param)), c.expected);
}

// The row's name becomes the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A block read from a storage may hold no terminator: its text is its first 79 bytes.
TEST(TextTests, BlockWithoutTerminatorEndsAfter79Bytes) {
  // All the block's bytes are 'a', so there is no zero anywhere and only the 79-byte bound can end
  // the text.
  const ParamBlock block = ParamBlock::Bytes(std::string(kParamBlockSize, 'a'));
  // The capacity exceeds 79, so zeros follow the 79 letters and the field's text ends by itself.
  // The bound under test is then the block's, not the field's.
  OneFieldRecord record(eTypeText, 100);
  record.Put(std::string(79, 'A'));
  EXPECT_EQ(record.Run(RelTestTextEqual, block), 1);
  // If the block's last 'a' were counted, the parameter would be one letter longer than the field:
  // this test and the Equal, StartsWith and Contains ones would give 0, and Less would give 1.
  EXPECT_EQ(record.Run(RelTestTextGreaterOrEqual, block), 1);
  EXPECT_EQ(record.Run(RelTestTextLess, block), 0);
  EXPECT_EQ(record.Run(RelTestTextStartsWith, block), 1);
  EXPECT_EQ(record.Run(RelTestTextContains, block), 1);
  OneFieldRecord strings(eTypeStringObject, 100);
  // Lower case this time, because the string object tests do not fold and "A" would not match the
  // block's "a".
  strings.Put(std::string(79, 'a'));
  EXPECT_EQ(strings.Run(RelTestCStringEqual, block), 1);
  EXPECT_EQ(strings.Run(RelTestCStringStartsWith, block), 1);
}

TEST(TextTests, TestsTheElementOfAnArrayAtTheIndex) {
  // Two elements of 8 bytes each; both are filled, so reading the wrong one gives a real text and
  // not an empty one.
  OneFieldRecord record(eTypeText, 8, 2);
  record.Put("first", 0).Put("second", 1);
  EXPECT_EQ(record.Run(RelTestTextEqual, ParamBlock::Bytes("SECOND"), 1), 1);
  // The same parameter at index 0 must fail, which rules out a function that finds "second"
  // whatever index it is given.
  EXPECT_EQ(record.Run(RelTestTextEqual, ParamBlock::Bytes("SECOND"), 0), 0);
}

}  // namespace
