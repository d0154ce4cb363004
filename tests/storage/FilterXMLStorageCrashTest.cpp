// A process killed at any moment of its saves and of Close leaves the old file or the new one,
// whole, and the next writer removes the temporary file it left; a full disk fails the Close and
// leaves the old file whole. The child opens the old file, changes it and closes; the parent
// kills it, at a random moment of the whole session or of the write itself, which it sees begin
// when the temporary file appears.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "tests/storage/XmlStorageTestSupport.h"
#include "tests/support/StressRounds.h"

namespace orva::test {
namespace {

using Clock = std::chrono::steady_clock;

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

// The temporary files beside `path`.
int CountTemporaries(const std::string& path) {
  const std::string prefix = std::filesystem::path(path).filename().string() + ".tmp";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    count += entry.path().filename().string().rfind(prefix, 0) == 0;
  return count;
}

// Sees the temporary files of `path` appear and get renamed over it.
class TemporaryWatch {
 public:
  explicit TemporaryWatch(const std::string& path)
      : m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)),
        m_prefix(std::filesystem::path(path).filename().string() + ".tmp") {
    inotify_add_watch(m_fd, std::filesystem::path(path).parent_path().c_str(), IN_CREATE | IN_MOVED_FROM);
  }
  ~TemporaryWatch() { close(m_fd); }
  // Waits until a temporary file was created (IN_CREATE) or renamed (IN_MOVED_FROM), at most
  // ten seconds; false when none was.
  bool WaitFor(std::uint32_t what) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    alignas(inotify_event) char buffer[4096];
    while (Clock::now() < deadline) {
      pollfd ready{m_fd, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      const ssize_t length = read(m_fd, buffer, sizeof buffer);
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & what) && event->len && std::string(event->name).rfind(m_prefix, 0) == 0) return true;
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
    return false;
  }

 private:
  int m_fd;
  std::string m_prefix;
};

class FilterXMLStorageCrashTest : public XmlStorageTest {
 protected:
  void SetUp() override {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    AddFilters(storage, "OLD", 300);
    storage.Close();
    m_oldBytes = ReadBytes(Path());
    std::filesystem::remove(Path() + "-lock");
  }

  // The old file again, with a fresh lock file, so that the new version gets the same identifiers.
  void RestoreOldFile() {
    WriteBytes(Path(), m_oldBytes);
    std::filesystem::remove(Path() + "-lock");
  }

  // A child that opens the file, tells `ready` it did, makes the new version and closes; it
  // exits 0 when Close wrote the file.
  static pid_t StartWriter(const std::string& path, int ready) {
    const pid_t child = fork();
    if (child != 0) return child;
    CFilterXMLStorage storage;
    if (!Open(storage, path)) _exit(2);
    const char byte = 1;
    if (write(ready, &byte, 1) != 1) _exit(3);
    MakeNewVersion(storage);
    storage.Close();
    _exit(storage.IsOpened() ? 4 : 0);
  }

  std::string m_oldBytes;
};

TEST_F(FilterXMLStorageCrashTest, AKillDuringSaveOrCloseLeavesTheOldFileOrTheNewOneWhole) {
  std::string newBytes;
  {
    const std::string copy = Path("expected.xml");
    std::filesystem::copy_file(Path(), copy);
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, copy));
    MakeNewVersion(storage);
    storage.Close();
    newBytes = ReadBytes(copy);
  }
  ASSERT_NE(m_oldBytes, newBytes);

  // How long a whole session takes, and its write, from the temporary file's creation to its
  // rename over the file.
  Clock::duration sessionTime{}, writeTime{};
  {
    TemporaryWatch watch(Path());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = StartWriter(Path(), ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const auto start = Clock::now();
    ASSERT_TRUE(watch.WaitFor(IN_CREATE));
    const auto writing = Clock::now();
    ASSERT_TRUE(watch.WaitFor(IN_MOVED_FROM));
    writeTime = Clock::now() - writing;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    sessionTime = Clock::now() - start;
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(ReadBytes(Path()), newBytes);
  }

  std::mt19937 random(20240611);
  const int rounds = StressRounds(16);
  int outcomes[2] = {0, 0};
  int duringWrite = 0;
  // On a loaded machine a kill may miss every write of the planned rounds: more rounds follow,
  // a bounded number, until one has landed while the file was written.
  constexpr int kExtraRounds = 64;
  for (int round = 0; round < rounds || (duringWrite == 0 && round < rounds + kExtraRounds); ++round) {
    RestoreOldFile();
    TemporaryWatch watch(Path());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = StartWriter(Path(), ready[1]);
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // Odd rounds aim at the write itself, even ones at the whole session.
    const bool aimAtWrite = round % 2 == 1;
    if (aimAtWrite) {
      ASSERT_TRUE(watch.WaitFor(IN_CREATE)) << "round " << round;
    }
    const Clock::duration span = aimAtWrite ? writeTime : sessionTime + sessionTime / 10;
    std::this_thread::sleep_for(span * std::uniform_int_distribution<int>(0, 999)(random) / 1000);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

    const std::string bytes = ReadBytes(Path());
    ASSERT_TRUE(bytes == m_oldBytes || bytes == newBytes) << "round " << round << ": " << bytes.size() << " bytes";
    ++outcomes[bytes == newBytes];
    const int left = CountTemporaries(Path());
    duringWrite += left > 0;
    // The next writer removes what the killed one left.
    CFilterXMLStorage next;
    ASSERT_TRUE(Open(next, Path()));
    UINT id = 0;
    ASSERT_TRUE(next.SaveFilter("NEXT", id, MakeBlockTest("t", "V", 1).get()));
    next.Close();
    ASSERT_FALSE(next.IsOpened());
    EXPECT_EQ(CountTemporaries(Path()), 0) << "round " << round << " left " << left;
  }
  std::printf("old file kept %d times, new file complete %d times, killed while writing %d times\n",
              outcomes[0], outcomes[1], duringWrite);
  EXPECT_GT(duringWrite, 0) << "no kill landed while the file was written";
}

// RLIMIT_FSIZE makes the child's writes fail as a full disk does.
TEST_F(FilterXMLStorageCrashTest, AFullDiskFailsTheCloseAndLeavesTheOldFileWhole) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CFilterXMLStorage storage;
    if (!Open(storage, Path())) _exit(2);
    MakeNewVersion(storage);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_oldBytes.size());
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    storage.Close();
    // Still opened with its changes, which a later Close could write (_exit skips it).
    CString name;
    UINT id = 0;
    _exit(storage.IsOpened() && storage.EnumFilters(299, "NEW", name, id) ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadBytes(Path()), m_oldBytes);
  EXPECT_EQ(CountTemporaries(Path()), 0);
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  CString name;
  UINT id = 0;
  EXPECT_FALSE(storage.EnumFilters(0, "NEW", name, id));
  EXPECT_TRUE(storage.EnumFilters(299, "OLD", name, id));
}

}  // namespace
}  // namespace orva::test
