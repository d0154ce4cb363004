// A process killed while Close writes the file leaves the old file or the new one, whole: the
// child opens the old file, changes it and closes; the parent kills it at varying moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/storage/XmlStorageTestSupport.h"

namespace orva::test {
namespace {

// A rubric of `count` filters of twenty conditions: large enough that writing takes a while.
void AddFilters(CFilterXMLStorage& storage, const char* rubric, int count) {
  auto filter = MakeGroup("filter", CCondition::eOr, {});
  for (int i = 0; i < 20; ++i)
    filter->AddConjCondition(MakeBlockTest("condition", "VARIABLE", WORD(i), "parameter value").release());
  for (int i = 0; i < count; ++i) {
    UINT id = 0;
    ASSERT_TRUE(storage.SaveFilter(rubric, id, filter.get()));
  }
}

// The changes of the new version, made by the child and, for the expected bytes, by the parent.
void MakeNewVersion(CFilterXMLStorage& storage) {
  AddFilters(storage, "NEW", 300);
  storage.DeleteFilter("OLD", 1);
}

using FilterXMLStorageCrashTest = XmlStorageTest;

TEST_F(FilterXMLStorageCrashTest, AKillDuringCloseLeavesTheOldFileOrTheNewOneWhole) {
  const std::string path = Path();
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, path));
    AddFilters(storage, "OLD", 300);
  }
  const std::string oldBytes = ReadBytes(path);
  std::string newBytes;
  std::chrono::microseconds closeTime{};
  {
    const std::string copy = Path("expected.xml");
    std::filesystem::copy_file(path, copy);
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, copy));
    MakeNewVersion(storage);
    const auto start = std::chrono::steady_clock::now();
    storage.Close();
    closeTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    newBytes = ReadBytes(copy);
  }
  ASSERT_NE(oldBytes, newBytes);

  int outcomes[2] = {0, 0};
  constexpr int kRuns = 24;
  for (int run = 0; run < kRuns; ++run) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      CFilterXMLStorage storage;
      if (!Open(storage, path)) _exit(2);
      MakeNewVersion(storage);
      const char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(3);
      storage.Close();
      _exit(storage.IsOpened() ? 4 : 0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // From the start of Close to a little after its end, spread over the runs.
    std::this_thread::sleep_for(closeTime * run * 3 / (kRuns * 2));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

    const std::string bytes = ReadBytes(path);
    ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "run " << run << ": " << bytes.size() << " bytes";
    ++outcomes[bytes == newBytes];
    {
      CFilterXMLStorage check;
      ASSERT_TRUE(Open(check, path));
    }
    // Back to the old version for the next run; a killed child may leave its temporary file.
    WriteBytes(path, oldBytes);
  }
  std::printf("old file kept %d times, new file complete %d times\n", outcomes[0], outcomes[1]);
}

}  // namespace
}  // namespace orva::test
