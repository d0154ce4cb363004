// Helpers of the XML storage's tests: a fixture with a temporary directory and a pinned
// application short name, file bytes, sample files in several encodings and forms, the state of
// a file that a read must leave as it was, and tests with a given parameter block.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

inline std::string Utf16LittleEndian(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char ch : ascii) out += std::string{ch, '\0'};
  return out;
}

// Rubric CLIENTS: filter 3 "Actifs" (AMOUNT above 1000, relation 11) and filter 7 "Tous".
inline const std::string kSampleRubric =
    "<rubric name=\"CLIENTS\"><filter name=\"Actifs\" automaticname=\"0\" type=\"1\" id=\"3\">"
    "<filter name=\"Montant\" automaticname=\"0\" type=\"0\" relation=\"11\" variable=\"AMOUNT\" varindex=\"0\" value=\"6AM=\"/>"
    "</filter><filter name=\"Tous\" type=\"0\" id=\"7\"/></rubric>";

struct XmlFileSample {
  const char* name;
  std::string bytes;
};

inline void PrintTo(const XmlFileSample& sample, std::ostream* out) { *out << sample.name; }

// One filter document in the forms a hand-made or foreign file may take.
inline const std::vector<XmlFileSample>& XmlFileSamples() {
  static const std::vector<XmlFileSample> samples = {
    {"CommentsAndDoctype",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE ORVAFilters>\n<!-- kept by hand -->\n<ORVAFilters nextid=\"8\">\n"
      "  <!-- the clients -->\n" + kSampleRubric + "\n</ORVAFilters>\n"},
    {"ByteOrderMark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><ORVAFilters nextid=\"8\">" + kSampleRubric + "</ORVAFilters>"},
    {"CarriageReturns", "<?xml version=\"1.0\"?>\r\n<ORVAFilters nextid=\"8\">\r\n" + kSampleRubric + "\r\n</ORVAFilters>\r\n"},
    {"Utf16", Utf16LittleEndian("<?xml version=\"1.0\" encoding=\"UTF-16\"?><ORVAFilters nextid=\"8\">" + kSampleRubric + "</ORVAFilters>")},
    {"Windows1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><ORVAFilters nextid=\"8\">" + kSampleRubric + "</ORVAFilters>"},
    {"NoCounter", "<ORVAFilters>" + kSampleRubric + "</ORVAFilters>"},
  };
  return samples;
}

// What a reader may not change: the bytes, the file itself and its attributes, the directory.
struct FileState {
  std::string bytes;
  ino_t inode;
  nlink_t links;
  mode_t mode;
  timespec modified;
  std::set<std::string> directory;

  static FileState Of(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    FileState state{ReadBytes(path), status.st_ino, status.st_nlink, status.st_mode, status.st_mtim, {}};
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
      state.directory.insert(entry.path().filename().string());
    return state;
  }
  void ExpectSame(const FileState& other) const {
    EXPECT_EQ(bytes, other.bytes);
    EXPECT_EQ(inode, other.inode);
    EXPECT_EQ(links, other.links);
    EXPECT_EQ(mode, other.mode);
    EXPECT_EQ(modified.tv_sec, other.modified.tv_sec);
    EXPECT_EQ(modified.tv_nsec, other.modified.tv_nsec);
    EXPECT_EQ(directory, other.directory);
  }
};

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
