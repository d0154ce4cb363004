// How many rounds the long-running tests (killed writers, concurrent processes) run: a brief
// number in `make test`, ORVA_STRESS_ROUNDS when set (`make stress` sets a large one).
#pragma once

#include <cstdlib>

namespace orva::test {

// Returns ORVA_STRESS_ROUNDS when it holds a positive whole number, else `brief`.
inline int StressRounds(int brief) {
  const char* text = std::getenv("ORVA_STRESS_ROUNDS");
  if (!text) return brief;
  char* end = nullptr;
  long rounds = std::strtol(text, &end, 10);
  return (end != text && *end == '\0' && rounds > 0 && rounds < 1000000) ? static_cast<int>(rounds) : brief;
}

}  // namespace orva::test
