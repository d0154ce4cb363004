// `orvafilter filters list`, `filters show` and `eval` run as programs on XML filter files in
// every form a file may take: each leaves the file byte for byte, with its inode, mode and time,
// and creates nothing beside it; through a symbolic link the link stays and a later save
// reaches its target.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/FilterXMLStorage.h"
#include "tests/storage/XmlStorageTestSupport.h"
#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

class XmlFileReadCommandsTest : public XmlStorageTest {
 protected:
  XmlFileReadCommandsTest() {
    WriteBytes(Path("dictionary.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dictionary>\n  <rubric name=\"CLIENTS\">\n"
               "    <variable name=\"NAME\" type=\"0\" capacity=\"21\"/>\n"
               "    <variable name=\"AMOUNT\" type=\"1\"/>\n  </rubric>\n</dictionary>\n");
    WriteBytes(Path("clients.csv"), "NAME,AMOUNT\nDupont,100\nMartin,2500\n");
  }

  // Runs each read command on the file named `storage`; the file at `file` must stay as it was.
  void ExpectReadsLeave(const std::string& storage, const std::string& file) {
    const FileState before = FileState::Of(file);
    const std::vector<std::string> commands[] = {
        {"filters", "list", "--storage", storage, "--rubric", "CLIENTS"},
        {"filters", "show", "--storage", storage, "--rubric", "clients", "--id", "3"},
        {"filters", "show", "--storage", storage, "--rubric", "CLIENTS", "--filter", "Tous", "--dictionary",
         Path("dictionary.xml")},
        {"eval", "--dictionary", Path("dictionary.xml"), "--data", Path("clients.csv"), "--storage", storage,
         "--rubric", "CLIENTS", "--filter", "Actifs"},
    };
    for (const std::vector<std::string>& command : commands) {
      const ToolRun run = RunOrvafilter(command);
      EXPECT_EQ(run.exitCode, 0) << command[0] << " " << command[1] << ": " << run.err;
      if (command[0] == "eval") {
        EXPECT_EQ(run.out, "NAME,AMOUNT\nMartin,2500\n");
      }
      FileState::Of(file).ExpectSame(before);
    }
  }
};

class XmlFileFormTest : public XmlFileReadCommandsTest, public testing::WithParamInterface<XmlFileSample> {};

TEST_P(XmlFileFormTest, ReadCommandsLeaveTheFileAsItWas) {
  WriteBytes(Path(), GetParam().bytes);
  chmod(Path().c_str(), 0604);
  ExpectReadsLeave("xml:" + Path(), Path());
}

INSTANTIATE_TEST_SUITE_P(Files, XmlFileFormTest, testing::ValuesIn(XmlFileSamples()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlFileReadCommandsTest, AMissingFileIsNotCreated) {
  const ToolRun run = RunOrvafilter({"filters", "list", "--storage", "xml:" + Path(), "--rubric", "CLIENTS"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(XmlFileReadCommandsTest, ThroughASymbolicLinkTheLinkStaysAndALaterSaveReachesTheTarget) {
  const std::string target = Path("target.xml");
  WriteBytes(target, XmlFileSamples()[0].bytes);
  std::filesystem::create_symlink("target.xml", Path());
  ExpectReadsLeave("xml:" + Path(), target);
  ASSERT_TRUE(std::filesystem::is_symlink(Path()));

  UINT id = 0;
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    ASSERT_TRUE(storage.SaveFilter("CLIENTS", id, MakeBlockTest("Nouveau", "NAME", 1).get()));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(Path()));
  const ToolRun run = RunOrvafilter({"filters", "list", "--storage", "xml:" + target, "--rubric", "CLIENTS"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "3\tActifs\n7\tTous\n" + std::to_string(id) + "\tNouveau\n");
}

}  // namespace
}  // namespace orva::test
