// The order of sorted lists, one row per rule: letter case is no difference, an accented letter
// sorts with its base letter and decides only between otherwise equal lines, ligatures and the
// sharp s sort as their letters and equal them written out ("Straße" and "Strasse" are one
// place in a sorted list, as Windows sorts them), and spaces before punctuation before digits
// before letters.
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SOrderCase {
  const char* name;
  const char* before;  // Windows-1252
  const char* after;   // equal to `before` for sorting when `equal`
  bool equal;
};

constexpr SOrderCase kOrderCases[] = {
    {"CaseIsNoDifference", "dupont", "DUPONT", true},
    {"CaseDoesNotOutweighALetter", "abc", "ABD", false},
    {"AccentedLetterSortsWithItsBase", "ete", "\xE9t\xE9", false},  // "été" after "ete" only by its accent
    {"AccentDecidesOnlyBetweenEqualLines", "\xE9te", "etf", false},  // "éte" before "etf"
    {"AccentedCapitalSortsWithItsBase", "\xC9mile", "Emma", false},  // "Émile" before "Emma"
    {"SharpSSortsAsTwoS", "Strasb", "Stra\xDF" "a", false},  // "ßa" is "ssa", after "sb"
    {"SharpSEqualsDoubleS", "Strasse", "Stra\xDF" "e", true},  // "Straße"
    {"SharpSEqualsDoubleSInAnyCase", "STRASSE", "stra\xDF" "e", true},
    {"SharpSAfterASingleS", "Strase", "Stra\xDF" "e", false},
    {"SharpSBeforeALongerLine", "Stra\xDF" "e", "Strassen", false},
    {"LigatureSortsAsItsLetters", "\x9C" "uf", "oeuvre", false},  // "œuf" before "oeuvre"
    {"LigatureEqualsItsLetters", "oeuf", "\x8C" "UF", true},      // "ŒUF"
    {"SpaceBeforePunctuation", "a b", "a-b", false},
    {"PunctuationBeforeDigits", "a-b", "a1", false},
    {"DigitsBeforeLetters", "a9", "aa", false},
    {"ShorterLineFirst", "Dup", "Dupont", false},
    {"EmptyLineFirst", "", "a", false},
};

class ListOrder : public testing::TestWithParam<SOrderCase> {};

TEST_P(ListOrder, ComparesAsWindowsSortsLists) {
  const SOrderCase& row = GetParam();
  if (row.equal) {
    EXPECT_EQ(orva::CompareListText(row.before, row.after), 0);
    EXPECT_EQ(orva::CompareListText(row.after, row.before), 0);
  } else {
    EXPECT_LT(orva::CompareListText(row.before, row.after), 0);
    EXPECT_GT(orva::CompareListText(row.after, row.before), 0) << "the order is not symmetric";
  }
  EXPECT_EQ(orva::CompareListText(row.before, row.before), 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, ListOrder, testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListPrefix, IgnoresLetterCaseOnly) {
  EXPECT_TRUE(orva::StartsWithNoCase("Dupont", "dUP"));
  EXPECT_TRUE(orva::StartsWithNoCase("\xC9mile", "\xE9"));  // É and é
  EXPECT_TRUE(orva::StartsWithNoCase("abc", ""));
  EXPECT_FALSE(orva::StartsWithNoCase("\xC9mile", "e")) << "an accent is a different letter for a prefix";
  EXPECT_FALSE(orva::StartsWithNoCase("ab", "abc"));
  EXPECT_FALSE(orva::StartsWithNoCase(nullptr, "a"));
}

}  // namespace
