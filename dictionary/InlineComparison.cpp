// The table of inline comparisons by Test function, filled while the library loads.
#include "dictionary/InlineComparison.h"

#include <vector>

namespace orva {
namespace {

// Keeps one list of Test and comparison pairs, searched linearly by function pointer; as a
// function-local static it is built on first use, so static initialisers can register in whatever
// order they run.
std::vector<SInlineRegistration>& Registrations() {
  static std::vector<SInlineRegistration> registrations;
  return registrations;
}

}  // namespace

void RegisterInlineComparisons(const SInlineRegistration* registrations, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    bool replaced = false;
    for (SInlineRegistration& known : Registrations())
      if (known.test == registrations[i].test) {
        known = registrations[i];
        replaced = true;
      }
    if (!replaced) Registrations().push_back(registrations[i]);
  }
}

// The result points into the vector, which a later registration may move or overwrite.
const SInlineComparison* FindInlineComparison(RelTestFunction test) {
  for (const SInlineRegistration& known : Registrations())
    if (known.test == test) return &known.comparison;
  return nullptr;
}

}  // namespace orva
