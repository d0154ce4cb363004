// Placeholder substitution for loaded strings: a plain search, never a format.
#include "platform/TextSubstitution.h"

CString SubstituteText(const CString& pattern, const CString& value) {
  CString text = pattern;
  text.Replace("%s", value);
  return text;
}

CString LoadStringWith(UINT id, const CString& value) {
  CString pattern;
  pattern.LoadString(id);
  return SubstituteText(pattern, value);
}
