// Reading the dictionary definition file with pugixml, checking every value before anything
// reaches the dictionary.
#include "dictionary/DictionaryFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#include "dictionary/ValueTypeInfo.h"
#include "platform/Encoding.h"
#include "platform/FileReading.h"

namespace {

// A list-format test compares the field as the 32-bit item value of the list text.
constexpr long long kListValueSize = 4;

// The attribute names each element may carry. CheckAttributes refuses an element with a name that
// is not listed, so a newly read attribute has to be entered here too, or files that use it fail
// before it is read.
const char* const kRubricAttributes[] = {"name", "header", "recordSize", "attributes"};
const char* const kVariableAttributes[] = {"name",      "header",     "type",      "capacity",
                                           "count",     "offset",     "precision", "attributes",
                                           "image",     "countries",  "globalMacros"};
// A <header> or <list> child: a text in one user-interface language, or the item's own <list>.
const char* const kTranslationAttributes[] = {"language"};

// A failure while reading: the element it concerns and what is wrong.
struct Fault {
  // A handle into the parsed document, not a copy: it can be turned into a line number only while
  // that document lives.
  pugi::xml_node node;
  std::string what;
};

// Reads a decimal or 0x-hexadecimal integer within [min, max].
bool ParseInteger(std::string_view text, long long min, long long max, long long& value) {
  int base = 10;
  // The prefix needs at least one digit after it: "0x" alone stays decimal, where the parse stops
  // at the x and the text is refused. A leading zero by itself changes nothing, so "010" is ten.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value, base);
  // The whole text must be used up, so "12 " and "4k" fail, as does a leading plus, which
  // from_chars does not take. A number out of range fails with `value` already overwritten;
  // callers go by the result.
  return !text.empty() && error == std::errc() && ptr == end && value >= min && value <= max;
}

// Builds the rubrics of one file apart from the dictionary, which it consults for names already
// taken. Every reading step returns false once it has filled the fault, and its caller returns at
// once, so the first fault in the order of reading is the one reported.
class DictionaryReader {
 public:
  explicit DictionaryReader(DDictionary& existing) : m_existing(existing) {}

  // Fills m_rubrics from the document, or gives the first fault.
  bool Read(const pugi::xml_document& document, Fault& fault) {
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "dictionary") != 0)
      return Fail(fault, root, "the root element is <" + std::string(root.name()) + ">, not <dictionary>");
    for (pugi::xml_node element : root.children()) {
      // Text between elements is a node as well; it is passed over here, whereas an unknown
      // element is a fault.
      if (element.type() != pugi::node_element) continue;
      if (std::strcmp(element.name(), "rubric") != 0)
        return Fail(fault, element, "unknown element <" + std::string(element.name()) + "> in <dictionary>");
      if (!ReadRubric(element, fault)) return false;
    }
    return true;
  }

  // Complete after Read returned true, and then moved out by LoadDictionary. After a fault it may
  // still hold the rubrics that came before it.
  std::vector<std::unique_ptr<DRubric>> m_rubrics;

 private:
  // Returns false so that a check can record its fault and leave in one statement.
  static bool Fail(Fault& fault, pugi::xml_node node, std::string what) {
    fault = {node, std::move(what)};
    return false;
  }

  template <std::size_t N>
  static bool CheckAttributes(pugi::xml_node element, const char* const (&known)[N], Fault& fault) {
    // Names are compared exactly, case included. Without this check a misspelt optional attribute
    // would go unnoticed and its default would be used.
    for (pugi::xml_attribute attribute : element.attributes()) {
      const bool isKnown = std::any_of(std::begin(known), std::end(known),
                                       [&](const char* name) { return std::strcmp(name, attribute.name()) == 0; });
      if (!isKnown)
        return Fail(fault, element,
                    "unknown attribute \"" + std::string(attribute.name()) + "\" on <" + element.name() + ">");
    }
    return true;
  }

  static bool ReadName(pugi::xml_node element, CString& name, Fault& fault) {
    // pugixml gives an empty value for an absent attribute, so a missing name and an empty one are
    // refused alike.
    const std::string text = element.attribute("name").value();
    if (text.empty()) return Fail(fault, element, "<" + std::string(element.name()) + "> has no name");
    name = CString(orva::Utf8ToAnsi(text));
    return true;
  }

  static CString ReadHeader(pugi::xml_node element, const CString& name) {
    const pugi::xml_attribute header = element.attribute("header");
    // The name stands in only when the attribute is absent; header="" gives an empty header.
    return header ? CString(orva::Utf8ToAnsi(header.value())) : name;
  }

  // The language of a <header> or <list> child: one the library's dialogs speak.
  static bool ReadLanguage(pugi::xml_node child, LANGID& language, Fault& fault) {
    if (!CheckAttributes(child, kTranslationAttributes, fault)) return false;
    const pugi::xml_attribute attribute = child.attribute("language");
    long long value = 0;
    if (!attribute) return Fail(fault, child, "<" + std::string(child.name()) + "> has no language");
    if (!ParseInteger(attribute.value(), 0, std::numeric_limits<LANGID>::max(), value) ||
        (value != kLangFrench && value != kLangSwissGerman))
      return Fail(fault, child,
                  "language \"" + std::string(attribute.value()) + "\" is not " + std::to_string(kLangFrench) +
                      " (French) or " + std::to_string(kLangSwissGerman) + " (Swiss German)");
    language = LANGID(value);
    return true;
  }

  // Gives `item` the text of `child`, a <header language="...">, or says why not.
  static bool ReadTranslatedHeader(pugi::xml_node child, DDicoBase& item, Fault& fault) {
    LANGID language = 0;
    if (!ReadLanguage(child, language, fault)) return false;
    // AddHeader answers false when the language already has a header, which makes a repeated
    // translation a fault instead of a silent replacement.
    if (!item.AddHeader(language, CString(orva::Utf8ToAnsi(child.text().get()))))
      return Fail(fault, child, "a second header in language " + std::to_string(language));
    return true;
  }

  // An optional integer attribute: `value` keeps its default when the attribute is absent.
  static bool ReadInteger(pugi::xml_node element, const char* attribute, long long min, long long max,
                          long long& value, Fault& fault) {
    const pugi::xml_attribute found = element.attribute(attribute);
    if (!found) return true;
    // An attribute that is present but empty is a fault, not a request for the default.
    if (!ParseInteger(found.value(), min, max, value))
      return Fail(fault, element,
                  std::string(attribute) + " \"" + found.value() + "\" is not an integer from " + std::to_string(min) +
                      " to " + std::to_string(max));
    return true;
  }

  bool ReadRubric(pugi::xml_node element, Fault& fault) {
    CString name;
    if (!CheckAttributes(element, kRubricAttributes, fault) || !ReadName(element, name, fault)) return false;
    // The name must be new both to the dictionary, which may hold rubrics from earlier loads, and
    // to the rubrics read so far from this file. Both comparisons use the name after its
    // conversion from UTF-8.
    const bool duplicate = m_existing.FindRubric(name) ||
                           std::any_of(m_rubrics.begin(), m_rubrics.end(),
                                       [&](const auto& rubric) { return rubric->GetDDFName() == name; });
    if (duplicate) return Fail(fault, element, "duplicate rubric name \"" + orva::AnsiToUtf8(name.str()) + "\"");
    // Below the accepted range, so it still means "absent" after the read: an explicit recordSize
    // of 0 reaches SetRecordSize, a missing one does not.
    long long recordSize = -1;
    long long attributes = 0;
    if (!ReadInteger(element, "recordSize", 0, kMaxRecordSize, recordSize, fault) ||
        !ReadInteger(element, "attributes", 0, std::numeric_limits<DWORD>::max(), attributes, fault))
      return false;
    auto rubric = std::make_unique<DRubric>(name, ReadHeader(element, name));
    rubric->SetAttributes(DWORD(attributes));
    if (recordSize >= 0) rubric->SetRecordSize(int(recordSize));
    for (pugi::xml_node child : element.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), "header") == 0) {
        if (!ReadTranslatedHeader(child, *rubric, fault)) return false;
        continue;
      }
      if (std::strcmp(child.name(), "variable") != 0)
        return Fail(fault, child, "unknown element <" + std::string(child.name()) + "> in <rubric>");
      if (!ReadVariable(child, *rubric, fault)) return false;
    }
    // Reached after the last child was read without a fault, so a half-read rubric never joins the
    // list.
    m_rubrics.push_back(std::move(rubric));
    return true;
  }

  // The type comes first because it decides the default capacity and which capacities are allowed.
  // The variable is then built with its own list, given its translations and marks, and handed to
  // the rubric last.
  static bool ReadVariable(pugi::xml_node element, DRubric& rubric, Fault& fault) {
    CString name;
    if (!CheckAttributes(element, kVariableAttributes, fault) || !ReadName(element, name, fault)) return false;
    const std::string quoted = "\"" + orva::AnsiToUtf8(name.str()) + "\"";

    const pugi::xml_attribute typeAttribute = element.attribute("type");
    if (!typeAttribute) return Fail(fault, element, "variable " + quoted + " has no type");
    long long type = 0;
    // Stays null both for text that is no integer in the signed char range and for a code that
    // FindValueType does not know; one message serves both.
    const orva::ValueTypeInfo* info = nullptr;
    if (ParseInteger(typeAttribute.value(), std::numeric_limits<signed char>::min(),
                     std::numeric_limits<signed char>::max(), type))
      info = orva::FindValueType(int(type));
    if (!info)
      return Fail(fault, element, "variable " + quoted + ": unknown type code \"" + typeAttribute.value() + "\"");

    long long capacity = info->fixedSize;
    long long count = 1;
    long long offset = VariableLayout::kAfterLast;
    long long precision = 0;
    long long attributes = 0;
    long long image = 0;
    long long globalMacros = 0;
    // The upper limits match the types that the values are cast to further down (WORD for the
    // count, BYTE for the precision, DWORD for the attributes), so those casts lose nothing.
    // Widening a range here means widening its field too.
    if (!ReadInteger(element, "capacity", 0, kMaxRecordSize, capacity, fault) ||
        !ReadInteger(element, "count", 1, std::numeric_limits<WORD>::max(), count, fault) ||
        !ReadInteger(element, "offset", 0, kMaxRecordSize, offset, fault) ||
        !ReadInteger(element, "precision", 0, 255, precision, fault) ||
        !ReadInteger(element, "attributes", 0, std::numeric_limits<DWORD>::max(), attributes, fault) ||
        !ReadInteger(element, "image", 0, std::numeric_limits<int>::max(), image, fault) ||
        !ReadInteger(element, "globalMacros", 0, 1, globalMacros, fault))
      return false;
    // A fixedSize of 0 marks a type whose capacity the file must give. An explicit capacity="0"
    // passes this test and is refused by the next one, which wants at least 1. For a type of 4
    // fixed bytes, capacity may be left out or be 4; 8 is refused.
    if (info->fixedSize == 0 && !element.attribute("capacity"))
      return Fail(fault, element, "variable " + quoted + " of type " + info->name + " needs a capacity");
    if (info->fixedSize == 0 ? capacity < 1 : capacity != info->fixedSize)
      return Fail(fault, element,
                  "variable " + quoted + ": capacity " + std::to_string(capacity) + " does not fit type " +
                      info->name + (info->fixedSize ? " (" + std::to_string(info->fixedSize) + " bytes)" : ""));

    VariableLayout layout;
    layout.type = static_cast<signed char>(type);
    layout.capacity = int(capacity);
    layout.elementCount = WORD(count);
    layout.offset = int(offset);
    layout.precision = BYTE(precision);
    // Looked up before the loop because the constructor takes its text, and so that a translated
    // list may stand ahead of it in the file. Without such a child the node is null and its text
    // empty.
    const pugi::xml_node ownList = element.find_child([](pugi::xml_node child) {
      return std::strcmp(child.name(), "list") == 0 && !child.attribute("language");
    });
    auto variable = std::make_unique<DVariable>(name, ReadHeader(element, name), layout,
                                                CString(orva::Utf8ToAnsi(ownList.text().get())));
    for (pugi::xml_node child : element.children()) {
      if (child.type() != pugi::node_element) continue;
      if (std::strcmp(child.name(), "header") == 0) {
        if (!ReadTranslatedHeader(child, *variable, fault)) return false;
        continue;
      }
      if (std::strcmp(child.name(), "list") != 0)
        return Fail(fault, child, "unknown element <" + std::string(child.name()) + "> in <variable>");
      if (capacity != kListValueSize)
        return Fail(fault, child,
                    "variable " + quoted + " of type " + info->name + " cannot carry a list: its field is " +
                        std::to_string(capacity) + (capacity == 1 ? " byte" : " bytes") + " wide, a list value " +
                        std::to_string(kListValueSize) + " bytes");
      if (!child.attribute("language")) {
        // Nodes compare by identity: the first list without a language is `ownList` itself,
        // already passed to the constructor, and a further one is the duplicate.
        if (child != ownList) return Fail(fault, child, "variable " + quoted + " has a second list of its own");
        continue;
      }
      // A list in one language names the items of the variable's own list: without that one the
      // variable would be a list-format variable in some languages only.
      LANGID language = 0;
      if (!ReadLanguage(child, language, fault)) return false;
      if (!ownList) return Fail(fault, child, "variable " + quoted + " has a list in language " +
                                                  std::to_string(language) + " but no list of its own");
      if (!variable->AddStringTable(language, CString(orva::Utf8ToAnsi(child.text().get()))))
        return Fail(fault, child, "variable " + quoted + ": a second list in language " + std::to_string(language));
    }
    variable->SetAttributes(DWORD(attributes));
    variable->SetItemImage(int(image));
    variable->SetForGlobalMacros(globalMacros != 0);
    const std::string_view countries = element.attribute("countries").value();
    for (std::size_t start = 0; start < countries.size();) {
      // Without the clamp to the size, the npos of the last entry plus one would wrap to 0 and the
      // loop would start over. For "CH, FR" the stops are 2, 3 and 6: "CH" is added, the empty
      // piece between comma and space is skipped, "FR" is added, and start 7 ends the loop. An
      // absent or empty attribute adds no mark, which leaves the variable for every country.
      const std::size_t stop = std::min(countries.find_first_of(" ,\t", start), countries.size());
      if (stop > start) variable->AddCountry(CString(orva::Utf8ToAnsi(countries.substr(start, stop - start))));
      start = stop + 1;
    }
    // The rubric has the last word on the placement; its message is passed on with the line of
    // this variable.
    if (orva::Result placed = rubric.PlaceVariable(std::move(variable)); !placed)
      return Fail(fault, element, placed.message);
    return true;
  }

  DDictionary& m_existing;
};

int LineOf(const std::string& text, std::ptrdiff_t offset) {
  offset = std::clamp<std::ptrdiff_t>(offset, 0, std::ptrdiff_t(text.size()));
  return 1 + int(std::count(text.begin(), text.begin() + offset, '\n'));
}

orva::Result Failure(const std::string& path, int line, const std::string& what) {
  return {false, path + ":" + std::to_string(line) + ": " + what};
}

// Reads, parses and checks the whole file before the first AddRubric, so a fault in it leaves the
// dictionary as it was.
orva::Result LoadDictionary(const std::string& path, DDictionary& dictionary) {
  std::string text;
  if (orva::Result read = orva::ReadWholeFile(path, text); !read) return read;

  pugi::xml_document document;
  // load_buffer parses a copy, so `text` keeps its line feeds for LineOf. With the encoding fixed
  // to UTF-8 nothing is converted, and pugixml's offsets count the bytes of `text`.
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default,
                                                             pugi::encoding_utf8);
  if (!parsed) return Failure(path, LineOf(text, parsed.offset), std::string("malformed XML: ") + parsed.description());

  DictionaryReader reader(dictionary);
  Fault fault;
  if (!reader.Read(document, fault)) return Failure(path, LineOf(text, fault.node.offset_debug()), fault.what);
  // File order is kept, and with it the positions that GetRubric counts by.
  for (auto& rubric : reader.m_rubrics) dictionary.AddRubric(std::move(rubric));
  return {};
}

}  // namespace

// Turns running out of memory into a failed Result like the others; other exceptions pass through
// to the caller.
orva::Result LoadDictionaryFile(const std::string& path, DDictionary& dictionary) {
  try {
    return LoadDictionary(path, dictionary);
  } catch (const std::bad_alloc&) {
    return {false, path + ": not enough memory to load the dictionary"};
  }
}
