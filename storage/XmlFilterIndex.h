// CXmlFilterIndex: finds the "filter" elements of the XML storage's rubrics by identifier, and
// by position for an enumeration that walks forward, without a scan of the rubric per call. It
// holds handles into one document: the storage, which alone changes that document, reports
// every filter it adds or removes and clears the index when the document is replaced.
#pragma once

#include <unordered_map>

#include "platform/Win32Types.h"
#include "toolkit/KXMLElement.h"

class CXmlFilterIndex {
 public:
  // The name of the elements that the index finds, as the storage writes them.
  static constexpr const char* kFilterElement = "filter";

  // The filter's "id" as an unsigned 32-bit number.
  static UINT IdentifierOf(const KXMLElement& filter);

  // The first "filter" child of `rubric` whose "id" equals `id`; null when there is none or
  // `rubric` is null (as in At).
  KXMLElement Find(const KXMLElement& rubric, UINT id);
  // The "filter" child at `index` (0-based); null when there is none.
  KXMLElement At(const KXMLElement& rubric, int index);
  // `filter` was appended to `rubric` with that identifier.
  void Added(const KXMLElement& rubric, UINT id, const KXMLElement& filter);
  // The filter found by Find(rubric, id) is about to be removed.
  void Removing(const KXMLElement& rubric, UINT id);
  void Clear();

 private:
  struct Rubric {
    std::unordered_map<UINT, KXMLElement> firstById;
    // A hand-made file may repeat an identifier; such a rubric is searched in document order.
    bool repeatsIdentifiers = false;
  };
  Rubric& Indexed(const KXMLElement& rubric);
  void ForgetPosition() { m_position = {}; }

  std::unordered_map<std::size_t, Rubric> m_rubrics;
  struct {
    KXMLElement rubric;
    int index = -1;
    KXMLElement filter;
  } m_position;
};
