// CFilterStorage: the abstract store of named filters per rubric (registry, XML file, database
// table). Every operation of a storage that is not opened fails at once. A tree returned by
// LoadFilter belongs to the caller; a tree given to SaveFilter stays the caller's. Why an
// operation failed is the storage's LastResult.
#pragma once

#include <cerrno>
#include <string>

#include "platform/CString.h"
#include "platform/Result.h"
#include "storage/FilterLocks.h"
#include "platform/Win32Types.h"

class CCondition;
class CRelationsArray;
class DRubric;

class ORVA_EXPORT CFilterStorage {
 public:
  // Not opened; a copy takes the opened flag and the last result.
  CFilterStorage() = default;
  CFilterStorage(const CFilterStorage& other) = default;
  CFilterStorage& operator=(const CFilterStorage& other) = default;

  // Slots in their order; every concrete storage overrides all of them.
  virtual ~CFilterStorage() = default;
  // Non-zero when opened; `arg` is the concrete storage's (application name, file path, table).
  virtual int Open(void* const arg) = 0;
  virtual void Close() = 0;
  // `id` 0 creates a new filter and receives its identifier; otherwise replaces that filter whole.
  virtual int SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) = 0;
  // `id` 0 loads the rubric's first filter and receives its identifier; null when none.
  virtual CCondition* LoadFilter(const CString& rubric, UINT& id, DRubric* rubricItem,
                                 CRelationsArray* relations) = 0;
  virtual int DeleteFilter(const CString& rubric, UINT id) = 0;
  virtual int RenameFilter(const CString& rubric, UINT id, const CString& name) = 0;
  // Non-zero when the filter may be edited.
  virtual int LockFilter(UINT id) = 0;
  virtual void UnlockFilter(UINT id) = 0;
  // Non-zero when entry `index` of the rubric exists; fills its name and identifier.
  virtual int EnumFilters(int index, const CString& rubric, CString& name, UINT& id) = 0;

  // Non-zero while the storage is opened.
  int IsOpened() const { return m_opened; }
  // How the last Open, Close, SaveFilter, DeleteFilter, RenameFilter or LockFilter went: ok when
  // it succeeded, else a message (UTF-8) naming the file, database or hive and the true reason
  // (read-only, busy past the timeout, disk full, held by another user, a text the storage
  // cannot hold, no identifier left), with the errno of a failed system call where there is one.
  const orva::Result& LastResult() const { return m_lastResult; }
  // Whether the last operation was refused because another process or user holds the filter's
  // lock (LastResult then says which filter).
  bool LastRefusedForLock() const { return m_refusedForLock; }

 protected:
  // Records the outcome of an operation as LastResult; returns non-zero exactly when it is ok,
  // so that an operation can end with `return Concluded(...)`.
  int Concluded(orva::Result result) {
    m_lastResult = std::move(result);
    m_refusedForLock = false;
    return m_lastResult.ok ? 1 : 0;
  }
  // The refusal of `what` ("delete filter 7") in `where` because another holds the lock.
  int RefusedForLock(const std::string& where, const std::string& what) {
    Refused(where, what, "another user is editing it", EAGAIN);
    m_refusedForLock = true;
    return 0;
  }
  // A failure naming `where` (a file, a database, the hive): "WHERE: cannot WHAT: REASON".
  int Refused(const std::string& where, const std::string& what, const std::string& reason, int systemError = 0) {
    return Concluded({false, where + ": cannot " + what + ": " + reason, systemError});
  }

  // LockFilter and a refusal of a change for a storage that locks through `locks`, in `where`.
  int LockThrough(orva::CFilterLocks& locks, const std::string& where, UINT id);
  int RefusedWhileLocked(orva::CFilterLocks& locks, const std::string& where, const char* what, UINT id) {
    return locks.HeldByAnother(id) ? RefusedForLock(where, what + (" filter " + std::to_string(id))) : 1;
  }

  int m_opened = 0;           // what IsOpened returns; set by each storage's Open and Close
  orva::Result m_lastResult;  // what LastResult returns; set through Concluded
  bool m_refusedForLock = false;
};

inline int CFilterStorage::LockThrough(orva::CFilterLocks& locks, const std::string& where, UINT id) {
  if (!m_opened) return 0;
  if (locks.Lock(id)) return Concluded({});
  if (errno == EAGAIN) return RefusedForLock(where, "edit filter " + std::to_string(id));
  return Concluded(orva::SystemFailure(where + ": cannot lock filter " + std::to_string(id), errno));
}
