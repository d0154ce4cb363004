// KXMLReader: the encoding a file declares chooses how pugixml reads it (pugixml knows UTF-16/32
// by their marks and Latin-1, but takes "windows-1252" for UTF-8, so those bytes are converted
// first); writing serialises to memory, with bounded indentation, and hands the bytes to the
// atomic file replacement.
#include "toolkit/KXMLReader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/Encoding.h"
#include "toolkit/AtomicFile.h"

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Comments, the document type and processing instructions are kept, so that a file written back
// still holds them.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_doctype | pugi::parse_pi;
// Indentation stops growing at this level: one more tab per level would make the file of a deep
// tree grow with the square of its depth (a 20,000-level filter would take 400 MB).
constexpr std::size_t kMaxIndentLevels = 16;
// pugixml indents with this byte, which UTF-8 never holds; IndentCappingWriter turns each run of
// it after a line break into at most kMaxIndentLevels tabs.
constexpr char kIndentMark = '\xFF';

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The value of the encoding pseudo-attribute of a leading XML declaration, or "" without one.
std::string_view DeclaredEncoding(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return {};
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  const std::size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return {};
  std::size_t i = key + 8;
  while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '=')) ++i;
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
  const std::size_t end = declaration.find(declaration[i], i + 1);
  if (end == std::string_view::npos) return {};
  return declaration.substr(i + 1, end - i - 1);
}

bool HasByteOrderMark(std::string_view bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  return starts("\xEF\xBB\xBF") || starts("\xFF\xFE") || starts("\xFE\xFF") ||
         starts(std::string_view("\0\0\xFE\xFF", 4));
}

// The first bytes of the file, enough for a byte-order mark and the XML declaration.
bool ReadHead(const std::string& path, std::string& head) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  head.resize(512);
  file.read(head.data(), std::streamsize(head.size()));
  head.resize(std::size_t(file.gcount()));
  return !file.bad();
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// Collects pugixml's output with its indentation capped. Its state crosses the chunks pugixml
// hands over, which may cut a run of indentation anywhere.
class IndentCappingWriter : public pugi::xml_writer {
 public:
  explicit IndentCappingWriter(std::string_view start) : m_text(start) {}

  void write(const void* data, std::size_t size) override {
    std::string_view chunk(static_cast<const char*>(data), size);
    while (!chunk.empty()) {
      if (m_lineStart) {
        const std::size_t run = std::min(chunk.find_first_not_of(kIndentMark), chunk.size());
        if (m_indent < kMaxIndentLevels) m_text.append(std::min(run, kMaxIndentLevels - m_indent), '\t');
        m_indent += run;
        chunk.remove_prefix(run);
        if (chunk.empty()) return;
        m_lineStart = false;
        m_indent = 0;
      }
      const std::size_t lineEnd = chunk.find('\n');
      const std::size_t taken = lineEnd == std::string_view::npos ? chunk.size() : lineEnd + 1;
      m_text.append(chunk.substr(0, taken));
      chunk.remove_prefix(taken);
      m_lineStart = lineEnd != std::string_view::npos;
    }
  }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
  bool m_lineStart = false;
  std::size_t m_indent = 0;
};

}  // namespace

KXMLReader::KXMLReader() = default;

KXMLReader::KXMLReader(const KXMLReader& other) { *this = other; }

KXMLReader& KXMLReader::operator=(const KXMLReader& other) {
  if (this == &other) return *this;
  if (!other.m_document) {
    m_document.reset();
    return *this;
  }
  auto copy = std::make_unique<pugi::xml_document>();
  for (pugi::xml_node child : other.m_document->children()) copy->append_copy(child);
  m_document = std::move(copy);
  return *this;
}

KXMLReader::KXMLReader(KXMLReader&& other) noexcept = default;

KXMLReader& KXMLReader::operator=(KXMLReader&& other) noexcept = default;

KXMLReader::~KXMLReader() = default;

KXMLElement KXMLReader::Read(const CString& path) {
  const std::string fileName = orva::AnsiToUtf8(path.str());
  std::string head;
  if (!ReadHead(fileName, head)) return KXMLElement();
  const std::string_view declared = HasByteOrderMark(head) ? "" : DeclaredEncoding(head);
  auto document = std::make_unique<pugi::xml_document>();
  pugi::xml_parse_result parsed;
  if (EqualsNoCase(declared, "windows-1252") || EqualsNoCase(declared, "cp1252")) {
    std::string bytes;
    if (!ReadWhole(fileName, bytes)) return KXMLElement();
    bytes = orva::AnsiToUtf8(bytes);
    parsed = document->load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
  } else {
    const bool latin1 = EqualsNoCase(declared, "iso-8859-1") || EqualsNoCase(declared, "latin1");
    parsed = document->load_file(fileName.c_str(), kParseOptions,
                                 latin1 ? pugi::encoding_latin1 : pugi::encoding_auto);
  }
  if (!parsed || !document->document_element()) return KXMLElement();
  m_document = std::move(document);
  return Root();
}

KXMLElement KXMLReader::Create(const char* rootName) {
  auto document = std::make_unique<pugi::xml_document>();
  document->append_child(rootName);
  m_document = std::move(document);
  return Root();
}

KXMLElement KXMLReader::Root() const {
  return m_document ? KXMLElement(m_document->document_element()) : KXMLElement();
}

bool KXMLReader::Write(const CString& path) const {
  if (!m_document) return false;
  IndentCappingWriter writer(kDeclaration);
  const char indent[] = {kIndentMark, '\0'};
  m_document->save(writer, indent, pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return orva::ReplaceFileAtomically(orva::AnsiToUtf8(path.str()), writer.Text());
}
