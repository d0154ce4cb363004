// `orvafilter demo` as `make demo` runs it on a fresh copy of the sample: the sample filters are
// written to the embedded filter table once, listed, and each filter's count is the one that
// `orvafilter eval` gives for the same stored filter over the same records.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

constexpr const char* kWritten = "Sample filters written to the filter table";

class DemoCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(ORVA_SOURCE_DIR) + "/samples/dictionary.xml", m_samples.File("dictionary.xml"));
  }

  ToolRun Demo() const { return RunOrvafilter({"demo", "--samples", m_samples.Path()}); }

  // The "NAME: N of M records match" lines of the stored filters, in the order shown.
  static std::vector<std::pair<std::string, std::string>> StoredFilterCounts(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> counts;
    std::istringstream lines(out.substr(out.find("\nFilters of ")));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t colon = line.find(": ");
      const std::size_t of = line.find(" of ", colon);
      if (colon == std::string::npos || colon == 0 || of == std::string::npos ||
          line.find(" records match", of) == std::string::npos)
        continue;
      const std::string count = line.substr(colon + 2, of - colon - 2);
      if (!count.empty() && count.find_first_not_of("0123456789") == std::string::npos)
        counts.emplace_back(line.substr(0, colon), count);
    }
    return counts;
  }

  TemporaryDirectory m_samples;
};

TEST_F(DemoCommandTest, WritesTheSampleFiltersOnceAndCountsWhatEvalCounts) {
  const ToolRun first = Demo();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.out.find(kWritten), std::string::npos);
  const ToolRun second = Demo();
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out.find(kWritten), std::string::npos);
  ASSERT_NE(second.out.find("\nFilters of "), std::string::npos) << second.out;
  EXPECT_EQ(second.out, first.out.substr(0, first.out.find("\nSample filters")) +
                            first.out.substr(first.out.find("\nFilters of ")));

  const auto counts = StoredFilterCounts(second.out);
  EXPECT_GE(counts.size(), 4u) << second.out;
  for (const auto& [name, count] : counts) {
    const ToolRun eval = RunOrvafilter({"eval", "--dictionary", m_samples.File("dictionary.xml"), "--data",
                                        m_samples.File("generated/orders.csv"), "--storage",
                                        "sqlite:" + m_samples.File("generated/filters.db"), "--rubric", "ORDERS",
                                        "--filter", name, "--count"});
    ASSERT_EQ(eval.exitCode, 0) << name << ": " << eval.err;
    EXPECT_EQ(eval.out, count + "\n") << name;
  }
}

TEST_F(DemoCommandTest, RefusesAnUnknownArgumentAndAMissingSample) {
  const ToolRun unknown = RunOrvafilter({"demo", "--bogus"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("--bogus"), std::string::npos) << unknown.err;
  const ToolRun missing = RunOrvafilter({"demo", "--samples", m_samples.File("absent")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("absent"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace orva::test
