// CFilterLocks over F_OFD_SETLK and F_OFD_GETLK on one byte per identifier; the descriptor opens
// at the first lock and closes with the last.
#include "storage/FilterLocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "toolkit/FileLock.h"

namespace orva {

// Keeps in m_held the identifiers this holder has locked, and one descriptor open while there are
// any. Lock opens the file on demand; Unlock of the last identifier and a failed first Lock close
// it through Clear. A copy takes only the place.
CFilterLocks::CFilterLocks(const CFilterLocks& other) : m_path(other.m_path), m_base(other.m_base) {}

CFilterLocks& CFilterLocks::operator=(const CFilterLocks& other) {
  // Place drops all locks, so self-assignment must not reach it.
  if (this != &other) Place(other.m_path, other.m_base);
  return *this;
}

CFilterLocks::~CFilterLocks() { Clear(); }

void CFilterLocks::Place(const std::string& path, long long base) {
  Clear();
  m_path = path;
  m_base = base;
}

bool CFilterLocks::OpenLockFile() {
  if (m_fd < 0) m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  return m_fd >= 0;
}

bool CFilterLocks::Lock(UINT id) {
  if (m_held.count(id)) return true;
  if (!OpenLockFile()) return false;
  if (SetByteLock(m_fd, m_base + id, F_WRLCK) != 0) {
    // fcntl may report a conflict as either code; LockThrough tests only for EAGAIN.
    if (errno == EACCES) errno = EAGAIN;
    if (m_held.empty()) Clear();
    return false;
  }
  m_held.insert(id);
  return true;
}

void CFilterLocks::Unlock(UINT id) {
  if (!m_held.erase(id)) return;
  SetByteLock(m_fd, m_base + id, F_UNLCK);
  if (m_held.empty()) Clear();
}

bool CFilterLocks::HeldByAnother(UINT id) {
  if (m_held.count(id)) return false;
  const bool opened = m_fd >= 0;
  // Only an existing lock file can hold another's lock.
  if (!opened) m_fd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
  if (m_fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  // With base 4294967296, identifier 7 is byte 4294967303.
  probe.l_start = off_t(m_base + id);
  probe.l_len = 1;
  // The kernel sets l_type to F_UNLCK when nothing blocks the probed write lock.
  const bool held = ::fcntl(m_fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  if (!opened) Clear();
  return held;
}

void CFilterLocks::Clear() {
  m_held.clear();
  // Closing the descriptor releases its remaining locks.
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

}  // namespace orva
