// One reading of "--name value" options and flags for every command of the tool.
#include "apps/orvafilter/Options.h"

#include <algorithm>
#include <utility>

namespace orvafilter {
namespace {

// The match is exact, so "--table=orders" finds no spec and fails as an unknown option. The
// pointer returned points into the caller's table and is good only as long as that table.
const OptionSpec* FindSpec(std::span<const OptionSpec> specs, const std::string& argument) {
  const auto found = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& spec) { return argument == spec.name; });
  return found == specs.end() ? nullptr : &*found;
}

}  // namespace

const std::string* ParsedOptions::Find(std::string_view name) const {
  const auto found = values.find(name);
  return found == values.end() ? nullptr : &found->second;
}

// An option given as "" yields "", not `otherwise`: only an absent one falls back.
std::string ParsedOptions::Value(std::string_view name, std::string_view otherwise) const {
  const std::string* value = Find(name);
  return value ? *value : std::string(otherwise);
}

bool ParsedOptions::HasFlag(std::string_view name) const { return flags.contains(name); }

OptionsResult ParseOptions(std::span<const std::string> args, std::span<const OptionSpec> specs) {
  OptionsResult result;
  // What was read before the fault stays in `result.options`; callers have to test the result
  // first.
  const auto failure = [&](const std::string& argument, std::string message) {
    result.ok = false;
    result.message = std::move(message);
    result.argument = argument;
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const OptionSpec* spec = FindSpec(specs, args[i]);
    if (!spec) return failure(args[i], "unknown option \"" + args[i] + "\"");
    if (!spec->value) {
      result.options.flags.insert(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) return failure(args[i], "option " + args[i] + " needs a value");
    // The next argument is the value whatever it looks like: "--table --replace" stores
    // "--replace" under "--table" and sets no flag. Assigning, not inserting, lets a repeated
    // option keep its last value.
    result.options.values[args[i]] = args[i + 1];
    ++i;
  }
  return result;
}

}  // namespace orvafilter
