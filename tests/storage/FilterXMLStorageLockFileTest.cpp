// Two writers and a reader on one XML file while another process deletes the file's lock file
// every 10 ms, as a cleanup job would: no save, delete or rename is lost, no deleted filter comes
// back, and no identifier is handed out twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/storage/XmlStorageTestSupport.h"
#include "tests/support/StressRounds.h"

namespace orva::test {
namespace {

constexpr int kWriters = 2;
constexpr const char* kRubric = "SHARED";

bool OpenFile(CFilterXMLStorage& storage, const std::string& path) {
  return storage.Open(const_cast<char*>(path.c_str())) != 0;
}

std::string FilterName(int writer, int round) { return "w" + std::to_string(writer) + "-" + std::to_string(round); }

// What a writer's rounds leave: round 4k+2's filter is deleted in round 4k+3, round 4k's filter
// is renamed in round 4k+1.
enum class Fate { kKept, kRenamed, kDeleted };
Fate FateOf(int round, int rounds) {
  if (round % 4 == 2 && round + 1 < rounds) return Fate::kDeleted;
  if (round % 4 == 0 && round + 1 < rounds) return Fate::kRenamed;
  return Fate::kKept;
}

// One writer: a new filter per round, a delete or a rename of its filter of the round before;
// writer 0 closes after every round, writer 1 after every fourth, so that identifiers handed out
// wait a while before they are written. Reports "name id" per saved filter; exits non-zero at
// the first failure.
[[noreturn]] void Quit(int code, const CFilterStorage& storage) {
  std::fprintf(stderr, "writer exit %d: %s\n", code, storage.LastResult().message.c_str());
  _exit(code);
}

[[noreturn]] void RunWriter(const std::string& path, int writer, int rounds) {
  std::ofstream report(path + ".writer" + std::to_string(writer));
  CFilterXMLStorage storage;
  UINT previous = 0;
  for (int round = 0; round < rounds; ++round) {
    if (!storage.IsOpened() && !OpenFile(storage, path)) Quit(2, storage);
    UINT id = 0;
    const std::string name = FilterName(writer, round);
    if (!storage.SaveFilter(kRubric, id, MakeBlockTest(name.c_str(), "V", WORD(round)).get())) Quit(3, storage);
    report << name << ' ' << id << std::endl;  // _exit flushes no stream
    if (round % 4 == 3 && !storage.DeleteFilter(kRubric, previous)) Quit(4, storage);
    if (round % 4 == 1 && !storage.RenameFilter(kRubric, previous, (FilterName(writer, round - 1) + "-renamed").c_str()))
      Quit(5, storage);
    previous = id;
    if (writer == 0 || round % 4 == 3 || round + 1 == rounds) {
      storage.Close();
      if (storage.IsOpened()) Quit(6, storage);
    }
  }
  _exit(0);
}

// Opens and reads every filter until `done` exists: the file is always a whole document.
[[noreturn]] void RunReader(const std::string& path, const std::string& done) {
  while (access(done.c_str(), F_OK) != 0) {
    CFilterXMLStorage storage;
    if (!OpenFile(storage, path)) _exit(2);
    CString name;
    UINT id = 0;
    for (int index = 0; storage.EnumFilters(index, kRubric, name, id); ++index) {
      UINT loaded = id;
      std::unique_ptr<CCondition> filter(storage.LoadFilter(kRubric, loaded, nullptr, nullptr));
      if (!filter) _exit(3);
    }
  }
  _exit(0);
}

[[noreturn]] void RunDeleter(const std::string& lockFile) {
  for (;;) {
    unlink(lockFile.c_str());
    usleep(10000);
  }
}

bool Succeeded(pid_t child) {
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using FilterXMLStorageLockFileTest = XmlStorageTest;

TEST_F(FilterXMLStorageLockFileTest, ALockFileDeletedEveryTenMillisecondsLosesNothingAndGivesNoIdentifierTwice) {
  const int rounds = 4 * StressRounds(100);
  const std::string path = Path();
  const std::string done = Path("writers-done");
  WriteBytes(path, "<ORVAFilters nextid=\"1\"/>");

  const pid_t deleter = fork();
  ASSERT_GE(deleter, 0);
  if (deleter == 0) RunDeleter(path + "-lock");
  const pid_t reader = fork();
  if (reader == 0) RunReader(path, done);
  std::vector<pid_t> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t child = fork();
    if (child == 0) RunWriter(path, writer, rounds);
    writers.push_back(child);
  }
  bool writersSucceeded = true;
  for (const pid_t writer : writers) writersSucceeded = Succeeded(writer) && writersSucceeded;
  std::ofstream{done};
  const bool readerSucceeded = reader > 0 && Succeeded(reader);
  kill(deleter, SIGKILL);
  waitpid(deleter, nullptr, 0);
  ASSERT_TRUE(writersSucceeded);
  EXPECT_TRUE(readerSucceeded) << "a reader could not open the file or load a listed filter";

  std::map<std::string, UINT> expected;
  std::multiset<UINT> handedOut;
  for (int writer = 0; writer < kWriters; ++writer) {
    std::ifstream report(path + ".writer" + std::to_string(writer));
    std::string name;
    UINT id = 0;
    for (int round = 0; report >> name >> id; ++round) {
      handedOut.insert(id);
      const Fate fate = FateOf(round, rounds);
      if (fate == Fate::kKept) expected[name] = id;
      if (fate == Fate::kRenamed) expected[name + "-renamed"] = id;
    }
  }
  EXPECT_EQ(handedOut.size(), std::size_t(kWriters * rounds));
  EXPECT_EQ(std::set<UINT>(handedOut.begin(), handedOut.end()).size(), handedOut.size())
      << "an identifier was handed out twice";

  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, path));
  std::map<std::string, UINT> stored;
  CString name;
  UINT id = 0;
  for (int index = 0; storage.EnumFilters(index, kRubric, name, id); ++index) stored[name.str()] = id;
  EXPECT_EQ(stored, expected) << "a change was lost or a deleted filter came back";
}

}  // namespace
}  // namespace orva::test
