// The subcommands of the orvafilter tool. Each command lives in a file of its own and registers
// itself with a static CommandRegistration; main dispatches on the first argument, and prints
// each command's help from its usages.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/orvafilter/Options.h"

namespace orvafilter {

// The exit codes of every command.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // a file, a storage, a record or a filter failed while working
constexpr int kExitUsage = 2;    // the command line itself is wrong

// How one command (or one action of a command with several) is called.
struct CommandUsage {
  const char* name;      // as typed: "eval", "filters list"
  const char* synopsis;  // its form, after "orvafilter "
  const char* summary;   // what it does, in one line
  std::span<const OptionSpec> options;
  const char* example;  // a whole command line, after "orvafilter "
};

struct Command {
  const char* name;
  std::span<const CommandUsage> usages;  // one, or one per action
  // Runs with the arguments after the command name; returns the process exit code.
  int (*run)(std::span<const std::string> args);
};

struct CommandRegistration {
  explicit CommandRegistration(const Command& command);
};

const std::vector<Command>& Commands();

// Reports an error to standard error as "orvafilter: message" and returns kExitFailure.
int Fail(const std::string& message);
// Reports a wrong command line: the message, the usage line of `usage` and where its help is;
// returns kExitUsage.
int UsageError(const CommandUsage& usage, const std::string& message);
// Reports what the command passes over to standard error as "orvafilter: warning: message";
// returns 0, the command goes on.
int Warn(const std::string& message);

}  // namespace orvafilter
