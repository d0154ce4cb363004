// The "--threads N" option of the commands that read record files: how many threads parse and
// evaluate, by default as many as the cores this process may run on.
#pragma once

#include <string>

#include "apps/orvafilter/Options.h"

namespace orvafilter {

// The cores the process may run on (its affinity mask), at least 1.
unsigned AvailableCores();

// Reads "--threads" of `given` into `threads` (AvailableCores() when not given); on failure the
// message says the value is no number of threads.
orva::Result ReadThreadCount(const ParsedOptions& given, unsigned& threads);

}  // namespace orvafilter
