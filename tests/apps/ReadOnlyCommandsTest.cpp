// The commands that only read leave the file system as it was: filters list and show, eval,
// sql, explain and check over a SQLite filter table, an XML file and the registry create no
// file and change none (names, sizes, modification times, in the storages' directory and the
// hive's). A storage that is not there is an error naming it, and is not created: a SQLite
// file, an XML file, a record database; a registry application without a key holds no filters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/apps/SampleFiles.h"
#include "tests/support/PrivateHive.h"
#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

struct EntryState {
  std::uintmax_t size;
  long long modifiedNs;
  bool operator==(const EntryState&) const = default;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every file under `directory`, with its size and modification time. The time of the registry
// hive's shared-memory index is left out: every reader of a hive marks its read there, as
// SQLite's readers of a database in write-ahead-log mode do; it holds no data.
std::map<std::string, EntryState> Snapshot(const std::string& directory) {
  std::map<std::string, EntryState> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0) continue;
    const bool readersMark = EndsWith(entry.path().string(), "registry.db-shm");
    files[entry.path().string()] = {std::uintmax_t(status.st_size),
                                    readersMark ? 0 : status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
  }
  return files;
}

std::string Listing(const std::map<std::string, EntryState>& files) {
  std::string text;
  for (const auto& [path, state] : files)
    text += path + " " + std::to_string(state.size) + " " + std::to_string(state.modifiedNs) + "\n";
  return text;
}

class ReadOnlyCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& target : {Xml(), std::string("registry:Gestion")}) {
      const ToolRun copy = RunOrvafilter({"filters", "copy", "--from", m_sample.Storage(), "--to", target, "--rubric", "ORDERS"});
      ASSERT_EQ(copy.exitCode, 0) << copy.err;
    }
  }

  std::string Xml() const { return "xml:" + m_hive.Directory().File("filters.xml"); }

  // The arguments with {dir}, {dictionary}, {records} and {storage} filled in.
  std::vector<std::string> Filled(std::vector<std::string> args, const std::string& storage) const {
    const std::map<std::string, std::string> values = {{"{dir}", m_hive.Directory().Path()},
                                                       {"{dictionary}", m_sample.Dictionary()},
                                                       {"{records}", m_sample.Records()},
                                                       {"{storage}", storage}};
    for (std::string& arg : args)
      for (const auto& [name, value] : values)
        if (const std::size_t at = arg.find(name); at != std::string::npos) arg.replace(at, name.size(), value);
    return args;
  }

  PrivateHive m_hive;
  SampleFiles m_sample{m_hive.Directory().Path()};
};

const std::vector<std::vector<std::string>> kReadCommands = {
    {"filters", "list", "--storage", "{storage}", "--rubric", "ORDERS"},
    {"filters", "show", "--storage", "{storage}", "--rubric", "ORDERS", "--filter", kHotelClients, "--format", "json"},
    {"eval", "--dictionary", "{dictionary}", "--data", "{records}", "--storage", "{storage}", "--rubric", "ORDERS",
     "--filter", kHotelClients, "--count"},
    {"sql", "--dictionary", "{dictionary}", "--storage", "{storage}", "--rubric", "ORDERS", "--filter", kHotelClients},
    {"explain", "--dictionary", "{dictionary}", "--data", "{records}", "--storage", "{storage}", "--rubric", "ORDERS",
     "--filter", kHotelClients, "--record", "3"},
    {"check", "--dictionary", "{dictionary}", "--storage", "{storage}"},
};

TEST_F(ReadOnlyCommandsTest, EveryReadOfEveryStorageLeavesTheFilesAsTheyWere) {
  for (const std::string& storage : {m_sample.Storage(), Xml(), std::string("registry:Gestion")}) {
    for (const std::vector<std::string>& command : kReadCommands) {
      const auto before = Snapshot(m_hive.Directory().Path());
      const ToolRun run = RunOrvafilter(Filled(command, storage));
      EXPECT_EQ(run.exitCode, 0) << command[0] << " " << command[1] << " on " << storage << ": " << run.err;
      EXPECT_NE(run.out, "") << command[0] << " on " << storage;
      EXPECT_EQ(Listing(Snapshot(m_hive.Directory().Path())), Listing(before)) << command[0] << " " << command[1] << " on " << storage;
    }
  }
}

struct MissingCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // a part of standard error
};

const MissingCase kMissingCases[] = {
    {"SqliteFilterTable", {"filters", "list", "--storage", "sqlite:{dir}/typo.db", "--rubric", "ORDERS"},
     "{dir}/typo.db: cannot open the database: No such file or directory"},
    {"XmlFile", {"filters", "show", "--storage", "xml:{dir}/missing.xml", "--rubric", "ORDERS", "--id", "1"},
     "{dir}/missing.xml: No such file or directory"},
    {"RegistryApplication", {"filters", "list", "--storage", "registry:Nobody", "--rubric", "ORDERS"},
     "rubric \"ORDERS\" has no filters in registry:Nobody"},
    {"StorageOfEval",
     {"eval", "--dictionary", "{dictionary}", "--data", "{records}", "--storage", "sqlite:{dir}/typo.db", "--rubric",
      "ORDERS", "--id", "1"},
     "{dir}/typo.db: cannot open the database: No such file or directory"},
    {"RecordDatabaseOfEval",
     {"eval", "--dictionary", "{dictionary}", "--database", "sqlite:{dir}/records.db", "--table", "orders",
      "--storage", "{storage}", "--rubric", "ORDERS", "--id", "1"},
     "{dir}/records.db: No such file or directory"},
    {"StorageOfCheck", {"check", "--dictionary", "{dictionary}", "--storage", "xml:{dir}/missing.xml"},
     "{dir}/missing.xml: No such file or directory"},
    {"SourceOfCopy", {"filters", "copy", "--from", "sqlite:{dir}/typo.db", "--to", "xml:{dir}/filters.xml", "--rubric", "ORDERS"},
     "{dir}/typo.db: cannot open the database: No such file or directory"},
};

class MissingStorageTest : public ReadOnlyCommandsTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingStorageTest, IsAnErrorNamingItAndIsNotCreated) {
  const auto before = Snapshot(m_hive.Directory().Path());
  const ToolRun run = RunOrvafilter(Filled(GetParam().args, m_sample.Storage()));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find(Filled({GetParam().message}, "")[0]), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Listing(Snapshot(m_hive.Directory().Path())), Listing(before));
}

INSTANTIATE_TEST_SUITE_P(Storages, MissingStorageTest, testing::ValuesIn(kMissingCases),
                         [](const testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

TEST(ReadOnlyRegistryTest, AMissingHiveIsNotCreated) {
  PrivateHive hive("absent/registry.db");
  const ToolRun run = RunOrvafilter({"filters", "list", "--storage", "registry:Gestion", "--rubric", "ORDERS"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("has no filters in registry:Gestion"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(hive.Directory().File("absent"))) << "the hive's folder was made";
}

}  // namespace
}  // namespace orva::test
