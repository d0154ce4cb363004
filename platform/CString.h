// CString: the framework's string of single-byte Windows-1252 text, with the members the library
// uses. A value type over std::string; it may hold zero bytes, and `operator const char*` stops
// at the first. Conversion to and from UTF-8 happens only at the edges (platform/Encoding.h).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/Win32Types.h"

class ORVA_EXPORT CString {
 public:
  CString() = default;
  CString(const char* text) : m_text(text ? text : "") {}  // NOLINT: implicit as in MFC
  CString(const char* text, int length) : m_text(text, text + (length > 0 ? length : 0)) {}
  CString(char ch, int repeat = 1) : m_text(repeat > 0 ? std::size_t(repeat) : 0, ch) {}  // NOLINT
  explicit CString(std::string text) : m_text(std::move(text)) {}
  explicit CString(std::string_view text) : m_text(text) {}

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  char GetAt(int index) const { return m_text.at(std::size_t(index)); }
  void SetAt(int index, char ch) { m_text.at(std::size_t(index)) = ch; }
  char operator[](int index) const { return GetAt(index); }

  operator const char*() const { return m_text.c_str(); }  // NOLINT: implicit as in MFC
  const char* GetString() const { return m_text.c_str(); }
  const std::string& str() const { return m_text; }

  CString& operator=(const char* text) {
    m_text = text ? text : "";
    return *this;
  }
  CString& operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
  }
  CString& operator+=(const char* text) {
    if (text) m_text += text;
    return *this;
  }
  CString& operator+=(char ch) {
    m_text += ch;
    return *this;
  }

  // Byte-wise comparison of the unsigned bytes, as strcmp.
  int Compare(const char* other) const;
  // Comparison that folds the letters of Windows-1252 to lower case first.
  int CompareNoCase(const char* other) const;

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;

  // Upper- and lower-casing of the Windows-1252 letters (ASCII, accented Latin-1, the few in
  // 0x80-0x9F); the German sharp s and the division and multiplication signs stay as they are.
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& TrimLeft(char ch);
  CString& TrimRight(char ch);

  // Position of the first occurrence at or after `start`, or -1.
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* chars) const;
  // Replaces every occurrence; returns the number of replacements.
  int Replace(char from, char to);
  int Replace(const char* from, const char* to);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);

  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);

  // Loads string `id` of the resource chain in the current user-interface language; false, with
  // the string left empty, when no module holds it.
  BOOL LoadString(UINT id);

  // Raw access in the MFC manner: GetBuffer gives room for at least `minLength` bytes plus a
  // terminator; ReleaseBuffer(-1) takes the length up to the first zero.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
  friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
  friend CString operator+(CString a, const CString& b) { return a += b; }
  friend CString operator+(CString a, const char* b) { return a += b; }
  friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
  friend CString operator+(CString a, char b) { return a += b; }

 private:
  std::string m_text;
};

namespace orva {
// Windows-1252 letter casing of one byte, as CString's MakeUpper and MakeLower use it.
ORVA_EXPORT char UpperAnsi(char ch);
ORVA_EXPORT char LowerAnsi(char ch);
}  // namespace orva
