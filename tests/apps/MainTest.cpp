// The orvafilter tool's dispatch and help: `help` lists every command on standard output and
// succeeds; each command's help, asked for in any of its forms, gives its usage, a line for
// every option of it, an example and the exit statuses; no command or an unknown one is a
// usage error with a pointer to `help`; --version gives the tool's and the library's versions.
#include <gtest/gtest.h>
#include <orvafilters/Version.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

// Runs the program with the different ways to ask for help or the version, and with missing or
// unknown commands, and checks the exit status and both output streams. Success writes to standard
// output and leaves standard error empty; a usage error does the reverse with status 2. The
// parameterized suite goes over a table of help requests and takes the options to look for from
// the printed usage line itself, so an option added there without a line of its own makes it fail.
TEST(OrvafilterMain, HelpListsEveryCommand) {
  for (const char* form : {"help", "--help", "-h"}) {
    const ToolRun help = RunOrvafilter({form});
    EXPECT_EQ(help.exitCode, 0) << form;
    EXPECT_EQ(help.err, "") << form;
    for (const char* command : {"catalogue", "demo", "eval", "filters list", "filters show", "filters copy", "load",
                                "sample", "sql", "explain", "check"})
      EXPECT_NE(help.out.find("\n  " + std::string(command) + " "), std::string::npos) << command << " in:\n" << help.out;
  }
}

TEST(OrvafilterMain, VersionGivesTheToolsAndTheLibrarys) {
  const std::string version = ORVAFILTERS_VERSION_STRING;
  for (const char* form : {"--version", "-V"}) {
    const ToolRun run = RunOrvafilter({form});
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared: the tool's version comes from the macro this test was compiled
    // with, the library's from a call made in the test's own process.
    EXPECT_EQ(run.out, "orvafilter " + version + "\nlibrary orvafilters " + orva::LibraryVersionString() + "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(OrvafilterMain, MissingOrUnknownCommandFails) {
  const ToolRun none = RunOrvafilter({});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(none.err.find("usage: orvafilter COMMAND"), std::string::npos) << none.err;
  EXPECT_EQ(none.out, "");
  // Asking for help does not rescue an unknown command, before or after it. The first element
  // spells out its type because the list's element type is deduced from it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"bogus"}, {"help", "bogus"}, {"bogus", "--help"}}) {
    const ToolRun unknown = RunOrvafilter(args);
    EXPECT_EQ(unknown.exitCode, 2) << args.back();
    EXPECT_EQ(unknown.err, "orvafilter: unknown command \"bogus\"\nsee orvafilter help\n");
    EXPECT_EQ(unknown.out, "");
  }
}

// The "--name" words of a usage line.
std::vector<std::string> OptionsOf(const std::string& usageLine) {
  std::vector<std::string> names;
  std::istringstream words(usageLine);
  for (std::string word; words >> word;) {
    // The dashes may follow other characters of the word. In "[--count]" they start at 1, the scan
    // stops at the bracket at 8, and the 7 characters "--count" are taken. Only the first option
    // of a word is found.
    const std::size_t start = word.find("--");
    if (start == std::string::npos) continue;
    std::size_t end = start + 2;
    while (end < word.size() && (std::isalnum(static_cast<unsigned char>(word[end])) || word[end] == '-')) ++end;
    names.push_back(word.substr(start, end - start));
  }
  return names;
}

// One way of asking for help. `name` becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct HelpCase {
  const char* name;
  std::vector<std::string> args;
  std::string command;  // whose help it prints
};

// Help is expected to win wherever it stands among the arguments, even after an option the command
// does not know.
const HelpCase kHelpCases[] = {
    {"EvalHelp", {"eval", "--help"}, "eval"},
    {"HelpEval", {"help", "eval"}, "eval"},
    {"EvalShortHelpAmongOptions", {"eval", "--dictionary", "d.xml", "-h", "--count"}, "eval"},
    {"EvalHelpAfterABadOption", {"eval", "--bogus", "--help"}, "eval"},
    {"Load", {"load", "--help"}, "load"},
    {"Sql", {"help", "sql"}, "sql"},
    {"Catalogue", {"catalogue", "-h"}, "catalogue"},
    {"Sample", {"sample", "--help"}, "sample"},
    {"Demo", {"help", "demo"}, "demo"},
    {"FiltersList", {"filters", "list", "--help"}, "filters list"},
    {"HelpFiltersShow", {"help", "filters", "show"}, "filters show"},
    {"FiltersCopy", {"filters", "copy", "--from", "x", "-h"}, "filters copy"},
    {"Explain", {"explain", "--help"}, "explain"},
    {"Check", {"help", "check"}, "check"},
};

class HelpTest : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, GivesTheUsageEveryOptionAnExampleAndTheExitStatuses) {
  const HelpCase& c = GetParam();
  const ToolRun run = RunOrvafilter(c.args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The space at the end keeps a longer command name from passing for this one.
  const std::string usage = "usage: orvafilter " + c.command + " ";
  // Stops here on a mismatch, as the usage line read next would be some other text.
  ASSERT_EQ(run.out.compare(0, usage.size(), usage), 0) << run.out;
  const std::string usageLine = run.out.substr(0, run.out.find('\n'));
  const std::vector<std::string> options = OptionsOf(usageLine);
  // Without an option the loop below would check nothing.
  EXPECT_FALSE(options.empty()) << usageLine;
  for (const std::string& option : options)
    EXPECT_NE(run.out.find("\n  " + option + " "), std::string::npos) << option << " has no line in:\n" << run.out;
  // Checked apart from the loop, since this line begins with the short form and the loop looks for
  // a line that begins with "--".
  EXPECT_NE(run.out.find("\n  -h, --help "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nexample:\n  orvafilter " + c.command + " "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nexit status: 0 success"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2 a usage error"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Commands, HelpTest, testing::ValuesIn(kHelpCases),
                         [](const testing::TestParamInfo<HelpCase>& info) { return info.param.name; });

// With no action named, one output holds the usage of all three actions.
TEST(OrvafilterMain, FiltersHelpWithoutAnActionGivesEveryAction) {
  const ToolRun run = RunOrvafilter({"filters", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* action : {"list", "show", "copy"})
    EXPECT_NE(run.out.find("usage: orvafilter filters " + std::string(action) + " "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace orva::test
