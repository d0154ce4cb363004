// CXmlChangeJournal: a list of changes in order and a map from each filter to its change.
#include "storage/XmlChangeJournal.h"

#include "storage/XmlNameFolding.h"

CXmlChangeJournal::CXmlChangeJournal(const CXmlChangeJournal& other) { *this = other; }

CXmlChangeJournal& CXmlChangeJournal::operator=(const CXmlChangeJournal& other) {
  if (this == &other) return *this;
  Clear();
  // Appending one by one rebuilds the map: the other journal's iterators point into its own list
  // and cannot be copied.
  for (const Change& change : other.m_changes) Append({orva::FoldXmlName(change.rubric), change.id}, change);
  return *this;
}

void CXmlChangeJournal::Saved(const CString& rubric, UINT id, const KXMLElement& filter) {
  const Key key{orva::FoldXmlName(rubric), id};
  // Forgetting first moves a repeated save to the end: saving 1, 2, then 1 again leaves the order
  // 2, 1.
  Forget(key);
  Append(key, {Change::Kind::kSaved, rubric, id, filter, CString()});
}

void CXmlChangeJournal::Deleted(const CString& rubric, UINT id) {
  const Key key{orva::FoldXmlName(rubric), id};
  Forget(key);
  Append(key, {Change::Kind::kDeleted, rubric, id, KXMLElement(), CString()});
}

void CXmlChangeJournal::Renamed(const CString& rubric, UINT id, const CString& name) {
  const Key key{orva::FoldXmlName(rubric), id};
  const auto found = m_byFilter.find(key);
  if (found == m_byFilter.end()) {
    Append(key, {Change::Kind::kRenamed, rubric, id, KXMLElement(), name});
    return;
  }
  // A second rename overwrites the name in place and keeps its position in the list. After a save
  // or a delete, the earlier change stands and the rename adds nothing.
  if (found->second->kind == Change::Kind::kRenamed) found->second->name = name;
}

void CXmlChangeJournal::Clear() {
  m_changes.clear();
  m_byFilter.clear();
}

void CXmlChangeJournal::Forget(const Key& key) {
  const auto found = m_byFilter.find(key);
  if (found == m_byFilter.end()) return;
  // The list entry goes first, while the map still holds its iterator; erasing it leaves the other
  // iterators of a std::list valid.
  m_changes.erase(found->second);
  m_byFilter.erase(found);
}

// Expects no earlier change under this key; otherwise the old one would stay in the list with no
// map entry leading to it.
void CXmlChangeJournal::Append(const Key& key, Change change) {
  m_changes.push_back(std::move(change));
  m_byFilter[key] = std::prev(m_changes.end());
}
