// RegRecurseDeleteKey: deletes a registry key with all its subkeys and values, as the toolkit's
// registry helper does, at any depth and on a damaged hive alike.
#pragma once

#include "platform/Registry.h"

// Deletes `subKey` of `key` and everything below it. ERROR_SUCCESS when done; otherwise the
// error (ERROR_FILE_NOT_FOUND when `subKey` does not exist, ERROR_INVALID_PARAMETER when it is
// null or empty), with nothing deleted.
LONG RegRecurseDeleteKey(HKEY key, LPCSTR subKey);
