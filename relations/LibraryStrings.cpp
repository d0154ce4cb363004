// Loading of the library's own strings and words.
#include "relations/LibraryStrings.h"

#include <string_view>

#include "platform/Resources.h"

namespace orva {

CString LibraryString(UINT id) {
  const std::string* text = FindModuleString(LibraryModule(), id);
  return text ? CString(*text) : CString();
}

CString CommonWord(int index) {
  const std::string* list = FindModuleString(LibraryModule(), IDS_COMMONWORDS);
  // A negative index must stop here: the loop below would not run and word 0 would be returned.
  if (!list || index < 0) return CString();
  std::string_view rest(*list);
  // Each pass drops one word and its separator: for "a;b;c", index 2 leaves "c" and index 3 runs
  // out of separators.
  for (; index > 0; --index) {
    const std::size_t separator = rest.find(';');
    if (separator == std::string_view::npos) return CString();
    rest.remove_prefix(separator + 1);
  }
  return CString(rest.substr(0, rest.find(';')));
}

}  // namespace orva
