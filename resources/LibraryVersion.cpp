// The run-time version of the library: the numbers of the headers it was built with, kept in
// the shared library so that a host can compare them with the headers it was built with.
#include <orvafilters/Version.h>

namespace orva {

int LibraryVersion() noexcept { return ORVAFILTERS_VERSION; }

const char* LibraryVersionString() noexcept { return ORVAFILTERS_VERSION_STRING; }

}  // namespace orva
