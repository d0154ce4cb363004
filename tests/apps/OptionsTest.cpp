// How every orvafilter command reads its options, run as the program: an unknown option or a
// stray argument, an option at the end without its value, a flag that takes none, an option
// name taken as the value of the one before it, a repeated option keeping its last value, and an
// empty value, which some commands count as given and others as missing. Each is a usage error:
// exit status 2, the message, the command's usage line and where its help is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

struct OptionsCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // the first line of standard error
  std::string command;  // whose usage follows it
};

const OptionsCase kOptionsCases[] = {
    {"EvalUnknownOption", {"eval", "--bogus", "x"}, "orvafilter: eval: unknown option \"--bogus\"", "eval"},
    {"EvalOptionWithoutValue", {"eval", "--dictionary"}, "orvafilter: eval: option --dictionary needs a value", "eval"},
    {"EvalFlagTakesNoValue", {"eval", "--count", "x"}, "orvafilter: eval: unknown option \"x\"", "eval"},
    {"EvalFlagsAloneMissTheDictionary", {"eval", "--count", "--strict"}, "orvafilter: eval: missing --dictionary", "eval"},
    {"EvalOptionNameTakenAsValue", {"eval", "--dictionary", "--count"}, "orvafilter: eval: missing --storage", "eval"},
    {"EvalEmptyValueIsMissing",
     {"eval", "--dictionary", "", "--storage", "s", "--rubric", "r"},
     "orvafilter: eval: missing --dictionary", "eval"},
    {"LoadPositionalArgument", {"load", "orders.csv"}, "orvafilter: load: unknown option \"orders.csv\"", "load"},
    {"LoadOptionWithoutValue", {"load", "--data", "d", "--table"}, "orvafilter: load: option --table needs a value", "load"},
    {"SqlFlagOfAnotherCommand", {"sql", "--count"}, "orvafilter: sql: unknown option \"--count\"", "sql"},
    {"SqlRepeatedOptionKeepsTheLastValue",
     {"sql", "--dictionary", "d", "--storage", "s", "--rubric", "r", "--id", "1", "--dialect", "bogus", "--dialect",
      "sqlite", "--today", "x"},
     "orvafilter: sql: --today \"x\" is not a date YYYY-MM-DD", "sql"},
    {"SqlRepeatedOptionLastValueChecked",
     {"sql", "--dictionary", "d", "--storage", "s", "--rubric", "r", "--id", "1", "--dialect", "sqlite", "--dialect",
      "bogus"},
     "orvafilter: sql: --dialect is sqlite or postgres", "sql"},
    {"FiltersOptionWithoutValue", {"filters", "list", "--storage"},
     "orvafilter: filters list: option --storage needs a value", "filters list"},
    {"FiltersOptionOfAnotherAction", {"filters", "list", "--from", "x"},
     "orvafilter: filters list: unknown option \"--from\"", "filters list"},
    {"FiltersEmptyValueIsGiven", {"filters", "list", "--storage", ""}, "orvafilter: missing --rubric", "filters list"},
    {"SampleOptionWithoutValue", {"sample", "--samples"}, "orvafilter: sample: unexpected argument \"--samples\"", "sample"},
    {"SamplePositionalArgument", {"sample", "samples"}, "orvafilter: sample: unexpected argument \"samples\"", "sample"},
    {"DemoOptionOfAnotherCommand", {"demo", "--count", "1"}, "orvafilter: demo: unexpected argument \"--count\"", "demo"},
    {"CatalogueOptionWithoutValue", {"catalogue", "--lang"}, "orvafilter: catalogue: option --lang needs a value", "catalogue"},
    {"CataloguePositionalArgument", {"catalogue", "de"}, "orvafilter: catalogue: unknown option \"de\"", "catalogue"},
};

class OptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, FailsWithTheMessageOfTheFirstFault) {
  const ToolRun run = RunOrvafilter(GetParam().args);
  const OptionsCase& c = GetParam();
  EXPECT_EQ(run.exitCode, 2);
  const std::string usage = "\nusage: orvafilter " + c.command + " ";
  const std::string see = "\nsee orvafilter " + c.command + " --help\n";
  EXPECT_EQ(run.err.substr(0, c.message.size() + usage.size()), c.message + usage) << run.err;
  EXPECT_EQ(run.err.find('\n', c.message.size() + usage.size()), run.err.size() - see.size()) << run.err;
  EXPECT_EQ(run.err.substr(run.err.size() - std::min(run.err.size(), see.size())), see) << run.err;
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Commands, OptionsTest, testing::ValuesIn(kOptionsCases),
                         [](const testing::TestParamInfo<OptionsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orva::test
