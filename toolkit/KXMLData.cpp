// KXMLData: attribute access with the conversion between the library's Windows-1252 texts and the
// document's UTF-8.
#include "toolkit/KXMLData.h"

#include "platform/Encoding.h"

// Reads and writes attributes through the pugixml node, turning UTF-8 into Windows-1252 on the way
// out and back on the way in, with every value stored as text whatever its kind.
KVariant KXMLData::Attrib(const char* name) const {
  const pugi::xml_attribute attribute = m_node.attribute(name);
  if (!attribute) return KVariant();
  return KVariant(CString(orva::Utf8ToAnsi(attribute.value())));
}

bool KXMLData::HasAttrib(const char* name) const { return bool(m_node.attribute(name)); }

void KXMLData::SetAttrib(const char* name, const KVariant& value) {
  pugi::xml_attribute attribute = m_node.attribute(name);
  if (!attribute) attribute = m_node.append_attribute(name);
  attribute.set_value(orva::AnsiToUtf8(value.AsChaine().str()).c_str());
}

bool KXMLData::CanHold(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    // Where char is signed, accented letters (0x80 and up) would be negative and fall below 0x20,
    // so they would be refused without the cast.
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return false;
  }
  return true;
}
