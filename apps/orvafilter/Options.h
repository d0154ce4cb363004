// The options of the tool's commands, described as data: each command names its "--name value"
// options and its flags with a line of help each, and one parser reads the arguments after the
// command (and action) name against them; the help texts come from the same table.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace orvafilter {

// One option a command accepts; its name is written with its "--".
struct OptionSpec {
  const char* name;
  const char* value;  // what its value is ("FILE"), or null for a flag, which stands alone
  const char* help;   // what it does, in one line
};

// The options given. A repeated option keeps its last value; an empty value is still given.
struct ParsedOptions {
  std::map<std::string, std::string, std::less<>> values;
  std::set<std::string, std::less<>> flags;

  // The value of `name`, or null when it was not given.
  const std::string* Find(std::string_view name) const;
  // The value of `name`, or `otherwise` when it was not given.
  std::string Value(std::string_view name, std::string_view otherwise = {}) const;
  bool HasFlag(std::string_view name) const;
};

struct OptionsResult : orva::Result {
  ParsedOptions options;
  // On failure the argument at fault: one that is no option of `specs`, or a valued option
  // that ends the arguments.
  std::string argument;
};

// Reads `args` from the left; the message of a failure is "unknown option \"ARG\"" or
// "option ARG needs a value", for the first argument at fault.
OptionsResult ParseOptions(std::span<const std::string> args, std::span<const OptionSpec> specs);

}  // namespace orvafilter
