// Several processes on one XML file at once: forked writers whose saves all stay, each under an
// identifier of its own, and readers beside a writer that never undo its saves.
#include <gtest/gtest.h>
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

// Forks processes that share one storage file and judges them by exit codes and by what the file
// holds afterwards. In the first test a pipe holds the writers back until all are forked, and
// their report files are then compared with a fresh listing. In the second, readers poll the file
// until a marker file tells them the writer has finished. Children leave through _exit, which runs
// no destructors, so a writer must call Close itself for its saves to reach the file.
constexpr int kWriters = 8;
constexpr int kFiltersPerWriter = 5;

struct Listed {
  std::string name;
  UINT id;
};

// Opens the file anew, so the list shows what is on disk. A failed Open gives an empty list, which
// the callers' size checks turn into a test failure.
std::vector<Listed> ListRubric(const std::string& path, const char* rubric) {
  CFilterXMLStorage storage;
  std::vector<Listed> listed;
  if (!storage.Open(const_cast<char*>(path.c_str()))) return listed;
  CString name;
  UINT id = 0;
  for (int index = 0; storage.EnumFilters(index, rubric, name, id); ++index) listed.push_back({name.str(), id});
  return listed;
}

// Waits for every child; true when each exited 0.
bool AllSucceeded(const std::vector<pid_t>& children) {
  bool succeeded = true;
  for (const pid_t child : children) {
    int status = 0;
    // waitpid stands first in the chain so that it runs for every child; with succeeded in front,
    // one failure would short-circuit the rest and leave them unreaped.
    succeeded = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && succeeded;
  }
  return succeeded;
}

using FilterXMLStorageConcurrencyTest = XmlStorageTest;

// Even writers save their five filters in one session, odd ones in a session per filter; each
// reports the identifiers it got in a file of its own.
TEST_F(FilterXMLStorageConcurrencyTest, ForkedWritersKeepEverySaveUnderDistinctIdentifiers) {
  const int rounds = StressRounds(2);
  for (int round = 0; round < rounds; ++round) {
    // A new file per round keeps the expected count at 40 and the reports of earlier rounds apart.
    const std::string path = Path(("round" + std::to_string(round) + ".xml").c_str());
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // The child holds its own copy of the write end; while any copy is open, the read below
        // can't reach end of file.
        close(start[1]);
        char byte = 0;
        // Nothing is ever written to the pipe, so read blocks until the last write end closes and
        // then returns 0. Any other result is an error.
        if (read(start[0], &byte, 1) != 0) _exit(2);
        std::ofstream report(path + ".writer" + std::to_string(writer));
        CFilterXMLStorage storage;
        for (int i = 0; i < kFiltersPerWriter; ++i) {
          // Even writers open only at i == 0, odd ones before each save, so long sessions overlap
          // with short ones.
          if ((writer % 2 == 1 || i == 0) && !Open(storage, path)) _exit(3);
          const std::string name = "w" + std::to_string(writer) + "-" + std::to_string(i);
          UINT id = 0;
          if (!storage.SaveFilter("SHARED", id, MakeBlockTest(name.c_str(), "V", WORD(i)).get())) _exit(4);
          report << name << ' ' << id << std::endl;  // _exit flushes no stream
          if (writer % 2 == 1 || i == kFiltersPerWriter - 1) storage.Close();
          // A storage still open after Close means the write failed. Even writers are meant to be
          // open between saves, so theirs is tested only after the loop.
          if (storage.IsOpened() && writer % 2 == 1) _exit(5);
        }
        _exit(storage.IsOpened() ? 5 : 0);
      }
      children.push_back(child);
    }
    close(start[0]);
    // Closing the pipe releases every writer at once.
    close(start[1]);
    ASSERT_TRUE(AllSucceeded(children));

    std::map<std::string, UINT> reported;
    for (int writer = 0; writer < kWriters; ++writer) {
      std::ifstream report(path + ".writer" + std::to_string(writer));
      std::string name;
      UINT id = 0;
      while (report >> name >> id) reported[name] = id;
    }
    const std::vector<Listed> listed = ListRubric(path, "SHARED");
    std::set<UINT> identifiers;
    std::map<std::string, UINT> stored;
    for (const Listed& filter : listed) {
      identifiers.insert(filter.id);
      stored[filter.name] = filter.id;
    }
    EXPECT_EQ(listed.size(), std::size_t(kWriters * kFiltersPerWriter)) << "round " << round;
    // The set drops duplicates: 40 filters with one id used twice would give 39 identifiers.
    EXPECT_EQ(identifiers.size(), listed.size()) << "an identifier was handed out twice";
    EXPECT_EQ(identifiers.count(0), 0u);
    // Comparing whole maps also catches a filter that is stored under a distinct id but not the
    // one its writer was told.
    EXPECT_EQ(stored, reported) << "a filter is not stored under the identifier its save reported";
  }
}

TEST_F(FilterXMLStorageConcurrencyTest, ReadersBesideAWriterNeverUndoItsSaves) {
  constexpr int kSaves = 61;
  constexpr int kReaders = 3;
  const std::string path = Path();
  const std::string done = Path("writer-done");
  std::vector<pid_t> readers;
  for (int reader = 0; reader < kReaders; ++reader) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A writer only adds: what a reader saw once is there on every later look.
      std::size_t seen = 0;
      while (access(done.c_str(), F_OK) != 0) {
        CFilterXMLStorage storage;
        if (!Open(storage, path)) _exit(2);
        std::size_t count = 0;
        CString name;
        UINT id = 0;
        for (; storage.EnumFilters(int(count), "CLIENTS", name, id); ++count) {
          // Loads through a copy, so id stays as EnumFilters set it whatever LoadFilter does with
          // its argument.
          UINT loaded = id;
          delete storage.LoadFilter("CLIENTS", loaded, nullptr, nullptr);
        }
        // A drop, say from 12 filters to 11, means saved work was overwritten; an equal count is
        // fine, as the writer may not have saved in between.
        if (count < seen) _exit(3);
        seen = count;
      }
      _exit(0);
    }
    readers.push_back(child);
  }
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    for (int i = 0; i < kSaves; ++i) {
      CFilterXMLStorage storage;
      if (!Open(storage, path)) _exit(2);
      UINT id = 0;
      if (!storage.SaveFilter("CLIENTS", id, MakeBlockTest(("f" + std::to_string(i)).c_str(), "V", 1).get())) _exit(3);
      storage.Close();
      if (storage.IsOpened()) _exit(4);
    }
    // Creating the empty file is the signal that ends the readers' loops, so it comes after the
    // last Close.
    std::ofstream{done};
    _exit(0);
  }
  const bool writerSucceeded = AllSucceeded({writer});
  // If the writer failed before creating the marker, the parent does it; otherwise the readers
  // would loop forever and the wait below would hang.
  if (!writerSucceeded) std::ofstream{done};
  EXPECT_TRUE(AllSucceeded(readers)) << "a reader saw a filter disappear";
  // Asserted only after the readers are reaped, so an early return leaves no child running.
  ASSERT_TRUE(writerSucceeded);
  EXPECT_EQ(ListRubric(path, "CLIENTS").size(), std::size_t(kSaves));
}

}  // namespace
}  // namespace orva::test
