// KXMLReader: owns one XML document, read from a file or created empty, and writes it back.
// Files are written UTF-8, indented to a bounded depth, and replaced atomically; reading accepts
// UTF-8, UTF-16 or UTF-32 with a byte-order mark, and files declared ISO-8859-1 or
// Windows-1252, and keeps comments, the document type and processing instructions. Paths are
// Windows-1252.
#pragma once

#include <functional>
#include <memory>

#include "toolkit/KXMLElement.h"

namespace orva {
struct ReplacedFile;
}

class KXMLReader {
 public:
  KXMLReader();
  // Deep copies of the document.
  KXMLReader(const KXMLReader& other);
  KXMLReader& operator=(const KXMLReader& other);
  KXMLReader(KXMLReader&& other) noexcept;
  KXMLReader& operator=(KXMLReader&& other) noexcept;
  ~KXMLReader();

  // Parses the file and returns its root element. Null when the file cannot be read, is not
  // well-formed or has no element; the document held before is then kept unchanged.
  KXMLElement Read(const CString& path);
  // Replaces the document with an empty one whose root element has that name.
  KXMLElement Create(const char* rootName);
  // The root element; null when no document was read or created.
  KXMLElement Root() const;
  // Writes the whole document as UTF-8 to `path`, replacing the file atomically (through a
  // symbolic link, its target; see ReplaceFileAtomically); false when the file could not be
  // written (the old file is then untouched). Lines are indented one tab per level up to
  // sixteen levels, so that the file grows with the document, not with the square of its depth.
  // `stillWanted` and `replaced` as ReplaceFileAtomically takes them.
  bool Write(const CString& path, const std::function<bool()>& stillWanted = {},
             orva::ReplacedFile* replaced = nullptr) const;

 private:
  std::unique_ptr<pugi::xml_document> m_document;
};
