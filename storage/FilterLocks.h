// CFilterLocks: the per-filter locks of a storage whose place has no row locks of its own (an
// XML file, the registry hive): an open-file-description lock on one byte of a lock file per
// filter, so that a lock dies with the process that holds it and two storages (in two processes,
// or in one) exclude each other. A copy holds no lock; it locks through a descriptor of its own.
#pragma once

#include <set>
#include <string>

#include "platform/Export.h"
#include "platform/Win32Types.h"

namespace orva {

class ORVA_EXPORT CFilterLocks {
 public:
  CFilterLocks() = default;
  CFilterLocks(const CFilterLocks& other);
  CFilterLocks& operator=(const CFilterLocks& other);
  ~CFilterLocks();

  // Gives back every lock and locks from now on in the lock file `path` (created when missing)
  // at the bytes from `base` on, one per identifier.
  void Place(const std::string& path, long long base);
  // True when this holder holds the lock of `id` now (also when it did already); false with errno
  // EAGAIN while another holder has it, or the system's reason when the lock file cannot be used.
  bool Lock(UINT id);
  void Unlock(UINT id);
  // Whether another holder has the lock of `id` now; false when none has or it cannot be told.
  bool HeldByAnother(UINT id);
  // Gives back every lock.
  void Clear();

 private:
  bool OpenLockFile();

  std::string m_path;
  long long m_base = 0;
  int m_fd = -1;
  std::set<UINT> m_held;
};

}  // namespace orva
