// The subcommands of the orvafilter tool. Each command lives in a file of its own and registers
// itself with a static CommandRegistration; main dispatches on the first argument.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvafilter {

struct Command {
  const char* name;
  const char* synopsis;  // the command's forms, printed by `orvafilter help`
  const char* summary;   // what it does, in one line under the synopsis
  // Runs with the arguments after the command name; returns the process exit code.
  int (*run)(std::span<const std::string> args);
};

struct CommandRegistration {
  explicit CommandRegistration(const Command& command);
};

const std::vector<Command>& Commands();

// Reports an error to standard error as "orvafilter: message" and returns exit code 2.
int Fail(const std::string& message);
// Reports what the command passes over to standard error as "orvafilter: warning: message";
// returns 0, the command goes on.
int Warn(const std::string& message);

}  // namespace orvafilter
