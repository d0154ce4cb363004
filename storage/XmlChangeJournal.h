// CXmlChangeJournal: what the XML storage changed in its document since Open, one change per
// filter (its rubric, as the name folds, and its identifier): saved, deleted or renamed. At
// Close the storage applies the changes, under the file's lock, to the document as it is on disk
// by then, so that what other processes wrote in between stays. A later save or delete of a
// filter replaces its earlier change; saves stay in the order of their last save, the order in
// which saved filters come at the end of their rubrics.
#pragma once

#include <list>
#include <map>
#include <string>
#include <utility>

#include "platform/CString.h"
#include "platform/Win32Types.h"
#include "toolkit/KXMLElement.h"

class CXmlChangeJournal {
 public:
  // One save, delete or rename of a filter.
  struct Change {
    // What was done.
    enum class Kind { kSaved, kDeleted, kRenamed };
    Kind kind;       // what was done
    CString rubric;  // as the caller named it when the change was made
    UINT id;         // the filter's identifier
    KXMLElement saved;  // kSaved: the filter's element in the storage's document
    CString name;       // kRenamed: the new name
  };

  CXmlChangeJournal() = default;
  // Copies keep the changes; the storage copying its document rebinds their elements.
  CXmlChangeJournal(const CXmlChangeJournal& other);
  CXmlChangeJournal& operator=(const CXmlChangeJournal& other);

  // Records a save (with the filter's element) or a delete of filter `id` of `rubric`.
  void Saved(const CString& rubric, UINT id, const KXMLElement& filter);
  void Deleted(const CString& rubric, UINT id);
  // A filter saved since Open carries its new name in its saved element already.
  void Renamed(const CString& rubric, UINT id, const CString& name);

  // Whether a change was recorded, forgetting every change, and the changes in their order.
  bool IsEmpty() const { return m_changes.empty(); }
  void Clear();
  const std::list<Change>& Changes() const { return m_changes; }
  // Gives every saved change the element that `find` returns for it (after a document copy).
  template <typename FindSaved>
  void RebindSaved(FindSaved find) {
    for (Change& change : m_changes)
      if (change.kind == Change::Kind::kSaved) change.saved = find(change);
  }

 private:
  using Key = std::pair<std::string, UINT>;
  // Forgets the filter's earlier change, if any.
  void Forget(const Key& key);
  void Append(const Key& key, Change change);

  std::list<Change> m_changes;
  std::map<Key, std::list<Change>::iterator> m_byFilter;
};
