// Reading a whole file that a person names (a dictionary file, a record file, a filter file): a
// missing file, a directory, an unreadable file or one too large for memory is told apart in
// the message, and nothing throws. Any thread.
#pragma once

#include <string>

#include "platform/Result.h"

namespace orva {

// Reads the file at `path` into `text`. On failure leaves `text` empty; the message is "PATH:
// cannot read the file: " and the reason ("No such file or directory", "Is a directory",
// "Permission denied", "not enough memory for its N bytes", ...), with the errno where a
// system call failed.
Result ReadWholeFile(const std::string& path, std::string& text);

// Whether `path` (UTF-8) can name a file that is read when it exists and written later (a
// filter file). When it cannot, the message is "cannot use the filter file PATH: " and the reason
// ("Is a directory", "Permission denied", "its directory does not exist", ...), with the errno
// where a system call said so.
Result CheckStorageFile(const std::string& path);

}  // namespace orva
