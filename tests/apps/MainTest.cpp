// The orvafilter tool's dispatch: `help` lists every command on standard output and succeeds;
// no command or an unknown one is an error with a pointer to `help`.
#include <gtest/gtest.h>

#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

TEST(OrvafilterMain, HelpListsEveryCommand) {
  const ToolRun help = RunOrvafilter({"help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* command : {"catalogue", "demo", "eval", "filters list", "sample"})
    EXPECT_NE(help.out.find("\n  " + std::string(command)), std::string::npos) << command << " in:\n" << help.out;
}

TEST(OrvafilterMain, MissingOrUnknownCommandFails) {
  const ToolRun none = RunOrvafilter({});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(none.err.find("usage: orvafilter COMMAND"), std::string::npos) << none.err;
  const ToolRun unknown = RunOrvafilter({"bogus"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("unknown command \"bogus\""), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace orva::test
