// KXMLElement: one element of a KXMLReader's document and its child elements by name. A handle
// (as pugixml's nodes are): copying it does not copy the element; a null handle is false and
// every operation on it does nothing or gives a null or zero result.
#pragma once

#include "toolkit/KXMLData.h"

class KXMLElement : public KXMLData {
 public:
  KXMLElement() = default;
  explicit KXMLElement(pugi::xml_node node) : KXMLData(node) {}

  explicit operator bool() const { return bool(m_node); }
  bool operator==(const KXMLElement& other) const { return m_node == other.m_node; }
  // Equal for handles of the same element, distinct between the live elements of a document.
  std::size_t Hash() const { return m_node.hash_value(); }
  // The element's name; "" for a null element.
  const char* Name() const { return m_node.name(); }

  // Appends a new child element with that name and returns it.
  KXMLElement Add(const char* name);
  // Appends a deep copy of `source`, which may belong to another document, and returns it.
  KXMLElement AddCopy(const KXMLElement& source);
  // Removes the `index`-th (0-based) child among those named `name`; false when there is none.
  bool Remove(const char* name, int index);
  // Removes that child element; false when it is not a child of this element.
  bool Remove(const KXMLElement& child);
  // Number of children named `name`.
  int Size(const char* name) const;
  // The `index`-th child named `name`, or null when `index` is not below Size(name).
  KXMLElement Sub(const char* name, int index) const;
  // Walk in document order over the children named `name`: the first, then each one's next
  // sibling of the same name; null after the last.
  KXMLElement First(const char* name) const;
  KXMLElement Next(const char* name) const;
};
