// The result of the library's own operations that can fail for a reason a person must read
// (the dictionary and record files, the record databases): success, or a message that names
// the file, the line or the row, with the system's error number where a file call failed.
#pragma once

#include <string>

namespace orva {

struct Result {
  bool ok = true;
  // On failure what is wrong (UTF-8), naming the file, line or row; empty on success.
  std::string message;
  // The errno of the failed system call behind the failure, or 0.
  int systemError = 0;
  explicit operator bool() const { return ok; }
};

}  // namespace orva
