// CFilterXMLStorage: the storage that keeps the filters of every rubric in one XML file. Open
// reads the file (or starts a new document), every operation works on the document in memory,
// and Close (or the destructor) writes what this storage changed, replacing the file atomically.
// Several processes may use one file at once: Close applies this storage's changes, under the
// file's lock, to the file as it is then, and new identifiers are handed out under that lock.
#pragma once

#include <memory>

#include "storage/FilterStorage.h"

class ORVA_EXPORT CFilterXMLStorage : public CFilterStorage {
 public:
  // Not opened, with an empty path.
  CFilterXMLStorage();
  // Copy the opened flag, the document, the path and the changes not yet written: each copy's
  // Close applies them, and applying them again changes nothing more.
  CFilterXMLStorage(const CFilterXMLStorage& other);
  CFilterXMLStorage& operator=(const CFilterXMLStorage& other);
  // Close(), then releases the document.
  ~CFilterXMLStorage() override;

  // `arg` is the file path, a zero-terminated Windows-1252 text. An existing file is read; a
  // file that cannot be parsed, or whose root is not "ORVAFilters", fails the Open and leaves
  // the storage as it was, as does an existing file whose name holds one of * ? " < > | (such
  // names are not searched, so the file would be replaced at Close). Without a file a new
  // document is started; nothing is written yet.
  int Open(void* const arg) override;
  // The same Open from a path (Windows-1252) without the cast the storages' common form needs:
  // `storage.Open("filters.xml")`. The path is only read.
  int Open(const char* path) { return Open(static_cast<void*>(const_cast<char*>(path))); }
  // Without changes since Open nothing is written: the file stays as it was, or missing. Else,
  // holding the file's lock, reads the file as it is now (or starts a new document when it is
  // gone), applies the saves, deletes and renames of this storage to it, and replaces it; a
  // symbolic link stays and its target is replaced. On success the storage is closed; on
  // failure (the file cannot be written, is no longer a filter document, or its lock cannot
  // be taken) it stays opened with its document and its changes (a later Close tries again)
  // and the file is untouched; LastResult says why, with the errno of the failed system call.
  void Close() override;
  // `id` 0, or an identifier not stored, gets a new identifier: never 0, never one that a
  // filter of the file holds or that another storage handed out (from the document-wide
  // counter, under the file's lock; once it is at the end of the range, the lowest free one). A stored filter is replaced and moves to the end of its
  // rubric. Fails, changing nothing, for a tree deeper than the storable depth, for a rubric,
  // condition or variable name that the file cannot hold (a control character), and when no
  // identifier is left or the lock beside the file cannot be taken; LastResult says why.
  int SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) override;
  // `rubricItem` and `relations` are not used: the tree is not prepared. Reads (this one,
  // EnumFilters, LockFilter) change nothing, not even by adding a rubric.
  CCondition* LoadFilter(const CString& rubric, UINT& id, DRubric* rubricItem,
                         CRelationsArray* relations) override;
  // Refused while another storage holds the filter's lock.
  int DeleteFilter(const CString& rubric, UINT id) override;
  // Stores `name` even when it is empty; the automatic-name flag is not touched. Fails,
  // changing nothing, for a name that the file cannot hold (a control character).
  int RenameFilter(const CString& rubric, UINT id, const CString& name) override;
  // The lock is a byte of the lock file beside the file, at the identifier's offset: another
  // storage on the file (in this process or another) cannot lock, delete or rename the filter
  // until it is given back or its holder ends. Closing gives back every lock.
  int LockFilter(UINT id) override;
  void UnlockFilter(UINT id) override;
  int EnumFilters(int index, const CString& rubric, CString& name, UINT& id) override;

 private:
  // The document and its path, the index into it, the journal of changes, the identifier
  // allocator and the locks: what the storage's source alone needs to know the form of.
  struct Impl;
  // The refusal of `what` to filter `id` when another storage holds its lock or the file's mode
  // lets this user not write it; 1 when neither.
  int MayChange(const char* what, UINT id);

  std::unique_ptr<Impl> m_impl;
};
