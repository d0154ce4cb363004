// Atomic replacement of a file: the new contents go to a temporary file beside it, which is
// flushed to disk and renamed over the old one, and the directory is flushed. A reader, or a
// crash at any moment, sees the old file or the new one, whole; never a mixture.
#pragma once

#include <string>
#include <string_view>

namespace orva {

// Replaces (or creates) the file at `path` (UTF-8) with `contents`. A replaced file keeps its
// permission bits; a new one gets 0666 less the umask. On failure the old file is untouched, the
// temporary file is removed, and the result is false. False also when the directory
// cannot be flushed after the rename (the new file is then in place but maybe not durable).
bool ReplaceFileAtomically(const std::string& path, std::string_view contents);

}  // namespace orva
