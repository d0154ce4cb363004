// The catalogue container: which rows Find offers for a variable (every-record rows without a
// variable, list-format rows for a variable with a list text, the rows of its own type
// otherwise; never the empty row or a placeholder), validity of indices, and copies.
#include "dictionary/RelationsArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "dictionary/Variable.h"

namespace {

int AnyTest(const void*, DVariable*, int, const BYTE*, long) { return 1; }

// Rows: 0 empty, 1-2 every record, 3 int32, 4 placeholder int32, 5 list format, 6 date,
// 7 int32, 8 placeholder date.
CRelationsArray MakeCatalogue() {
  const struct {
    LONG type;
    RelTestFunction test;
  } rows[] = {{0, nullptr},          {eTypeEveryRecord, AnyTest}, {eTypeEveryRecord, AnyTest},
              {eTypeInt32, AnyTest}, {eTypeInt32, kPlaceholderTest}, {eTypeListFormat, AnyTest},
              {eTypeDate, AnyTest},  {eTypeInt32, AnyTest},      {eTypeDate, kPlaceholderTest}};
  CRelationsArray catalogue;
  for (const auto& row : rows) {
    SRelation relation{};
    relation.type = row.type;
    relation.test = row.test;
    const int next = catalogue.GetSize();
    EXPECT_EQ(catalogue.AddRelation(&relation), next);
  }
  return catalogue;
}

std::vector<int> Offered(CRelationsArray& catalogue, DVariable* variable) {
  std::vector<int> offered;
  for (int index = catalogue.Find(nullptr, variable, 1); index; index = catalogue.Find(nullptr, variable, 0))
    offered.push_back(index);
  return offered;
}

TEST(RelationsArray, FindOffersTheRowsOfTheVariablesKind) {
  CRelationsArray catalogue = MakeCatalogue();
  DVariable integer("N", "N", VariableLayout{eTypeInt32, 4, 1, 0, 0});
  DVariable date("D", "D", VariableLayout{eTypeDate, 4, 1, 4, 0});
  DVariable list("S", "S", VariableLayout{eTypeInt32, 4, 1, 8, 0}, "1|Ouverte\n2|Close");
  DVariable text("T", "T", VariableLayout{eTypeText, 10, 1, 12, 0});
  EXPECT_EQ(Offered(catalogue, nullptr), (std::vector<int>{1, 2}));
  EXPECT_EQ(Offered(catalogue, &integer), (std::vector<int>{3, 7}));
  EXPECT_EQ(Offered(catalogue, &date), (std::vector<int>{6}));
  EXPECT_EQ(Offered(catalogue, &list), (std::vector<int>{5}));
  EXPECT_EQ(Offered(catalogue, &text), (std::vector<int>{}));  // row 0 has type 0 but is never offered
}

TEST(RelationsArray, FindStaysAtTheEndUntilRestarted) {
  CRelationsArray catalogue = MakeCatalogue();
  DVariable date("D", "D", VariableLayout{eTypeDate, 4, 1, 0, 0});
  EXPECT_EQ(catalogue.Find(nullptr, &date, 1), 6);
  EXPECT_EQ(catalogue.Find(nullptr, &date, 0), 0);
  EXPECT_EQ(catalogue.Find(nullptr, &date, 0), 0);
  EXPECT_EQ(catalogue.Find(nullptr, &date, 1), 6);
}

TEST(RelationsArray, ValidRowsHaveATest) {
  const CRelationsArray catalogue = MakeCatalogue();
  const struct {
    int index;
    int valid;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 0}, {8, 0}, {9, 0}, {70000, 0}};
  for (const auto& c : cases) EXPECT_EQ(catalogue.IsValidRelation(c.index) != 0, c.valid != 0) << c.index;
}

TEST(RelationsArray, CopyHoldsTheSameRows) {
  const CRelationsArray catalogue = MakeCatalogue();
  CRelationsArray copy(catalogue);
  ASSERT_EQ(copy.GetSize(), catalogue.GetSize());
  for (int i = 0; i < copy.GetSize(); ++i) {
    EXPECT_EQ(copy[i].type, catalogue[i].type);
    EXPECT_EQ(copy[i].test, catalogue[i].test);
  }
  SRelation extra{};
  copy.AddRelation(&extra);
  EXPECT_EQ(catalogue.GetSize() + 1, copy.GetSize());
}

}  // namespace
