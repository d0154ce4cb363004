// CXmlIdentifierAllocator: the set of identifiers held, the file identified by its inode, size
// and time of change (a writer replaces it, so a change gives another inode), and the record of
// the lock file.
#include "storage/XmlIdentifierAllocator.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/Encoding.h"
#include "storage/XmlFilterIndex.h"
#include "toolkit/FileLock.h"
#include "toolkit/KXMLReader.h"

namespace {

constexpr LONGLONG kLastIdentifier = 0xFFFFFFFFLL;

}  // namespace

bool CXmlIdentifierAllocator::FileIdentity::operator==(const FileIdentity& other) const {
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

orva::Result CXmlIdentifierAllocator::Allocate(const CString& path, const KXMLElement& document, UINT& id) {
  const std::string file = orva::AnsiToUtf8(path.str());
  const std::string cannotGive = file + ": cannot give a new filter an identifier";
  struct stat status {};
  // A directory can never be written as the file: nothing is handed out, and no lock file is
  // made beside it.
  if (::stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return orva::SystemFailure(cannotGive, EISDIR);
  orva::CFileLock lock(file);
  if (!lock) return lock.Failure();
  if (!m_documentTaken) {
    TakeHeldBy(document);
    m_documentTaken = true;
  }
  TakeFromFile(path);
  LONGLONG next = std::max({document.Attrib("nextid").AsInt64(), m_fileCounter, ReservedCounter(lock), LONGLONG(1)});
  while (next <= kLastIdentifier && m_taken.count(UINT(next))) ++next;
  if (next > kLastIdentifier) return {false, cannotGive + ": every identifier up to 4294967295 is used"};
  if (!lock.SetRecord(static_cast<unsigned long long>(next) + 1))
    return orva::SystemFailure(file + ": cannot record the identifiers handed out in the file's lock", errno);
  m_taken.insert(UINT(next));
  id = UINT(next);
  return {};
}

LONGLONG CXmlIdentifierAllocator::ReservedCounter(const orva::CFileLock& lock) {
  return LONGLONG(std::min<unsigned long long>(lock.Record(), kLastIdentifier + 1));
}

void CXmlIdentifierAllocator::Clear() {
  m_taken.clear();
  m_documentTaken = false;
  m_fileSeen.reset();
  m_fileCounter = 0;
}

void CXmlIdentifierAllocator::TakeFromFile(const CString& path) {
  struct stat status {};
  if (::stat(orva::AnsiToUtf8(path.str()).c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
    m_fileSeen.reset();
    m_fileCounter = 0;
    return;
  }
  const FileIdentity identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
  if (m_fileSeen == identity) return;
  m_fileSeen = identity;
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
