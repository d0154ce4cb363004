// CFilterXMLStorage: the document format ("ORVAFilters" / "rubric" / nested "filter" elements),
// the state that the header leaves to this file (Impl), the operations on it, and Close's merge
// of the journal into the file as it is on disk. Rubric names and "conj" compare under the
// storage's own per-byte case folding.
#include "storage/FilterXMLStorage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"
#include "platform/Encoding.h"
#include "storage/ConditionDepth.h"
#include "storage/FilterLocks.h"
#include "storage/XmlChangeJournal.h"
#include "storage/XmlFilterIndex.h"
#include "storage/XmlIdentifierAllocator.h"
#include "storage/XmlNameFolding.h"
#include "toolkit/ApplicationVariables.h"
#include "toolkit/AtomicFile.h"
#include "toolkit/FileIdentity.h"
#include "toolkit/FileLock.h"
#include "toolkit/KBase64.h"
#include "toolkit/KXMLReader.h"

namespace {

constexpr const char* kRootElement = "ORVAFilters";
constexpr const char* kRubricElement = "rubric";
constexpr const char* kFilterElement = CXmlFilterIndex::kFilterElement;
constexpr int kVersion[4] = {19, 0, 1011, 0};
// The root's attributes that a new document starts with.
constexpr const char* kRootAttributes[] = {"appshortname", "quorbane", "nextid"};

using orva::EqualsFolded;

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

// A new document's root: the host's short name, the version and the counter at 1.
void StartDocument(KXMLReader& reader) {
  KXMLElement root = reader.Create(kRootElement);
  root.SetAttrib("appshortname", orva::GetApplicationVariable(orva::kAppShortNameVariable));
  CString version;
  version.Format("%d.%d.%d.%d", kVersion[0], kVersion[1], kVersion[2], kVersion[3]);
  root.SetAttrib("quorbane", version);
  root.SetAttrib("nextid", 1);
}

// A new document whose root carries the attributes that `model`'s root started with.
void StartDocumentLike(KXMLReader& reader, const KXMLElement& model) {
  KXMLElement root = reader.Create(kRootElement);
  for (const char* name : kRootAttributes)
    if (model.HasAttrib(name)) root.SetAttrib(name, model.Attrib(name));
}

// Whether the file can hold every text of the tree that is written as an attribute.
bool CanHoldTexts(const CCondition& condition) {
  if (!KXMLData::CanHold(condition.GetName())) return false;
  if (condition.m_type == CCondition::eTest) return KXMLData::CanHold(condition.GetVariable());
  for (const CCondition& child : condition.Children())
    if (!CanHoldTexts(child)) return false;
  return true;
}

KXMLElement FindRubric(const KXMLElement& root, const CString& rubric) {
  for (KXMLElement element = root.First(kRubricElement); element; element = element.Next(kRubricElement))
    if (EqualsFolded(element.Attrib("name").AsChaine(), rubric)) return element;
  return KXMLElement();
}

KXMLElement AddRubric(KXMLElement& root, const CString& rubric) {
  KXMLElement element = root.Add(kRubricElement);
  element.SetAttrib("name", rubric);
  return element;
}

// The last "filter" child of `rubric` with identifier `id`: a save appends, so with a repeated
// identifier (a hand-made file) this is the one saved last.
KXMLElement FindLastFilter(const KXMLElement& rubric, UINT id) {
  KXMLElement last;
  for (KXMLElement filter = rubric.First(kFilterElement); filter; filter = filter.Next(kFilterElement))
    if (CXmlFilterIndex::IdentifierOf(filter) == id) last = filter;
  return last;
}

// Applies the journal's changes to `root`, a document read from the file just now. A change to
// a filter that another process deleted since is lost, except a save, which stores it again.
void ApplyChanges(const CXmlChangeJournal& journal, KXMLElement root) {
  using Kind = CXmlChangeJournal::Change::Kind;
  CXmlFilterIndex index;
  for (const CXmlChangeJournal::Change& change : journal.Changes()) {
    KXMLElement rubric = FindRubric(root, change.rubric);
    if (!rubric && change.kind != Kind::kSaved) continue;
    if (!rubric) rubric = AddRubric(root, change.rubric);
    KXMLElement stored = index.Find(rubric, change.id);
    if (change.kind == Kind::kRenamed) {
      if (stored) stored.SetAttrib("name", change.name);
      continue;
    }
    if (stored) {
      index.Removing(rubric, change.id);
      rubric.Remove(stored);
    }
    if (change.kind == Kind::kSaved) index.Added(rubric, change.id, rubric.AddCopy(change.saved));
  }
}

// The block without its trailing zero bytes; an all-zero block gives an empty text.
CString EncodeParameterBlock(const BYTE (&block)[kParamBlockSize]) {
  int length = kParamBlockSize;
  while (length > 0 && block[length - 1] == 0) --length;
  return KBase64::Encode(block, length, KBase64::Lines::kOneLine);
}

// "PATH: `what`", the path in UTF-8. Never throws: when even the message cannot be built (no
// memory left), the failure keeps its error number and no text.
orva::Result FailureOf(const CString& path, const char* what, int systemError) noexcept {
  try {
    return {false, orva::AnsiToUtf8(path.str()) + ": " + what, systemError};
  } catch (...) {
    return {false, {}, systemError};
  }
}

// Why a file that exists could not be read as XML.
orva::Result ReadFailureOf(const CString& path) {
  const int systemError = ::access(orva::AnsiToUtf8(path.str()).c_str(), R_OK) == 0 ? 0 : errno;
  if (systemError != 0) return orva::SystemFailure(orva::AnsiToUtf8(path.str()) + ": cannot read the filter file", systemError);
  return FailureOf(path, "cannot read the filter file: it is not well-formed XML", 0);
}

// "PATH: cannot WHAT filter ID: the rubric RUBRIC holds no such filter".
orva::Result NoSuchFilter(const CString& path, const char* what, const CString& rubric, UINT id) {
  return {false, orva::AnsiToUtf8(path.str()) + ": cannot " + what + " filter " + std::to_string(id) +
                     ": the rubric \"" + orva::AnsiToUtf8(rubric.str()) + "\" holds no such filter"};
}

// Turns taken again when another program deletes or replaces the lock file or the file meanwhile.
constexpr int kWriteAttempts = 1000;

// Success; its message says what the replaced file could not keep (another user's file that this
// one may write, in a group this one is not in).
orva::Result NoticeOf(const std::string& file, const orva::ReplacedFile& replaced) {
  if (replaced.ownerKept) return {};
  return {true, file + ": written, but the file now belongs to this user" +
                    std::string(replaced.groupKept ? "" : " and this user's group") +
                    ": the system does not let this process give it back to its owner"};
}

// The first of a ring of siblings (and the root) has no "conj": nothing joins it to one before.
enum class ConjAttribute { kOmitted, kWritten };

KXMLElement WriteCondition(KXMLElement& parent, const CCondition& condition, ConjAttribute conj) {
  KXMLElement element = parent.Add(kFilterElement);
  element.SetAttrib("name", condition.GetName());
  element.SetAttrib("automaticname", condition.m_automaticName ? 1 : 0);
  if (conj == ConjAttribute::kWritten) element.SetAttrib("conj", condition.m_conj == CCondition::eAnd ? "and" : "or");
  element.SetAttrib("type", condition.m_type);
  if (condition.m_type == CCondition::eTest) {
    element.SetAttrib("relation", int(condition.m_relation));
    element.SetAttrib("variable", condition.GetVariable());
    element.SetAttrib("varindex", condition.m_arrayIndex);
    element.SetAttrib("value", EncodeParameterBlock(condition.m_param));
    return element;
  }
  for (const CCondition& child : condition.Children()) {
    const bool first = &child == condition.m_firstChild;
    WriteCondition(element, child, first ? ConjAttribute::kOmitted : ConjAttribute::kWritten);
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

// Hidden, although nested in an exported class: its members stay out of the library's interface.
struct __attribute__((visibility("hidden"))) CFilterXMLStorage::Impl {
  Impl() = default;
  // The copy's saved changes are bound to the filters of the copy's document; the index, which
  // holds handles into the document, starts empty.
  Impl(const Impl& other);
  Impl& operator=(const Impl&) = delete;

  // The rubric's element; null when no rubric matches.
  KXMLElement FindRubricElement(const CString& rubric) const { return FindRubric(reader.Root(), rubric); }
  // Writes this storage's changes into the file as it is now, or says why they could not be.
  orva::Result WriteChanges();

  KXMLReader reader;
  CString path;
  // Handles into reader's document; never copied with it.
  CXmlFilterIndex index;
  CXmlChangeJournal journal;
  CXmlIdentifierAllocator identifiers;
  orva::CFilterLocks locks;
  // The identifiers below the counter (gaps) that this storage handed out and has not written.
  orva::CFilterLocks claims;
};

CFilterXMLStorage::Impl::Impl(const Impl& other)
    : reader(other.reader), path(other.path), journal(other.journal), identifiers(other.identifiers),
      locks(other.locks), claims(other.claims) {
  const KXMLElement root = reader.Root();
  journal.RebindSaved([&root](const CXmlChangeJournal::Change& change) {
    return FindLastFilter(FindRubric(root, change.rubric), change.id);
  });
}

orva::Result CFilterXMLStorage::Impl::WriteChanges() {
  const std::string file = orva::AnsiToUtf8(path.str());
  const std::string cannotWrite = file + ": cannot write the filter file";
  struct stat status {};
  if (::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return orva::SystemFailure(cannotWrite, EISDIR);
  // Another program may delete the lock file while this process holds it, and the next writer
  // then holds the lock of a new one: the file is replaced only while it is still the one read
  // and the lock still the one at its path, else it is all done again under the lock now there.
  for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
    const orva::CFileLock lock(file);
    if (!lock) return lock.Failure();
    const std::optional<orva::FileIdentity> read = orva::IdentityOf(file);
    KXMLReader current;
    if (read) {
      const KXMLElement root = current.Read(path);
      if (!root || std::string_view(root.Name()) != kRootElement)
        return {false, cannotWrite + ": it cannot be read again or is no longer a filter document"};
    } else {
      StartDocumentLike(current, reader.Root());
    }
    KXMLElement root = current.Root();
    ApplyChanges(journal, root);
    const LONGLONG counter = root.Attrib("nextid").AsInt64();
    const LONGLONG next = std::max({counter, reader.Root().Attrib("nextid").AsInt64(),
                                    CXmlIdentifierAllocator::ReservedCounter(file, lock)});
    if (next > counter) root.SetAttrib("nextid", next);
    orva::RemoveStaleTemporaries(file);
    orva::ReplacedFile replaced;
    if (!current.Write(path, [&] { return lock.StillHeld() && orva::IdentityOf(file) == read; }, &replaced)) {
      if (errno == EAGAIN) continue;
      return orva::SystemFailure(cannotWrite, errno);
    }
    reader = std::move(current);
    index.Clear();
    journal.Clear();
    return NoticeOf(file, replaced);
  }
  return {false, cannotWrite + ": its lock file or the file itself keeps being replaced"};
}

CFilterXMLStorage::CFilterXMLStorage() : m_impl(std::make_unique<Impl>()) {}

CFilterXMLStorage::CFilterXMLStorage(const CFilterXMLStorage& other)
    : CFilterStorage(other), m_impl(std::make_unique<Impl>(*other.m_impl)) {}

CFilterXMLStorage& CFilterXMLStorage::operator=(const CFilterXMLStorage& other) {
  if (this == &other) return *this;
  auto copy = std::make_unique<Impl>(*other.m_impl);
  CFilterStorage::operator=(other);
  m_impl = std::move(copy);
  return *this;
}

CFilterXMLStorage::~CFilterXMLStorage() { Close(); }

int CFilterXMLStorage::Open(void* const arg) {
  try {
    const CString path(static_cast<const char*>(arg));
    const bool exists = IsExistingFile(path);
    // Such a name can name a file here; a file that is not read is never replaced at Close.
    if (exists && !IsSearchableName(path))
      return Concluded(FailureOf(path, "cannot read the filter file: its name holds one of * ? \" < > |", 0));
    if (exists) {
      KXMLReader reader;
      const KXMLElement root = reader.Read(path);
      // Another program's XML file is left alone rather than rewritten at Close.
      if (!root) return Concluded(ReadFailureOf(path));
      if (std::string_view(root.Name()) != kRootElement)
        return Concluded(FailureOf(path, "cannot read the filter file: it is not a filter document", 0));
      m_impl->reader = std::move(reader);
    } else {
      StartDocument(m_impl->reader);
    }
    m_impl->index.Clear();
    m_impl->journal.Clear();
    m_impl->identifiers.Clear();
    const std::string lockFile = orva::ResolveLinks(orva::AnsiToUtf8(path.str())) + "-lock";
    m_impl->locks.Place(lockFile, orva::CFileLock::kFirstFreeOffset);
    m_impl->claims.Place(lockFile, 2 * orva::CFileLock::kFirstFreeOffset);
    Concluded({});
    m_opened = 1;
    m_impl->path = path;
    return 1;
  } catch (const std::bad_alloc&) {
    return Concluded(FailureOf(CString(static_cast<const char*>(arg)), "cannot read the filter file: not enough memory", ENOMEM));
  } catch (...) {
    return Concluded(FailureOf(CString(), "cannot read the filter file: an unexpected error", 0));
  }
}

void CFilterXMLStorage::Close() {
  if (!m_opened) return;
  if (m_impl->journal.IsEmpty()) {
    Concluded({});
  } else {
    try {
      Concluded(m_impl->WriteChanges());
    } catch (const std::bad_alloc&) {
      Concluded(FailureOf(m_impl->path, "cannot write the filter file: not enough memory", ENOMEM));
    } catch (...) {
      Concluded(FailureOf(m_impl->path, "cannot write the filter file: an unexpected error", 0));
    }
  }
  if (!m_lastResult) return;
  m_impl->locks.Clear();
  m_impl->claims.Clear();
  m_opened = 0;
  m_impl->path.Empty();
}

int CFilterXMLStorage::SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) {
  if (!m_opened || !condition) return 0;
  if (orva::IsDeeperThanStorable(*condition)) {
    static const std::string deeper =
        "cannot save the filter: it is deeper than " + std::to_string(orva::kMaxConditionDepth) + " levels";
    Concluded(FailureOf(m_impl->path, deeper.c_str(), 0));
    return 0;
  }
  if (!KXMLData::CanHold(rubric) || !CanHoldTexts(*condition)) {
    Concluded(FailureOf(m_impl->path, "cannot save the filter: its rubric, a name or a variable holds a control character", 0));
    return 0;
  }
  if (!orva::MayReplace(orva::AnsiToUtf8(m_impl->path.str())))
    return Concluded(FailureOf(m_impl->path, "cannot save the filter: the file is read-only for this user", EACCES));
  KXMLElement rubricElement = m_impl->FindRubricElement(rubric);
  const KXMLElement stored = m_impl->index.Find(rubricElement, id);
  UINT savedId = id;
  KXMLElement root = m_impl->reader.Root();
  if (stored) {
    m_impl->index.Removing(rubricElement, id);
    rubricElement.Remove(stored);
  } else {
    if (!Concluded(m_impl->identifiers.Allocate(m_impl->path, root, savedId, [this](UINT gap) { return m_impl->claims.Lock(gap); })))
      return 0;
    if (LONGLONG(savedId) >= root.Attrib("nextid").AsInt64()) root.SetAttrib("nextid", LONGLONG(savedId) + 1);
  }
  if (!rubricElement) rubricElement = AddRubric(root, rubric);
  KXMLElement filter = WriteCondition(rubricElement, *condition, ConjAttribute::kOmitted);
  filter.SetAttrib("id", savedId);
  m_impl->index.Added(rubricElement, savedId, filter);
  m_impl->journal.Saved(rubric, savedId, filter);
  id = savedId;
  Concluded({});
  return 1;
}

CCondition* CFilterXMLStorage::LoadFilter(const CString& rubric, UINT& id, DRubric*, CRelationsArray*) {
  if (!m_opened) return nullptr;
  const KXMLElement rubricElement = m_impl->FindRubricElement(rubric);
  if (!rubricElement) return nullptr;
  KXMLElement filter;
  if (id == 0) {
    filter = rubricElement.First(kFilterElement);
    if (!filter) return nullptr;
    id = CXmlFilterIndex::IdentifierOf(filter);
  } else {
    filter = m_impl->index.Find(rubricElement, id);
    if (!filter) return nullptr;
  }
  return ReadCondition(filter, 1).release();
}

int CFilterXMLStorage::DeleteFilter(const CString& rubric, UINT id) {
  if (!m_opened) return 0;
  KXMLElement rubricElement = m_impl->FindRubricElement(rubric);
  const KXMLElement filter = m_impl->index.Find(rubricElement, id);
  if (!filter) return Concluded(NoSuchFilter(m_impl->path, "delete", rubric, id));
  if (!MayChange("delete", id)) return 0;
  m_impl->index.Removing(rubricElement, id);
  rubricElement.Remove(filter);
  m_impl->journal.Deleted(rubric, id);
  return Concluded({});
}

int CFilterXMLStorage::RenameFilter(const CString& rubric, UINT id, const CString& name) {
  if (!m_opened) return 0;
  if (!KXMLData::CanHold(name))
    return Concluded(FailureOf(m_impl->path, "cannot rename the filter: the name holds a control character", 0));
  KXMLElement filter = m_impl->index.Find(m_impl->FindRubricElement(rubric), id);
  if (!filter) return Concluded(NoSuchFilter(m_impl->path, "rename", rubric, id));
  if (!MayChange("rename", id)) return 0;
  filter.SetAttrib("name", name);
  m_impl->journal.Renamed(rubric, id, name);
  return Concluded({});
}

int CFilterXMLStorage::LockFilter(UINT id) { return LockThrough(m_impl->locks, orva::AnsiToUtf8(m_impl->path.str()), id); }

void CFilterXMLStorage::UnlockFilter(UINT id) { m_impl->locks.Unlock(id); }

int CFilterXMLStorage::MayChange(const char* what, UINT id) {
  const std::string file = orva::AnsiToUtf8(m_impl->path.str());
  if (!RefusedWhileLocked(m_impl->locks, file, what, id)) return 0;
  if (!orva::MayReplace(file))
    return Refused(file, FilterWhat(what, id), "the file is read-only for this user", EACCES);
  return 1;
}

int CFilterXMLStorage::EnumFilters(int index, const CString& rubric, CString& name, UINT& id) {
  if (!m_opened) return 0;
  const KXMLElement filter = m_impl->index.At(m_impl->FindRubricElement(rubric), index);
  if (!filter) return 0;
  name = filter.Attrib("name").AsChaine();
  id = CXmlFilterIndex::IdentifierOf(filter);
  return 1;
}
