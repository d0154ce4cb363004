// KVariant: a value read from or written to an XML attribute, made from a number or a text and
// read back as a number, a boolean or a text. An empty variant reads as 0, false and "".
// Texts are Windows-1252 (the library's CString); numbers read from texts never overflow.
#pragma once

#include "platform/CString.h"
#include "platform/Win32Types.h"

class KVariant {
 public:
  KVariant() = default;
  KVariant(int value) : m_kind(Kind::kNumber), m_number(value) {}              // NOLINT: implicit
  KVariant(UINT value) : m_kind(Kind::kNumber), m_number(value) {}             // NOLINT: implicit
  KVariant(LONGLONG value) : m_kind(Kind::kNumber), m_number(value) {}         // NOLINT: implicit
  KVariant(const CString& text) : m_kind(Kind::kText), m_text(text) {}         // NOLINT: implicit
  KVariant(const char* text) : m_kind(Kind::kText), m_text(text) {}            // NOLINT: implicit

  // A text reads as the C runtime's _atoi64 reads it: leading blanks, an optional sign, the
  // leading digits; no digits give 0 and a number beyond the 64-bit range saturates.
  LONGLONG AsInt64() const;
  // Non-zero number.
  bool AsBool() const { return AsInt64() != 0; }
  // A number gives its decimal text.
  CString AsChaine() const;

 private:
  enum class Kind { kEmpty, kNumber, kText };
  Kind m_kind = Kind::kEmpty;
  LONGLONG m_number = 0;
  CString m_text;
};
