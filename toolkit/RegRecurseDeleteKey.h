// RegRecurseDeleteKey: deletes a registry key with all its subkeys and values, as the toolkit's
// registry helper does. Walks the tree without recursion, so any depth of hive is safe.
#pragma once

#include "platform/Registry.h"

// Deletes `subKey` of `key` and everything below it. ERROR_SUCCESS when done; otherwise the
// error of the first call that failed (ERROR_FILE_NOT_FOUND when `subKey` does not exist), with
// the keys deleted until then gone and the rest left in place.
LONG RegRecurseDeleteKey(HKEY key, LPCSTR subKey);
