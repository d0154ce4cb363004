// KXMLElement: child elements by name over pugixml's sibling lists.
#include "toolkit/KXMLElement.h"

// Wraps pugixml nodes as handles and finds children by walking siblings of one name; Size, Sub and
// removal by index all build on First and Next, so their cost grows with the number of siblings.
KXMLElement KXMLElement::Add(const char* name) { return KXMLElement(m_node.append_child(name)); }

KXMLElement KXMLElement::AddCopy(const KXMLElement& source) {
  return KXMLElement(m_node.append_copy(source.m_node));
}

bool KXMLElement::Remove(const char* name, int index) {
  // An index out of range makes Sub return a null handle, which the other overload turns into
  // false.
  return Remove(Sub(name, index));
}

bool KXMLElement::Remove(const KXMLElement& child) {
  return child && child.m_node.parent() == m_node && m_node.remove_child(child.m_node);
}

int KXMLElement::Size(const char* name) const {
  int count = 0;
  for (KXMLElement child = First(name); child; child = child.Next(name)) ++count;
  return count;
}

KXMLElement KXMLElement::Sub(const char* name, int index) const {
  // A negative index would otherwise skip the loop below and return the first child.
  if (index < 0) return KXMLElement();
  KXMLElement child = First(name);
  for (; child && index > 0; --index) child = child.Next(name);
  return child;
}

KXMLElement KXMLElement::First(const char* name) const { return KXMLElement(m_node.child(name)); }

KXMLElement KXMLElement::Next(const char* name) const {
  return KXMLElement(m_node.next_sibling(name));
}
