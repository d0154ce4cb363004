// The registry over a SQLite hive: one row per key (parent, name, folded name), one row per
// value. Every write is one IMMEDIATE transaction in WAL mode, so a crash keeps either the old
// value or the new one and other processes wait on the busy timeout instead of failing; inside a
// caller's transaction each call is a savepoint of it instead.
#include "platform/Registry.h"

#include <sqlite3.h>
#include <pthread.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/Encoding.h"
#include "platform/SqliteDatabase.h"

namespace {

using KeyId = sqlite3_int64;

// Marks a file as our hive ("ORVA" in ASCII); a database without it is someone else's.
constexpr int kHiveApplicationId = 0x4F525641;
constexpr KeyId kRootKey = 1;
constexpr std::size_t kMaxKeyNameLength = 255;

constexpr const char* kSchema =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL,"
    " name TEXT NOT NULL, fold TEXT NOT NULL, UNIQUE(parent, fold));"
    "CREATE TABLE vals(key INTEGER NOT NULL, fold TEXT NOT NULL, name TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, fold)) WITHOUT ROWID;"
    "INSERT INTO keys(id, parent, name, fold) VALUES(1, 0, '', '');"
    "PRAGMA user_version = 1;";

// The keys that a name can reach, defined once per connection (it is not stored in the file):
// a name that is empty or starts with a zero byte reads as its parent's own name, and the root
// row is never anyone's child, so no walk over these ever comes back to a key it is in.
constexpr const char* kReachableKeys =
    "CREATE TEMP VIEW subkeys AS SELECT id, parent, name, fold FROM keys"
    " WHERE id <> 1 AND length(CAST(name AS TEXT)) > 0";

// A key and every key below it, reachable or not; UNION ends on a damaged hive's loops.
#define ORVA_KEY_AND_DESCENDANTS                                                    \
  "WITH RECURSIVE doomed(id) AS (VALUES(?1) UNION SELECT keys.id FROM keys, doomed" \
  " WHERE keys.parent = doomed.id AND keys.id <> 1) "

enum StatementId {
  kBegin,
  kBeginRead,
  kCommit,
  kRollback,
  kSavepoint,
  kRelease,
  kRollbackToSavepoint,
  kFindChild,
  kInsertKey,
  kKeyExists,
  kHasChildren,
  kDeleteKey,
  kDeleteValues,
  kChildren,
  kGetValue,
  kSetValue,
  kDataVersion,
  kStatementCount
};

constexpr std::array<const char*, kStatementCount> kStatements = {
    "BEGIN IMMEDIATE",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT call",
    "RELEASE call",
    "ROLLBACK TO call",
    "SELECT id FROM subkeys WHERE parent = ?1 AND fold = ?2",
    "INSERT INTO keys(parent, name, fold) VALUES(?1, ?2, ?3)",
    "SELECT 1 FROM keys WHERE id = ?1",
    "SELECT 1 FROM subkeys WHERE parent = ?1 LIMIT 1",
    ORVA_KEY_AND_DESCENDANTS "DELETE FROM keys WHERE id IN doomed",
    ORVA_KEY_AND_DESCENDANTS "DELETE FROM vals WHERE key IN doomed",
    "SELECT name FROM subkeys WHERE parent = ?1 ORDER BY fold",
    "SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2",
    "INSERT OR REPLACE INTO vals(key, fold, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5)",
    "PRAGMA data_version",
};
#undef ORVA_KEY_AND_DESCENDANTS

LONG ErrorOfSqlite(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return ERROR_BADDB;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    case SQLITE_CANTOPEN:
      return ERROR_CANTOPEN;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_BUSY;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

// Names are stored as UTF-8; keys and values match and sort by their ASCII upper-case form, as
// the registry compares names.
std::string FoldName(std::string_view utf8) { return orva::UpperAsciiText(utf8); }

class Hive;

// This process's id without a system call per registry call: a child of fork learns its own.
pid_t ThisProcess() {
  static pid_t process = [] {
    pthread_atfork(nullptr, nullptr, [] { process = getpid(); });
    return getpid();
  }();
  return process;
}

// One prepared statement in use: bound on construction of its arguments, reset when done. Every
// use binds all the parameters of its statement, so none is left from the use before. Bound
// texts and blobs are not copied: they must live until the last Step of the use (bound in the
// expression that steps, or held by locals of the caller).
class Query {
 public:
  explicit Query(sqlite3_stmt* statement) : m_statement(statement) {}
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  ~Query() { sqlite3_reset(m_statement); }
  Query& Bind(int index, KeyId value) {
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
  }
  Query& Bind(int index, std::string_view text) {
    sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_STATIC);
    return *this;
  }
  Query& BindBlob(int index, const void* data, std::size_t size) {
    sqlite3_bind_blob(m_statement, index, size ? data : "", int(size), SQLITE_STATIC);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(m_statement); }
  KeyId Int(int column) const { return sqlite3_column_int64(m_statement, column); }
  std::string_view Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? std::string_view(text, std::size_t(sqlite3_column_bytes(m_statement, column))) : std::string_view();
  }
  std::string Blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return data ? std::string(data, std::size_t(sqlite3_column_bytes(m_statement, column))) : std::string();
  }

 private:
  sqlite3_stmt* m_statement;
};

// One connection to one hive file, owned by the process that opened it.
class Hive {
 public:
  static std::shared_ptr<Hive> Open(const std::string& path, LONG& error);
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;
  ~Hive();

  const std::string& Path() const { return m_path; }
  bool BelongsToThisProcess() const { return m_pid == ThisProcess(); }
  Query Make(StatementId id) { return Query(m_statements[id]); }
  // Runs a statement without arguments or rows.
  LONG Run(StatementId id);

  // The caller's transaction (RegBeginTransaction): how deeply it is nested, and whether it can
  // still commit.
  bool InCallersTransaction() const { return m_transactionDepth > 0; }
  enum class Access { kReadWrite, kRead };
  LONG BeginCallersTransaction(Access access);
  enum class Ending { kCommit, kRollback };
  LONG EndCallersTransaction(Ending ending);
  // ERROR_SUCCESS while the caller's transaction can still commit. SQLite rolls a transaction
  // back by itself after some errors (a full disk, for one); later writes would then be stored
  // one by one, so from that moment every write fails until the caller ends the transaction.
  LONG CallersTransactionState();
  // CallersTransactionState, and ERROR_ACCESS_DENIED in a transaction that only reads.
  LONG CallersTransactionWritable();
  void AbortCallersTransaction() { m_transactionAborted = true; }

  // ERROR_SUCCESS when the key row exists, ERROR_KEY_DELETED when it is gone, else the error.
  // Inside the caller's writing transaction no other connection can change the hive, so what a
  // call found or made in it is not looked up again until a key is deleted or a call fails.
  LONG CheckKey(KeyId key);
  // Whether `parent` has no subkey folded to `fold` for certain: it was made in the caller's
  // writing transaction, and no subkey of that name was made below it since.
  bool LacksChild(KeyId parent, std::string_view fold) const;
  // Key `key` was just made below `parent` under the folded name `fold`.
  void KeyMade(KeyId parent, std::string_view fold, KeyId key);
  void ForgetKeys() {
    m_keysKnown.clear();
    m_childrenMade.clear();
  }
  // Id of the child whose name folds (FoldName) to `fold`, or nullopt when missing; errors go
  // to `error`.
  std::optional<KeyId> FindChild(KeyId parent, std::string_view fold, LONG& error);
  // The UTF-8 names of the subkeys of `key` in name order (cached until the hive changes).
  const std::vector<std::string>* Children(KeyId key, LONG& error);
  void ForgetChildren() { m_children.clear(); }
  KeyId LastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

 private:
  Hive(std::string path) : m_path(std::move(path)), m_pid(ThisProcess()) {}
  LONG Initialise();
  // Whether this connection holds the hive's write lock for the caller's transaction.
  bool KeysStayPut() const {
    return m_transactionDepth > 0 && m_transactionAccess == Access::kReadWrite && !m_transactionAborted &&
           !sqlite3_get_autocommit(m_db);
  }

  std::string m_path;
  pid_t m_pid;
  sqlite3* m_db = nullptr;
  std::array<sqlite3_stmt*, kStatementCount> m_statements{};
  std::unordered_map<KeyId, std::vector<std::string>> m_children;
  KeyId m_childrenVersion = -1;
  int m_transactionDepth = 0;
  bool m_transactionAborted = false;
  Access m_transactionAccess = Access::kReadWrite;
  // In the caller's writing transaction: keys known to exist, and for the keys made in it, the
  // folded names of the subkeys made below them since.
  std::unordered_set<KeyId> m_keysKnown;
  std::unordered_map<KeyId, std::vector<std::string>> m_childrenMade;
};

Hive::~Hive() {
  // A connection inherited through fork belongs to the parent; closing it here could disturb
  // the parent's locks and journal, so the child leaves it alone.
  if (!BelongsToThisProcess()) return;
  for (sqlite3_stmt* statement : m_statements) sqlite3_finalize(statement);
  sqlite3_close(m_db);
}

std::shared_ptr<Hive> Hive::Open(const std::string& path, LONG& error) {
  std::shared_ptr<Hive> hive(new Hive(path));
  error = hive->Initialise();
  if (error != ERROR_SUCCESS) return nullptr;
  return hive;
}

LONG Hive::Initialise() {
  std::error_code ignored;
  const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  orva::SqliteOpened opened = orva::OpenSqlite(m_path, orva::SqliteAccess::kReadWriteCreate);
  if (!opened) return ErrorOfSqlite(opened.code);
  m_db = opened.db.release();
  int rc = SQLITE_OK;

  // Read before anything is written: a file that is not a database fails here and stays as it is.
  auto readInt = [this](const char* sql, int& value) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    if (result == SQLITE_OK) {
      result = sqlite3_step(statement);
      if (result == SQLITE_ROW) {
        value = sqlite3_column_int(statement, 0);
        result = SQLITE_OK;
      }
    }
    sqlite3_finalize(statement);
    return result;
  };
  int tables = 0;
  int applicationId = 0;
  if ((rc = readInt("SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK) return ErrorOfSqlite(rc);
  if ((rc = readInt("PRAGMA application_id", applicationId)) != SQLITE_OK) return ErrorOfSqlite(rc);
  if (tables > 0 && applicationId != kHiveApplicationId) return ERROR_BADDB;
  // Every hive, also one left in rollback-journal mode: its writers would keep its readers waiting.
  if (const orva::SqliteResult logged = orva::UseWriteAheadLog(m_db, m_path); !logged) return ErrorOfSqlite(logged.code);
  if (tables == 0) {
    if ((rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) return ErrorOfSqlite(rc);
    // Another process may have created the hive while this one waited for the write lock.
    rc = readInt("SELECT count(*) FROM sqlite_master", tables);
    if (rc == SQLITE_OK && tables == 0) {
      rc = sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) {
        const std::string setId = "PRAGMA application_id = " + std::to_string(kHiveApplicationId);
        rc = sqlite3_exec(m_db, setId.c_str(), nullptr, nullptr, nullptr);
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
      return ErrorOfSqlite(rc);
    }
  }
  if ((rc = sqlite3_exec(m_db, kReachableKeys, nullptr, nullptr, nullptr)) != SQLITE_OK) return ErrorOfSqlite(rc);
  for (std::size_t i = 0; i < kStatements.size(); ++i) {
    rc = sqlite3_prepare_v3(m_db, kStatements[i], -1, SQLITE_PREPARE_PERSISTENT, &m_statements[i], nullptr);
    if (rc != SQLITE_OK) return ErrorOfSqlite(rc);
  }
  return ERROR_SUCCESS;
}

LONG Hive::Run(StatementId id) {
  Query query = Make(id);
  const int rc = query.Step();
  return rc == SQLITE_DONE ? ERROR_SUCCESS : ErrorOfSqlite(rc);
}

LONG Hive::BeginCallersTransaction(Access access) {
  if (m_transactionDepth == 0) {
    ForgetKeys();
    if (LONG error = Run(access == Access::kRead ? kBeginRead : kBegin)) return error;
    m_transactionAborted = false;
    m_transactionAccess = access;
  } else if (access == Access::kReadWrite && m_transactionAccess == Access::kRead) {
    return ERROR_ACCESS_DENIED;
  }
  ++m_transactionDepth;
  return ERROR_SUCCESS;
}

LONG Hive::EndCallersTransaction(Ending ending) {
  if (m_transactionDepth == 0) return ERROR_TRANSACTION_NOT_ACTIVE;
  const bool commit = ending == Ending::kCommit;
  if (!commit) m_transactionAborted = true;
  LONG state = CallersTransactionState();
  if (--m_transactionDepth > 0) return commit ? state : ERROR_SUCCESS;
  ForgetKeys();
  if (state == ERROR_SUCCESS) state = Run(kCommit);
  if (state != ERROR_SUCCESS || !commit) {
    if (!sqlite3_get_autocommit(m_db)) Run(kRollback);
    // What a read kept stays true: only writes rolled back can have made it wrong.
    if (m_transactionAccess == Access::kReadWrite) ForgetChildren();
  }
  return commit ? state : ERROR_SUCCESS;
}

LONG Hive::CallersTransactionState() {
  if (m_transactionDepth > 0 && sqlite3_get_autocommit(m_db)) m_transactionAborted = true;
  return m_transactionAborted ? ERROR_TRANSACTION_ALREADY_ABORTED : ERROR_SUCCESS;
}

LONG Hive::CallersTransactionWritable() {
  if (m_transactionAccess == Access::kRead) return ERROR_ACCESS_DENIED;
  return CallersTransactionState();
}

LONG Hive::CheckKey(KeyId key) {
  if (KeysStayPut() && m_keysKnown.count(key)) return ERROR_SUCCESS;
  Query query = Make(kKeyExists);
  const int rc = query.Bind(1, key).Step();
  if (rc == SQLITE_ROW) {
    if (KeysStayPut()) m_keysKnown.insert(key);
    return ERROR_SUCCESS;
  }
  if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
  return ErrorOfSqlite(rc);
}

bool Hive::LacksChild(KeyId parent, std::string_view fold) const {
  if (!KeysStayPut()) return false;
  const auto made = m_childrenMade.find(parent);
  return made != m_childrenMade.end() && std::find(made->second.begin(), made->second.end(), fold) == made->second.end();
}

void Hive::KeyMade(KeyId parent, std::string_view fold, KeyId key) {
  if (!KeysStayPut()) return;
  m_keysKnown.insert(key);
  m_childrenMade[key];
  if (const auto made = m_childrenMade.find(parent); made != m_childrenMade.end()) made->second.emplace_back(fold);
}

std::optional<KeyId> Hive::FindChild(KeyId parent, std::string_view fold, LONG& error) {
  Query query = Make(kFindChild);
  const int rc = query.Bind(1, parent).Bind(2, fold).Step();
  if (rc == SQLITE_ROW) return query.Int(0);
  if (rc != SQLITE_DONE) error = ErrorOfSqlite(rc);
  return std::nullopt;
}

const std::vector<std::string>* Hive::Children(KeyId key, LONG& error) {
  {
    Query version = Make(kDataVersion);
    const int rc = version.Step();
    if (rc != SQLITE_ROW) {
      error = ErrorOfSqlite(rc);
      return nullptr;
    }
    if (version.Int(0) != m_childrenVersion) {
      m_children.clear();
      m_childrenVersion = version.Int(0);
    }
  }
  if (auto found = m_children.find(key); found != m_children.end()) return &found->second;
  std::vector<std::string> names;
  Query query = Make(kChildren);
  query.Bind(1, key);
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) names.emplace_back(query.Text(0));
  if (rc != SQLITE_DONE) {
    error = ErrorOfSqlite(rc);
    return nullptr;
  }
  return &m_children.emplace(key, std::move(names)).first->second;
}

// How many statements of a call may write.
enum class Writes { kOneStatement, kSeveralStatements };

// The writes of one call, rolled back unless committed: a transaction of its own, or a savepoint
// of the caller's transaction. A call that writes with one statement needs no savepoint there:
// SQLite undoes a statement that fails (or the whole transaction, which the caller's state then
// tells), so the statement is stored whole or not at all by itself.
class Transaction {
 public:
  Transaction(Hive& hive, Writes writes)
      : m_hive(hive),
        m_joined(hive.InCallersTransaction()),
        m_marked(!m_joined || writes == Writes::kSeveralStatements) {
    m_error = m_joined ? hive.CallersTransactionWritable() : ERROR_SUCCESS;
    if (m_error == ERROR_SUCCESS && m_marked) m_error = hive.Run(m_joined ? kSavepoint : kBegin);
    m_open = m_error == ERROR_SUCCESS;
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (!m_open) return;
    if (!m_marked) {
      // Whatever the hive did with the failed statement, the caller's state says it from now on.
      m_hive.CallersTransactionState();
    } else if (m_joined) {
      // Undone and released, so that the caller's transaction goes on without this call; when
      // that cannot be done, committing it would keep this call's half.
      if (m_hive.Run(kRollbackToSavepoint) != ERROR_SUCCESS || m_hive.Run(kRelease) != ERROR_SUCCESS)
        m_hive.AbortCallersTransaction();
    } else {
      m_hive.Run(kRollback);
    }
    m_hive.ForgetChildren();
    m_hive.ForgetKeys();
  }
  LONG Error() const { return m_error; }
  LONG Commit() {
    if (m_marked)
      if (LONG error = m_hive.Run(m_joined ? kRelease : kCommit)) return error;
    m_open = false;
    return ERROR_SUCCESS;
  }

 private:
  Hive& m_hive;
  bool m_joined;
  bool m_marked;  // a transaction or savepoint of its own was begun
  LONG m_error;
  bool m_open;
};

struct OpenKey {
  std::shared_ptr<Hive> hive;
  KeyId key;
  REGSAM access;
};

// The process's handle table and hive connections, behind one lock.
struct RegistryState {
  std::recursive_mutex mutex;  // also held from RegBeginTransaction to its end
  std::map<ULONG_PTR, OpenKey> handles;
  ULONG_PTR nextHandle = 0x1000;
  std::shared_ptr<Hive> current;
};

RegistryState& State() {
  static RegistryState* state = new RegistryState;  // outlives static destructors that close keys
  return *state;
}

std::shared_ptr<Hive> HiveAt(const std::string& path, LONG& error) {
  RegistryState& state = State();
  if (state.current && state.current->Path() == path && state.current->BelongsToThisProcess()) return state.current;
  std::shared_ptr<Hive> hive = Hive::Open(path, error);
  if (hive) state.current = hive;
  return hive;
}

// The key a handle stands for, with a connection of this process.
LONG Resolve(HKEY handle, OpenKey& out) {
  LONG error = ERROR_SUCCESS;
  if (handle == HKEY_CURRENT_USER) {
    out.hive = HiveAt(orva::RegistryHivePath(), error);
    out.key = kRootKey;
    out.access = KEY_ALL_ACCESS;
    return error;
  }
  RegistryState& state = State();
  auto found = state.handles.find(reinterpret_cast<ULONG_PTR>(handle));
  if (found == state.handles.end()) return ERROR_INVALID_HANDLE;
  if (!found->second.hive->BelongsToThisProcess()) {
    std::shared_ptr<Hive> own = HiveAt(found->second.hive->Path(), error);
    if (!own) return error;
    found->second.hive = own;
  }
  out = found->second;
  return ERROR_SUCCESS;
}

HKEY AddHandle(const std::shared_ptr<Hive>& hive, KeyId key, REGSAM access) {
  RegistryState& state = State();
  const ULONG_PTR value = state.nextHandle;
  state.nextHandle += 4;
  state.handles.emplace(value, OpenKey{hive, key, access});
  return reinterpret_cast<HKEY>(value);
}

// Splits "a\b\c" into UTF-8 levels; a trailing "\" is allowed, an empty level is not.
LONG SplitPath(LPCSTR subKey, std::vector<std::string>& levels) {
  if (!subKey) return ERROR_SUCCESS;
  std::string_view rest(subKey);
  if (!rest.empty() && rest.front() == '\\') return ERROR_BAD_PATHNAME;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('\\');
    const std::string_view level = rest.substr(0, slash);
    if (level.empty()) return ERROR_BAD_PATHNAME;
    if (level.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
    levels.push_back(orva::AnsiToUtf8(level));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  return ERROR_SUCCESS;
}

// Walks `levels` below `start`; nullopt with `error` unchanged when a level is missing.
std::optional<KeyId> Walk(Hive& hive, KeyId start, const std::vector<std::string>& levels, LONG& error) {
  KeyId key = start;
  for (const std::string& level : levels) {
    std::optional<KeyId> child = hive.FindChild(key, FoldName(level), error);
    if (!child) return std::nullopt;
    key = *child;
  }
  return key;
}

// The key a handle stands for and the levels of a path below it.
LONG ResolvePath(HKEY key, LPCSTR subKey, OpenKey& parent, std::vector<std::string>& levels) {
  if (LONG error = Resolve(key, parent)) return error;
  return SplitPath(subKey, levels);
}

}  // namespace

namespace orva {

std::string RegistryHivePath() {
  if (const char* path = std::getenv("ORVA_REGISTRY"); path && *path) return path;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
    return std::string(config) + "/orva/registry.db";
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* user = getpwuid(getuid())) {
    home = user->pw_dir;
  }
  return home + "/.config/orva/registry.db";
}

std::string RegistryErrorReason(LONG error) {
  static const struct {
    LONG error;
    const char* reason;
  } kReasons[] = {
      {ERROR_SUCCESS, "no error"},
      {ERROR_FILE_NOT_FOUND, "the key or value does not exist"},
      {ERROR_ACCESS_DENIED, "the hive is read-only for this user"},
      {ERROR_INVALID_HANDLE, "the key is not open"},
      {ERROR_INVALID_PARAMETER, "a name or value the registry cannot hold"},
      {ERROR_DISK_FULL, "the disk is full"},
      {ERROR_BUSY, "another process kept the hive busy past the timeout"},
      {ERROR_BAD_PATHNAME, "the key's name is not valid"},
      {ERROR_MORE_DATA, "a name or value longer than its buffer"},
      {ERROR_NO_MORE_ITEMS, "no more entries"},
      {ERROR_BADDB, "the hive file is damaged or not a hive"},
      {ERROR_CANTOPEN, "the hive file cannot be opened"},
      {ERROR_REGISTRY_IO_FAILED, "reading or writing the hive file failed"},
      {ERROR_KEY_DELETED, "the key was deleted"},
      {ERROR_TRANSACTION_NOT_ACTIVE, "no transaction is running"},
      {ERROR_TRANSACTION_ALREADY_ABORTED, "the hive dropped the transaction"},
  };
  for (const auto& known : kReasons)
    if (known.error == error) return known.reason;
  return "registry error " + std::to_string(error);
}

}  // namespace orva

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, PHKEY result,
                    LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(State().mutex);
  OpenKey parent;
  std::vector<std::string> levels;
  if (LONG error = ResolvePath(key, subKey, parent, levels)) return error;
  if (!(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;

  Hive& hive = *parent.hive;
  Transaction transaction(hive, levels.size() > 1 ? Writes::kSeveralStatements : Writes::kOneStatement);
  if (transaction.Error()) return transaction.Error();
  if (LONG state = hive.CheckKey(parent.key)) return state;
  LONG error = ERROR_SUCCESS;
  KeyId current = parent.key;
  bool created = false;
  for (const std::string& level : levels) {
    const std::string fold = FoldName(level);
    if (!hive.LacksChild(current, fold)) {
      std::optional<KeyId> child = hive.FindChild(current, fold, error);
      if (error) return error;
      if (child) {
        current = *child;
        created = false;
        continue;
      }
    }
    Query insert = hive.Make(kInsertKey);
    const int rc = insert.Bind(1, current).Bind(2, level).Bind(3, fold).Step();
    if (rc != SQLITE_DONE) return ErrorOfSqlite(rc);
    const KeyId made = hive.LastInsertId();
    hive.KeyMade(current, fold, made);
    current = made;
    created = true;
  }
  if (LONG committed = transaction.Commit()) return committed;
  if (created) hive.ForgetChildren();
  *result = AddHandle(parent.hive, current, access);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(State().mutex);
  OpenKey parent;
  std::vector<std::string> levels;
  if (LONG error = ResolvePath(key, subKey, parent, levels)) return error;
  LONG error = ERROR_SUCCESS;
  std::optional<KeyId> found = Walk(*parent.hive, parent.key, levels, error);
  if (error) return error;
  // A missing level, or the key itself reopened: tell a deleted key from a missing subkey.
  if (!found || levels.empty()) {
    if (LONG state = parent.hive->CheckKey(parent.key)) return state;
    if (!found) return ERROR_FILE_NOT_FOUND;
  }
  *result = AddHandle(parent.hive, *found, access);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  std::lock_guard lock(State().mutex);
  return State().handles.erase(reinterpret_cast<ULONG_PTR>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (data && !size) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(State().mutex);
  OpenKey open;
  if (LONG error = Resolve(key, open)) return error;
  if (!(open.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  Hive& hive = *open.hive;
  Query query = hive.Make(kGetValue);
  const int rc = query.Bind(1, open.key).Bind(2, FoldName(orva::AnsiToUtf8(valueName ? valueName : ""))).Step();
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) return ErrorOfSqlite(rc);
    const LONG state = hive.CheckKey(open.key);
    return state ? state : ERROR_FILE_NOT_FOUND;
  }
  const DWORD storedType = DWORD(query.Int(0));
  const std::string bytes = storedType == REG_SZ ? orva::Utf8ToAnsi(query.Blob(1)) : query.Blob(1);
  if (type) *type = storedType;
  if (!size) return ERROR_SUCCESS;
  const DWORD needed = DWORD(bytes.size());
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed) std::memcpy(data, bytes.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(State().mutex);
  OpenKey open;
  if (LONG error = Resolve(key, open)) return error;
  if (!(open.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  Hive& hive = *open.hive;
  const std::string name = orva::AnsiToUtf8(valueName ? valueName : "");
  const std::string_view raw(reinterpret_cast<const char*>(data), data ? size : 0);
  const std::string stored = type == REG_SZ ? orva::AnsiToUtf8(raw) : std::string(raw);

  Transaction transaction(hive, Writes::kOneStatement);
  if (transaction.Error()) return transaction.Error();
  if (LONG state = hive.CheckKey(open.key)) return state;
  const std::string fold = FoldName(name);
  Query insert = hive.Make(kSetValue);
  insert.Bind(1, open.key).Bind(2, fold).Bind(3, name).Bind(4, KeyId(type));
  const int rc = insert.BindBlob(5, stored.data(), stored.size()).Step();
  if (rc != SQLITE_DONE) return ErrorOfSqlite(rc);
  return transaction.Commit();
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPSTR keyClass,
                  LPDWORD keyClassLength, void*) {
  if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(State().mutex);
  OpenKey open;
  if (LONG error = Resolve(key, open)) return error;
  if (!(open.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  Hive& hive = *open.hive;
  LONG error = ERROR_SUCCESS;
  const std::vector<std::string>* children = hive.Children(open.key, error);
  if (!children) return error;
  if (index >= children->size()) {
    const LONG state = hive.CheckKey(open.key);
    return state ? state : ERROR_NO_MORE_ITEMS;
  }
  const std::string ansi = orva::Utf8ToAnsi((*children)[index]);
  if (ansi.size() + 1 > *nameLength) return ERROR_MORE_DATA;
  std::memcpy(name, ansi.c_str(), ansi.size() + 1);
  *nameLength = DWORD(ansi.size());
  if (keyClass && keyClassLength && *keyClassLength) *keyClass = '\0';
  if (keyClassLength) *keyClassLength = 0;
  return ERROR_SUCCESS;
}

namespace {

enum class Subkeys { kRefused, kDeletedToo };

LONG DeleteKey(HKEY key, LPCSTR subKey, Subkeys subkeys) {
  if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(State().mutex);
  OpenKey parent;
  std::vector<std::string> levels;
  if (LONG error = ResolvePath(key, subKey, parent, levels)) return error;
  Hive& hive = *parent.hive;
  Transaction transaction(hive, Writes::kSeveralStatements);
  if (transaction.Error()) return transaction.Error();
  if (LONG state = hive.CheckKey(parent.key)) return state;
  LONG error = ERROR_SUCCESS;
  std::optional<KeyId> target = Walk(hive, parent.key, levels, error);
  if (error) return error;
  if (!target) return ERROR_FILE_NOT_FOUND;
  if (subkeys == Subkeys::kRefused) {
    Query children = hive.Make(kHasChildren);
    const int rc = children.Bind(1, *target).Step();
    if (rc == SQLITE_ROW) return ERROR_ACCESS_DENIED;
    if (rc != SQLITE_DONE) return ErrorOfSqlite(rc);
  }
  for (StatementId statement : {kDeleteValues, kDeleteKey}) {
    Query remove = hive.Make(statement);
    const int rc = remove.Bind(1, *target).Step();
    if (rc != SQLITE_DONE) return ErrorOfSqlite(rc);
  }
  if (LONG committed = transaction.Commit()) return committed;
  hive.ForgetChildren();
  hive.ForgetKeys();
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegDeleteKey(HKEY key, LPCSTR subKey) { return DeleteKey(key, subKey, Subkeys::kRefused); }

LONG RegDeleteTree(HKEY key, LPCSTR subKey) { return DeleteKey(key, subKey, Subkeys::kDeletedToo); }

namespace {

LONG BeginTransaction(HKEY key, Hive::Access access) {
  RegistryState& state = State();
  std::unique_lock lock(state.mutex);
  OpenKey open;
  if (LONG error = Resolve(key, open)) return error;
  if (LONG error = open.hive->BeginCallersTransaction(access)) return error;
  lock.release();
  return ERROR_SUCCESS;
}

LONG EndTransaction(HKEY key, Hive::Ending ending) {
  RegistryState& state = State();
  std::lock_guard lock(state.mutex);
  OpenKey open;
  if (LONG error = Resolve(key, open)) return error;
  if (!open.hive->InCallersTransaction()) return ERROR_TRANSACTION_NOT_ACTIVE;
  const LONG result = open.hive->EndCallersTransaction(ending);
  state.mutex.unlock();  // the hold taken by RegBeginTransaction
  return result;
}

}  // namespace

LONG RegBeginTransaction(HKEY key) { return BeginTransaction(key, Hive::Access::kReadWrite); }

LONG RegBeginReadTransaction(HKEY key) { return BeginTransaction(key, Hive::Access::kRead); }

LONG RegCommitTransaction(HKEY key) { return EndTransaction(key, Hive::Ending::kCommit); }

LONG RegRollbackTransaction(HKEY key) { return EndTransaction(key, Hive::Ending::kRollback); }
