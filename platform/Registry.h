// The registry calls of the Win32 API that the library makes, with Win32's error codes, over a
// SQLite hive file: $ORVA_REGISTRY, else $XDG_CONFIG_HOME/orva/registry.db, else
// ~/.config/orva/registry.db. Thread-safe; several processes may share one hive.
#pragma once

#include <string>

#include "platform/Win32Types.h"

using REGSAM = DWORD;

// Error codes as Win32 numbers them.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_CANTOPEN = 1011;
constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
constexpr LONG ERROR_KEY_DELETED = 1018;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// The one predefined root. Closing it does nothing; it reaches the hive named by the environment
// at the time of each call, so a test can point it at a private hive file.
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(ULONG_PTR(0x80000001));

// Creates the key `subKey` (levels separated by "\", missing levels created) below `key`, or
// opens it when it exists; `disposition` (may be null) tells which. An empty or null `subKey`
// opens `key` again. `reserved`, `keyClass`, `options` and `security` are accepted and ignored.
ORVA_EXPORT LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                    void* security, PHKEY result, LPDWORD disposition);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it is missing.
ORVA_EXPORT LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
ORVA_EXPORT LONG RegCloseKey(HKEY key);
// Reads a value. With `data` null only its type and size are returned. When `*size` is too small
// the result is ERROR_MORE_DATA and `*size` receives the size needed; the buffer is not written.
ORVA_EXPORT LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// Writes a value of `size` bytes atomically (REG_SZ data is stored as given, terminator included
// when the caller counts it).
ORVA_EXPORT LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// The name of the subkey at position `index` in case-insensitive name order ("1", "10", "2").
// `*nameLength` holds the buffer size in characters, terminator included; on success it receives
// the length without the terminator. ERROR_MORE_DATA when the name does not fit,
// ERROR_NO_MORE_ITEMS past the last subkey.
ORVA_EXPORT LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved, LPSTR keyClass,
                  LPDWORD keyClassLength, void* lastWriteTime);
// Deletes a subkey that has no subkeys of its own, with its values (ERROR_ACCESS_DENIED when it
// has subkeys). Handles still open on it then fail with ERROR_KEY_DELETED.
ORVA_EXPORT LONG RegDeleteKey(HKEY key, LPCSTR subKey);

namespace orva {
// The hive file that HKEY_CURRENT_USER reaches now (from the environment, as described above).
ORVA_EXPORT std::string RegistryHivePath();
}  // namespace orva
