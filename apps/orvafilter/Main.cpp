// orvafilter: the command-line tool over the library. Dispatches to the registered commands and
// prints the help of the tool and of each command.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>

#include <orvafilters/Version.h>

#include "apps/orvafilter/Command.h"

namespace orvafilter {

// The list is a function-local static, so it is built by the first call, whoever makes it.
// Registrations are constructed before main, in no fixed order between source files; a vector at
// namespace scope could be pushed to before its own constructor had run.
std::vector<Command>& MutableCommands() {
  static std::vector<Command> commands;
  return commands;
}

const std::vector<Command>& Commands() { return MutableCommands(); }

CommandRegistration::CommandRegistration(const Command& command) { MutableCommands().push_back(command); }

int Fail(const std::string& message) {
  std::fprintf(stderr, "orvafilter: %s\n", message.c_str());
  return kExitFailure;
}

int UsageError(const CommandUsage& usage, const std::string& message) {
  std::fprintf(stderr, "orvafilter: %s\nusage: orvafilter %s\nsee orvafilter %s --help\n", message.c_str(),
               usage.synopsis, usage.name);
  return kExitUsage;
}

// Returns 0: a warning alone does not make the command fail.
int Warn(const std::string& message) {
  std::fprintf(stderr, "orvafilter: warning: %s\n", message.c_str());
  return 0;
}

namespace {

constexpr const char* kExitStatus =
    "exit status: 0 success (also when no record matches, unless --fail-if-none), 1 a failure while working (a "
    "file, a storage, a record, a filter that does not resolve with --strict, a finding of check), 2 a usage error";

bool IsHelp(std::string_view argument) { return argument == "-h" || argument == "--help"; }

int PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: orvafilter COMMAND [ARGUMENTS]\n       orvafilter COMMAND --help\n       orvafilter --version\n\ncommands:\n");
  for (const Command& command : Commands())
    for (const CommandUsage& usage : command.usages) std::fprintf(out, "  %s\n      %s\n", usage.synopsis, usage.summary);
  std::fprintf(out, "\n%s\n", kExitStatus);
  return out == stdout ? kExitSuccess : kExitUsage;
}

void PrintCommandHelp(const CommandUsage& usage) {
  constexpr OptionSpec kHelp{"-h, --help", nullptr, "print this help and exit"};
  const auto shown = [](const OptionSpec& option) {
    return std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
  };
  std::size_t width = shown(kHelp).size();
  for (const OptionSpec& option : usage.options) width = std::max(width, shown(option).size());
  std::printf("usage: orvafilter %s\n\n%s\n\noptions:\n", usage.synopsis, usage.summary);
  const auto print = [&](const OptionSpec& option) {
    std::printf("  %-*s  %s\n", int(width), shown(option).c_str(), option.help);
  };
  for (const OptionSpec& option : usage.options) print(option);
  print(kHelp);
  std::printf("\nexample:\n  orvafilter %s\n\n%s\n", usage.example, kExitStatus);
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : Commands())
    if (name == command.name) return &command;
  return nullptr;
}

// The help of `command`, or of its action `action` when it has one of that name.
int PrintHelpOf(const Command& command, std::string_view action) {
  for (const CommandUsage& usage : command.usages)
    if (usage.name == std::string(command.name) + " " + std::string(action)) {
      PrintCommandHelp(usage);
      return kExitSuccess;
    }
  for (const CommandUsage& usage : command.usages) {
    if (&usage != command.usages.data()) std::printf("\n");
    PrintCommandHelp(usage);
  }
  return kExitSuccess;
}

int UnknownCommand(std::string_view name) {
  std::fprintf(stderr, "orvafilter: unknown command \"%.*s\"\nsee orvafilter help\n", int(name.size()), name.data());
  return kExitUsage;
}

int Dispatch(int argc, char** argv) {
  if (argc < 2) return PrintUsage(stderr);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args[0] == "--version" || args[0] == "-V") {
    // The tool's own version is the one it was built with; the library's, the one it runs on.
    std::printf("orvafilter %s\nlibrary orvafilters %s\n", ORVAFILTERS_VERSION_STRING, orva::LibraryVersionString());
    return kExitSuccess;
  }
  if (args[0] == "help" || IsHelp(args[0])) {
    if (args.size() == 1) return PrintUsage(stdout);
    const Command* command = FindCommand(args[1]);
    return command ? PrintHelpOf(*command, args.size() > 2 ? args[2] : "") : UnknownCommand(args[1]);
  }
  const Command* command = FindCommand(args[0]);
  if (!command) return UnknownCommand(args[0]);
  const std::span<const std::string> rest(args.begin() + 1, args.end());
  if (std::any_of(rest.begin(), rest.end(), [](const std::string& argument) { return IsHelp(argument); }))
    return PrintHelpOf(*command, rest.empty() ? "" : rest[0]);
  return command->run(rest);
}

}  // namespace
}  // namespace orvafilter

// No exception leaves the tool: what a command did not foresee still ends with a message.
int main(int argc, char** argv) {
  using orvafilter::Fail;
  // Output into a pipe whose reader has gone ends the tool quietly, by the signal, whatever the
  // parent left set.
  std::signal(SIGPIPE, SIG_DFL);
  try {
    return orvafilter::Dispatch(argc, argv);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  } catch (const std::exception& error) {
    return Fail(std::string("internal error: ") + error.what());
  } catch (...) {
    return Fail("internal error: an unknown exception");
  }
}
