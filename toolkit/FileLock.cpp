// CFileLock over F_OFD_SETLKW on the whole lock file; the record is 20 decimal digits and a
// line break at its start.
#include "toolkit/FileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "toolkit/AtomicFile.h"

namespace orva {
namespace {

// Takes a whole-file write lock on a file beside the resolved target and holds it through an open
// descriptor until destruction. A negative descriptor means that the lock is not held, and both
// record methods test it before any file access.
constexpr std::size_t kRecordDigits = 20;

}  // namespace

CFileLock::CFileLock(const std::string& path) {
  const std::string lockPath = ResolveLinks(path) + "-lock";
  m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (m_fd < 0) {
    m_failure = SystemFailure(path + ": cannot take the lock of the file", errno);
    return;
  }
  // Zeroed start and length cover the file from its first byte to its end, however it grows; this
  // lock type also requires a zero l_pid.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  int locked = -1;
  do {
    locked = ::fcntl(m_fd, F_OFD_SETLKW, &whole);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    m_failure = SystemFailure(path + ": cannot take the lock of the file", errno);
    ::close(m_fd);
    m_fd = -1;
  }
}

CFileLock::~CFileLock() {
  if (m_fd >= 0) ::close(m_fd);
}

unsigned long long CFileLock::Record() const {
  char text[kRecordDigits + 1] = {};
  if (m_fd < 0 || ::pread(m_fd, text, kRecordDigits, 0) != ssize_t(kRecordDigits)) return 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // Twenty digits hold the largest 64-bit value, 18446744073709551615; a record with any other
  // character among them reads as 0.
  return end == text + kRecordDigits ? value : 0;
}

bool CFileLock::SetRecord(unsigned long long value) {
  char text[kRecordDigits + 2];
  std::snprintf(text, sizeof text, "%020llu\n", value);
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  const ssize_t written = ::pwrite(m_fd, text, kRecordDigits + 1, 0);
  if (written >= 0 && written != ssize_t(kRecordDigits + 1)) errno = EIO;
  return written == ssize_t(kRecordDigits + 1);
}

}  // namespace orva
