// The row scanner of the record files against libcsv, fed as the record files were fed to it
// before (strict, every line break reported, line after line): random texts of separators,
// quotes, line breaks and letters give the same rows and cells, fail where libcsv fails, on the
// same line. A well-formed text cut at CsvRowsEnd scans to the same rows in two parts.
#include "dictionary/CsvRows.h"

#include <csv.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Reading {
  bool ok = true;
  int faultLine = 0;
  Rows rows;
};

Reading ReadWithLibcsv(std::string_view text) {
  struct State {
    std::vector<std::string> cells;
    Rows rows;
  } state;
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL | CSV_APPEND_NULL);
  csv_set_space_func(&parser, [](unsigned char) { return 0; });
  const auto onCell = [](void* cell, std::size_t size, void* data) {
    static_cast<State*>(data)->cells.emplace_back(static_cast<const char*>(cell), size);
  };
  const auto onRow = [](int, void* data) {
    auto* state = static_cast<State*>(data);
    if (!state->cells.empty()) state->rows.push_back(state->cells);
    state->cells.clear();
  };
  Reading reading;
  int line = 0;
  while (!text.empty() && reading.ok) {
    ++line;
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    reading.ok = csv_parse(&parser, text.data(), length, onCell, onRow, &state) == length;
    text.remove_prefix(length);
  }
  if (reading.ok) reading.ok = csv_fini(&parser, onCell, onRow, &state) == 0;
  if (!reading.ok) reading.faultLine = line;
  csv_free(&parser);
  reading.rows = state.rows;
  return reading;
}

Reading ReadWithScanner(std::string_view text) {
  orva::CCsvRows scanner(text);
  std::vector<orva::SCsvCell> cells;
  std::string scratch;
  Reading reading;
  for (;;) {
    const orva::CCsvRows::Step step = scanner.Next(cells);
    if (step == orva::CCsvRows::Step::kEnd) return reading;
    if (step == orva::CCsvRows::Step::kMalformed) {
      reading.ok = false;
      reading.faultLine = scanner.MalformedLine();
      return reading;
    }
    std::vector<std::string> row;
    for (const orva::SCsvCell& cell : cells) row.emplace_back(orva::CsvCellText(cell, scratch));
    reading.rows.push_back(row);
  }
}

std::string RandomText(std::mt19937& random) {
  static const char kBytes[] = {'a', 'b', ',', ',', '"', '"', '\n', '\n', '\r', ' '};
  std::string text(random() % 40, ' ');
  for (char& c : text) c = kBytes[random() % sizeof kBytes];
  return text;
}

TEST(CsvRowsTest, ReadsRandomTextsAsLibcsvDoes) {
  std::mt19937 random(20270103);
  for (int round = 0; round < 50000; ++round) {
    const std::string text = RandomText(random);
    const Reading expected = ReadWithLibcsv(text);
    const Reading scanned = ReadWithScanner(text);
    ASSERT_EQ(scanned.ok, expected.ok) << testing::PrintToString(text);
    ASSERT_EQ(scanned.faultLine, expected.faultLine) << testing::PrintToString(text);
    // A fault ends the read: the rows before it are the same either way.
    ASSERT_EQ(scanned.rows, expected.rows) << testing::PrintToString(text);
  }
}

// Rows of cells quoted where they must be, with line breaks, quotes and separators inside.
std::string WellFormedText(std::mt19937& random) {
  static const char* const kCells[] = {"", "a", "b c", "\"q\"", "x,y", "two\nlines", "cr\r\nlf", "\r", "\"\"\"\""};
  std::string text;
  const int rows = int(random() % 8);
  for (int row = 0; row < rows; ++row) {
    const int cells = 1 + int(random() % 4);
    for (int cell = 0; cell < cells; ++cell) {
      if (cell) text += ',';
      const std::string value = kCells[random() % std::size(kCells)];
      if (value.find_first_of(",\"\r\n") == std::string::npos && random() % 2) {
        text += value;
        continue;
      }
      text += '"';
      for (const char c : value) text += c == '"' ? std::string("\"\"") : std::string(1, c);
      text += '"';
    }
    text += random() % 3 ? "\n" : random() % 2 ? "\r\n" : "\n\n";
  }
  return text;
}

TEST(CsvRowsTest, ATextCutAtItsRowsEndScansToTheSameRows) {
  std::mt19937 random(3012027);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = WellFormedText(random);
    const std::size_t cut = text.empty() ? 0 : random() % (text.size() + 1);
    const std::size_t end = orva::CsvRowsEnd(std::string_view(text).substr(0, cut));
    ASSERT_LE(end, cut);
    ASSERT_TRUE(end == 0 || text[end - 1] == '\n') << testing::PrintToString(text);
    Reading parts = ReadWithScanner(std::string_view(text).substr(0, end));
    const Reading rest = ReadWithScanner(std::string_view(text).substr(end));
    ASSERT_TRUE(parts.ok && rest.ok) << testing::PrintToString(text);
    parts.rows.insert(parts.rows.end(), rest.rows.begin(), rest.rows.end());
    EXPECT_EQ(parts.rows, ReadWithLibcsv(text).rows) << testing::PrintToString(text) << " cut at " << cut;
  }
}

}  // namespace
