// CFileLock over F_OFD_SETLKW on the first byte of the lock file, checked against the file at
// its path by device and inode; the record is 20 decimal digits and a line break at its start.
#include "toolkit/FileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "toolkit/AtomicFile.h"

namespace orva {
namespace {

constexpr std::size_t kRecordDigits = 20;
constexpr int kAttempts = 10000;

// The lock (F_WRLCK) or unlock (F_UNLCK) of the one byte at `offset`.
struct flock OneByte(long long offset, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = off_t(offset);
  lock.l_len = 1;
  return lock;
}

}  // namespace

int SetByteLock(int fd, long long offset, short type) {
  struct flock lock = OneByte(offset, type);
  return ::fcntl(fd, F_OFD_SETLK, &lock);
}

CFileLock::CFileLock(const std::string& path) : m_lockPath(ResolveLinks(path) + "-lock") {
  // Each turn finds a lock file deleted or replaced between its open and its lock; one that is
  // deleted faster than the lock can be taken is given up on after many turns.
  int error = EAGAIN;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    m_fd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) {
      error = errno;
      break;
    }
    struct flock writers = OneByte(0, F_WRLCK);
    int locked = -1;
    do {
      locked = ::fcntl(m_fd, F_OFD_SETLKW, &writers);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      error = errno;
      break;
    }
    if (StillHeld()) return;
    ::close(m_fd);
    m_fd = -1;
  }
  m_failure = SystemFailure(path + ": cannot take the lock of the file", error);
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool CFileLock::StillHeld() const {
  struct stat held {};
  struct stat atPath {};
  return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && ::stat(m_lockPath.c_str(), &atPath) == 0 &&
         held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino;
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
