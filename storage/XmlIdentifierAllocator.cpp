// CXmlIdentifierAllocator: the set of identifiers held, the file identified by its inode, size
// and time of change (a writer replaces it, so a change gives another inode), the record of the
// lock file and the same record as an extended attribute of the file.
#include "storage/XmlIdentifierAllocator.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Encoding.h"
#include "storage/XmlFilterIndex.h"
#include "toolkit/AtomicFile.h"
#include "toolkit/FileLock.h"
#include "toolkit/KXMLReader.h"

namespace {

constexpr LONGLONG kLastIdentifier = 0xFFFFFFFFLL;
// Turns taken again when another program deletes or replaces the lock file meanwhile.
constexpr int kAttempts = 1000;
// The extended attribute of the file that keeps the record beside the lock file's.
constexpr const char* kRecordAttribute = "user.orva.nextid";

// The record kept with the file, 0 when there is none (no file, no attribute, a file system
// without extended attributes).
LONGLONG RecordOfFile(const std::string& path) {
  char text[24] = {};
  const ssize_t length = ::getxattr(path.c_str(), kRecordAttribute, text, sizeof text - 1);
  if (length <= 0) return 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return end == text + length ? LONGLONG(std::min<unsigned long long>(value, kLastIdentifier + 1)) : 0;
}

// Keeps `record` with the file when it exists; a file system (or a file) that takes no extended
// attribute keeps only the lock file's.
bool KeepRecordWithFile(const std::string& path, LONGLONG record) {
  const std::string text = std::to_string(record);
  if (::setxattr(path.c_str(), kRecordAttribute, text.data(), text.size(), 0) == 0) return true;
  return errno == ENOENT || errno == ENOTSUP || errno == EPERM;
}

}  // namespace

orva::Result CXmlIdentifierAllocator::Allocate(const CString& path, const KXMLElement& document, UINT& id,
                                               const std::function<bool(UINT)>& claim) {
  const std::string file = orva::AnsiToUtf8(path.str());
  const std::string cannotGive = file + ": cannot give a new filter an identifier";
  struct stat status {};
  // A directory can never be written as the file: nothing is handed out, and no lock file is
  // made beside it.
  if (::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return orva::SystemFailure(cannotGive, EISDIR);
  if (!m_documentTaken) {
    TakeHeldBy(document);
    m_documentTaken = true;
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    orva::CFileLock lock(file);
    if (!lock) return lock.Failure();
    TakeFromFile(path);
    LONGLONG next =
        std::max({document.Attrib("nextid").AsInt64(), m_fileCounter, ReservedCounter(file, lock), LONGLONG(1)});
    while (next <= kLastIdentifier && m_taken.count(UINT(next))) ++next;
    if (next > kLastIdentifier) {
      // The counter stays at the end; a gap that a deleted filter or an unused counter left goes.
      for (next = 1; next <= kLastIdentifier && (m_taken.count(UINT(next)) || !claim(UINT(next)));) ++next;
      if (next > kLastIdentifier)
        return {false, cannotGive + ": every identifier from 1 to 4294967295 is held (" +
                           std::to_string(m_taken.size()) + " filters and new ones)"};
      m_taken.insert(UINT(next));
      id = UINT(next);
      return {};
    }
    const unsigned long long record = static_cast<unsigned long long>(next) + 1;
    if (!lock.SetRecord(record) || !KeepRecordWithFile(file, LONGLONG(record)))
      return orva::SystemFailure(file + ": cannot record the identifiers handed out beside the file", errno);
    // A record written into a lock file deleted meanwhile counts only through the file's own.
    if (!lock.StillHeld()) continue;
    m_taken.insert(UINT(next));
    id = UINT(next);
    return {};
  }
  return {false, cannotGive + ": its lock file keeps being replaced"};
}

LONGLONG CXmlIdentifierAllocator::ReservedCounter(const std::string& path, const orva::CFileLock& lock) {
  return std::max(LONGLONG(std::min<unsigned long long>(lock.Record(), kLastIdentifier + 1)),
                  RecordOfFile(orva::ResolveLinks(path)));
}

void CXmlIdentifierAllocator::Clear() {
  m_taken.clear();
  m_documentTaken = false;
  m_fileSeen.reset();
  m_fileCounter = 0;
}

void CXmlIdentifierAllocator::TakeFromFile(const CString& path) {
  const std::optional<orva::FileIdentity> identity = orva::IdentityOf(orva::AnsiToUtf8(path.str()));
  if (identity && m_fileSeen == identity) return;
  m_fileSeen = identity;
  m_fileCounter = 0;
  if (!identity) return;
  KXMLReader file;
  const KXMLElement root = file.Read(path);
  // A file that is not a filter document gives nothing; Close will refuse to replace it.
  m_fileCounter = root ? root.Attrib("nextid").AsInt64() : 0;
  if (root) TakeHeldBy(root);
}

void CXmlIdentifierAllocator::TakeHeldBy(const KXMLElement& document) {
  for (KXMLElement rubric = document.First("rubric"); rubric; rubric = rubric.Next("rubric"))
    for (KXMLElement filter = rubric.First("filter"); filter; filter = filter.Next("filter"))
      m_taken.insert(CXmlFilterIndex::IdentifierOf(filter));
}
