// Whole-file reading over POSIX calls, so that a directory or a read error is an error code
// with its reason rather than a stream state or an exception.
#include "platform/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace orva {
namespace {

// Reads files through POSIX calls and turns each failure into a Result that carries the path and
// the reason. ReadWholeFile holds its descriptor in this class, so every return closes it, while
// FileReader owns its own until destruction and needs a successful Open before Read.
// CheckStorageFile opens nothing and judges a path from its status alone. Reads interrupted by a
// signal are repeated.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (m_descriptor >= 0) ::close(m_descriptor);
  }
  int Get() const { return m_descriptor; }

 private:
  int m_descriptor;
};

}  // namespace

Result ReadWholeFile(const std::string& path, std::string& text) {
  text.clear();
  const std::string cannotRead = path + ": cannot read the file";
  // Takes errno by value, so the clean-up before SystemFailure cannot change the reported error.
  const auto systemFailure = [&](int error) {
    text.clear();
    return SystemFailure(cannotRead, error);
  };
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return systemFailure(errno);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return systemFailure(errno);
  // Opening a directory for reading succeeds, so it has to be recognised by its status.
  if (S_ISDIR(status.st_mode)) return systemFailure(EISDIR);
  try {
    // A regular file's size is known; a pipe grows the text as it comes.
    std::size_t chunk = S_ISREG(status.st_mode) && status.st_size > 0 ? std::size_t(status.st_size) + 1 : 65536;
    std::size_t length = 0;
    for (;;) {
      // `length` counts the bytes read and text.size() is the room. A pipe starts with 65,536;
      // after a read of 4,096 only 61,440 are free, so the text grows to 69,632. The status size
      // is just a first guess, as reading goes on until a read returns 0.
      if (text.size() - length < chunk) text.resize(length + chunk);
      const ssize_t read = ::read(file.Get(), text.data() + length, text.size() - length);
      if (read < 0 && errno == EINTR) continue;
      if (read < 0) return systemFailure(errno);
      if (read == 0) break;
      length += std::size_t(read);
      chunk = 65536;
    }
    text.resize(length);
  } catch (const std::bad_alloc&) {
    text.clear();
    const std::string size = S_ISREG(status.st_mode) ? " for its " + std::to_string(status.st_size) + " bytes" : "";
    return {false, cannotRead + ": not enough memory" + size};
  }
  return {};
}

FileReader::~FileReader() {
  if (m_descriptor >= 0) ::close(m_descriptor);
}

Result FileReader::Open(const std::string& path) {
  m_path = path;
  const std::string cannotRead = path + ": cannot read the file";
  m_descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_descriptor < 0) return SystemFailure(cannotRead, errno);
  struct stat status {};
  if (::fstat(m_descriptor, &status) != 0) return SystemFailure(cannotRead, errno);
  if (S_ISDIR(status.st_mode)) return SystemFailure(cannotRead, EISDIR);
  // A size of 0 can therefore mean an empty file as well as a pipe.
  m_size = S_ISREG(status.st_mode) ? std::uint64_t(status.st_size) : 0;
  return {};
}

Result FileReader::Read(char* buffer, std::size_t size, std::size_t& read) {
  read = 0;
  // One call may deliver less than asked, for example from a pipe, so it is repeated until the
  // buffer is full or the file ends. After an error `read` still counts the bytes that did arrive.
  while (read < size) {
    const ssize_t got = ::read(m_descriptor, buffer + read, size - read);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return SystemFailure(m_path + ": cannot read the file", errno);
    if (got == 0) break;
    read += std::size_t(got);
  }
  return {};
}

Result CheckStorageFile(const std::string& path) {
  const std::string cannotUse = "cannot use the filter file " + path;
  const auto systemFailure = [&](int error) { return SystemFailure(cannotUse, error); };
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return systemFailure(EISDIR);
    return ::access(path.c_str(), R_OK) == 0 ? Result{} : systemFailure(errno);
  }
  // Only a missing file may pass from here on, since it can be created later; other errors, such
  // as a forbidden directory on the way, are final.
  if (errno != ENOENT) return systemFailure(errno);
  const std::size_t slash = path.rfind('/');
  // "a.flt" gives ".", "/a.flt" gives "/" and "/x/a.flt" gives "/x".
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
    return {false, cannotUse + ": its directory does not exist"};
  return {};
}

}  // namespace orva
