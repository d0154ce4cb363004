// Reading a file that a person names (a dictionary file, a record file, a filter file), whole
// or piece by piece: a missing file, a directory, an unreadable file or one too large for
// memory is told apart in the message, and nothing throws. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Result.h"

namespace orva {

// Reads the file at `path` into `text`. On failure leaves `text` empty; the message is "PATH:
// cannot read the file: " and the reason ("No such file or directory", "Is a directory",
// "Permission denied", "not enough memory for its N bytes", ...), with the errno where a
// system call failed.
Result ReadWholeFile(const std::string& path, std::string& text);

// A file read piece by piece in the order of its bytes, with ReadWholeFile's messages.
class FileReader {
 public:
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();

  Result Open(const std::string& path);
  // Fills `buffer` with up to `size` bytes, fewer only at the file's end; `read` says how many.
  Result Read(char* buffer, std::size_t size, std::size_t& read);
  // The size of a regular file, else 0 (a pipe).
  std::uint64_t Size() const { return m_size; }

 private:
  std::string m_path;
  int m_descriptor = -1;
  std::uint64_t m_size = 0;
};

// Whether `path` (UTF-8) can name a file that is read when it exists and written later (a
// filter file). When it cannot, the message is "cannot use the filter file PATH: " and the reason
// ("Is a directory", "Permission denied", "its directory does not exist", ...), with the errno
// where a system call said so.
Result CheckStorageFile(const std::string& path);

}  // namespace orva
