// The table storage with several processes on one table, SQLite and PostgreSQL: two writers
// replacing one filter at once, and a writer killed anywhere in a save: afterwards the table
// holds one whole version of the filter and no row of another. Loads beside a writer read one
// whole version, and a load keeps this user's filter lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "dictionary/Condition.h"
#include "storage/FilterTableStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/StressRounds.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {

// A group named `tag` with `children` tests named after it.
std::unique_ptr<CCondition> Version(const std::string& tag, int children) {
  auto group = std::make_unique<CCondition>();
  group->SetType(CCondition::eGroup);
  group->SetName(tag.c_str(), 0);
  for (int i = 0; i < children; ++i) {
    auto* test = new CCondition;
    test->SetName((tag + "." + std::to_string(i)).c_str(), 0);
    test->SetVariable("CLI_NOM");
    group->AddConjCondition(test);
  }
  return group;
}

// The filter's name and its children's names, "tag: tag.0 tag.1 ...".
std::string Describe(const CCondition* filter) {
  if (!filter) return "(no filter)";
  std::string text = filter->GetName().str() + ":";
  for (const std::string& name : ChildNames(filter)) text += " " + name;
  return text;
}

class FilterTableProcessesTest : public TableStorageTest {
 protected:
  bool Save(UINT& id, const CCondition& tree) {
    const bool saved = m_storage.SaveFilter("CLIENTS", id, &tree);
    EXPECT_TRUE(saved) << m_table->LastFailure().message;
    return saved;
  }

  std::string Stored(UINT id) {
    std::unique_ptr<CCondition> loaded(m_storage.LoadFilter("CLIENTS", id, nullptr, nullptr));
    return Describe(loaded.get());
  }

  // In a child process: a storage over a table of its own, saving `version(round)` as filter
  // `id` for every round. Exits with the number of failed saves.
  template <typename MakeVersion>
  [[noreturn]] void SaveRounds(UINT id, int rounds, MakeVersion version) {
    auto table = m_database.OpenTable();
    if (!table) _exit(100);
    CFilterTableStorage storage(table.get());
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
      UINT saved = id;
      if (!storage.SaveFilter("CLIENTS", saved, version(round).get())) {
        std::fprintf(stderr, "save %d failed: %s\n", round, table->LastFailure().message.c_str());
        ++failures;
      }
    }
    _exit(failures);
  }
};

TEST_P(FilterTableProcessesTest, TwoProcessesReplacingOneFilterLeaveOneVersionWhole) {
  UINT id = 0;
  ASSERT_TRUE(Save(id, *Version("start", 4)));
  const int rounds = StressRounds(25);
  // Each writer's versions differ from round to round in names and in size.
  const auto writerVersion = [](int writer, int round) {
    return Version("writer " + std::to_string(writer) + " round " + std::to_string(round),
                   writer == 0 ? 2 + round % 5 : 3 + round % 9);
  };
  pid_t writers[2];
  for (int writer = 0; writer < 2; ++writer) {
    writers[writer] = fork();
    ASSERT_GE(writers[writer], 0);
    if (writers[writer] == 0) SaveRounds(id, rounds, [&](int round) { return writerVersion(writer, round); });
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save of both writers succeeds";
  }
  const std::string stored = Stored(id);
  const std::string last[2] = {Describe(writerVersion(0, rounds - 1).get()), Describe(writerVersion(1, rounds - 1).get())};
  ASSERT_TRUE(stored == last[0] || stored == last[1]) << stored;
  const int children = stored == last[0] ? 2 + (rounds - 1) % 5 : 3 + (rounds - 1) % 9;
  EXPECT_EQ(m_database.CountRows(), 1 + children) << "no row of an older version is left";
}

TEST_P(FilterTableProcessesTest, AWriterKilledAnywhereInASaveLeavesTheOldOrTheNewFilterWhole) {
  const auto before = Version("old", 30);
  const auto after = Version("new", 50);
  UINT id = 0;
  ASSERT_TRUE(Save(id, *before));
  // How long a replace takes here, so that the kills fall inside one.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Save(id, *after));
  const auto replaceTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(20261225);
  std::uniform_int_distribution<long> delay(0, std::max<long>(1, replaceTime.count()));
  const int rounds = StressRounds(12);
  int killedWhileSaving = 0;
  int endedNew = 0;
  for (int round = 0; round < rounds; ++round) {
    ASSERT_TRUE(Save(id, *before));
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(pipes[0]);
      auto table = m_database.OpenTable();
      if (!table) _exit(100);
      CFilterTableStorage storage(table.get());
      UINT saved = id;
      if (write(pipes[1], "s", 1) != 1) _exit(101);
      const char done = storage.SaveFilter("CLIENTS", saved, after.get()) ? 'f' : 'x';
      if (write(pipes[1], &done, 1) != 1) _exit(102);
      for (;;) pause();
    }
    close(pipes[1]);
    char signal = 0;
    ASSERT_EQ(read(pipes[0], &signal, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    const bool finished = read(pipes[0], &signal, 1) == 1;
    close(pipes[0]);
    if (!finished) ++killedWhileSaving;
    EXPECT_TRUE(!finished || signal == 'f') << "the writer's save failed";

    const std::string stored = Stored(id);
    ASSERT_TRUE(stored == Describe(before.get()) || stored == Describe(after.get())) << "round " << round << ": " << stored;
    EXPECT_EQ(m_database.CountRows(), stored == Describe(before.get()) ? 31 : 51) << "round " << round;
    if (stored == Describe(after.get())) ++endedNew;
  }
  EXPECT_GT(killedWhileSaving, 0) << "no kill landed while the writer was saving";
  RecordProperty("KilledWhileSaving", killedWhileSaving);
  RecordProperty("EndedWithTheNewFilter", endedNew);
}

TEST_P(FilterTableProcessesTest, LoadsBesideAWriterSeeOneWholeVersionEveryTime) {
  // Versions of different sizes, so that a load mixing them or cut between them shows.
  const auto versionA = Version("A", 3);
  const auto versionB = Version("B", 8);
  const std::string wholeA = Describe(versionA.get());
  const std::string wholeB = Describe(versionB.get());
  UINT id = 0;
  ASSERT_TRUE(Save(id, *versionA));
  int progress[2];  // the writer sends a byte per save made
  int stop[2];      // closed by the test when it has loaded enough
  ASSERT_EQ(pipe(progress), 0);
  ASSERT_EQ(pipe(stop), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(progress[0]);
    close(stop[1]);
    fcntl(stop[0], F_SETFL, O_NONBLOCK);
    auto table = m_database.OpenTable();
    if (!table) _exit(100);
    CFilterTableStorage storage(table.get());
    char ignored;
    for (int round = 0; read(stop[0], &ignored, 1) < 0 && errno == EAGAIN; ++round) {
      UINT saved = id;
      if (!storage.SaveFilter("CLIENTS", saved, (round % 2 ? versionA : versionB).get())) {
        std::fprintf(stderr, "save %d failed: %s\n", round, table->LastFailure().message.c_str());
        _exit(1);
      }
      if (write(progress[1], "s", 1) != 1) _exit(101);
    }
    _exit(0);
  }
  close(progress[1]);
  close(stop[0]);
  fcntl(progress[0], F_SETFL, O_NONBLOCK);
  // Loads go on until many of them and many saves have overlapped, counted, not timed.
  const int rounds = StressRounds(300);
  int saves = 0;
  int loads = 0;
  bool writerEnded = false;
  std::string mixed;
  while (!writerEnded && mixed.empty() && (loads < rounds || saves < rounds / 3)) {
    char made[256];
    const ssize_t got = read(progress[0], made, sizeof made);
    if (got > 0) saves += int(got);
    writerEnded = got == 0;
    if (saves == 0) continue;
    const std::string loaded = Stored(id);
    ++loads;
    if (loaded != wholeA && loaded != wholeB) mixed = loaded;
  }
  close(stop[1]);
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  close(progress[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save of the writer succeeds";
  EXPECT_EQ(mixed, "") << "load " << loads << " during " << saves << " saves read a tree that was never saved";
  EXPECT_GE(saves, rounds / 3) << "the writer stopped early";
}

TEST_P(FilterTableProcessesTest, ALoadKeepsThisUsersFilterLock) {
  const auto filter = Version("locked", 4);
  UINT id = 0;
  ASSERT_TRUE(Save(id, *filter));
  // Whether another process, a user of its own table, can lock the filter now.
  const auto anotherProcessLocks = [&] {
    const pid_t other = fork();
    if (other == 0) {
      auto table = m_database.OpenTable();
      _exit(table && CFilterTableStorage(table.get()).LockFilter(id) ? 0 : 1);
    }
    int status = 0;
    return other > 0 && waitpid(other, &status, 0) == other && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  ASSERT_TRUE(m_storage.LockFilter(id));
  EXPECT_EQ(Stored(id), Describe(filter.get()));
  EXPECT_EQ(Stored(id), Describe(filter.get())) << "a second load, after the first one's read ended";
  EXPECT_TRUE(m_table->HoldsLock(id));
  EXPECT_FALSE(anotherProcessLocks()) << "the loads left the lock with this user";
  m_storage.UnlockFilter(id);
  EXPECT_TRUE(anotherProcessLocks()) << "unlocked, the filter is free for others";
}

INSTANTIATE_TEST_SUITE_P(Databases, FilterTableProcessesTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& info) { return DatabaseName(info.param); });

}  // namespace
}  // namespace orva::test
