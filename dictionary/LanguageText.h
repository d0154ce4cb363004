// DLanguageText: a text of a dictionary item (a header, a list text) that a host may give in
// each user-interface language, shown in the language in use; the item's own text stands for
// every language that has none of its own.
#pragma once

#include <utility>
#include <vector>

#include "platform/CString.h"
#include "platform/Win32Types.h"

class ORVA_EXPORT DLanguageText {
 public:
  // The item's own text (Windows-1252), shown in every language until one has its own.
  explicit DLanguageText(CString text = CString()) : m_text(std::move(text)) {}

  // The text in the user-interface language now in use (orva::GetUILanguage).
  const CString& Get() const;
  // The text given for `language`; false, changing nothing, when it already has one.
  bool Add(LANGID language, CString text);

 private:
  // The text given for `language`, or null.
  const CString* Find(LANGID language) const;

  CString m_text;
  std::vector<std::pair<LANGID, CString>> m_translations;
};
