// Runs the real orvafilter tool (ORVAFILTER_EXE) with arguments and captures its exit code,
// standard output and standard error. The child inherits the environment, so a PrivateHive of
// the test is the tool's hive too.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PrivateHive.h"

namespace orva::test {

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline ToolRun RunOrvafilter(const std::vector<std::string>& args) {
  TemporaryDirectory capture;
  const std::string outPath = capture.File("out");
  const std::string errPath = capture.File("err");
  ToolRun run;
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(ORVAFILTER_EXE)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(ORVAFILTER_EXE, argv.data());
    _exit(127);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  auto read = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  };
  run.out = read(outPath);
  run.err = read(errPath);
  return run;
}

}  // namespace orva::test
