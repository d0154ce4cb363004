// The default thread count from sched_getaffinity: a process confined to some cores (a
// container, taskset) runs as many threads as it has cores, not as the machine has.
#include "apps/orvafilter/ThreadCount.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <thread>

namespace orvafilter {

namespace {

// More threads than this buy nothing for a file read and cost memory for their blocks.
constexpr unsigned kMostThreads = 256;

}  // namespace

unsigned AvailableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return unsigned(std::max(1, CPU_COUNT(&cores)));
  return std::max(1u, std::thread::hardware_concurrency());
}

orva::Result ReadThreadCount(const ParsedOptions& given, unsigned& threads) {
  const std::string* text = given.Find("--threads");
  if (!text) {
    threads = AvailableCores();
    return {};
  }
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (text->empty() || error != std::errc() || end != text->data() + text->size() || value == 0 || value > kMostThreads)
    return {false, "--threads \"" + *text + "\" is not a number of threads from 1 to " + std::to_string(kMostThreads)};
  threads = value;
  return {};
}

}  // namespace orvafilter
