// CString members over std::string; casing follows the letters of Windows-1252.
#include "platform/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Resources.h"

namespace orva {

// Implements the string's case folding, comparison, slicing, searching, editing and formatting on
// top of one std::string. Case folding works byte by byte through a pair of functions that the
// members share. Slicing and editing clamp positions and counts to the text instead of failing,
// while searches answer -1 when nothing is found. Null text arguments to comparisons, searches and
// edits count as empty. Direct buffer access is a pair of calls: get the buffer, write, then
// release it to set the length again.
char UpperAnsi(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  if (byte >= 'a' && byte <= 'z') return char(byte - 0x20);
  if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return char(byte - 0x20);
  // These letters do not have their partner 0x20 away, so they are paired one by one.
  switch (byte) {
    case 0x9A: return char(0x8A);
    case 0x9C: return char(0x8C);
    case 0x9E: return char(0x8E);
    case 0xFF: return char(0x9F);
    default: return ch;
  }
}

char LowerAnsi(char ch) {
  // Plain char may be signed, and 0xC9 would then be negative and miss the range tests.
  const auto byte = static_cast<unsigned char>(ch);
  if (byte >= 'A' && byte <= 'Z') return char(byte + 0x20);
  if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return char(byte + 0x20);
  switch (byte) {
    case 0x8A: return char(0x9A);
    case 0x8C: return char(0x9C);
    case 0x8E: return char(0x9E);
    case 0x9F: return char(0xFF);
    default: return ch;
  }
}

}  // namespace orva

namespace {

// A negative index becomes 0 and one past the end becomes the length.
int ClampIndex(int index, int length) { return std::clamp(index, 0, length); }

}  // namespace

int CString::Compare(const char* other) const {
  const int result = std::strcmp(m_text.c_str(), other ? other : "");
  // strcmp promises only a sign, so the result is brought to -1, 0 or 1.
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int CString::CompareNoCase(const char* other) const {
  const auto* a = reinterpret_cast<const unsigned char*>(m_text.c_str());
  const auto* b = reinterpret_cast<const unsigned char*>(other ? other : "");
  for (;; ++a, ++b) {
    const auto la = static_cast<unsigned char>(orva::LowerAnsi(char(*a)));
    const auto lb = static_cast<unsigned char>(orva::LowerAnsi(char(*b)));
    // Tested before the end check: when one text ends first, its zero byte differs from the
    // other's letter and sorts lower, so neither pointer runs past its end.
    if (la != lb) return la < lb ? -1 : 1;
    if (la == 0) return 0;
  }
}

CString CString::Left(int count) const {
  return CString(m_text.substr(0, std::size_t(ClampIndex(count, GetLength()))));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // The start must be clamped first, since the count's limit is what remains after it: on "Hello",
  // Mid(3, 10) becomes 3 and 2 and gives "lo".
  first = ClampIndex(first, GetLength());
  count = ClampIndex(count, GetLength() - first);
  return CString(m_text.substr(std::size_t(first), std::size_t(count)));
}

CString CString::Right(int count) const {
  count = ClampIndex(count, GetLength());
  return CString(m_text.substr(m_text.size() - std::size_t(count)));
}

CString& CString::MakeUpper() {
  for (char& ch : m_text) ch = orva::UpperAnsi(ch);
  return *this;
}

CString& CString::MakeLower() {
  for (char& ch : m_text) ch = orva::LowerAnsi(ch);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_text.begin(), m_text.end());
  return *this;
}

namespace {
bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f'; }
}  // namespace

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  m_text.erase(m_text.begin(), std::find_if_not(m_text.begin(), m_text.end(), IsBlank));
  return *this;
}

CString& CString::TrimRight() {
  // The base of the reverse iterator points just past the last non-blank character; in an
  // all-blank text it is the beginning, so everything goes.
  m_text.erase(std::find_if_not(m_text.rbegin(), m_text.rend(), IsBlank).base(), m_text.end());
  return *this;
}

CString& CString::TrimLeft(char ch) {
  // When only `ch` occurs, the search gives npos and the erase clears the text.
  m_text.erase(0, m_text.find_first_not_of(ch));
  return *this;
}

CString& CString::TrimRight(char ch) {
  const auto last = m_text.find_last_not_of(ch);
  m_text.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  const auto pos = m_text.find(ch, std::size_t(start));
  return pos == std::string::npos ? -1 : int(pos);
}

int CString::Find(const char* sub, int start) const {
  // A start equal to the length is allowed, and an empty `sub` is found there.
  if (start < 0 || start > GetLength()) return -1;
  const auto pos = m_text.find(sub ? sub : "", std::size_t(start));
  return pos == std::string::npos ? -1 : int(pos);
}

int CString::ReverseFind(char ch) const {
  const auto pos = m_text.rfind(ch);
  return pos == std::string::npos ? -1 : int(pos);
}

int CString::FindOneOf(const char* chars) const {
  const auto pos = m_text.find_first_of(chars ? chars : "");
  return pos == std::string::npos ? -1 : int(pos);
}

int CString::Replace(char from, char to) {
  int count = 0;
  for (char& ch : m_text)
    if (ch == from) {
      ch = to;
      ++count;
    }
  return count;
}

int CString::Replace(const char* from, const char* to) {
  const std::string_view needle(from ? from : "");
  // An empty needle would match without moving on, and the loop below would not end.
  if (needle.empty()) return 0;
  const std::string_view replacement(to ? to : "");
  int count = 0;
  // Built apart from m_text, so `from` and `to` may point into this very string.
  std::string result;
  std::size_t pos = 0;
  // The search resumes after the match in the old text, so inserted text is not searched again:
  // "aaa" with "aa" replaced by "b" gives "ba" and 1.
  for (std::size_t hit; (hit = m_text.find(needle, pos)) != std::string::npos; pos = hit + needle.size(), ++count)
    result.append(m_text, pos, hit - pos).append(replacement);
  result.append(m_text, pos);
  m_text = std::move(result);
  return count;
}

int CString::Remove(char ch) {
  const auto before = m_text.size();
  m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
  return int(before - m_text.size());
}

int CString::Insert(int index, char ch) {
  m_text.insert(std::size_t(ClampIndex(index, GetLength())), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  m_text.insert(std::size_t(ClampIndex(index, GetLength())), text ? text : "");
  return GetLength();
}

int CString::Delete(int index, int count) {
  index = ClampIndex(index, GetLength());
  // The count is cut to what follows the index: Delete(3, 10) on "Hello" leaves "Hel".
  m_text.erase(std::size_t(index), std::size_t(ClampIndex(count, GetLength() - index)));
  return GetLength();
}

void CString::FormatV(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up an argument list, so it runs on a copy and `args` remains for the real pass.
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed < 0) {
    m_text.clear();
    return;
  }
  // A separate buffer keeps the old text intact while formatting, so an argument may point to this
  // string's own characters. The extra byte holds the terminator.
  std::vector<char> buffer(std::size_t(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  m_text.assign(buffer.data(), std::size_t(needed));
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
  // If formatting fails, the tail is empty and the existing text stays as it was.
  CString tail;
  va_list args;
  va_start(args, format);
  tail.FormatV(format, args);
  va_end(args);
  m_text += tail.m_text;
}

BOOL CString::LoadString(UINT id) {
  const std::string* text = orva::FindResourceString(id);
  m_text = text ? *text : std::string();
  return text != nullptr;
}

char* CString::GetBuffer(int minLength) {
  // Grows but does not shrink. Added bytes are zero, so ReleaseBuffer(-1) finds the end of a
  // shorter text; until then GetLength counts them too.
  if (minLength > GetLength()) m_text.resize(std::size_t(minLength));
  return m_text.data();
}

char* CString::GetBufferSetLength(int length) {
  m_text.resize(std::size_t(std::max(length, 0)));
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = int(std::strlen(m_text.c_str()));
  // A length beyond the current one is cut to it, so releasing cannot lengthen the text.
  m_text.resize(std::size_t(std::min(newLength, GetLength())));
}
