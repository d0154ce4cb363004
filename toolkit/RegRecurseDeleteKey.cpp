// Depth first over a stack of open keys: descend into the first subkey until a key has none,
// delete that one from its parent, and continue with the parent.
#include "toolkit/RegRecurseDeleteKey.h"

#include <string>
#include <utility>
#include <vector>

LONG RegRecurseDeleteKey(HKEY key, LPCSTR subKey) {
  if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
  HKEY top = nullptr;
  if (LONG error = RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, &top)) return error;
  std::vector<std::pair<HKEY, std::string>> stack{{top, subKey}};
  LONG error = ERROR_SUCCESS;
  while (!stack.empty() && error == ERROR_SUCCESS) {
    char name[256];
    DWORD length = sizeof name;
    error = RegEnumKeyEx(stack.back().first, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (error == ERROR_SUCCESS) {
      HKEY child = nullptr;
      error = RegOpenKeyEx(stack.back().first, name, 0, KEY_ALL_ACCESS, &child);
      if (error == ERROR_SUCCESS) stack.emplace_back(child, name);
      continue;
    }
    if (error != ERROR_NO_MORE_ITEMS) break;
    auto [leaf, leafName] = std::move(stack.back());
    stack.pop_back();
    RegCloseKey(leaf);
    error = RegDeleteKey(stack.empty() ? key : stack.back().first, leafName.c_str());
  }
  for (auto& [open, unused] : stack) RegCloseKey(open);
  return error;
}
