// CFileLock: the exclusive lock that every process writing one file takes, so that a writer
// reads, changes and replaces the file without another writer in between. It is an
// open-file-description lock on "FILE-lock" beside the file (beside the final target of a
// symbolic link, so that every name of the file shares it); the kernel drops it when its holder
// dies. A lock file deleted or replaced by another program (a cleanup job) while a process waits
// for it or takes it is noticed: the lock counts only on the file at the path, and is taken
// again there. A holder checks with StillHeld before its change becomes visible. The lock file
// also keeps a short record for its holders (see Record).
#pragma once

#include <string>

#include "platform/Result.h"

namespace orva {

// Sets (F_WRLCK) or clears (F_UNLCK) the open-file-description lock of the one byte at
// `offset` of the file open at `fd`, without waiting; 0 on success, else -1 with errno
// (EAGAIN or EACCES while another description holds it).
int SetByteLock(int fd, long long offset, short type);

class CFileLock {
 public:
  // Waits until the lock of the file at `path` (UTF-8) is held on the lock file that is at its
  // path then; the lock file is created when missing. Not held when it cannot be opened (a
  // missing or read-only directory).
  explicit CFileLock(const std::string& path);
  ~CFileLock();
  CFileLock(const CFileLock&) = delete;
  CFileLock& operator=(const CFileLock&) = delete;

  explicit operator bool() const { return m_fd >= 0; }
  // Whether the lock is held on the file that is at the lock file's path now: false once another
  // program deleted or replaced it, when a new comer may take the lock on the new file.
  bool StillHeld() const;
  // The descriptor of the lock file, for byte-range locks beside this one (see kFirstFreeOffset).
  int Descriptor() const { return m_fd; }
  // Offsets from here on are never locked by the writers' lock: others may lock bytes there.
  static constexpr long long kFirstFreeOffset = 1LL << 32;
  // Why the lock is not held ("PATH: cannot take the lock of the file: " and the system's reason,
  // with its errno); ok while it is held.
  const Result& Failure() const { return m_failure; }

  // A number that the holders of the lock keep between them, 0 until one is written (or when
  // the record is damaged). Written in one piece of fixed width, so that a holder killed at any
  // moment leaves the old number or the new one.
  unsigned long long Record() const;
  // False, with errno saying why, when the record could not be written.
  bool SetRecord(unsigned long long value);

 private:
  std::string m_lockPath;
  int m_fd = -1;
  Result m_failure;
};

}  // namespace orva
