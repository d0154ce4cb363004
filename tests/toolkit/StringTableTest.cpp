// The list-text reader: item values as written, implicit values, and malformed lines.
#include "toolkit/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds list texts to CStringTable::Open and compares the resulting items, in value order, with
// those of each row. A line may carry its own value before a separator or take an implicit one;
// the rows settle what happens with duplicates, blanks, empty lines and prefixes that are no valid
// number. Separate tests cover lookups that find nothing and other separators.
struct StringTableCase {
  const char* name;
  const char* text;
  std::vector<std::pair<int, std::string>> items;
};

// An implicit value is one more than the previous item's, or 0 at the start, so "Onze" after
// "10|Dix" gets 11. A prefix that does not fit an int stays part of the text.
const StringTableCase kStringTableCases[] = {
    {"ValuesAsWritten", "5|Rouge\n6|Vert\n9|Bleu", {{5, "Rouge"}, {6, "Vert"}, {9, "Bleu"}}},
    {"ImplicitValuesFromZero", "Rouge\nVert", {{0, "Rouge"}, {1, "Vert"}}},
    {"ImplicitValueFollowsPrevious", "10|Dix\nOnze", {{10, "Dix"}, {11, "Onze"}}},
    {"SortedByValue", "3|C\n1|A", {{1, "A"}, {3, "C"}}},
    {"NegativeAndSpacedValues", " -2 |Moins\n+4|Plus", {{-2, "Moins"}, {4, "Plus"}}},
    {"CarriageReturnsAndEmptyLines", "1|Un\r\n\r\n\n2|Deux\r\n", {{1, "Un"}, {2, "Deux"}}},
    {"FirstValueKeptOnDuplicate", "1|Un\n1|Autre", {{1, "Un"}}},
    {"FurtherSeparatorsStayInText", "1|a|b", {{1, "a|b"}}},
    {"PrefixNotANumberIsText", "x|y", {{0, "x|y"}}},
    {"ValueOutOfRangeIsText", "99999999999|Trop", {{0, "99999999999|Trop"}}},
    {"EmptyTextAllowed", "4|", {{4, ""}}},
    {"Empty", "", {}},
};

class StringTableReading : public testing::TestWithParam<StringTableCase> {};

TEST_P(StringTableReading, GivesTheItemsInValueOrder) {
  CStringTable table;
  // Open reports TRUE only when it produced at least one item.
  EXPECT_EQ(table.Open(GetParam().text), GetParam().items.empty() ? FALSE : TRUE);
  std::vector<std::pair<int, std::string>> items;
  for (const auto& item : table.GetItems()) items.emplace_back(item.value, item.text.str());
  EXPECT_EQ(items, GetParam().items);
  if (!items.empty()) {
    EXPECT_EQ(table.GetFirstValue(), items.front().first);
    EXPECT_EQ(table.GetLastValue(), items.back().first);
    EXPECT_STREQ(table.GetText(items.back().first), items.back().second.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, StringTableReading, testing::ValuesIn(kStringTableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StringTableLookup, MissingValueHasNoItem) {
  CStringTable table;
  table.Open("5|Rouge\n7|Bleu");
  EXPECT_EQ(table.Find(6), nullptr);
  EXPECT_TRUE(table.GetText(6).IsEmpty());
  // Opening again replaces the earlier items instead of adding to them.
  table.Open("");
  EXPECT_EQ(table.GetCount(), 0);
}

TEST(StringTableLookup, OtherSeparators) {
  CStringTable table;
  // The first character splits value from text, the second splits items.
  table.Open("1=Un;2=Deux", '=', ';');
  EXPECT_STREQ(table.GetText(2), "Deux");
}

}  // namespace
