// The equality tests: both boolean kinds (with the digit character of type 6), characters,
// GUIDs, and the every-record and no-record rows.
#include <gtest/gtest.h>

#include <string>

#include "relations/Tests.h"
#include "tests/relations/RelationTestFixture.h"

namespace {

using orva::test::OneFieldRecord;
using orva::test::ParamBlock;

// Checks each equality relation together with its opposite on the same record and block. A row
// gives the raw field bytes, the raw block bytes and whether they count as equal, and one
// parameterised test runs both functions from it. The two boolean kinds differ: the one-byte kind
// only asks whether the field is zero, while the four-byte kind compares the whole value and also
// accepts the digit characters. The last test covers the two constant relations, which need no
// record.
struct SEqualityCase {
  const char* name;
  RelTestFunction equal;
  RelTestFunction different;
  signed char type;
  int capacity;
  std::string field;
  std::string param;
  bool expectEqual;
};

// The four-byte booleans are given with an explicit length, because a plain literal would end at
// its first zero byte. The digit "1" is byte 31 and counts as 1, "0" is byte 30 and counts as 0,
// but a stored 2 is not equal to 1. With 01 in both the first and the last byte the value differs
// from 1, so a comparison of the first byte alone would fail. The GUID texts are sixteen raw
// bytes, not hexadecimal digits.
const SEqualityCase kCases[] = {
    {"Bool8TrueIsAnyNonZeroByte", RelTestBool8Equal, RelTestBool8Different, eTypeBool8, 1, "\x02", "\x01", true},
    {"Bool8FalseIsZero", RelTestBool8Equal, RelTestBool8Different, eTypeBool8, 1, std::string(1, '\0'), std::string(1, '\0'), true},
    {"Bool8TrueIsNotFalse", RelTestBool8Equal, RelTestBool8Different, eTypeBool8, 1, "\xFF", std::string(1, '\0'), false},
    {"BoolPositionItself", RelTestBoolEqual, RelTestBoolDifferent, eTypeBoolInt, 4, std::string("\x01\0\0\0", 4), std::string("\x01\0\0\0", 4), true},
    {"BoolDigitCharacterOfTrue", RelTestBoolEqual, RelTestBoolDifferent, eTypeBoolInt, 4, std::string("1\0\0\0", 4), std::string("\x01\0\0\0", 4), true},
    {"BoolDigitCharacterOfFalse", RelTestBoolEqual, RelTestBoolDifferent, eTypeBoolInt, 4, std::string("0\0\0\0", 4), std::string(4, '\0'), true},
    {"BoolOtherNonZeroIsNotTrue", RelTestBoolEqual, RelTestBoolDifferent, eTypeBoolInt, 4, std::string("\x02\0\0\0", 4), std::string("\x01\0\0\0", 4), false},
    {"BoolDigitOfTrueIsNotFalse", RelTestBoolEqual, RelTestBoolDifferent, eTypeBoolInt, 4, std::string("1\0\0\0", 4), std::string(4, '\0'), false},
    {"BoolComparesAllFourBytes", RelTestBoolEqual, RelTestBoolDifferent, eTypeBoolInt, 4, std::string("\x01\0\0\x01", 4), std::string("\x01\0\0\0", 4), false},
    {"CharSameByte", RelTestCharEqual, RelTestCharDifferent, eTypeChar, 1, "a", "a", true},
    {"CharIsCaseSensitive", RelTestCharEqual, RelTestCharDifferent, eTypeChar, 1, "a", "A", false},
    {"CharUsesOnlyTheFirstBlockByte", RelTestCharEqual, RelTestCharDifferent, eTypeChar, 1, "x", "xyz", true},
    {"GuidAllBytes", RelTestGuidEqual, RelTestGuidDifferent, eTypeGuid, 16, "0123456789ABCDEF", "0123456789ABCDEF", true},
    {"GuidLastByteDiffers", RelTestGuidEqual, RelTestGuidDifferent, eTypeGuid, 16, "0123456789ABCDEF", "0123456789ABCDEX", false},
    {"GuidZero", RelTestGuidEqual, RelTestGuidDifferent, eTypeGuid, 16, std::string(16, '\0'), std::string(), true},
};

class EqualityTest : public testing::TestWithParam<SEqualityCase> {};

// Both functions are run, so one that returned the same answer for every input would fail, and the
// results must be exactly 1 and 0.
TEST_P(EqualityTest, EqualAndDifferentAreNegations) {
  const SEqualityCase& c = GetParam();
  OneFieldRecord record(c.type, c.capacity);
  record.Put(c.field);
  const ParamBlock block = ParamBlock::Bytes(c.param);
  EXPECT_EQ(record.Run(c.equal, block), c.expectEqual ? 1 : 0);
  EXPECT_EQ(record.Run(c.different, block), c.expectEqual ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EqualityTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The null pointers make the point: a relation that touched the record would crash here instead of
// returning its constant.
TEST(EveryRecordTests, HoldForEveryRecordOrNoneWithoutReadingIt) {
  const ParamBlock block;
  EXPECT_EQ(RelTestEveryRecord(nullptr, nullptr, 0, block.Get(), 0), 1);
  EXPECT_EQ(RelTestNoRecord(nullptr, nullptr, 0, block.Get(), 0), 0);
}

}  // namespace
