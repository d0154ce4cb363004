// `orvafilter catalogue`: the tab-separated listing of the relation catalogue, in French by
// default and in German with --lang de, run as a user runs the tool.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SRun {
  int exitCode;
  std::vector<std::string> lines;
};

// Runs the tool with a French environment and `arguments`; standard error is discarded.
SRun RunTool(const std::string& arguments) {
  // LC_ALL and LC_MESSAGES outrank LANG, so both are unset to keep the machine's own locale out of
  // the result. The arguments reach the shell unquoted and split at spaces: "catalogue --lang de"
  // arrives as three words.
  const std::string command =
      "env -u LC_ALL -u LC_MESSAGES LANG=fr_CH.UTF-8 '" + std::string(ORVAFILTER_EXE) + "' " + arguments + " 2>/dev/null";
  SRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = pclose(pipe);
  // A command that did not exit normally gives -1, the value that a failed popen leaves too, so
  // neither passes for a run that returned 0 or 2.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) run.lines.push_back(line);
  return run;
}

// Splits at each tab and keeps empty columns, so that positions stay fixed: n tabs give n + 1
// columns, and "4\t0\t0\t\t0" has an empty fourth one.
std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    columns.push_back(line.substr(start, tab - start));
  columns.push_back(line.substr(start));
  return columns;
}

TEST(CatalogueCommand, ListsEveryIndexWithItsFunctionsInFrench) {
  const SRun run = RunTool("catalogue");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 201u);
  EXPECT_EQ(run.lines[0], "index\ttype\tname_id\tname\tkind\tinit\tget\tset\tformat\ttest");
  EXPECT_EQ(run.lines[1], "0\t0\t0\t\t0\t\t\t\t\tnone");
  EXPECT_EQ(run.lines[1 + 4], "4\t0\t0\t\t0\t\t\t\t\tplaceholder");
  EXPECT_EQ(run.lines[1 + 15], "15\t2\t10620\tEst égal à\t7\tRelDoubleInit\tRelGetDouble\tRelSetDouble\tRelFormatDouble\tyes");
  EXPECT_EQ(run.lines[1 + 129],
            "129\t4\t10638\tDate de\t2\tRelFromTodayInit\tRelGetComboIndex\tRelSetComboIndex\tRelFormatFromToday\tyes");
  EXPECT_EQ(run.lines[1 + 199], "199\t0\t0\t\t0\t\t\t\t\tplaceholder");
  for (std::size_t i = 1; i < run.lines.size(); ++i) {
    const std::vector<std::string> columns = Columns(run.lines[i]);
    ASSERT_EQ(columns.size(), 10u) << run.lines[i];
    EXPECT_EQ(columns[0], std::to_string(i - 1));
  }
}

TEST(CatalogueCommand, ShowsGermanNamesWithLangDe) {
  const SRun run = RunTool("catalogue --lang de");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 201u);
  EXPECT_EQ(Columns(run.lines[1 + 50])[3], "Ist zum");
  EXPECT_EQ(Columns(run.lines[1 + 126])[3], "Enthält");
  EXPECT_EQ(Columns(run.lines[1 + 1])[3], "<Alle>");
}

TEST(CatalogueCommand, RefusesAnUnknownLanguage) {
  const SRun run = RunTool("catalogue --lang it");
  EXPECT_EQ(run.exitCode, 2);
  // Standard error is discarded by RunTool, so this shows only that no part of the listing reached
  // standard output.
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(RunTool("catalogue --lang").exitCode, 2);
}

}  // namespace
