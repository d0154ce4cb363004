// Child processes released at the same moment, for tests of what processes racing for one new
// file leave behind: each runs the work given, and the parent counts the ones that failed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace orva::test {

// Forks `processes` children that wait at a gate, opens it for all at once and waits for them.
// `work(process)` gives "" on success or the reason of its failure, which the child prints.
// Returns how many children failed (or -1 when a child could not be started).
inline int FailuresOfProcessesAtOnce(int processes, const std::function<std::string(int process)>& work) {
  int gate[2];
  if (pipe(gate) != 0) return -1;
  std::vector<pid_t> children;
  for (int process = 0; process < processes; ++process) {
    const pid_t child = fork();
    if (child < 0) break;
    children.push_back(child);
    if (child == 0) {
      close(gate[1]);
      char ignored;
      // Every child waits here until the gate closes, then all go at once.
      if (read(gate[0], &ignored, 1) != 0) _exit(2);
      const std::string failure = work(process);
      if (failure.empty()) _exit(0);
      std::fprintf(stderr, "%s\n", failure.c_str());
      _exit(1);
    }
  }
  close(gate[0]);
  close(gate[1]);
  int failures = 0;
  for (const pid_t child : children) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
  }
  return int(children.size()) == processes ? failures : -1;
}

}  // namespace orva::test
