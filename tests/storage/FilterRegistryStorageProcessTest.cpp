// The registry storage under real processes sharing one hive: a process killed at any moment of
// a save, replace, rename or delete leaves every filter old or new, whole; processes saving at
// once keep every filter they were told was saved, each under an identifier of its own; and a
// full disk fails the change, says so and leaves the stored filters as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "storage/FilterRegistryStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/SqliteFile.h"
#include "tests/support/PrivateHive.h"
#include "tests/support/StressRounds.h"

namespace orva::test {
namespace {

const CString kApplication = "Gestion";

void DumpCondition(const CCondition& condition, std::string& out) {
  char fields[64];
  std::snprintf(fields, sizeof fields, "|%d|%d|%d|", condition.m_automaticName ? 1 : 0, condition.m_type,
                condition.m_conj ? 1 : 0);
  out += condition.GetName().str() + fields;
  if (condition.m_type == CCondition::eTest) {
    std::snprintf(fields, sizeof fields, "|%d|%u|", condition.m_arrayIndex, unsigned(condition.m_relation));
    out += condition.GetVariable().str() + fields;
    for (BYTE byte : condition.m_param) {
      std::snprintf(fields, sizeof fields, "%02x", byte);
      out += fields;
    }
    return;
  }
  out += '(';
  for (const CCondition& child : condition.Children()) {
    DumpCondition(child, out);
    out += ';';
  }
  out += ')';
}

std::string Dump(const CCondition& tree) {
  std::string out;
  DumpCondition(tree, out);
  return out;
}

// Everything a fresh storage shows of the rubric: each listed filter, its identifier and its
// whole tree, field by field, in the listed order.
std::string DumpOfAFreshStorage() {
  CFilterRegistryStorage storage(kApplication);
  std::string out;
  CString name;
  UINT id = 0;
  for (int index = 0; storage.EnumFilters(index, kRubric, name, id); ++index) {
    UINT asked = id;
    std::unique_ptr<CCondition> tree(storage.LoadFilter(kRubric, asked, nullptr, nullptr));
    out += std::to_string(id) + " " + name.str() + ": " + (tree ? Dump(*tree) : "unreadable") + "\n";
  }
  return out;
}

// A tree unlike that of any other step in every node, of 10 to 50 tests and a subgroup, so that
// a replace also changes the number of sub-conditions.
std::unique_ptr<CCondition> StepTree(int step) {
  const std::string tag = std::to_string(step);
  auto root = MakeGroup(("step " + tag).c_str(), CCondition::eOr, {});
  const int count = 10 + 20 * ((step % 3 + 3) % 3);
  for (int i = 0; i < count; ++i) {
    CCondition* test = MakeTest(("t" + tag + "." + std::to_string(i)).c_str(), "VAR", i, WORD(step * 61 + i)).release();
    FillBlock(*test, [step, i](int b) { return step * 7 + i * 3 + b; });
    test->m_conj = i % 2;
    root->AddConjCondition(test);
  }
  root->AddConjCondition(MakeGroup(("sub " + tag).c_str(), CCondition::eAnd,
                                   {MakeTest(("s" + tag).c_str(), "SUB", step & 0xFF, 3).release()})
                             .release());
  return root;
}

// The rubric every run starts from: filters 1, 2 and 3.
void SaveFirstFilters() {
  CFilterRegistryStorage storage(kApplication);
  for (int filter = 1; filter <= 3; ++filter) {
    UINT id = 0;
    ASSERT_NE(0, storage.SaveFilter(kRubric, id, StepTree(-filter).get()));
    ASSERT_EQ(UINT(filter), id);
  }
}

// Step `step` of a run of changes: replace filter 1, save a new filter (4, 5, 6, ...), rename
// filter 2 (to a text, or to nothing, which switches on its automatic name), delete the filter
// the step before last created.
int RunStep(CFilterStorage& storage, int step) {
  UINT id = 0;
  switch (step % 4) {
    case 0:
      id = 1;
      return storage.SaveFilter(kRubric, id, StepTree(step).get());
    case 1:
      return storage.SaveFilter(kRubric, id, StepTree(step).get());
    case 2:
      return storage.RenameFilter(kRubric, 2, step % 8 == 2 ? CString() : CString(("nom " + std::to_string(step)).c_str()));
    default:
      return storage.DeleteFilter(kRubric, UINT(4 + step / 4));
  }
}

// What a fresh storage shows after the first `steps` steps and after one more, replayed on a
// hive of their own.
std::pair<std::string, std::string> DumpsAfter(int steps) {
  PrivateHive replay;
  SaveFirstFilters();
  CFilterRegistryStorage storage(kApplication);
  for (int step = 0; step < steps; ++step) EXPECT_NE(0, RunStep(storage, step)) << "replayed step " << step;
  const std::string before = DumpOfAFreshStorage();
  EXPECT_NE(0, RunStep(storage, steps));
  return {before, DumpOfAFreshStorage()};
}

// A child's reports through a pipe: kReady once its storage is open, then 2 * step as a step
// begins and 2 * step + 1 once it has succeeded.
constexpr int kReady = -1;
constexpr int kSteps = 100000;

void Report(int fd, int message) {
  if (write(fd, &message, sizeof message) != sizeof message) _exit(3);
}

bool ReadReport(int fd, int& message) { return read(fd, &message, sizeof message) == sizeof message; }

TEST(FilterRegistryStorageProcessTest, AKilledChangeLeavesEveryFilterOldOrNewAndWhole) {
  const int rounds = StressRounds(12);
  std::mt19937 random(20261225);
  int landedInAStep = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PrivateHive hive;
    SaveFirstFilters();
    int reports[2];
    ASSERT_EQ(0, pipe(reports));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reports[0]);
      CFilterRegistryStorage storage(kApplication);
      Report(reports[1], kReady);
      for (int step = 0; step < kSteps; ++step) {
        Report(reports[1], 2 * step);
        if (!RunStep(storage, step)) _exit(2);
        Report(reports[1], 2 * step + 1);
      }
      _exit(0);
    }
    close(reports[1]);
    int message = 0;
    ASSERT_TRUE(ReadReport(reports[0], message) && message == kReady);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_FALSE(WIFEXITED(status)) << "the child ended by itself with " << WEXITSTATUS(status)
                                    << " (2: a step failed)";
    int last = kReady;
    while (ReadReport(reports[0], message)) last = message;
    close(reports[0]);
    const int stepsDone = (last + 1) / 2;
    if (last % 2 == 0) ++landedInAStep;

    const std::string stored = DumpOfAFreshStorage();
    const auto [before, after] = DumpsAfter(stepsDone);
    EXPECT_TRUE(stored == before || stored == after)
        << "after " << stepsDone << " steps the hive holds\n" << stored << "\ninstead of\n" << before << "\nor\n" << after;
  }
  EXPECT_GE(landedInAStep, (rounds + 1) / 2) << "too few kills landed in the middle of a change";
}

TEST(FilterRegistryStorageProcessTest, ProcessesSavingAtOnceKeepEveryReportedFilter) {
  constexpr int kProcesses = 4;
  const int saves = StressRounds(8);
  PrivateHive hive;
  SaveFirstFilters();
  int start[2];
  int reports[2];
  ASSERT_EQ(0, pipe(start));
  ASSERT_EQ(0, pipe(reports));
  std::vector<pid_t> children;
  for (int process = 0; process < kProcesses; ++process) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(start[1]);
      close(reports[0]);
      CFilterRegistryStorage storage(kApplication);
      char go = 0;
      if (read(start[0], &go, 1) != 0) _exit(3);
      for (int i = 0; i < saves; ++i) {
        const int step = 1000 * (process + 1) + 2 * i;
        UINT id = 0;
        if (!storage.SaveFilter(kRubric, id, StepTree(step).get())) _exit(2);
        if (!storage.SaveFilter(kRubric, id, StepTree(step + 1).get())) _exit(2);
        const int report[2] = {step + 1, int(id)};  // one write, so that reports never interleave
        if (write(reports[1], report, sizeof report) != sizeof report) _exit(3);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(reports[1]);
  close(start[1]);  // every child starts at once
  std::vector<std::pair<int, UINT>> saved;
  for (int report[2]; read(reports[0], report, sizeof report) == sizeof report;)
    saved.emplace_back(report[0], UINT(report[1]));
  close(reports[0]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed in a child";
  }

  ASSERT_EQ(std::size_t(kProcesses * saves), saved.size());
  std::set<UINT> ids{1, 2, 3};
  CFilterRegistryStorage storage(kApplication);
  for (const auto& [step, id] : saved) {
    EXPECT_TRUE(ids.insert(id).second) << "identifier " << id << " reported twice";
    UINT asked = id;
    std::unique_ptr<CCondition> tree(storage.LoadFilter(kRubric, asked, nullptr, nullptr));
    ASSERT_NE(nullptr, tree) << "filter " << id;
    EXPECT_EQ(Dump(*StepTree(step)), Dump(*tree)) << "filter " << id;
  }
  CString name;
  UINT id = 0;
  EXPECT_EQ(0, storage.EnumFilters(int(ids.size()), kRubric, name, id)) << "more filters than were saved";
  EXPECT_NE(0, storage.EnumFilters(int(ids.size()) - 1, kRubric, name, id));
}

// Loads and listings beside a process that keeps replacing filter 1: each load gives one of its
// versions whole, and each listing shows every filter. The writer starts when the reader is
// ready and goes on (a bounded number of saves) until the reader has loaded enough times, so
// the two overlap however the machine is loaded.
TEST(FilterRegistryStorageProcessTest, ReadersBesideAWriterSeeWholeFilters) {
  PrivateHive hive;
  SaveFirstFilters();
  const std::set<std::string> versions = {Dump(*StepTree(-1)), Dump(*StepTree(0)), Dump(*StepTree(1))};
  const int replaces = StressRounds(60);
  constexpr int kLoadsBesideTheWriter = 20;
  int start[2], stop[2];
  ASSERT_EQ(0, pipe(start));
  ASSERT_EQ(0, pipe(stop));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(start[1]);
    close(stop[1]);
    fcntl(stop[0], F_SETFL, O_NONBLOCK);
    char byte = 0;
    if (read(start[0], &byte, 1) != 1) _exit(3);
    CFilterRegistryStorage storage(kApplication);
    bool stopped = false;
    for (int i = 0; (i < replaces || !stopped) && i < 100 * replaces; ++i) {
      UINT id = 1;
      if (!storage.SaveFilter(kRubric, id, StepTree(i % 2).get())) _exit(2);
      stopped = stopped || read(stop[0], &byte, 1) == 1;
    }
    _exit(0);
  }
  close(start[0]);
  close(stop[0]);
  CFilterRegistryStorage storage(kApplication);
  ASSERT_EQ(1, write(start[1], "g", 1));
  int loads = 0;
  int status = 0;
  for (bool writing = true; writing; ++loads) {
    if (loads == kLoadsBesideTheWriter) {
      ASSERT_EQ(1, write(stop[1], "s", 1));
    }
    writing = waitpid(child, &status, WNOHANG) == 0;
    UINT id = 1;
    std::unique_ptr<CCondition> tree(storage.LoadFilter(kRubric, id, nullptr, nullptr));
    ASSERT_NE(nullptr, tree) << "load " << loads;
    ASSERT_EQ(1u, versions.count(Dump(*tree))) << "load " << loads << " gave a tree that was never saved:\n" << Dump(*tree);
    CString name;
    for (int index = 0; index < 3; ++index)
      ASSERT_NE(0, storage.EnumFilters(index, kRubric, name, id)) << "listing " << loads << " ends at " << index;
  }
  close(start[1]);
  close(stop[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed in the writer";
  EXPECT_GT(loads, kLoadsBesideTheWriter);
}

// A change made by a child process that may write at most `limit` bytes into any file, after the
// hive's log was emptied: the disk is full, or nearly so.
struct FullDisk {
  const char* name;
  rlim_t limit;
  int (*change)(CFilterStorage& storage);
};

int SaveNew(CFilterStorage& storage, int tests) {
  UINT id = 0;
  return storage.SaveFilter(kRubric, id, MakeWideGroup("nouveau", tests).get());
}

const FullDisk kFullDisks[] = {
    {"NewFilterWhenNothingFits", 0, [](CFilterStorage& storage) { return SaveNew(storage, 20); }},
    {"NewFilterLargerThanTheSpaceLeft", 64 * 1024, [](CFilterStorage& storage) { return SaveNew(storage, 1000); }},
    {"NewFilterLargerThanTheMemoryCache", 64 * 1024, [](CFilterStorage& storage) { return SaveNew(storage, 8000); }},
    {"ReplaceBySomethingLarger", 64 * 1024, [](CFilterStorage& storage) {
       UINT id = 1;
       return storage.SaveFilter(kRubric, id, MakeWideGroup("remplac\xE9", 1000).get());
     }},
    {"DeleteWhenNothingFits", 0, [](CFilterStorage& storage) { return storage.DeleteFilter(kRubric, 2); }},
    {"RenameWhenNothingFits", 0, [](CFilterStorage& storage) { return storage.RenameFilter(kRubric, 1, "autre"); }},
};

void PrintTo(const FullDisk& disk, std::ostream* out) { *out << disk.name; }

class FullDiskTest : public testing::TestWithParam<FullDisk> {};

TEST_P(FullDiskTest, TheChangeFailsAndTheFiltersStayAsTheyWere) {
  PrivateHive hive;
  SaveFirstFilters();
  {
    CFilterRegistryStorage storage(kApplication);
    UINT id = 2;
    ASSERT_NE(0, storage.SaveFilter(kRubric, id, MakeWideGroup("large", 600).get()));
  }
  QuerySqliteFile(hive.HivePath(), "PRAGMA wal_checkpoint(TRUNCATE)");
  ASSERT_EQ(0u, std::filesystem::file_size(hive.HivePath() + "-wal"));
  const std::string before = DumpOfAFreshStorage();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CFilterRegistryStorage storage(kApplication);
    CString name;
    UINT id = 0;
    if (!storage.EnumFilters(0, kRubric, name, id)) _exit(3);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    const rlimit limit{GetParam().limit, GetParam().limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
    _exit(GetParam().change(storage) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(0, WEXITSTATUS(status)) << "1: the change reported success";
  EXPECT_EQ(before, DumpOfAFreshStorage());

  CFilterRegistryStorage storage(kApplication);
  EXPECT_NE(0, GetParam().change(storage)) << "with room on the disk the same change succeeds";
  EXPECT_NE(before, DumpOfAFreshStorage());
}

INSTANTIATE_TEST_SUITE_P(Registry, FullDiskTest, testing::ValuesIn(kFullDisks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
