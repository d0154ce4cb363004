// KXMLData: the attributes of one element of a KXMLReader's document. A handle: it does not own
// the element, and it is valid while the element is in its document. Attribute values are
// Windows-1252 texts here and UTF-8 in the document.
#pragma once

#include <pugixml.hpp>

#include "toolkit/KVariant.h"

class KXMLData {
 public:
  // An absent attribute reads as an empty variant (0, false, "").
  KVariant Attrib(const char* name) const;
  bool HasAttrib(const char* name) const;
  // Sets the attribute, or appends it after the element's other attributes when it is new.
  // A text that CanHold refuses would make the file unreadable: callers check it first.
  void SetAttrib(const char* name, const KVariant& value);

  // Whether an attribute can hold `text` (Windows-1252): XML 1.0 holds no control character
  // but tab, line feed and carriage return, not even written as a character reference.
  static bool CanHold(const CString& text);

 protected:
  KXMLData() = default;
  explicit KXMLData(pugi::xml_node node) : m_node(node) {}

  pugi::xml_node m_node;
};
