// orvafilter: the command-line tool over the library. Dispatches to the registered commands.
#include <cstring>
#include <exception>
#include <new>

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

// Returns the exit status 2, so that a command can end with `return Fail(...)`.
int Fail(const std::string& message) {
  std::fprintf(stderr, "orvafilter: %s\n", message.c_str());
  return 2;
}

// Returns 0: a warning alone does not make the command fail.
int Warn(const std::string& message) {
  std::fprintf(stderr, "orvafilter: warning: %s\n", message.c_str());
  return 0;
}

namespace {

// The stream decides the status: help that was asked for goes to stdout and gives 0, a missing
// command goes to stderr and gives 2.
int PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: orvafilter COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const Command& command : Commands()) std::fprintf(out, "  %s\n      %s\n", command.synopsis, command.summary);
  return out == stdout ? 0 : 2;
}

int Dispatch(int argc, char** argv) {
  if (argc < 2) return PrintUsage(stderr);
  if (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) return PrintUsage(stdout);
  // Drops the program and command names. As argc is at least 2 here, the range is valid, and empty
  // when the command stands alone.
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const Command& command : Commands())
    if (std::strcmp(command.name, argv[1]) == 0) return command.run(args);
  return Fail(std::string("unknown command \"") + argv[1] + "\"; see orvafilter help");
}

}  // namespace
}  // namespace orvafilter

// No exception leaves the tool: what a command did not foresee still ends with a message.
int main(int argc, char** argv) {
  using orvafilter::Fail;
  // std::bad_alloc derives from std::exception, so its handler has to come first to be reached.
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
