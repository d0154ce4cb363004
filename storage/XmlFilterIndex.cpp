// CXmlFilterIndex: a map per rubric built on first use, kept up to date by the storage's
// changes, and the last position an enumeration reached.
#include "storage/XmlFilterIndex.h"

namespace {

// Same text as kFilterElement in the header; the two must change together.
constexpr const char* kIndexedFilterElement = "filter";

}  // namespace

// The cast keeps the low 32 bits, so an "id" of 4294967297 counts as 1.
UINT CXmlFilterIndex::IdentifierOf(const KXMLElement& filter) {
  return UINT(filter.Attrib("id").AsInt64());
}

CXmlFilterIndex::Rubric& CXmlFilterIndex::Indexed(const KXMLElement& rubric) {
  const auto [entry, isNew] = m_rubrics.try_emplace(rubric.Hash());
  Rubric& indexed = entry->second;
  // try_emplace keeps the first holder of an identifier and fails on later ones: ids 5, 7, 5 leave
  // two entries and set the flag.
  if (isNew)
    for (KXMLElement filter = rubric.First(kIndexedFilterElement); filter; filter = filter.Next(kIndexedFilterElement))
      indexed.repeatsIdentifiers |= !indexed.firstById.try_emplace(IdentifierOf(filter), filter).second;
  return indexed;
}

KXMLElement CXmlFilterIndex::Find(const KXMLElement& rubric, UINT id) {
  if (!rubric) return KXMLElement();
  const Rubric& indexed = Indexed(rubric);
  if (indexed.repeatsIdentifiers) {
    for (KXMLElement filter = rubric.First(kIndexedFilterElement); filter; filter = filter.Next(kIndexedFilterElement))
      if (IdentifierOf(filter) == id) return filter;
    return KXMLElement();
  }
  const auto found = indexed.firstById.find(id);
  return found == indexed.firstById.end() ? KXMLElement() : found->second;
}

KXMLElement CXmlFilterIndex::At(const KXMLElement& rubric, int index) {
  if (index < 0 || !rubric) return KXMLElement();
  KXMLElement filter;
  // Asking for 0, 1, 2 in turn costs one Next each; any other jump counts from the rubric's start.
  if (m_position.rubric == rubric && m_position.index == index)
    filter = m_position.filter;
  else if (m_position.rubric == rubric && m_position.index + 1 == index && m_position.filter)
    filter = m_position.filter.Next(kIndexedFilterElement);
  else
    filter = rubric.Sub(kIndexedFilterElement, index);
  // A null result is remembered too, so Added must forget the position or an appended filter would
  // stay hidden.
  m_position = {rubric, index, filter};
  return filter;
}

void CXmlFilterIndex::Added(const KXMLElement& rubric, UINT id, const KXMLElement& filter) {
  ForgetPosition();
  Rubric& indexed = Indexed(rubric);
  // A rubric indexed just now already holds the new filter.
  indexed.repeatsIdentifiers |= !indexed.firstById.try_emplace(id, filter).second &&
                                !(indexed.firstById[id] == filter);
}

void CXmlFilterIndex::Removing(const KXMLElement& rubric, UINT id) {
  ForgetPosition();
  Rubric& indexed = Indexed(rubric);
  // With ids 5, 7, 5, erasing 5 would lose the second holder, so the whole map goes and the next
  // use rebuilds it. No lookup may come before the element is really removed, or the rebuilt map
  // would hold it again.
  if (indexed.repeatsIdentifiers)
    m_rubrics.erase(rubric.Hash());
  else
    indexed.firstById.erase(id);
}

void CXmlFilterIndex::Clear() {
  m_rubrics.clear();
  ForgetPosition();
}
