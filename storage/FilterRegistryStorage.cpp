// The registry storage: rubric keys below the root, filter keys named by identifier, one key per
// condition with its values, sub-conditions as subkeys "1", "2", ... in sibling order.
#include "storage/FilterRegistryStorage.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"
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
  const CCondition* first = condition.m_firstChild;
  for (const CCondition* child = first; child; child = child->m_next == first ? nullptr : child->m_next)
    if (!IsReadable(*child)) return false;
  return true;
}

DWORD ReadLastIndex(HKEY rubricKey) {
  DWORD last = 0;
  return ReadDword(rubricKey, "LastIndex", last) ? last : 0;
}

void WriteConditionInto(HKEY key, const CCondition& condition);

// Creates subkey `name` and writes the condition into it; 0 when the key cannot be created.
int WriteCondition(HKEY parent, const CString& name, const CCondition& condition) {
  ScopedKey key;
  if (CreateKey(parent, name, key) != ERROR_SUCCESS) return 0;
  WriteConditionInto(key.Get(), condition);
  return 1;
}

// The failures of single value writes are not reported, as the stored layout expects.
void WriteConditionInto(HKEY key, const CCondition& condition) {
  WriteText(key, "Name", condition.GetName());
  WriteDword(key, "AutomaticName", condition.m_automaticName ? 1 : 0);
  WriteDword(key, "Type", DWORD(condition.m_type));
  WriteDword(key, "Conj", condition.m_conj ? 1 : 0);
  if (condition.m_type == CCondition::eTest) {
    WriteText(key, "Variable", condition.GetVariable());
    WriteDword(key, "Index", DWORD(condition.m_arrayIndex));
    WriteDword(key, "Relation", condition.m_relation);
    RegSetValueEx(key, "Value", 0, REG_BINARY, condition.m_param, kParamBlockSize);
  } else if (condition.m_type == CCondition::eGroup) {
    const CCondition* first = condition.m_firstChild;
    UINT number = 1;
    for (const CCondition* child = first; child; child = child->m_next == first ? nullptr : child->m_next)
      WriteCondition(key, KeyName(number++), *child);
  }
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
  return *this;
}

CFilterRegistryStorage::~CFilterRegistryStorage() { Close(); }

int CFilterRegistryStorage::Open(void* const arg) {
  Close();
  if (!arg) return m_opened;
  const CString path = CString("Software\\ORVA\\") + static_cast<const char*>(arg) + "\\Filters";
  if (RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_root,
                     nullptr) == ERROR_SUCCESS)
    m_opened = 1;
  else
    m_root = nullptr;
  return m_opened;
}

void CFilterRegistryStorage::Close() {
  if (!m_opened) return;
  RegCloseKey(m_root);
  m_root = nullptr;
  m_opened = 0;
}

int CFilterRegistryStorage::SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) {
  if (!m_opened || !condition || orva::IsDeeperThanStorable(*condition) || !IsReadable(*condition)) return 0;
  ScopedKey rubricKey;
  if (CreateKey(m_root, rubric, rubricKey) != ERROR_SUCCESS) return 0;

  UINT number = id;
  ScopedKey filterKey;
  if (number != 0) {
    RegRecurseDeleteKey(rubricKey.Get(), KeyName(number));
    if (CreateKey(rubricKey.Get(), KeyName(number), filterKey) != ERROR_SUCCESS) return 0;
  } else {
    // The next number after "LastIndex" whose key is free: an unreadable "LastIndex", or another
    // process saving at the same moment, must not make a new filter replace a stored one.
    number = ReadLastIndex(rubricKey.Get());
    for (DWORD disposition = REG_OPENED_EXISTING_KEY; disposition != REG_CREATED_NEW_KEY;) {
      if (++number == 0) return 0;
      ScopedKey candidate;
      if (CreateKey(rubricKey.Get(), KeyName(number), candidate, &disposition) != ERROR_SUCCESS) return 0;
      if (disposition == REG_CREATED_NEW_KEY) std::swap(*filterKey.Out(), *candidate.Out());
    }
  }
  WriteConditionInto(filterKey.Get(), *condition);
  if (number > ReadLastIndex(rubricKey.Get())) WriteDword(rubricKey.Get(), "LastIndex", number);
  id = number;
  return 1;
}

CCondition* CFilterRegistryStorage::LoadFilter(const CString& rubric, UINT& id, DRubric* rubricItem,
                                               CRelationsArray* relations) {
  if (!m_opened) return nullptr;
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
  if (!m_opened) return 0;
  ScopedKey rubricKey;
  if (CreateKey(m_root, rubric, rubricKey) != ERROR_SUCCESS) return 0;
  return RegRecurseDeleteKey(rubricKey.Get(), KeyName(id)) == ERROR_SUCCESS ? 1 : 0;
}

int CFilterRegistryStorage::RenameFilter(const CString& rubric, UINT id, const CString& name) {
  if (!m_opened || !IsReadable(name)) return 0;
  ScopedKey rubricKey;
  if (CreateKey(m_root, rubric, rubricKey) != ERROR_SUCCESS) return 0;
  ScopedKey filterKey;
  if (OpenKey(rubricKey.Get(), KeyName(id), KEY_ALL_ACCESS, filterKey) != ERROR_SUCCESS) return 0;
  if (!name.IsEmpty() && WriteText(filterKey.Get(), "Name", name) != ERROR_SUCCESS) return 0;
  return WriteDword(filterKey.Get(), "AutomaticName", name.IsEmpty() ? 1 : 0) == ERROR_SUCCESS ? 1 : 0;
}

int CFilterRegistryStorage::LockFilter(UINT) { return m_opened ? 1 : 0; }

void CFilterRegistryStorage::UnlockFilter(UINT) {}

int CFilterRegistryStorage::EnumFilters(int index, const CString& rubric, CString& name, UINT& id) {
  if (!m_opened || index < 0) return 0;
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
