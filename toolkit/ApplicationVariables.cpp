// The application variables, kept in one map ordered by the ASCII-folded name.
#include "toolkit/ApplicationVariables.h"

#include <map>
#include <string>

namespace orva {
namespace {

// Keeps named texts in one process-wide map whose keys have their ASCII capitals folded to small
// letters, so "App.ShortName" and "app.shortname" reach the same entry. A null name is treated as
// the empty name.
std::string FoldedName(const char* name) {
  std::string folded = name ? name : "";
  for (char& ch : folded)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  return folded;
}

std::map<std::string, CString>& Variables() {
  static std::map<std::string, CString> variables;
  return variables;
}

}  // namespace

CString GetApplicationVariable(const char* name) {
  CString value;
  LookupApplicationVariable(name, value);
  return value;
}

bool LookupApplicationVariable(const char* name, CString& value) {
  const auto found = Variables().find(FoldedName(name));
  // A miss leaves the caller's `value` untouched, which is how GetApplicationVariable comes to
  // return an empty text.
  if (found == Variables().end()) return false;
  value = found->second;
  return true;
}

void SetApplicationVariable(const char* name, const CString& value) {
  Variables()[FoldedName(name)] = value;
}

void RemoveApplicationVariable(const char* name) { Variables().erase(FoldedName(name)); }

void ClearApplicationVariables() { Variables().clear(); }

}  // namespace orva
