// Helpers of the XML storage's tests: a fixture with a temporary directory and a pinned
// application short name, file bytes, and tests with a given parameter block.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dictionary/Condition.h"
#include "storage/FilterXMLStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/PrivateHive.h"
#include "toolkit/ApplicationVariables.h"

namespace orva::test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A test whose parameter block holds `block` followed by zero bytes.
inline std::unique_ptr<CCondition> MakeBlockTest(const char* name, const char* variable, WORD relation,
                                                 const std::string& block = "") {
  auto test = MakeTest(name, variable, 0, relation);
  FillBlock(*test, [&block](int i) { return std::size_t(i) < block.size() ? block[std::size_t(i)] : 0; });
  return test;
}

class XmlStorageTest : public testing::Test {
 protected:
  XmlStorageTest() {
    ClearApplicationVariables();
    SetApplicationVariable(kAppShortNameVariable, "Demo");
  }
  ~XmlStorageTest() override { ClearApplicationVariables(); }

  std::string Path(const char* name = "filters.xml") const { return m_directory.File(name); }
  static int Open(CFilterXMLStorage& storage, const std::string& path) {
    return storage.Open(const_cast<char*>(path.c_str()));
  }

  TemporaryDirectory m_directory;
};

}  // namespace orva::test
