// Runs the real orvafilter tool (ORVAFILTER_EXE) with arguments and captures its exit code,
// standard output and standard error. The child inherits the environment, so a PrivateHive of
// the test is the tool's hive too. Its standard input can be given, its standard error can be
// a terminal (a pseudo-terminal whose output is captured), and its standard output can be a
// pipe that nobody reads.
#pragma once

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <csignal>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PrivateHive.h"

namespace orva::test {

struct ToolRun {
  int exitCode = -1;  // -1 when the tool ended by a signal
  int signal = 0;     // the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
};

struct ToolStreams {
  std::string input;            // standard input
  bool errTerminal = false;     // standard error is a terminal
  bool outClosedPipe = false;   // standard output is a pipe whose reader has gone
};

inline ToolRun RunOrvafilter(const std::vector<std::string>& args, const ToolStreams& streams = {}) {
  TemporaryDirectory capture;
  const std::string inPath = capture.File("in");
  const std::string outPath = capture.File("out");
  const std::string errPath = capture.File("err");
  std::ofstream(inPath, std::ios::binary) << streams.input;
  int terminal = -1, terminalSide = -1;
  if (streams.errTerminal && openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr) != 0) return {};
  int pipeEnds[2] = {-1, -1};
  if (streams.outClosedPipe && pipe(pipeEnds) != 0) return {};
  ToolRun run;
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = streams.outClosedPipe ? pipeEnds[1] : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = streams.errTerminal ? terminalSide : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (streams.outClosedPipe) close(pipeEnds[0]);
    std::vector<char*> argv{const_cast<char*>(ORVAFILTER_EXE)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(ORVAFILTER_EXE, argv.data());
    _exit(127);
  }
  if (streams.outClosedPipe) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
  }
  std::string terminalText;
  if (streams.errTerminal) {
    // The terminal is read while the tool runs, so that its writes never wait on a full buffer.
    close(terminalSide);
    char buffer[4096];
    for (;;) {
      pollfd ready{terminal, POLLIN, 0};
      if (poll(&ready, 1, 100) > 0) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;  // the tool and its children closed the terminal
        terminalText.append(buffer, std::size_t(got));
      }
    }
    close(terminal);
  }
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child) {
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  }
  auto read = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  };
  run.out = read(outPath);
  run.err = streams.errTerminal ? terminalText : read(errPath);
  return run;
}

}  // namespace orva::test
