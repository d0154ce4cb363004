// The bundled sample as `orvafilter demo` leaves it in a directory of a test's own: the sample
// dictionary, its records (generated/orders.csv) and the sample filters in the SQLite filter
// table generated/filters.db, rubric ORDERS.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunOrvafilter.h"

namespace orva::test {

class SampleFiles {
 public:
  explicit SampleFiles(const std::string& directory) : m_directory(directory) {
    std::filesystem::copy_file(std::string(ORVA_SOURCE_DIR) + "/samples/dictionary.xml", Dictionary());
    const ToolRun demo = RunOrvafilter({"demo", "--samples", m_directory});
    EXPECT_EQ(demo.exitCode, 0) << demo.err;
  }

  std::string Dictionary() const { return m_directory + "/dictionary.xml"; }
  std::string Records() const { return m_directory + "/generated/orders.csv"; }
  std::string FilterFile() const { return m_directory + "/generated/filters.db"; }
  std::string Storage() const { return "sqlite:" + FilterFile(); }

 private:
  std::string m_directory;
};

// A sample filter, by its name (UTF-8).
inline const char* const kHotelClients = "Clients h\xC3\xB4teliers";

}  // namespace orva::test
