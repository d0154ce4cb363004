// Dictionary items: browsing and country marks.
#include "dictionary/DicoBase.h"

#include <algorithm>

// Supplies the childless default for browsing, and matches an item's country marks without regard
// to case, an unmarked item matching all.
DDicoBase* DDicoBase::GetFirstChild(int /*mode*/) const { return nullptr; }

bool DDicoBase::IsForCountry(const CString& country) const {
  return m_countries.empty() ||
         std::any_of(m_countries.begin(), m_countries.end(),
                     [&](const CString& mark) { return mark.CompareNoCase(country) == 0; });
}
