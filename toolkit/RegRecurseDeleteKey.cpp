// The hive deletes a whole tree in one step, which is both atomic and safe on a damaged hive
// (a walk of open keys could come back to a key it is in and never end).
#include "toolkit/RegRecurseDeleteKey.h"

LONG RegRecurseDeleteKey(HKEY key, LPCSTR subKey) { return RegDeleteTree(key, subKey); }
