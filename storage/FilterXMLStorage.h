// CFilterXMLStorage: the storage that keeps the filters of every rubric in one XML file. Open
// reads the file (or starts a new document), every operation works on the document in memory,
// and Close (or the destructor) writes the whole file back, replacing it atomically.
#pragma once

#include "storage/FilterStorage.h"
#include "storage/XmlFilterIndex.h"
#include "toolkit/KXMLReader.h"

class ORVA_EXPORT CFilterXMLStorage : public CFilterStorage {
 public:
  // Not opened, with an empty path.
  CFilterXMLStorage();
  // Copy the opened flag, the document and the path.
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
  // Writes the document; on success the storage is closed, on failure it stays opened with its
  // document (a later Close tries again) and the file on disk is untouched.
  void Close() override;
  // `id` 0, or an identifier not stored, gets a new identifier from the document-wide counter;
  // a stored filter is replaced and moves to the end of its rubric. Fails, changing nothing,
  // for a tree deeper than the storable depth.
  int SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) override;
  // `rubricItem` and `relations` are not used: the tree is not prepared.
  CCondition* LoadFilter(const CString& rubric, UINT& id, DRubric* rubricItem,
                         CRelationsArray* relations) override;
  int DeleteFilter(const CString& rubric, UINT id) override;
  // Stores `name` even when it is empty; the automatic-name flag is not touched.
  int RenameFilter(const CString& rubric, UINT id, const CString& name) override;
  int LockFilter(UINT id) override;
  void UnlockFilter(UINT id) override;
  int EnumFilters(int index, const CString& rubric, CString& name, UINT& id) override;

 private:
  // The rubric's element, appended to the root when no rubric matches (even for a read).
  KXMLElement FindRubricElement(const CString& rubric);
  UINT AllocateIdentifier();

  KXMLReader m_reader;
  CString m_path;
  // Handles into m_reader's document; never copied with it.
  CXmlFilterIndex m_index;
};
