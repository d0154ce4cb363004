// A child process of the unprivileged user "nobody", for tests of what a user who may only read a
// store meets (root may write anything): the child runs the work given and the parent gets what
// it wrote and how it ended.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

namespace orva::test {

struct NobodysRun {
  std::string text;  // what `work` returned
  int status = -1;   // of waitpid; -1 when no child could be started or waited for
};

// Runs `work` in a child process that drops root's rights first (when this process has them).
// The child exits with 2 when it cannot become "nobody", 3 when it cannot write its text back.
inline NobodysRun RunAsNobody(const std::function<std::string()>& work) {
  NobodysRun run;
  int report[2];
  if (pipe(report) != 0) return run;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return run;
  }
  if (child == 0) {
    close(report[0]);
    // 65534 is the system's "nobody".
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    const std::string text = work();
    if (write(report[1], text.data(), text.size()) != ssize_t(text.size())) _exit(3);
    _exit(0);
  }
  close(report[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) run.text.append(buffer, std::size_t(n));
  close(report[0]);
  int status = 0;
  if (waitpid(child, &status, 0) == child) run.status = status;
  return run;
}

}  // namespace orva::test
