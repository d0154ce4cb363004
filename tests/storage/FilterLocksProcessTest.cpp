// Locks of the XML and registry storages held by another real process: the filter is refused to
// lock, delete and rename, saying so, until that process dies; identifiers reused at the end of
// the range are never handed to two processes; a file the user may not write is not written, and
// a writer that cannot give a replaced file back to its owner says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "storage/FilterRegistryStorage.h"
#include "storage/FilterXMLStorage.h"
#include "tests/storage/XmlStorageTestSupport.h"

namespace orva::test {
namespace {

// Runs `hold` in a child process, which then reports on a pipe and waits to be killed; returns
// the child once `hold` succeeded there, -1 when it failed.
pid_t HoldElsewhere(const std::function<bool()>& hold) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    const char held = hold() ? 'y' : 'n';
    if (write(ready[1], &held, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char held = 0;
  const bool ok = read(ready[0], &held, 1) == 1 && held == 'y';
  close(ready[0]);
  if (!ok && child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

void Kill(pid_t child) {
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

struct LockedStorageCase {
  const char* name;
  // An opened storage over `place` (the test's directory; its registry hive is private).
  std::unique_ptr<CFilterStorage> (*make)(const std::string& place);
};

void PrintTo(const LockedStorageCase& c, std::ostream* out) { *out << c.name; }

std::unique_ptr<CFilterStorage> MakeXml(const std::string& place) {
  auto storage = std::make_unique<CFilterXMLStorage>();
  std::string path = place + "/filters.xml";
  storage->Open(path.data());
  return storage;
}

std::unique_ptr<CFilterStorage> MakeRegistry(const std::string&) {
  return std::make_unique<CFilterRegistryStorage>("Gestion");
}

class FilterLocksProcessTest : public testing::TestWithParam<LockedStorageCase> {
 protected:
  std::unique_ptr<CFilterStorage> Make() const { return GetParam().make(m_hive.Directory().Path()); }
  PrivateHive m_hive;
};

TEST_P(FilterLocksProcessTest, AFilterAnotherProcessHoldsIsRefusedSayingSoUntilThatProcessDies) {
  UINT held = 0;
  UINT free = 0;
  {
    auto writer = Make();
    ASSERT_TRUE(writer->SaveFilter("R", held, MakeBlockTest("held", "V", 1).get()));
    ASSERT_TRUE(writer->SaveFilter("R", free, MakeBlockTest("free", "V", 1).get()));
    writer->Close();
  }
  const pid_t holder = HoldElsewhere([&] {
    static std::unique_ptr<CFilterStorage> other;  // stays until the process is killed
    other = Make();
    return other->LockFilter(held) != 0;
  });
  ASSERT_GT(holder, 0);
  auto storage = Make();
  EXPECT_EQ(storage->LockFilter(held), 0);
  EXPECT_TRUE(storage->LastRefusedForLock());
  EXPECT_NE(storage->LastResult().message.find("cannot edit filter " + std::to_string(held) + ": another user is editing it"),
            std::string::npos)
      << storage->LastResult().message;
  EXPECT_EQ(storage->DeleteFilter("R", held), 0);
  EXPECT_TRUE(storage->LastRefusedForLock());
  EXPECT_EQ(storage->RenameFilter("R", held, "renamed"), 0);
  EXPECT_TRUE(storage->LastRefusedForLock());
  EXPECT_NE(storage->LockFilter(free), 0) << "another filter stays free";
  storage->UnlockFilter(free);
  Kill(holder);
  EXPECT_NE(storage->LockFilter(held), 0) << "the lock died with its holder";
  EXPECT_FALSE(storage->LastRefusedForLock());
  EXPECT_NE(storage->RenameFilter("R", held, "renamed"), 0);
  storage->UnlockFilter(held);
  EXPECT_NE(storage->DeleteFilter("R", free), 0);
}

INSTANTIATE_TEST_SUITE_P(Storages, FilterLocksProcessTest,
                         testing::Values(LockedStorageCase{"Xml", MakeXml}, LockedStorageCase{"Registry", MakeRegistry}),
                         [](const auto& info) { return std::string(info.param.name); });

using FilterXMLStorageRightsTest = XmlStorageTest;

// The counter is at the end: another process's new filter took the lowest gap and has not
// written it yet; this one takes the next gap.
TEST_F(FilterXMLStorageRightsTest, AGapHandedOutInAnotherProcessIsNotHandedOutAgain) {
  const std::string path = Path();
  WriteBytes(path, "<ORVAFilters nextid=\"4294967296\"><rubric name=\"R\"><filter id=\"1\"/></rubric></ORVAFilters>");
  const pid_t other = HoldElsewhere([&] {
    static CFilterXMLStorage storage;
    UINT id = 0;
    return Open(storage, path) && storage.SaveFilter("R", id, MakeBlockTest("other", "V", 1).get()) && id == 2;
  });
  ASSERT_GT(other, 0);
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, path));
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest("mine", "V", 1).get())) << storage.LastResult().message;
  EXPECT_EQ(id, 3u);
  Kill(other);
}

// A file of mode 0444 in a directory this user may write: nothing is saved, deleted or renamed,
// and the file stays as it was.
TEST_F(FilterXMLStorageRightsTest, AFileTheUserMayNotWriteIsNotWritten) {
  WriteBytes(Path(), "<ORVAFilters nextid=\"8\">" + kSampleRubric + "</ORVAFilters>");
  ASSERT_EQ(chmod(Path().c_str(), 0444), 0);
  const FileState before = FileState::Of(Path());
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    UINT id = 0;
    EXPECT_FALSE(storage.SaveFilter("CLIENTS", id, MakeBlockTest("new", "V", 1).get()));
    EXPECT_NE(storage.LastResult().message.find("the file is read-only for this user"), std::string::npos)
        << storage.LastResult().message;
    UINT stored = 3;
    EXPECT_FALSE(storage.SaveFilter("CLIENTS", stored, MakeBlockTest("again", "V", 1).get()));
    EXPECT_FALSE(storage.DeleteFilter("CLIENTS", 7));
    EXPECT_EQ(storage.LastResult().systemError, EACCES);
    EXPECT_FALSE(storage.RenameFilter("CLIENTS", 3, "renamed"));
    EXPECT_EQ(storage.LastResult().systemError, EACCES);
  }
  FileState::Of(Path()).ExpectSame(before);
}

// A user who may write another user's file replaces it, but cannot give it back to its owner:
// the write succeeds and its result says so.
TEST_F(FilterXMLStorageRightsTest, AWriterThatCannotKeepTheOwnerSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file another owner and to become another user";
  constexpr uid_t kOwner = 12345;
  constexpr gid_t kGroup = 12345;
  constexpr uid_t kWriter = 65534;
  ASSERT_EQ(chmod(m_directory.Path().c_str(), 0777), 0);
  WriteBytes(Path(), "<ORVAFilters nextid=\"8\">" + kSampleRubric + "</ORVAFilters>");
  ASSERT_EQ(chown(Path().c_str(), kOwner, kGroup), 0);
  ASSERT_EQ(chmod(Path().c_str(), 0666), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    if (setgid(kWriter) != 0 || setuid(kWriter) != 0) _exit(2);
    CFilterXMLStorage storage;
    UINT id = 0;
    if (!Open(storage, Path()) || !storage.SaveFilter("CLIENTS", id, MakeBlockTest("new", "V", 1).get())) _exit(3);
    storage.Close();
    const orva::Result& closed = storage.LastResult();
    const bool told = closed.ok && closed.message.find("now belongs to this user") != std::string::npos;
    _exit(storage.IsOpened() ? 4 : told ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: cannot become the writer, 3: the save failed, 4: the close failed, "
                                       "5: the close did not say the owner changed";
  struct stat written {};
  ASSERT_EQ(stat(Path().c_str(), &written), 0);
  EXPECT_EQ(written.st_uid, kWriter);
  EXPECT_EQ(written.st_mode & 07777, 0666u) << "the mode is kept";
}

}  // namespace
}  // namespace orva::test
