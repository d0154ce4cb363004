// The registry calls of the Win32 API that the library makes, with Win32's error codes, over a
// SQLite hive file: $ORVA_REGISTRY, else $XDG_CONFIG_HOME/orva/registry.db, else
// ~/.config/orva/registry.db. Thread-safe; several processes may share one hive. Each call is
// atomic; RegBeginTransaction makes a run of calls on one hive atomic as a whole.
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
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_BUSY = 170;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_CANTOPEN = 1011;
constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_TRANSACTION_NOT_ACTIVE = 6701;
constexpr LONG ERROR_TRANSACTION_ALREADY_ABORTED = 6704;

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
// Deletes a subkey with all its subkeys and values at once: all of it goes, or, on an error,
// nothing. Unlike Win32, a null or empty `subKey` is refused with ERROR_INVALID_PARAMETER.
ORVA_EXPORT LONG RegDeleteTree(HKEY key, LPCSTR subKey);

// A damaged hive may hold keys that no name can reach: a key whose name is empty or starts with a
// zero byte (opening it by that name would reopen its parent), or the root key given a parent.
// No call enumerates, opens or counts them, and deleting their parent deletes them with it, so
// every walk over subkeys ends.

// Transactions: every call that writes to the hive of `key` between RegBeginTransaction and the
// matching RegCommitTransaction or RegRollbackTransaction joins one transaction of that hive, so
// that a crash, a full disk or a failed step keeps all of those writes or none. Beginning waits
// (on the busy timeout) until no other process writes the hive, and other processes then wait
// until it ends. A call that fails inside it undoes only its own changes, as outside; the caller
// decides whether to go on. When the hive itself has to drop the transaction (a full disk, for
// one), every later write in it and its commit fail with ERROR_TRANSACTION_ALREADY_ABORTED. Begin
// and end may nest: the outermost end commits or rolls back, and a rollback at any level aborts
// the whole transaction in the same way.
// The thread that begins a transaction ends it; other threads' calls wait until then. A process
// must not fork while it holds one.
ORVA_EXPORT LONG RegBeginTransaction(HKEY key);
// A transaction that only reads: the calls until its end read one state of the hive, what was
// committed when its first read ran, however other processes write meanwhile. Writes inside it, and a
// RegBeginTransaction nested in it, fail with ERROR_ACCESS_DENIED. It nests in a writing
// transaction as a plain level of it. Ended by either call below.
ORVA_EXPORT LONG RegBeginReadTransaction(HKEY key);
// ERROR_SUCCESS when every write of the transaction is stored (or, nested, may still be). When
// the commit fails everything is rolled back and the error returned; ERROR_TRANSACTION_NOT_ACTIVE
// when no transaction is open on the hive.
ORVA_EXPORT LONG RegCommitTransaction(HKEY key);
ORVA_EXPORT LONG RegRollbackTransaction(HKEY key);

// A transaction scope that rolls back unless committed, so that a failed step anywhere in a run
// of writes leaves the hive as it was before the run; or, for reading, a run of reads that sees
// one state of the hive.
class ORVA_EXPORT CRegistryTransaction {
 public:
  enum class Access { kReadWrite, kRead };

  // Begins a transaction on the hive of `key`; Began() tells whether it did.
  explicit CRegistryTransaction(HKEY key, Access access = Access::kReadWrite)
      : m_key(key),
        m_beginError(access == Access::kRead ? RegBeginReadTransaction(key) : RegBeginTransaction(key)),
        m_open(m_beginError == ERROR_SUCCESS) {}
  CRegistryTransaction(const CRegistryTransaction&) = delete;
  CRegistryTransaction& operator=(const CRegistryTransaction&) = delete;
  ~CRegistryTransaction() {
    if (m_open) RegRollbackTransaction(m_key);
  }

  bool Began() const { return m_open; }
  // Why it did not begin; ERROR_SUCCESS when it did.
  LONG BeginError() const { return m_beginError; }
  // ERROR_SUCCESS when every write is stored; the transaction is over either way.
  LONG Commit() {
    if (!m_open) return ERROR_TRANSACTION_NOT_ACTIVE;
    m_open = false;
    return RegCommitTransaction(m_key);
  }

 private:
  HKEY m_key;
  LONG m_beginError;
  bool m_open;
};

namespace orva {
// The hive file that HKEY_CURRENT_USER reaches now (from the environment, as described above).
ORVA_EXPORT std::string RegistryHivePath();
// What an error code of the calls above means, in words for a person ("the hive is read-only
// for this user", "the disk is full").
ORVA_EXPORT std::string RegistryErrorReason(LONG error);
}  // namespace orva
