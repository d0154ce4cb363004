// CXmlIdentifierAllocator: hands out the XML storage's new filter identifiers so that one is
// never handed out twice, by this process or another, and is never 0 nor one that a filter of
// the file holds. It works under the file's lock: the next identifier is the largest of the
// document's counter, the counter of the file as it is now and the lock file's record of what
// was handed out, then skips identifiers that a filter holds; the record then moves past it.
// Once the counter has reached the end of the range, the lowest identifier that no filter holds
// is handed out, claimed through the caller until the file holds it, so that a gap is never
// handed out twice. The same record is kept as an extended attribute of the file itself (its contents unchanged),
// so that a lock file deleted by another program takes no record away.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/CString.h"
#include "platform/Result.h"
#include "platform/Win32Types.h"
#include "toolkit/FileIdentity.h"
#include "toolkit/KXMLElement.h"

namespace orva {
class CFileLock;
}

class CXmlIdentifierAllocator {
 public:
  // Sets `id` to a new identifier for a filter of the file at `path`; `document` is the
  // storage's document (its "nextid" and its filters count as the file's). Not ok, with nothing
  // handed out and a message naming the file, when every identifier is held (with the count of
  // the filters that hold them), the lock cannot be taken or its record written, or `path` names
  // a directory. `claim` claims an identifier below the counter for this storage; false when
  // another storage has claimed it.
  orva::Result Allocate(const CString& path, const KXMLElement& document, UINT& id,
                        const std::function<bool(UINT)>& claim);
  // The counter that the document of the file at `path` (UTF-8) written under `lock` must carry
  // at least.
  static LONGLONG ReservedCounter(const std::string& path, const orva::CFileLock& lock);
  // Forgets what it knows of the file and the document (another document was opened).
  void Clear();

 private:
  // Counts the identifiers of the file as it is now, read again only when it changed.
  void TakeFromFile(const CString& path);
  void TakeHeldBy(const KXMLElement& document);

  std::unordered_set<UINT> m_taken;
  bool m_documentTaken = false;
  std::optional<orva::FileIdentity> m_fileSeen;
  LONGLONG m_fileCounter = 0;
};
