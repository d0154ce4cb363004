// CFilterRegistryStorage: filters kept as trees of registry keys under
// HKEY_CURRENT_USER\Software\ORVA\<application>\Filters, one key per condition. Every operation
// opens the keys it needs and closes them again; only the root key stays open. Written at once:
// each save, delete and rename is one transaction of the hive, stored whole or not at all (a
// crash, a full disk or a failed write leaves the filter as it was, and the result says so).
#pragma once

#include <string>

#include "platform/Registry.h"
#include "storage/FilterStorage.h"

class ORVA_EXPORT CFilterRegistryStorage : public CFilterStorage {
 public:
  // Not opened, no key.
  CFilterRegistryStorage();
  // Constructs and opens with the application name.
  explicit CFilterRegistryStorage(const CString& application);
  // A copy of an opened storage works on the same root key through a handle of its own, so
  // closing one copy leaves the other usable.
  CFilterRegistryStorage(const CFilterRegistryStorage& other);
  CFilterRegistryStorage& operator=(const CFilterRegistryStorage& other);
  ~CFilterRegistryStorage() override;

  // `arg` is the application name, a zero-terminated text; it is used as a key name, never as a
  // format. Creates the root key; the result is the new opened flag.
  int Open(void* const arg) override;
  void Close() override;
  // A new filter (`id` 0) gets the rubric's "LastIndex" + 1, or the next number whose key is
  // free. A tree deeper than the storable depth, or with a name or variable of 1024 bytes or
  // more (which could not be read back), is refused before anything is written.
  int SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) override;
  // Sub-conditions load in the numeric order of their key names; a tree deeper than the storable
  // depth loads down to that depth. Values of the wrong type or size count as missing.
  CCondition* LoadFilter(const CString& rubric, UINT& id, DRubric* rubricItem, CRelationsArray* relations) override;
  // Delete and rename are refused while another storage holds the filter's lock.
  int DeleteFilter(const CString& rubric, UINT id) override;
  // An empty name keeps the stored name and switches the filter to automatic naming; a name of
  // 1024 bytes or more is refused.
  int RenameFilter(const CString& rubric, UINT id, const CString& name) override;
  // The lock is a byte of the lock file beside the hive ("HIVE-filterlocks"), at an offset of
  // the application and the identifier (the same identifier in two rubrics of one application
  // shares it): another storage (in this process or another) cannot lock, delete or rename the
  // filter until it is given back or its holder ends. Closing gives back every lock.
  int LockFilter(UINT id) override;
  void UnlockFilter(UINT id) override;
  // Filters in the registry's subkey order.
  int EnumFilters(int index, const CString& rubric, CString& name, UINT& id) override;

 private:
  // The result of the operation `what` ("delete filter 7") that ended with `error`.
  static orva::Result ResultOf(const std::string& what, LONG error);

  HKEY m_root = nullptr;
  orva::CFilterLocks m_locks;
};
