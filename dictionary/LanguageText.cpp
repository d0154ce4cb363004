// Dictionary texts by user-interface language.
#include "dictionary/LanguageText.h"

#include <algorithm>

#include "platform/Resources.h"

// Returns a pointer into m_translations, so a later Add that grows the vector can invalidate it.
const CString* DLanguageText::Find(LANGID language) const {
  const auto found = std::find_if(m_translations.begin(), m_translations.end(),
                                  [language](const auto& translation) { return translation.first == language; });
  return found == m_translations.end() ? nullptr : &found->second;
}

// A translation added as an empty text still counts as found and is returned instead of m_text.
const CString& DLanguageText::Get() const {
  const CString* translated = Find(orva::GetUILanguage());
  return translated ? *translated : m_text;
}

bool DLanguageText::Add(LANGID language, CString text) {
  // Refusing a second text keeps one entry per language.
  if (Find(language)) return false;
  m_translations.emplace_back(language, std::move(text));
  return true;
}
