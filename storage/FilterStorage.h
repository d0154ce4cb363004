// CFilterStorage: the abstract store of named filters per rubric (registry, XML file, database
// table). Every operation of a storage that is not opened fails at once. A tree returned by
// LoadFilter belongs to the caller; a tree given to SaveFilter stays the caller's.
#pragma once

#include "platform/CString.h"
#include "platform/Win32Types.h"

class CCondition;
class CRelationsArray;
class DRubric;

class ORVA_EXPORT CFilterStorage {
 public:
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

  int IsOpened() const { return m_opened; }

 protected:
  int m_opened = 0;
};
