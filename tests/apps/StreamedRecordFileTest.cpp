// `orvafilter eval` and `orvafilter load` over CSV files read as a stream on 1, 2 and 7 threads:
// the output, the messages and the exit codes are those the tool gave when it read the whole
// file at once (tests/fixtures/records/expected.txt and load-good.txt were written by that
// tool, in Europe/Zurich), for files with quoted line breaks, every type, and bad cells in
// tested and untested columns; a file of many blocks gives the same output on every count.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/storage/XmlStorageTestSupport.h"
#include "tests/support/PinnedZone.h"
#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

const std::string kFixtures = std::string(ORVA_SOURCE_DIR) + "/tests/fixtures/records";
constexpr unsigned kThreadCounts[] = {1, 2, 7};
constexpr const char* kBigDeliveries = "Grosses livraisons ou Gen\xC3\xA8ve";
constexpr const char* kHotels = "Clients h\xC3\xB4teliers";

// What the former tool printed for one file and one way of asking.
struct Expected {
  int exitCode = -1;
  std::string out, err;
};

// expected.txt: "### NAME.MODE EXITCODE", then ">>> stdout" and ">>> stderr", each followed by
// the text as printed.
std::map<std::string, Expected> ReadExpected() {
  std::map<std::string, Expected> cases;
  std::istringstream lines(ReadBytes(kFixtures + "/expected.txt"));
  std::string line;
  Expected* current = nullptr;
  std::string* text = nullptr;
  while (std::getline(lines, line)) {
    if (line.starts_with("### ")) {
      const std::size_t space = line.rfind(' ');
      current = &cases[line.substr(4, space - 4)];
      current->exitCode = std::stoi(line.substr(space + 1));
      text = nullptr;
    } else if (current && line == ">>> stdout") {
      text = &current->out;
    } else if (current && line == ">>> stderr") {
      text = &current->err;
    } else if (text) {
      *text += line + "\n";
    }
  }
  return cases;
}

// A file of the fixture: good.csv with one text replaced (the first occurrence), or made over.
struct FileCase {
  const char* name;
  const char* find;  // null: the file is made in MakeFile's own way
  const char* replace;
};

const FileCase kFiles[] = {
    {"good", "", ""},
    {"crlf-bom", nullptr, nullptr},
    {"open-quote", nullptr, nullptr},
    {"bad-untested-stamp", "2025-03-30T03:00:00", "2025-03-30T02:30:00"},
    {"bad-untested-guid", "{B3EBD378-47B3-4C9A-BD95-D701B682EED4}", "{B3EBD378-47B3-4C9A-BD95-D701B682EED}"},
    {"bad-untested-real", ",2371.313,", ",2371;313,"},
    {"bad-tested-amount", ",8679.74,", ",8679.74001,"},
    {"bad-tested-city", ",Gen\xC3\xA8ve,", ",GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG,"},
    {"malformed", ",\"\"\"cit\xC3\xA9", ",x\"\"\"cit\xC3\xA9"},
    {"short-row", ",ABCDEFGH,", ","},
};

std::string MakeFile(const FileCase& file, const std::string& good) {
  const std::string name = file.name;
  if (name == "crlf-bom") {
    std::string text = "\xEF\xBB\xBF";
    for (const char c : good) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return text;
  }
  if (name == "open-quote") return good + "100999,\"unterminated\nrow\n";
  std::string text = good;
  const std::size_t at = text.find(file.find);
  if (at != std::string::npos) text.replace(at, std::string(file.find).size(), file.replace);
  return text;
}

class StreamedRecordFileTest : public testing::TestWithParam<FileCase> {
 protected:
  ToolRun Eval(const std::string& data, const std::vector<std::string>& extra, unsigned threads) {
    std::vector<std::string> args{"eval",    "--dictionary", kFixtures + "/dictionary.xml", "--data", data,
                                  "--storage", "xml:" + kFixtures + "/filters.xml", "--rubric", "ORDERS",
                                  "--threads", std::to_string(threads)};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunOrvafilter(args);
  }

  PinnedZone m_zone{"Europe/Zurich"};
  TemporaryDirectory m_directory;
};

TEST_P(StreamedRecordFileTest, EvalPrintsWhatTheWholeFileReadPrinted) {
  const std::map<std::string, Expected> expected = ReadExpected();
  const std::string path = m_directory.File(std::string(GetParam().name) + ".csv");
  const std::string text = MakeFile(GetParam(), ReadBytes(kFixtures + "/good.csv"));
  ASSERT_TRUE(GetParam().find == nullptr || std::string(GetParam().find).empty() ||
              text != ReadBytes(kFixtures + "/good.csv"))
      << "the fixture no longer holds the text to replace";
  WriteBytes(path, text);
  const std::vector<std::pair<const char*, std::vector<std::string>>> modes = {
      {"print", {"--filter", kBigDeliveries}},
      {"count", {"--filter", kBigDeliveries, "--count"}},
      {"hotel", {"--filter", kHotels, "--count"}}};
  for (const auto& [mode, extra] : modes) {
    const auto found = expected.find(std::string(GetParam().name) + "." + mode);
    ASSERT_NE(found, expected.end()) << mode;
    for (const unsigned threads : kThreadCounts) {
      SCOPED_TRACE(std::string(mode) + ", threads " + std::to_string(threads));
      ToolRun run = Eval(path, extra, threads);
      // The former run named the file as given, in its own directory.
      for (std::size_t at; (at = run.err.find(m_directory.Path() + "/")) != std::string::npos;)
        run.err.erase(at, m_directory.Path().size() + 1);
      // The former tool exited 2 on every failure; a file that fails while it is read exits 1 now.
      EXPECT_EQ(run.exitCode, found->second.exitCode == 2 ? 1 : found->second.exitCode);
      EXPECT_EQ(run.err, found->second.err);
      EXPECT_EQ(run.out, found->second.out);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, StreamedRecordFileTest, testing::ValuesIn(kFiles), [](const auto& info) {
  std::string name = info.param.name;
  std::erase(name, '-');
  return name;
});

// Every cell of every row of table `table`, in row order, as SQLite quotes them.
std::string TableText(const std::string& path, const std::string& table) {
  sqlite3* db = nullptr;
  std::string text;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    const std::string query = "SELECT * FROM \"" + table + "\" ORDER BY \"_row\"";
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      std::string columns;
      for (int i = 0; i < sqlite3_column_count(statement); ++i)
        columns += std::string(i ? "||'|'||" : "") + "quote(\"" + sqlite3_column_name(statement, i) + "\")";
      sqlite3_finalize(statement);
      const std::string quoted = "SELECT " + columns + " FROM \"" + table + "\" ORDER BY \"_row\"";
      if (sqlite3_prepare_v2(db, quoted.c_str(), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
          text += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) + std::string("\n");
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return text;
}

TEST(StreamedLoadTest, LoadsTheRowsTheWholeFileReadLoaded) {
  const PinnedZone zone("Europe/Zurich");
  const TemporaryDirectory directory;
  const std::string expected = ReadBytes(kFixtures + "/load-good.txt");
  ASSERT_FALSE(expected.empty());
  for (const unsigned threads : kThreadCounts) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    const std::string database = directory.File("records-" + std::to_string(threads) + ".db");
    const ToolRun run = RunOrvafilter({"load", "--dictionary", kFixtures + "/dictionary.xml", "--data",
                                       kFixtures + "/good.csv", "--database", "sqlite:" + database, "--table", "ORDERS",
                                       "--threads", std::to_string(threads)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "75\n");
    EXPECT_EQ(TableText(database, "ORDERS"), expected);
  }
}

// 20000 generated records (about 5 MB, ten blocks): the counts that the whole-file read gave,
// and the same printed records on every thread count.
TEST(StreamedManyBlocksTest, EveryThreadCountPrintsTheSameRecords) {
  const PinnedZone zone("Europe/Zurich");
  const TemporaryDirectory directory;
  WriteBytes(directory.File("dictionary.xml"), ReadBytes(kFixtures + "/dictionary.xml"));
  const ToolRun sample = RunOrvafilter({"sample", "--samples", directory.Path(), "--count", "20000"});
  ASSERT_EQ(sample.exitCode, 0) << sample.err;
  const std::string data = directory.File("generated/orders.csv");
  const auto eval = [&](const char* filter, bool count, unsigned threads) {
    std::vector<std::string> args{"eval", "--dictionary", directory.File("dictionary.xml"), "--data", data,
                                  "--storage", "xml:" + kFixtures + "/filters.xml", "--rubric", "ORDERS",
                                  "--filter", filter, "--threads", std::to_string(threads)};
    if (count) args.push_back("--count");
    return RunOrvafilter(args);
  };
  std::string printed;
  for (const unsigned threads : kThreadCounts) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    EXPECT_EQ(eval(kBigDeliveries, true, threads).out, "4599\n");
    EXPECT_EQ(eval(kHotels, true, threads).out, "1941\n");
    const ToolRun run = eval(kHotels, false, threads);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    if (printed.empty()) printed = run.out;
    EXPECT_EQ(run.out, printed);
  }
}

}  // namespace
}  // namespace orva::test
