// "-" as a file name: standard input where a command reads a file, standard output where it
// writes one.
#pragma once

#include <string>

namespace orvafilter {

inline bool IsStandardStream(const std::string& path) { return path == "-"; }

// The path that reads `path`: the process's standard input for "-".
inline std::string InputPath(const std::string& path) { return IsStandardStream(path) ? "/dev/stdin" : path; }

}  // namespace orvafilter
