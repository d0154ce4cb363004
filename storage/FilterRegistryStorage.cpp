// The registry storage: rubric keys below the root, filter keys named by identifier, one key per
// condition with its values, sub-conditions as subkeys "1", "2", ... in sibling order. Every
// change is one transaction of the hive: it is stored whole or not at all, and says which.
#include "storage/FilterRegistryStorage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"
#include "platform/AsciiCase.h"
#include "platform/Encoding.h"
#include "relations/NumberText.h"
#include "storage/ConditionDepth.h"
#include "toolkit/RegRecurseDeleteKey.h"

namespace {

constexpr DWORD kTextCapacity = 1024;
constexpr DWORD kFirstFilterNameCapacity = 512;

// A key closed when it goes out of scope.
class ScopedKey {
 public:
  ScopedKey() = default;
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  ~ScopedKey() {
    if (m_key) RegCloseKey(m_key);
  }
  HKEY* Out() { return &m_key; }
  HKEY Get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

LONG CreateKey(HKEY parent, const char* name, ScopedKey& key, DWORD* disposition = nullptr) {
  return RegCreateKeyEx(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Out(),
                        disposition);
}

LONG OpenKey(HKEY parent, const char* name, REGSAM access, ScopedKey& key) {
  return RegOpenKeyEx(parent, name, 0, access, key.Out());
}

// Key names are the identifier written with "%d" and read back like atol, so that every
// 32-bit identifier round-trips.
CString KeyName(UINT number) {
  CString name;
  name.Format("%d", int(number));
  return name;
}

UINT NumberOfKeyName(const char* name) { return UINT(orva::ReadSignedText32(name)); }

// A REG_DWORD of exactly four bytes; anything else reads as missing.
bool ReadDword(HKEY key, const char* name, DWORD& value) {
  DWORD type = REG_NONE;
  DWORD size = sizeof value;
  DWORD read = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS) return false;
  if (type != REG_DWORD || size != sizeof value) return false;
  value = read;
  return true;
}

// A REG_SZ of at most `capacity` bytes, taken up to its first zero (or whole when it has none).
bool ReadText(HKEY key, const char* name, CString& text, DWORD capacity = kTextCapacity) {
  std::vector<char> buffer(capacity);
  DWORD type = REG_NONE;
  DWORD size = capacity;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
    return false;
  if (type != REG_SZ) return false;
  text = CString(buffer.data(), int(std::find(buffer.data(), buffer.data() + size, '\0') - buffer.data()));
  return true;
}

// The REG_BINARY parameter block of at most 80 bytes; a shorter one is padded with zeros.
bool ReadBlock(HKEY key, BYTE (&block)[kParamBlockSize]) {
  BYTE buffer[kParamBlockSize] = {};
  DWORD type = REG_NONE;
  DWORD size = sizeof buffer;
  if (RegQueryValueEx(key, "Value", nullptr, &type, buffer, &size) != ERROR_SUCCESS || type != REG_BINARY) return false;
  std::memcpy(block, buffer, sizeof buffer);
  return true;
}

LONG WriteDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

LONG WriteText(HKEY key, const char* name, const CString& text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                       DWORD(text.GetLength() + 1));
}

// Whether a text fits the buffer it is read back into, terminator included.
bool IsReadable(const CString& text) { return DWORD(text.GetLength()) < kTextCapacity; }

// Whether every name and variable of the tree can be read back: a condition whose name cannot
// be read ends its group's list, and a filter's ends the enumeration of its rubric.
bool IsReadable(const CCondition& condition) {
  if (!IsReadable(condition.GetName())) return false;
  if (condition.m_type == CCondition::eTest) return IsReadable(condition.GetVariable());
  if (condition.m_type != CCondition::eGroup) return true;
  for (const CCondition& child : condition.Children())
    if (!IsReadable(child)) return false;
  return true;
}

// "LastIndex", or 0 when it is absent or not a four-byte REG_DWORD. An error only when the hive
// cannot be read: a save must not go on from a guess.
LONG ReadLastIndex(HKEY rubricKey, DWORD& last) {
  last = 0;
  DWORD size = 0;
  const LONG error = RegQueryValueEx(rubricKey, "LastIndex", nullptr, nullptr, nullptr, &size);
  if (error == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (error != ERROR_SUCCESS) return error;
  if (!ReadDword(rubricKey, "LastIndex", last)) last = 0;
  return ERROR_SUCCESS;
}

LONG WriteConditionInto(HKEY key, const CCondition& condition);

// Creates subkey `name` and writes the condition into it.
LONG WriteCondition(HKEY parent, const CString& name, const CCondition& condition) {
  ScopedKey key;
  if (LONG error = CreateKey(parent, name, key)) return error;
  return WriteConditionInto(key.Get(), condition);
}

// The error of the first write that failed; the transaction around the save then undoes the rest.
LONG WriteConditionInto(HKEY key, const CCondition& condition) {
  if (LONG error = WriteText(key, "Name", condition.GetName())) return error;
  if (LONG error = WriteDword(key, "AutomaticName", condition.m_automaticName ? 1 : 0)) return error;
  if (LONG error = WriteDword(key, "Type", DWORD(condition.m_type))) return error;
  if (LONG error = WriteDword(key, "Conj", condition.m_conj ? 1 : 0)) return error;
  if (condition.m_type == CCondition::eTest) {
    if (LONG error = WriteText(key, "Variable", condition.GetVariable())) return error;
    if (LONG error = WriteDword(key, "Index", DWORD(condition.m_arrayIndex))) return error;
    if (LONG error = WriteDword(key, "Relation", condition.m_relation)) return error;
    return RegSetValueEx(key, "Value", 0, REG_BINARY, condition.m_param, kParamBlockSize);
  }
  if (condition.m_type == CCondition::eGroup) {
    UINT number = 1;
    for (const CCondition& child : condition.Children())
      if (LONG error = WriteCondition(key, KeyName(number++), child)) return error;
  }
  return ERROR_SUCCESS;
}

// Writes the filter `number` of the rubric, or with `number` 0 a new filter, whose identifier
// `number` then receives: the next number after "LastIndex" whose key this save created itself,
// so that an unreadable "LastIndex" never makes a new filter replace a stored one; after the
// last number, the lowest free one.
LONG WriteFilter(HKEY root, const CString& rubric, UINT& number, const CCondition& condition) {
  ScopedKey rubricKey;
  if (LONG error = CreateKey(root, rubric, rubricKey)) return error;
  DWORD last = 0;
  if (LONG error = ReadLastIndex(rubricKey.Get(), last)) return error;
  ScopedKey filterKey;
  if (number != 0) {
    const LONG removed = RegRecurseDeleteKey(rubricKey.Get(), KeyName(number));
    if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) return removed;
    if (LONG error = CreateKey(rubricKey.Get(), KeyName(number), filterKey)) return error;
  } else {
    number = last;
    bool wrapped = false;
    for (DWORD disposition = REG_OPENED_EXISTING_KEY; disposition != REG_CREATED_NEW_KEY;) {
      // Past the last number the lowest free ones go, as a deleted filter or a jump left them.
      if (++number == 0 && std::exchange(wrapped, true)) return ERROR_NO_MORE_ITEMS;
      if (number == 0) number = 1;
      ScopedKey candidate;
      if (LONG error = CreateKey(rubricKey.Get(), KeyName(number), candidate, &disposition)) return error;
      if (disposition == REG_CREATED_NEW_KEY) std::swap(*filterKey.Out(), *candidate.Out());
    }
  }
  if (LONG error = WriteConditionInto(filterKey.Get(), condition)) return error;
  return number > last ? WriteDword(rubricKey.Get(), "LastIndex", number) : ERROR_SUCCESS;
}

// Runs `change` in one transaction of the hive of `root`: ERROR_SUCCESS when it and the commit
// succeed, else the first error, with nothing of it stored.
template <typename Change>
LONG AllOrNothing(HKEY root, Change change) {
  CRegistryTransaction transaction(root);
  if (!transaction.Began()) return transaction.BeginError();
  if (LONG error = change()) return error;
  return transaction.Commit();
}

// Where the locks of an application's filters start in the hive's lock file: one span of 2^32
// bytes per application, picked by a hash of its name as the registry compares names (ASCII
// letters in either case), stable from one build to the next.
long long LockBase(const char* application) {
  std::uint32_t hash = 2166136261u;
  for (const char* c = application; *c; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    hash = (hash ^ orva::UpperAscii(byte)) * 16777619u;
  }
  return (1LL + (hash & 0xFFFFF)) << 32;
}


// The sub-condition keys of a group in the numeric order of their names: the subkeys are taken
// in the registry's order up to the first whose name is not a number, then sorted.
std::vector<std::pair<UINT, CString>> SubConditionKeys(HKEY key) {
  std::vector<std::pair<UINT, CString>> keys;
  char name[kTextCapacity];
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    if (RegEnumKeyEx(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const UINT number = NumberOfKeyName(name);
    if (number == 0) break;
    keys.emplace_back(number, CString(name));
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return keys;
}

// Reads the condition of subkey `name` at `level` (the filter's root is level 1); null when its
// name, automatic flag, type or conjunction cannot be read. A group at the deepest storable
// level keeps no children.
CCondition* ReadCondition(HKEY parent, const char* name, int level) {
  ScopedKey key;
  if (OpenKey(parent, name, KEY_READ, key) != ERROR_SUCCESS) return nullptr;
  DWORD automatic = 0;
  DWORD type = 0;
  DWORD conj = 0;
  CString conditionName;
  if (!ReadDword(key.Get(), "AutomaticName", automatic) || !ReadText(key.Get(), "Name", conditionName) ||
      !ReadDword(key.Get(), "Type", type) || !ReadDword(key.Get(), "Conj", conj))
    return nullptr;

  auto* condition = new CCondition;
  condition->SetName(conditionName, int(automatic));
  condition->m_type = int(type);
  condition->m_conj = int(conj);
  if (condition->m_type == CCondition::eTest) {
    CString variable;
    DWORD index = 0;
    DWORD relation = 0;
    BYTE block[kParamBlockSize];
    if (ReadText(key.Get(), "Variable", variable) && ReadDword(key.Get(), "Index", index) &&
        ReadDword(key.Get(), "Relation", relation) && ReadBlock(key.Get(), block)) {
      condition->SetVariable(variable);
      condition->m_arrayIndex = int(index);
      condition->m_relation = WORD(relation);
      std::memcpy(condition->m_param, block, sizeof block);
    }
  } else if (condition->m_type == CCondition::eGroup) {
    if (level >= orva::kMaxConditionDepth) return condition;
    CConditionAppender children(*condition);
    for (const auto& [number, subName] : SubConditionKeys(key.Get())) {
      CCondition* child = ReadCondition(key.Get(), subName, level + 1);
      if (!child) break;
      children.Append(child);
    }
  } else {
    condition->SetType(CCondition::eTest);
  }
  return condition;
}

}  // namespace

CFilterRegistryStorage::CFilterRegistryStorage() = default;

CFilterRegistryStorage::CFilterRegistryStorage(const CString& application) {
  Open(const_cast<char*>(application.GetString()));
}

CFilterRegistryStorage::CFilterRegistryStorage(const CFilterRegistryStorage& other) : CFilterStorage() {
  *this = other;
}

CFilterRegistryStorage& CFilterRegistryStorage::operator=(const CFilterRegistryStorage& other) {
  if (this == &other) return *this;
  Close();
  if (other.m_opened && RegOpenKeyEx(other.m_root, nullptr, 0, KEY_ALL_ACCESS, &m_root) == ERROR_SUCCESS)
    m_opened = 1;
  else
    m_root = nullptr;
  m_locks = other.m_locks;
  return *this;
}

CFilterRegistryStorage::~CFilterRegistryStorage() { Close(); }

int CFilterRegistryStorage::Open(void* const arg) {
  Close();
  if (!arg) return m_opened;
  const CString path = CString("Software\\ORVA\\") + static_cast<const char*>(arg) + "\\Filters";
  const LONG error =
      RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_root, nullptr);
  if (error != ERROR_SUCCESS) m_root = nullptr;
  m_opened = error == ERROR_SUCCESS;
  m_locks.Place(orva::RegistryHivePath() + "-filterlocks", LockBase(static_cast<const char*>(arg)));
  Concluded(error == ERROR_SUCCESS ? orva::Result{}
                                   : orva::Result{false, orva::RegistryHivePath() + ": cannot open the filters of \"" +
                                                             orva::AnsiToUtf8(static_cast<const char*>(arg)) +
                                                             "\": " + orva::RegistryErrorReason(error)});
  return m_opened;
}

void CFilterRegistryStorage::Close() {
  if (!m_opened) return;
  m_locks.Clear();
  RegCloseKey(m_root);
  m_root = nullptr;
  m_opened = 0;
}

int CFilterRegistryStorage::SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) {
  if (!m_opened || !condition) return 0;
  const std::string what = id ? FilterWhat("save", id) : "save a new filter";
  if (orva::IsDeeperThanStorable(*condition))
    return Refused(orva::RegistryHivePath(), what, "it is deeper than " + std::to_string(orva::kMaxConditionDepth) + " levels");
  if (!IsReadable(*condition))
    return Refused(orva::RegistryHivePath(), what,
                   "a name or a variable of " + std::to_string(kTextCapacity) + " bytes or more, which could not be read back");
  UINT number = id;
  const LONG error = AllOrNothing(m_root, [&] { return WriteFilter(m_root, rubric, number, *condition); });
  if (error == ERROR_NO_MORE_ITEMS) return Refused(orva::RegistryHivePath(), what, "no identifier is left in the rubric");
  if (!Concluded(ResultOf(what, error))) return 0;
  id = number;
  return 1;
}

CCondition* CFilterRegistryStorage::LoadFilter(const CString& rubric, UINT& id, DRubric* rubricItem,
                                               CRelationsArray* relations) {
  if (!m_opened) return nullptr;
  // One state of the hive for the whole tree: a change that another process commits meanwhile
  // would otherwise show halfway, as a tree cut short.
  CRegistryTransaction snapshot(m_root, CRegistryTransaction::Access::kRead);
  if (!snapshot.Began()) return nullptr;
  ScopedKey rubricKey;
  if (OpenKey(m_root, rubric, KEY_READ, rubricKey) != ERROR_SUCCESS) return nullptr;
  UINT number = id;
  if (number == 0) {
    char name[kFirstFilterNameCapacity];
    DWORD length = sizeof name;
    if (RegEnumKeyEx(rubricKey.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
      number = NumberOfKeyName(name);
    if (number == 0) return nullptr;
  }
  CCondition* tree = ReadCondition(rubricKey.Get(), KeyName(number), 1);
  if (!tree) return nullptr;
  if (rubricItem && relations) tree->PreProcess(rubricItem, relations);
  id = number;
  return tree;
}

int CFilterRegistryStorage::DeleteFilter(const CString& rubric, UINT id) {
  if (!m_opened || !RefusedWhileLocked(m_locks, orva::RegistryHivePath(), "delete", id)) return 0;
  return Concluded(ResultOf(FilterWhat("delete", id), AllOrNothing(m_root, [&] {
    ScopedKey rubricKey;
    if (LONG error = CreateKey(m_root, rubric, rubricKey)) return error;
    return RegRecurseDeleteKey(rubricKey.Get(), KeyName(id));
  })));
}

int CFilterRegistryStorage::RenameFilter(const CString& rubric, UINT id, const CString& name) {
  if (!m_opened) return 0;
  if (!RefusedWhileLocked(m_locks, orva::RegistryHivePath(), "rename", id)) return 0;
  if (!IsReadable(name))
    return Refused(orva::RegistryHivePath(), FilterWhat("rename", id),
                   "a name of " + std::to_string(kTextCapacity) + " bytes or more, which could not be read back");
  return Concluded(ResultOf(FilterWhat("rename", id), AllOrNothing(m_root, [&] {
    ScopedKey rubricKey;
    if (LONG error = CreateKey(m_root, rubric, rubricKey)) return error;
    ScopedKey filterKey;
    if (LONG error = OpenKey(rubricKey.Get(), KeyName(id), KEY_ALL_ACCESS, filterKey)) return error;
    if (!name.IsEmpty())
      if (LONG error = WriteText(filterKey.Get(), "Name", name)) return error;
    return WriteDword(filterKey.Get(), "AutomaticName", name.IsEmpty() ? 1 : 0);
  })));
}

orva::Result CFilterRegistryStorage::ResultOf(const std::string& what, LONG error) {
  if (error == ERROR_SUCCESS) return {};
  const std::string reason =
      error == ERROR_FILE_NOT_FOUND ? "the rubric holds no such filter" : orva::RegistryErrorReason(error);
  return {false, orva::RegistryHivePath() + ": cannot " + what + ": " + reason};
}

int CFilterRegistryStorage::LockFilter(UINT id) { return LockThrough(m_locks, orva::RegistryHivePath(), id); }

void CFilterRegistryStorage::UnlockFilter(UINT id) { m_locks.Unlock(id); }

int CFilterRegistryStorage::EnumFilters(int index, const CString& rubric, CString& name, UINT& id) {
  if (!m_opened || index < 0) return 0;
  CRegistryTransaction snapshot(m_root, CRegistryTransaction::Access::kRead);  // the key listed still has its name
  if (!snapshot.Began()) return 0;
  ScopedKey rubricKey;
  if (OpenKey(m_root, rubric, KEY_READ, rubricKey) != ERROR_SUCCESS) return 0;
  char keyName[kTextCapacity];
  DWORD length = sizeof keyName;
  if (RegEnumKeyEx(rubricKey.Get(), DWORD(index), keyName, &length, nullptr, nullptr, nullptr, nullptr) !=
      ERROR_SUCCESS)
    return 0;
  ScopedKey filterKey;
  CString filterName;
  if (OpenKey(rubricKey.Get(), keyName, KEY_READ, filterKey) != ERROR_SUCCESS ||
      !ReadText(filterKey.Get(), "Name", filterName))
    return 0;
  name = filterName;
  id = NumberOfKeyName(keyName);
  return 1;
}
