// --format json of every command that has it, over the sample, parsed back: the catalogue and
// the filter list say what their text says; a filter's tree comes as nested objects with its
// parameter as text and hex; eval writes one typed object a line, the same records as its CSV;
// sql gives the clause and typed parameters; explain agrees with eval on every record it
// explains. The text forms stay what they were.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/apps/SampleFiles.h"
#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

using nlohmann::json;

// Runs the orvafilter program once per output format and checks that the JSON form carries the
// same facts as the text or CSV form of the same command. Small splitters turn the plain output
// into lines, cells and CSV rows, while nlohmann::json parses the rest. The fixture makes a
// temporary directory with the sample files in it and swaps placeholders in argument lists for
// their paths. A test keeps one argument list, runs it in two formats and then walks both results
// side by side. The tests share nothing, since googletest builds a new fixture for each.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// An empty cell between two separators is kept, but one after the last separator is lost: "a,,b"
// gives three cells and "a," gives one. A caller that checks the number of cells therefore needs a
// last column with text in it.
std::vector<std::string> Cells(const std::string& line, char separator) {
  std::vector<std::string> cells;
  std::istringstream stream(line);
  for (std::string cell; std::getline(stream, cell, separator);) cells.push_back(cell);
  return cells;
}

// The rows of a CSV text: cells in double quotes may hold commas, quotes (doubled) and line ends.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  // Starts with one row of one empty cell, so rows.back().back() is valid from the first character
  // on.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // This test must come before the plain quote below, which would take the first of two doubled
    // quotes as the end of the cell. The text "a""b" in its outer quotes becomes a"b: the opening
    // quote toggles, the inner pair adds one quote, and the last quote toggles back.
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      rows.back().back() += '"';
      // Steps over the second quote of the pair, which would otherwise toggle `quoted`.
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == ',') {
      rows.back().emplace_back();
    } else if (!quoted && c == '\n') {
      // The argument 1 is the size of the new row: one empty cell, ready for the next character.
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  // A line end after the last row has already opened another one, a single empty cell, which is
  // dropped here. An empty text gives no rows for the same reason.
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

class JsonOutputTest : public testing::Test {
 protected:
  ToolRun Tool(std::vector<std::string> args) const { return RunOrvafilter(args); }

  // Replaces an argument only when the whole of it is the placeholder. The list is taken by value,
  // so the caller's template keeps its placeholders and can be filled again for the next format.
  std::vector<std::string> WithSample(std::vector<std::string> args) const {
    for (std::string& arg : args) {
      if (arg == "{dictionary}") arg = m_sample.Dictionary();
      if (arg == "{records}") arg = m_sample.Records();
      if (arg == "{storage}") arg = m_sample.Storage();
    }
    return args;
  }

  // Must stay declared before m_sample, whose initializer reads its path. Members are built in
  // this order and destroyed in reverse.
  TemporaryDirectory m_directory;
  SampleFiles m_sample{m_directory.Path()};
};

TEST_F(JsonOutputTest, CatalogueSaysWhatItsRowsSay) {
  const ToolRun text = Tool({"catalogue"});
  const ToolRun csv = Tool({"catalogue", "--format", "csv"});
  const ToolRun js = Tool({"catalogue", "--format", "json"});
  ASSERT_EQ(js.exitCode, 0) << js.err;
  const json rows = json::parse(js.out);
  const std::vector<std::string> lines = Lines(text.out);
  // The text form has a header line that the JSON array lacks, so object i belongs to line i + 1.
  ASSERT_EQ(rows.size() + 1, lines.size());
  EXPECT_EQ(Lines(csv.out).front(), "index,type,name_id,name,kind,init,get,set,format,test");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> cells = Cells(lines[i + 1], '\t');
    // Stops the test before cells[9] could be read past the end of a short line.
    ASSERT_EQ(cells.size(), 10u) << lines[i + 1];
    // Comparing with an int also checks the type, since a JSON string "5" is not equal to the
    // number 5.
    EXPECT_EQ(rows[i]["index"], std::stoi(cells[0]));
    EXPECT_EQ(rows[i]["type"], std::stoi(cells[1]));
    EXPECT_EQ(rows[i]["name"], cells[3]);
    EXPECT_EQ(rows[i]["test"], cells[9]);
  }
}

TEST_F(JsonOutputTest, FilterListAndTreeSayWhatTheTextSays) {
  const ToolRun text = Tool(WithSample({"filters", "list", "--storage", "{storage}", "--rubric", "ORDERS"}));
  const ToolRun js = Tool(WithSample({"filters", "list", "--storage", "{storage}", "--rubric", "ORDERS", "--format", "json"}));
  ASSERT_EQ(js.exitCode, 0) << js.err;
  const json list = json::parse(js.out);
  // Rebuilds the whole text list, id, tab and name on each line, so that one comparison covers the
  // values, their number and their order.
  std::string fromJson;
  for (const json& filter : list) fromJson += std::to_string(filter["id"].get<unsigned>()) + "\t" + filter["name"].get<std::string>() + "\n";
  EXPECT_EQ(fromJson, text.out);

  const std::string id = std::to_string(list[0]["id"].get<unsigned>());
  const ToolRun shown = Tool(WithSample({"filters", "show", "--storage", "{storage}", "--rubric", "ORDERS", "--id", id,
                                         "--dictionary", "{dictionary}", "--format", "json"}));
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const json filter = json::parse(shown.out);
  EXPECT_EQ(filter["id"], list[0]["id"]);
  EXPECT_EQ(filter["tree"]["name"], list[0]["name"]);
  EXPECT_EQ(filter["tree"]["type"], "group");
  // A null stands for no conjunction, and `walk` below then writes no prefix for the node.
  EXPECT_TRUE(filter["tree"]["conjunction"].is_null());
  // The text tree, a condition a line: "[and|or | ]name | variable | relation | value".
  const ToolRun textTree = Tool(WithSample({"filters", "show", "--storage", "{storage}", "--rubric", "ORDERS", "--id", id,
                                            "--dictionary", "{dictionary}"}));
  std::vector<std::string> fromTree;
  // A std::function, because the lambda calls itself through the captured variable. It visits a
  // node before its children and indents by two spaces a level, which gives the lines in the order
  // of the text tree.
  std::function<void(const json&, int)> walk = [&](const json& node, int level) {
    std::string line(std::size_t(level) * 2, ' ');
    if (!node["conjunction"].is_null()) line += node["conjunction"].get<std::string>() + " | ";
    line += node["name"].get<std::string>();
    if (node["type"] == "group") {
      fromTree.push_back(line + " | (group)");
      for (const json& child : node["children"]) walk(child, level + 1);
      return;
    }
    std::string variable = node["variable"].get<std::string>();
    // The text shows an index only when it is not 0: index 2 adds "[2]" to the variable's name,
    // index 0 adds nothing.
    if (node["index"] != 0) variable += "[" + std::to_string(node["index"].get<int>()) + "]";
    fromTree.push_back(line + " | " + variable + " | " + node["relation"]["name"].get<std::string>() + " | " +
                       node["parameter"]["text"].get<std::string>());
    // At two hex digits a byte, 160 digits are a parameter of 80 bytes, whatever the length of its
    // text.
    EXPECT_EQ(node["parameter"]["hex"].get<std::string>().size(), 160u);
    EXPECT_TRUE(node["relation"]["number"].is_number_integer());
  };
  walk(filter["tree"], 0);
  EXPECT_EQ(fromTree, Lines(textTree.out));
}

TEST_F(JsonOutputTest, EvalWritesTheRecordsOfItsCsvAsTypedObjects) {
  const std::vector<std::string> eval = {"eval", "--dictionary", "{dictionary}", "--data", "{records}", "--storage",
                                         "{storage}", "--rubric", "ORDERS", "--filter", kHotelClients};
  const ToolRun csv = Tool(WithSample(eval));
  std::vector<std::string> args = eval;
  args.insert(args.end(), {"--format", "json"});
  const ToolRun js = Tool(WithSample(args));
  ASSERT_EQ(js.exitCode, 0) << js.err;
  // The CSV needs CsvRows, as a quoted cell may hold a line end. The JSON output can be split by
  // lines, since JSON escapes line ends within strings.
  const std::vector<std::vector<std::string>> rows = CsvRows(csv.out);
  const std::vector<std::string> objects = Lines(js.out);
  // Keeps the loop below from passing on an empty or tiny result.
  ASSERT_GT(objects.size(), 10u);
  ASSERT_EQ(objects.size() + 1, rows.size());
  const std::vector<std::string>& header = rows[0];
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const json record = json::parse(objects[i]);
    const std::vector<std::string>& cells = rows[i + 1];
    ASSERT_EQ(cells.size(), header.size());
    for (std::size_t column = 0; column < header.size(); ++column) {
      const std::string& name = header[column];
      const std::size_t bracket = name.find('[');
      // An array takes one CSV column an element but is one JSON array. For "QUARTER_QTY[2]" the
      // bracket is at 11, the key is the 11 characters before it, and stoi reads 2 from "2]",
      // stopping at the bracket.
      const json& value = bracket == std::string::npos ? record[name]
                                                       : record[name.substr(0, bracket)][std::stoi(name.substr(bracket + 1))];
      SCOPED_TRACE(name + " = " + cells[column]);
      // Unsigned is tested first because is_number_integer is true for unsigned values too, and a
      // large one would not fit a signed type. Reals are compared as numbers, so their two
      // spellings may differ; a null must be an empty cell.
      if (value.is_number_unsigned()) EXPECT_EQ(std::to_string(value.get<unsigned long long>()), cells[column]);
      else if (value.is_number_integer()) EXPECT_EQ(std::to_string(value.get<long long>()), cells[column]);
      else if (value.is_number_float()) EXPECT_DOUBLE_EQ(value.get<double>(), std::stod(cells[column]));
      else if (value.is_boolean()) EXPECT_EQ(value.get<bool>() ? "1" : "0", cells[column]);
      else if (value.is_null()) EXPECT_EQ("", cells[column]);
      else EXPECT_EQ(value.get<std::string>(), cells[column]);
    }
  }
  const json first = json::parse(objects[0]);
  EXPECT_TRUE(first["QUANTITY"].is_number_integer());
  EXPECT_TRUE(first["SERIAL"].is_number_unsigned());
  // The parser makes a float only of a number written with a fraction or an exponent, so this
  // fails if the weight is written as a bare integer.
  EXPECT_TRUE(first["WEIGHT"].is_number_float());
  EXPECT_TRUE(first["DISCOUNT"].is_string()) << "a decimal is exact only as written";
  EXPECT_TRUE(first["PAID"].is_boolean());
  EXPECT_TRUE(first["QUARTER_QTY"].is_array());
  EXPECT_EQ(first["QUARTER_QTY"].size(), 4u);
  EXPECT_EQ(first["ORDER_DATE"].get<std::string>().size(), 10u);

  // Starts again from the template, so that "--format json" is not left in the list.
  args = eval;
  args.insert(args.end(), {"--format", "tsv"});
  const ToolRun tsv = Tool(WithSample(args));
  EXPECT_EQ(Lines(tsv.out)[0], "ORDER_NO\tORDER_ID\tCUSTOMER\tCITY\tARTICLE\tNOTE\tGRADE\tORDER_DATE\tORDER_TIME\tCREATED"
                               "\tPAID\tURGENT\tQUANTITY\tLINES\tPRIORITY\tSTORAGE_TEMP\tSTOCK_DELTA\tWAREHOUSE\tBALANCE"
                               "\tSERIAL\tWEIGHT\tVOLUME\tDISCOUNT\tEXCHANGE_RATE\tAMOUNT\tQUARTER_QTY[0]\tQUARTER_QTY[1]"
                               "\tQUARTER_QTY[2]\tQUARTER_QTY[3]\tSTATUS");
}

TEST_F(JsonOutputTest, SqlGivesTheClauseAndTypedParameters) {
  // A fixed --today keeps conditions relative to the current date the same in both runs.
  const std::vector<std::string> sql = {"sql", "--dictionary", "{dictionary}", "--storage", "{storage}", "--rubric",
                                        "ORDERS", "--filter", kHotelClients, "--today", "2026-12-25"};
  const ToolRun text = Tool(WithSample(sql));
  std::vector<std::string> args = sql;
  args.insert(args.end(), {"--format", "json"});
  const ToolRun js = Tool(WithSample(args));
  ASSERT_EQ(js.exitCode, 0) << js.err;
  const json compiled = json::parse(js.out);
  const std::vector<std::string> lines = Lines(text.out);
  EXPECT_EQ(compiled["where"], lines[0]);
  ASSERT_FALSE(compiled["parameters"].empty());
  for (std::size_t i = 0; i < compiled["parameters"].size(); ++i) {
    const json& parameter = compiled["parameters"][i];
    EXPECT_EQ(parameter["number"], i + 1);
    const std::string shown = Cells(lines[i + 1], '\t')[1];
    // The text form puts quotes around a text value, and JSON gives it bare, so the quotes are
    // added before comparing.
    if (parameter["type"] == "text") {
      EXPECT_EQ("'" + parameter["value"].get<std::string>() + "'", shown);
    } else {
      ASSERT_EQ(parameter["type"], "integer") << js.out;
      EXPECT_EQ(std::to_string(parameter["value"].get<long long>()), shown);
    }
  }
  // The flag must be true exactly when the text output has no "-- not exact" remark.
  EXPECT_EQ(compiled["exact"], text.out.find("-- not exact") == std::string::npos);
}

TEST_F(JsonOutputTest, ExplainAgreesWithEvalOnEveryRecordItExplains) {
  const ToolRun list = Tool(WithSample({"filters", "list", "--storage", "{storage}", "--rubric", "ORDERS", "--format", "json"}));
  for (const json& filter : json::parse(list.out)) {
    const std::string id = std::to_string(filter["id"].get<unsigned>());
    SCOPED_TRACE(filter["name"].get<std::string>());
    const ToolRun eval = Tool(WithSample({"eval", "--dictionary", "{dictionary}", "--data", "{records}", "--storage",
                                          "{storage}", "--rubric", "ORDERS", "--id", id, "--format", "json"}));
    // The order numbers that eval lets through. For a filter that matches nothing the set stays
    // empty, and each explained record must then say it does not match.
    std::set<long long> matching;
    for (const std::string& line : Lines(eval.out)) matching.insert(json::parse(line)["ORDER_NO"].get<long long>());
    // Only explain is narrowed to grade D. Eval ran over all the records, so its set can answer
    // for each one explained here.
    const ToolRun explain = Tool(WithSample({"explain", "--dictionary", "{dictionary}", "--data", "{records}", "--storage",
                                             "{storage}", "--rubric", "ORDERS", "--id", id, "--where", "GRADE=D",
                                             "--format", "json"}));
    ASSERT_EQ(explain.exitCode, 0) << explain.err;
    const std::vector<std::string> explained = Lines(explain.out);
    EXPECT_GT(explained.size(), 100u);
    for (const std::string& line : explained) {
      const json record = json::parse(line);
      // The sample numbers its orders from 100000 in record order.
      const long long orderNo = 99999 + record["record"].get<long long>();
      // Record numbers start at 1, so record 1 is looked up as 99999 + 1 = 100000.
      EXPECT_EQ(record["matches"], matching.contains(orderNo)) << "record " << record["record"];
      // The outcome is a text, not a boolean, and the record matches only when the root's outcome
      // is "true".
      EXPECT_EQ(record["matches"], record["tree"]["outcome"] == "true");
    }
  }
}

}  // namespace
}  // namespace orva::test
