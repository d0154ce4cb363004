// The result of the library's own operations that can fail for a reason a person must read
// (the dictionary, record, mapping and filter files, the record databases, the filter tables):
// success, or a message that names the file, the line or the row, with the system's error
// number where a file call failed. The tool and the demo host report through it too.
#pragma once

#include <string>
#include <system_error>
#include <utility>

namespace orva {

struct [[nodiscard]] Result {
  bool ok = true;
  // On failure what is wrong (UTF-8), naming the file, line or row; empty on success.
  std::string message;
  // The errno of the failed system call behind the failure, or 0.
  int systemError = 0;
  explicit operator bool() const { return ok; }
};

// The failure of a system call: `what` (naming the file), ": " and the system's text for
// `systemError`, which the result keeps.
inline Result SystemFailure(const std::string& what, int systemError) {
  return {false, what + ": " + std::generic_category().message(systemError), systemError};
}

// `failure` in a result type that extends Result with what a success gives, which stays empty.
template <typename Extended>
Extended FailureAs(Result failure) {
  Extended result{};
  static_cast<Result&>(result) = std::move(failure);
  return result;
}

}  // namespace orva
