// A filter built only by a person's actions in the tree filter dialog, from an empty condition,
// saved to an XML file and evaluated by the real `orvafilter eval` on the sample's records; the
// count is checked against the records read here directly from the CSV file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editing/FilterDlg.h"
#include "storage/FilterXMLStorage.h"
#include "tests/editing/FilterEditorFixture.h"
#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

using testing::ElementsAre;

// The cells of the next RFC 4180 record (quoted cells may hold commas, line breaks and doubled
// quotes); empty at the end of the file.
std::vector<std::string> NextRecord(std::istream& csv) {
  std::vector<std::string> cells;
  bool quoted = false;
  for (std::string line; (quoted || cells.empty()) && std::getline(csv, line);) {
    if (cells.empty()) cells.emplace_back();
    else cells.back() += '\n';
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char ch = line[i];
      if (quoted && ch == '"' && i + 1 < line.size() && line[i + 1] == '"') cells.back() += line[++i];
      else if (ch == '"') quoted = !quoted;
      else if (ch == ',' && !quoted) cells.emplace_back();
      else if (ch != '\r' || quoted) cells.back() += ch;
    }
  }
  return cells;
}

// (QUANTITY >= 100 and CITY = "Basel") or ORDER_DATE after 2025-06-01, read from the CSV.
int ExpectedMatches(const std::string& csvPath) {
  std::ifstream csv(csvPath);
  const std::vector<std::string> header = NextRecord(csv);
  const auto column = [&header](const char* name) {
    return std::size_t(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::size_t quantity = column("QUANTITY"), city = column("CITY"), date = column("ORDER_DATE");
  int matched = 0;
  for (std::vector<std::string> cells = NextRecord(csv); !cells.empty(); cells = NextRecord(csv)) {
    if ((std::stoi(cells.at(quantity)) >= 100 && cells.at(city) == "Basel") || cells.at(date) > "2025-06-01") ++matched;
  }
  return matched;
}

TEST(FilterDlgEndToEnd, AFilterBuiltByHandIsSavedToXmlAndEvaluatedByTheTool) {
  const EditorEnvironment environment;
  ScriptedModalDriver driver;
  CFilterDlg dialog(SampleOrders(), nullptr);
  dialog.SetUseDicoFlags(false);
  std::vector<std::string> shown;
  driver.Then([&shown](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.Click(IDC_ISCONJ);
    EXPECT_EQ(VisibleValueControls(user), 1);
    user.Click(IDC_ADD);
    EditTest(user, "Quantité", "Est supérieur à", "100");
    EXPECT_EQ(VisibleValueControls(user), 1);
    user.Click(IDC_ADD);
    EditTest(user, "Ville", "Est égal à", "Basel");
    user.Click(IDC_ADD);
    user.Click(IDC_ISCONJ);
    EXPECT_EQ(VisibleValueControls(user), 1);
    user.Key(VK_F4);
    user.Click(IDC_ADD);
    EditTest(user, "Date de commande", "Est après", "01/06/2025");
    EXPECT_EQ(VisibleValueControls(user), 1);
    // Leaving the value box brings the name up to date.
    user.ClickTreeItem(IDC_FILTERTREE, reader.Root());
    shown = reader.Outline();
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::string group = AnsiToUtf8(CCondition::DefaultConjString().str());
  EXPECT_THAT(shown, ElementsAre(group, "  Quantité Est supérieur à 100", "  Ville Est égal à Basel", "  " + group,
                                 "    Date de commande Est après 01/06/2025"));
  const std::unique_ptr<CCondition> filter(dialog.GetCondition());
  ASSERT_TRUE(filter);
  EXPECT_EQ(ConditionOutline(*filter), shown);
  EXPECT_EQ(filter->m_firstChild->m_next->m_next->m_conj, CCondition::eOr);

  TemporaryDirectory directory;
  std::filesystem::copy_file(ORVA_SOURCE_DIR "/samples/dictionary.xml", directory.File("dictionary.xml"));
  const std::string xml = directory.File("filters.xml");
  UINT id = 0;
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(storage.Open(const_cast<char*>(xml.c_str())));
    ASSERT_TRUE(storage.SaveFilter("ORDERS", id, filter.get()));
    storage.Close();
  }
  const ToolRun sample = RunOrvafilter({"sample", "--samples", directory.Path(), "--count", "800"});
  ASSERT_EQ(sample.exitCode, 0) << sample.err;
  const std::string records = directory.File("generated/orders.csv");
  const ToolRun eval = RunOrvafilter({"eval", "--dictionary", directory.File("dictionary.xml"), "--data", records,
                                      "--storage", "xml:" + xml, "--rubric", "ORDERS", "--id", std::to_string(id),
                                      "--count"});
  ASSERT_EQ(eval.exitCode, 0) << eval.err;
  const int expected = ExpectedMatches(records);
  EXPECT_GT(expected, 0);
  EXPECT_LT(expected, 800);
  EXPECT_EQ(eval.out, std::to_string(expected) + "\n");
}

}  // namespace
}  // namespace orva::test
