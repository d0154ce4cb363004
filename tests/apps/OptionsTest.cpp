// How every orvafilter command reads its options, run as the program: an unknown option or a
// stray argument, an option at the end without its value, a flag that takes none, an option
// name taken as the value of the one before it, a repeated option keeping its last value, and an
// empty value, which some commands count as given and others as missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

struct OptionsCase {
  const char* name;
  std::vector<std::string> args;
  std::string err;  // the whole of standard error
};

const OptionsCase kOptionsCases[] = {
    {"EvalUnknownOption", {"eval", "--bogus", "x"}, "orvafilter: eval: unknown option \"--bogus\"\n"},
    {"EvalOptionWithoutValue", {"eval", "--dictionary"}, "orvafilter: eval: option --dictionary needs a value\n"},
    {"EvalFlagTakesNoValue", {"eval", "--count", "x"}, "orvafilter: eval: unknown option \"x\"\n"},
    {"EvalFlagsAloneMissTheDictionary", {"eval", "--count", "--strict"}, "orvafilter: eval: missing --dictionary\n"},
    {"EvalOptionNameTakenAsValue", {"eval", "--dictionary", "--count"}, "orvafilter: eval: missing --storage\n"},
    {"EvalEmptyValueIsMissing",
     {"eval", "--dictionary", "", "--storage", "s", "--rubric", "r"},
     "orvafilter: eval: missing --dictionary\n"},
    {"LoadPositionalArgument", {"load", "orders.csv"}, "orvafilter: load: unknown option \"orders.csv\"\n"},
    {"LoadOptionWithoutValue", {"load", "--data", "d", "--table"}, "orvafilter: load: option --table needs a value\n"},
    {"SqlFlagOfAnotherCommand", {"sql", "--count"}, "orvafilter: sql: unknown option \"--count\"\n"},
    {"SqlRepeatedOptionKeepsTheLastValue",
     {"sql", "--dictionary", "d", "--storage", "s", "--rubric", "r", "--id", "1", "--dialect", "bogus", "--dialect",
      "sqlite", "--today", "x"},
     "orvafilter: sql: --today \"x\" is not a date YYYY-MM-DD\n"},
    {"SqlRepeatedOptionLastValueChecked",
     {"sql", "--dictionary", "d", "--storage", "s", "--rubric", "r", "--id", "1", "--dialect", "sqlite", "--dialect",
      "bogus"},
     "orvafilter: sql: --dialect is sqlite or postgres\n"},
    {"FiltersOptionWithoutValue", {"filters", "list", "--storage"},
     "orvafilter: filters list: option --storage needs a value\n"},
    {"FiltersOptionOfAnotherAction", {"filters", "list", "--from", "x"},
     "orvafilter: filters list: unknown option \"--from\"\n"},
    {"FiltersEmptyValueIsGiven", {"filters", "list", "--storage", ""}, "orvafilter: missing --rubric\n"},
    {"SampleOptionWithoutValue", {"sample", "--samples"}, "orvafilter: sample: unexpected argument \"--samples\"\n"},
    {"SamplePositionalArgument", {"sample", "samples"}, "orvafilter: sample: unexpected argument \"samples\"\n"},
    {"DemoOptionOfAnotherCommand", {"demo", "--count", "1"}, "orvafilter: demo: unexpected argument \"--count\"\n"},
    {"CatalogueOptionWithoutValue", {"catalogue", "--lang"}, "orvafilter: usage: orvafilter catalogue [--lang de|fr]\n"},
    {"CataloguePositionalArgument", {"catalogue", "de"}, "orvafilter: usage: orvafilter catalogue [--lang de|fr]\n"},
};

class OptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, FailsWithTheMessageOfTheFirstFault) {
  const ToolRun run = RunOrvafilter(GetParam().args);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, GetParam().err);
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(Commands, OptionsTest, testing::ValuesIn(kOptionsCases),
                         [](const testing::TestParamInfo<OptionsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orva::test
