// CFilterXMLStorage: the document format ("ORVAFilters" / "rubric" / nested "filter" elements)
// and the operations on it. Rubric names and "conj" compare under the storage's own per-byte
// case folding; identifiers come from the root's "nextid".
#include "storage/FilterXMLStorage.h"

#include <sys/stat.h>

#include <memory>
#include <string_view>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"
#include "platform/Encoding.h"
#include "storage/ConditionDepth.h"
#include "toolkit/ApplicationVariables.h"
#include "toolkit/KBase64.h"

namespace {

constexpr const char* kRootElement = "ORVAFilters";
constexpr const char* kRubricElement = "rubric";
constexpr const char* kFilterElement = "filter";
constexpr int kVersion[4] = {19, 0, 1011, 0};

// "a"-"z" and the accented lower-case letters of Windows-1252 fold to upper case; 0xED, 0xF0,
// 0xF7 and 0xFE (and every other byte) compare as they are.
unsigned char FoldByte(unsigned char byte) {
  const bool folds = (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xEC) ||
                     byte == 0xEE || byte == 0xEF || (byte >= 0xF1 && byte <= 0xF6) ||
                     (byte >= 0xF8 && byte <= 0xFD);
  return folds ? static_cast<unsigned char>(byte - 0x20) : byte;
}

bool EqualsFolded(const CString& a, const CString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  for (int i = 0; i < a.GetLength(); ++i)
    if (FoldByte(static_cast<unsigned char>(a[i])) != FoldByte(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Whether the file name of `path` (after its last "\", "/" or ":") holds none of the characters
// that a file name cannot hold where the stored files come from; only such a name is searched.
bool IsSearchableName(const CString& path) {
  int nameStart = 0;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') nameStart = i + 1;
  return path.Mid(nameStart).FindOneOf("\\/:*?\"<>|") < 0;
}

// Whether `path` names an existing file that is not a directory.
bool IsExistingFile(const CString& path) {
  if (path.IsEmpty()) return false;
  struct stat status {};
  return ::stat(orva::AnsiToUtf8(path.str()).c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// The block without its trailing zero bytes; an all-zero block gives an empty text.
CString EncodeParameterBlock(const BYTE (&block)[kParamBlockSize]) {
  int length = kParamBlockSize;
  while (length > 0 && block[length - 1] == 0) --length;
  return KBase64::Encode(block, length, KBase64::eOneLine);
}

KXMLElement WriteCondition(KXMLElement& parent, const CCondition& condition, bool first) {
  KXMLElement element = parent.Add(kFilterElement);
  element.SetAttrib("name", condition.GetName());
  element.SetAttrib("automaticname", condition.m_automaticName ? 1 : 0);
  if (!first) element.SetAttrib("conj", condition.m_conj == CCondition::eAnd ? "and" : "or");
  element.SetAttrib("type", condition.m_type);
  if (condition.m_type == CCondition::eTest) {
    element.SetAttrib("relation", int(condition.m_relation));
    element.SetAttrib("variable", condition.GetVariable());
    element.SetAttrib("varindex", condition.m_arrayIndex);
    element.SetAttrib("value", EncodeParameterBlock(condition.m_param));
    return element;
  }
  const CCondition* firstChild = condition.m_firstChild;
  for (const CCondition* child = firstChild; child;) {
    WriteCondition(element, *child, child == firstChild);
    child = child->m_next;
    if (child == firstChild) break;
  }
  return element;
}

// Reads the condition of `element`, at `level` of its tree (the filter itself is level 1). At
// the depth bound a group is read without its sub-conditions.
std::unique_ptr<CCondition> ReadCondition(const KXMLElement& element, int level) {
  auto condition = std::make_unique<CCondition>();
  condition->SetName(element.Attrib("name").AsChaine(), 1);
  condition->m_automaticName = element.Attrib("automaticname").AsBool() ? 1 : 0;
  if (element.HasAttrib("conj"))
    condition->m_conj = EqualsFolded(element.Attrib("conj").AsChaine(), "or") ? 1 : 0;
  if (element.HasAttrib("type"))
    condition->SetType(static_cast<CCondition::Type>(element.Attrib("type").AsInt64()));

  KXMLElement child = element.First(kFilterElement);
  if (!child) {
    condition->m_relation = WORD(element.Attrib("relation").AsInt64());
    condition->SetVariable(element.Attrib("variable").AsChaine());
    condition->m_arrayIndex = int(element.Attrib("varindex").AsInt64());
    KBase64::Decode(element.Attrib("value").AsChaine(), condition->m_param, kParamBlockSize);
    return condition;
  }
  condition->SetType(CCondition::eGroup);
  if (level == orva::kMaxConditionDepth) return condition;
  CConditionAppender children(*condition);
  for (; child; child = child.Next(kFilterElement)) children.Append(ReadCondition(child, level + 1).release());
  return condition;
}

}  // namespace

CFilterXMLStorage::CFilterXMLStorage() = default;

CFilterXMLStorage::CFilterXMLStorage(const CFilterXMLStorage& other)
    : CFilterStorage(other), m_reader(other.m_reader), m_path(other.m_path) {}

CFilterXMLStorage& CFilterXMLStorage::operator=(const CFilterXMLStorage& other) {
  if (this == &other) return *this;
  CFilterStorage::operator=(other);
  m_reader = other.m_reader;
  m_path = other.m_path;
  m_index.Clear();
  return *this;
}

CFilterXMLStorage::~CFilterXMLStorage() { Close(); }

int CFilterXMLStorage::Open(void* const arg) {
  try {
    const CString path(static_cast<const char*>(arg));
    const bool exists = IsExistingFile(path);
    // Such a name can name a file here; a file that is not read is never replaced at Close.
    if (exists && !IsSearchableName(path)) return 0;
    if (exists) {
      KXMLReader reader;
      const KXMLElement root = reader.Read(path);
      // Another program's XML file is left alone rather than rewritten at Close.
      if (!root || std::string_view(root.Name()) != kRootElement) return 0;
      m_reader = std::move(reader);
    } else {
      KXMLElement root = m_reader.Create(kRootElement);
      root.SetAttrib("appshortname", orva::GetApplicationVariable(orva::kAppShortNameVariable));
      CString version;
      version.Format("%d.%d.%d.%d", kVersion[0], kVersion[1], kVersion[2], kVersion[3]);
      root.SetAttrib("quorbane", version);
      root.SetAttrib("nextid", 1);
    }
    m_index.Clear();
    m_opened = 1;
    m_path = path;
    return 1;
  } catch (...) {
    return 0;
  }
}

void CFilterXMLStorage::Close() {
  if (!m_opened) return;
  bool written = false;
  try {
    written = m_reader.Write(m_path);
  } catch (...) {
    // An exception while writing is a failed write: the storage stays opened.
  }
  if (!written) return;
  m_opened = 0;
  m_path.Empty();
}

KXMLElement CFilterXMLStorage::FindRubricElement(const CString& rubric) {
  KXMLElement root = m_reader.Root();
  for (KXMLElement element = root.First(kRubricElement); element;
       element = element.Next(kRubricElement))
    if (EqualsFolded(element.Attrib("name").AsChaine(), rubric)) return element;
  KXMLElement element = root.Add(kRubricElement);
  element.SetAttrib("name", rubric);
  return element;
}

UINT CFilterXMLStorage::AllocateIdentifier() {
  KXMLElement root = m_reader.Root();
  // A hand-made document without "nextid" would otherwise give out 0, which no stored filter
  // may carry.
  LONGLONG next = root.Attrib("nextid").AsInt64();
  if (next < 1) next = 1;
  root.SetAttrib("nextid", next + 1);
  return UINT(next);
}

int CFilterXMLStorage::SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) {
  if (!m_opened || !condition || orva::IsDeeperThanStorable(*condition)) return 0;
  KXMLElement rubricElement = FindRubricElement(rubric);
  const KXMLElement stored = m_index.Find(rubricElement, id);
  if (stored) {
    m_index.Removing(rubricElement, id);
    rubricElement.Remove(stored);
  } else {
    id = AllocateIdentifier();
  }
  KXMLElement filter = WriteCondition(rubricElement, *condition, true);
  filter.SetAttrib("id", id);
  m_index.Added(rubricElement, id, filter);
  return 1;
}

CCondition* CFilterXMLStorage::LoadFilter(const CString& rubric, UINT& id, DRubric*, CRelationsArray*) {
  if (!m_opened) return nullptr;
  const KXMLElement rubricElement = FindRubricElement(rubric);
  KXMLElement filter;
  if (id == 0) {
    filter = rubricElement.First(kFilterElement);
    if (!filter) return nullptr;
    id = CXmlFilterIndex::IdentifierOf(filter);
  } else {
    filter = m_index.Find(rubricElement, id);
    if (!filter) return nullptr;
  }
  return ReadCondition(filter, 1).release();
}

int CFilterXMLStorage::DeleteFilter(const CString& rubric, UINT id) {
  if (!m_opened) return 0;
  KXMLElement rubricElement = FindRubricElement(rubric);
  const KXMLElement filter = m_index.Find(rubricElement, id);
  if (!filter) return 0;
  m_index.Removing(rubricElement, id);
  rubricElement.Remove(filter);
  return 1;
}

int CFilterXMLStorage::RenameFilter(const CString& rubric, UINT id, const CString& name) {
  if (!m_opened) return 0;
  KXMLElement filter = m_index.Find(FindRubricElement(rubric), id);
  if (!filter) return 0;
  filter.SetAttrib("name", name);
  return 1;
}

int CFilterXMLStorage::LockFilter(UINT) { return m_opened ? 1 : 0; }

void CFilterXMLStorage::UnlockFilter(UINT) {}

int CFilterXMLStorage::EnumFilters(int index, const CString& rubric, CString& name, UINT& id) {
  if (!m_opened) return 0;
  const KXMLElement filter = m_index.At(FindRubricElement(rubric), index);
  if (!filter) return 0;
  name = filter.Attrib("name").AsChaine();
  id = CXmlFilterIndex::IdentifierOf(filter);
  return 1;
}
