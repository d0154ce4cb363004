// How the tool behaves in pipes and on a terminal: "-" reads the records from standard input
// and writes the sample's records to standard output; output into a pipe that nobody reads
// ends quietly; no match is a success unless --fail-if-none; and long work shows its progress
// on standard error only when that is a terminal (a pseudo-terminal here) and not --quiet,
// clears it and sums the work up, while standard output stays what a script reads.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "storage/FilterXMLStorage.h"
#include "tests/apps/SampleFiles.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/storage/XmlStorageTestSupport.h"
#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

// Runs the tool as a program with chosen arguments and streams, then compares exit code, standard
// output and standard error with what each test expects. The fixture owns a temporary directory
// with sample files, and Eval turns a storage and a filter name into a full command line over
// them. ProgressTest builds on it: a table row holds a command with placeholders, Args fills in
// the fixture's paths, and Run removes earlier results before starting the tool. The same command
// runs plainly, on a terminal and with --quiet, and the plain standard output is the yardstick.
class StreamsAndProgressTest : public testing::Test {
 protected:
  std::vector<std::string> Eval(const std::string& storage, const std::string& filter, std::vector<std::string> extra = {}) const {
    // The value of --data must stay at index 4, because the standard input test overwrites it
    // there; extra options go to the end and do not shift it.
    std::vector<std::string> args{"eval", "--dictionary", m_sample.Dictionary(), "--data", m_sample.Records(),
                                  "--storage", storage, "--rubric", "ORDERS", "--filter", filter};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  // An XML storage with one filter that no sample record matches: a quantity above the largest.
  std::string StorageWithAFilterOfNoMatch() const {
    std::string path = m_directory.File("none.xml");
    auto test = MakeTest("Aucune", "QUANTITY", 0, kInt32Greater);
    // The block is filled before the parameter is copied over its first bytes; the other order
    // would wipe it. No int32 is greater than 2147483647, so the test holds for no quantity.
    FillBlock(*test, [](int) { return 0; });
    const LONG largest = 2147483647;
    std::memcpy(test->m_param, &largest, sizeof largest);
    CFilterXMLStorage storage;
    EXPECT_TRUE(storage.Open(path.data()));
    UINT id = 0;
    EXPECT_TRUE(storage.SaveFilter(CString("ORDERS"), id, test.get()));
    storage.Close();
    return "xml:" + path;
  }

  // m_sample is built from m_directory's path, so the directory must be declared first; it is then
  // also destroyed last.
  TemporaryDirectory m_directory;
  SampleFiles m_sample{m_directory.Path()};
};

TEST_F(StreamsAndProgressTest, ADashReadsTheRecordsFromStandardInput) {
  const ToolRun fromFile = RunOrvafilter(Eval(m_sample.Storage(), kHotelClients));
  std::vector<std::string> args = Eval(m_sample.Storage(), kHotelClients);
  args[4] = "-";
  const ToolRun fromInput = RunOrvafilter(args, {.input = ReadBytes(m_sample.Records()), .errTerminal = false, .outClosedPipe = false});
  EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err;
  // Two empty outputs would be equal too, so the size shows that there is something to compare.
  EXPECT_GT(fromFile.out.size(), 1000u);
  EXPECT_EQ(fromInput.out, fromFile.out);
}

TEST_F(StreamsAndProgressTest, ADashWritesTheSampleRecordsToStandardOutput) {
  const ToolRun toOutput = RunOrvafilter({"sample", "--samples", m_directory.Path(), "--count", "500", "--output", "-"});
  EXPECT_EQ(toOutput.exitCode, 0) << toOutput.err;
  EXPECT_EQ(toOutput.err, "");
  const ToolRun toFile =
      RunOrvafilter({"sample", "--samples", m_directory.Path(), "--count", "500", "--output", m_directory.File("500.csv")});
  EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "500 records written to " + m_directory.File("500.csv") + "\n");
  // With a file the count message goes to standard output; with "-" that stream must hold the
  // records alone, byte for byte as in the file.
  EXPECT_EQ(toOutput.out, ReadBytes(m_directory.File("500.csv")));
}

TEST_F(StreamsAndProgressTest, OutputIntoAPipeNobodyReadsEndsQuietly) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"catalogue"}, Eval(m_sample.Storage(), kHotelClients, {"--format", "json"}),
        std::vector<std::string>{"sample", "--samples", m_directory.Path(), "--count", "20000", "--output", "-"}}) {
    const ToolRun run = RunOrvafilter(args, {.input = "", .errTerminal = false, .outClosedPipe = true});
    // Either ending is accepted: the tool finishes with 0, or the first write into the closed pipe
    // ends it with SIGPIPE.
    EXPECT_TRUE(run.exitCode == 0 || run.signal == SIGPIPE) << args[0] << ": " << run.exitCode << " " << run.signal;
    EXPECT_EQ(run.err, "") << args[0];
  }
}

TEST_F(StreamsAndProgressTest, NoMatchIsASuccessUnlessAskedOtherwise) {
  const std::string storage = StorageWithAFilterOfNoMatch();
  struct Case {
    std::vector<std::string> extra;
    int exitCode;
    std::string out;
  };
  // Without options the output is the header alone: the records' text up to the first '\r', ended
  // by "\n". JSON prints nothing, and --count still prints 0 when --fail-if-none turns the exit
  // code into 1.
  const Case cases[] = {
      {{"--count"}, 0, "0\n"},
      {{}, 0, ReadBytes(m_sample.Records()).substr(0, ReadBytes(m_sample.Records()).find('\r')) + "\n"},
      {{"--format", "json"}, 0, ""},
      {{"--count", "--fail-if-none"}, 1, "0\n"},
      {{"--fail-if-none", "--format", "json"}, 1, ""},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunOrvafilter(Eval(storage, "Aucune", c.extra));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.extra.size() << ": " << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
  const ToolRun some = RunOrvafilter(Eval(m_sample.Storage(), kHotelClients, {"--count", "--fail-if-none"}));
  EXPECT_EQ(some.exitCode, 0) << some.err;
}

struct ProgressCase {
  const char* name;
  std::vector<std::string> args;  // {dir}, {dictionary}, {records}, {storage} filled in
  const char* working;            // the start of the progress line
  const char* summary;            // the start of the summary line
  bool reportedAnywhere;          // the summary is the command's report, on a terminal or not
};

const ProgressCase kProgressCases[] = {
    {"Eval",
     {"eval", "--dictionary", "{dictionary}", "--data", "{records}", "--storage", "{storage}", "--rubric", "ORDERS",
      "--filter", kHotelClients, "--count"},
     "evaluating: ", " of 3000 records match in ", false},
    {"Load",
     {"load", "--dictionary", "{dictionary}", "--data", "{records}", "--database", "sqlite:{dir}/records.db", "--table",
      "orders"},
     "loading into orders: ", "loaded 3000 records into orders in ", false},
    {"Sample", {"sample", "--samples", "{dir}", "--count", "2000", "--output", "{dir}/more.csv"}, "making: ",
     "2000 records written to ", false},
    {"Copy", {"filters", "copy", "--from", "{storage}", "--to", "xml:{dir}/copy.xml", "--rubric", "ORDERS"}, "copying: ",
     "orvafilter: 4 copied, 0 replaced, 0 already there, 0 not copied", true},
    {"Check", {"check", "--dictionary", "{dictionary}", "--storage", "{storage}"}, "checking ORDERS: ",
     "checked 4 filters in ", false},
};

class ProgressTest : public StreamsAndProgressTest, public testing::WithParamInterface<ProgressCase> {
 protected:
  std::vector<std::string> Args(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = GetParam().args;
    // Replaces the first occurrence of each placeholder, wherever it stands in the argument: with
    // the directory /tmp/t, "xml:{dir}/copy.xml" becomes "xml:/tmp/t/copy.xml".
    for (std::string& arg : args)
      for (const auto& [name, value] : {std::pair<std::string, std::string>{"{dir}", m_directory.Path()},
                                        {"{dictionary}", m_sample.Dictionary()},
                                        {"{records}", m_sample.Records()},
                                        {"{storage}", m_sample.Storage()}})
        if (const std::size_t at = arg.find(name); at != std::string::npos) arg.replace(at, name.size(), value);
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  // Runs the command afresh: what it writes is removed first.
  ToolRun Run(std::vector<std::string> extra, const ToolStreams& streams) {
    // One test runs the same command three times in one directory. A copy left by the first run
    // would change the counts that the Copy case expects, such as "0 already there". Removing a
    // file that does not exist is no error.
    for (const char* written : {"records.db", "copy.xml", "copy.xml-lock"}) std::filesystem::remove(m_directory.File(written));
    return RunOrvafilter(Args(std::move(extra)), streams);
  }
};

TEST_P(ProgressTest, ShowsOnATerminalOnlyAndLeavesStandardOutputAlone) {
  const ToolRun plain = Run({}, {});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.err.find(GetParam().summary) != std::string::npos, GetParam().reportedAnywhere) << plain.err;
  EXPECT_EQ(plain.err.find('\r'), std::string::npos) << plain.err;

  const ToolRun shown = Run({}, {.input = "", .errTerminal = true, .outClosedPipe = false});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_EQ(shown.out, plain.out) << "standard output is what scripts read";
  const std::string& err = shown.err;
  const std::size_t line = err.find(std::string("\r") + GetParam().working);
  EXPECT_NE(line, std::string::npos) << err;
  // Cleared before the summary, which ends the output on a line of its own (the terminal
  // writes a line end as "\r\n").
  const std::size_t summary = err.rfind("\r\x1b[K");
  // The last clearing sequence is the one that matters, as the progress line may be cleared more
  // than once.
  ASSERT_NE(summary, std::string::npos) << err;
  EXPECT_LT(line, summary);
  // The sequence is four bytes long: carriage return, escape, '[' and 'K'.
  const std::string last = err.substr(summary + 4);
  EXPECT_NE(last.find(GetParam().summary), std::string::npos) << last;
  // The first '\r' must be the one of the final "\r\n": in 30 characters it stands at 28, so just
  // one line follows the clearing.
  EXPECT_EQ(last.find('\r'), last.size() - 2) << last;
  EXPECT_EQ(last.back(), '\n');

  const ToolRun quiet = Run({"--quiet"}, {.input = "", .errTerminal = true, .outClosedPipe = false});
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("\x1b[K"), std::string::npos) << quiet.err;
  // A summary that is the command's own report may still appear under --quiet; for the other
  // commands standard error must be empty.
  if (!GetParam().reportedAnywhere) {
    EXPECT_EQ(quiet.err, "");
  }
  EXPECT_EQ(quiet.out, plain.out);
}

INSTANTIATE_TEST_SUITE_P(Commands, ProgressTest, testing::ValuesIn(kProgressCases),
                         [](const testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orva::test
