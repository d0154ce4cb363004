// The failure paths of the atomic file: each failure leaves the former file (or no file) as it
// was, no temporary file behind, and errno saying why, which the callers' messages report.
#include "toolkit/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/FileReading.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PrivateHive.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::string text;
  const orva::Result read = orva::ReadWholeFile(path, text);
  EXPECT_TRUE(read) << read.message;
  return text;
}

struct SFailureCase {
  const char* name;
  // Prepares the directory and returns the path to replace.
  std::function<std::string(const std::string& directory)> prepare;
  std::size_t size;  // of the new contents
  rlim_t sizeLimit;  // 0: none
  int error;
  const char* formerContents;  // what the path holds afterwards; null: nothing
};

const SFailureCase kFailures[] = {
    {"MissingDirectory", [](const std::string& directory) { return directory + "/no/such/file"; }, 10, 0, ENOENT,
     nullptr},
    {"TargetIsADirectory",
     [](const std::string& directory) {
       std::filesystem::create_directory(directory + "/sub");
       return directory + "/sub";
     },
     10, 0, EISDIR, nullptr},
    {"FileSizeLimitHalfWay",
     [](const std::string& directory) {
       std::ofstream(directory + "/kept", std::ios::binary) << "former";
       return directory + "/kept";
     },
     100000, 4096, EFBIG, "former"},
};

class AtomicFileFailure : public testing::TestWithParam<SFailureCase> {
 protected:
  orva::test::TemporaryDirectory m_directory;
};

TEST_P(AtomicFileFailure, KeepsTheFormerFileAndTellsWhy) {
  const SFailureCase& row = GetParam();
  const std::string path = row.prepare(m_directory.Path());
  const auto entriesBefore = std::distance(std::filesystem::directory_iterator(m_directory.Path()),
                                           std::filesystem::directory_iterator());
  bool replaced = true;
  int error = 0;
  {
    std::optional<orva::test::FileSizeLimit> limit;
    if (row.sizeLimit) limit.emplace(row.sizeLimit);
    errno = 0;
    replaced = orva::ReplaceFileAtomically(path, std::string(row.size, 'x'));
    error = errno;
  }
  EXPECT_FALSE(replaced);
  EXPECT_EQ(error, row.error) << std::strerror(error);
  if (row.formerContents) {
    EXPECT_EQ(ReadBytes(path), row.formerContents);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_directory.Path()), std::filesystem::directory_iterator()),
            entriesBefore)
      << "a temporary file stayed behind";
}

INSTANTIATE_TEST_SUITE_P(Failures, AtomicFileFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
