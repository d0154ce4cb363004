// KXMLReader: the encoding a file declares chooses how pugixml reads it (pugixml knows UTF-16/32
// by their marks and Latin-1, but takes "windows-1252" for UTF-8, so those bytes are converted
// first); writing serialises to memory, indented to a bounded depth, and hands the bytes to the
// atomic file replacement.
#include "toolkit/KXMLReader.h"

#include <cstring>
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

// Indentation stops growing at this level: one more tab per level would make the file of a deep
// tree grow with the square of its depth (a 20,000-level filter would take 400 MB).
constexpr unsigned kMaxIndentLevels = 16;

struct StringWriter : pugi::xml_writer {
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
  std::string text;
};

// Whether an element lies more than `levels` levels below `node`. Looks no deeper than that.
bool HasElementBelow(pugi::xml_node node, unsigned levels) {
  unsigned level = 1;
  for (pugi::xml_node current = node.first_child(); current;) {
    if (current.type() == pugi::node_element) {
      if (level > levels) return true;
      if (current.first_child()) {
        current = current.first_child();
        ++level;
        continue;
      }
    }
    while (!current.next_sibling() && current.parent() != node) {
      current = current.parent();
      --level;
    }
    current = current.next_sibling();
  }
  return false;
}

// The start tag of `element` with its attributes, as pugixml writes it.
std::string StartTag(pugi::xml_node element) {
  pugi::xml_document scratch;
  pugi::xml_node copy = scratch.append_child(element.name());
  for (pugi::xml_attribute attribute : element.attributes())
    copy.append_attribute(attribute.name()).set_value(attribute.value());
  StringWriter tag;
  copy.print(tag, "", pugi::format_raw | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
  tag.text.resize(tag.text.size() - std::strlen(element.name()) - 3);
  return tag.text;
}

// Writes `node` at `depth` with one tab per level, at most kMaxIndentLevels. pugixml prints a
// subtree that fits under the bound as it is, and an element at the bound on one line; an element
// whose subtree reaches past the bound gets its tags written here, around its children.
void PrintIndented(pugi::xml_node node, unsigned depth, StringWriter& out) {
  if (depth == kMaxIndentLevels) {
    out.text.append(depth, '\t');
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    out.text += '\n';
    return;
  }
  if (node.type() != pugi::node_element || !HasElementBelow(node, kMaxIndentLevels - depth)) {
    node.print(out, "\t", pugi::format_indent, pugi::encoding_utf8, depth);
    return;
  }
  out.text.append(depth, '\t');
  out.text += StartTag(node) + '\n';
  for (pugi::xml_node child : node.children()) PrintIndented(child, depth + 1, out);
  out.text.append(depth, '\t');
  out.text += std::string("</") + node.name() + ">\n";
}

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

bool KXMLReader::Write(const CString& path, const std::function<bool()>& stillWanted,
                       orva::ReplacedFile* replaced) const {
  if (!m_document) return false;
  StringWriter writer;
  writer.text = kDeclaration;
  for (pugi::xml_node child : m_document->children()) PrintIndented(child, 0, writer);
  return orva::ReplaceFileAtomically(orva::AnsiToUtf8(path.str()), writer.text, stillWanted, replaced);
}
