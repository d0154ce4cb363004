// Reading a whole file that a person names (a dictionary file, a record file, a filter file): a
// missing file, a directory, an unreadable file or one too large for memory is told apart in
// the message, and nothing throws. Any thread.
#pragma once

#include <string>

namespace orva {

// Reads the file at `path` into `text`. On failure returns false, leaves `text` empty and sets
// `error` to "cannot read the file: " and the reason ("No such file or directory", "Is a
// directory", "Permission denied", "not enough memory for its N bytes", ...).
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);

// Why `path` cannot name a file that is read when it exists and written later (a filter file):
// "Is a directory", "Permission denied", "its directory does not exist", ...; empty when it can.
std::string StorageFileProblem(const std::string& path);

}  // namespace orva
