// The toolkit's name order: folded bytes compared as signed values, a prefix first.
#include <gtest/gtest.h>

#include "toolkit/NameOrder.h"

namespace {

// Compares pairs of Windows-1252 names with CompareNameOrder and checks the sign of the result in
// both directions. The rows fix which letters fold to capitals, which accented ones do not, and
// where bytes above 0x7F sort.
struct OrderCase {
  const char* name;
  const char* a;  // Windows-1252
  const char* b;
  int expected;   // sign of the comparison
};

// Bytes compare as signed: 0xC9 is -55 and comes before "A" at 65. Folding comes first: "a"
// becomes 65, so "_" at 95 sorts after it, though it would sort before an unfolded 97.
const OrderCase kOrderCases[] = {
    {"EqualButForCase", "Montant", "MONTANT", 0},
    {"AccentedSmallFoldsToCapital", "\xE9t\xE9", "\xC9T\xC9", 0},
    {"AccentedLetterBeforeAscii", "\xC9tat", "Adresse", -1},
    {"SmallAccentedBeforeAsciiToo", "\xE9tat", "Adresse", -1},
    {"PrefixFirst", "Code", "Code postal", -1},
    {"LongerAfterItsPrefix", "Code postal", "Code", 1},
    {"FoldingBeforeComparing", "_x", "ax", 1},
    {"DigitsBeforeLetters", "1er", "Annee", -1},
    {"SmallIAcuteIsNotFolded", "\xED", "\xCD", 1},
    {"EthIsNotFolded", "\xF0", "\xD0", 1},
    {"DivisionSignIsNotFolded", "\xF7", "\xD7", 1},
    {"YDiaeresisStaysAndSortsBeforeAscii", "\xFF", "A", -1},
    {"BothEmpty", "", "", 0},
    {"EmptyFirst", "", "\xC9", -1},
};

class NameOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(NameOrderTest, ComparesAsTheToolkitsMaps) {
  const OrderCase& row = GetParam();
  const int result = orva::CompareNameOrder(row.a, row.b);
  // Reduces any result to -1, 0 or 1, since only the sign matters.
  EXPECT_EQ((result > 0) - (result < 0), row.expected);
  const int reverse = orva::CompareNameOrder(row.b, row.a);
  EXPECT_EQ((reverse > 0) - (reverse < 0), -row.expected) << "the order is antisymmetric";
}

INSTANTIATE_TEST_SUITE_P(Cases, NameOrderTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

}  // namespace
