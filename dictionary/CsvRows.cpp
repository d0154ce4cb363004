// The row scanner: a table of the four bytes that end an unquoted run (separator, quote, the
// two line-break bytes) keeps the loop over a cell to one load and one test per byte; quoted
// cells jump from quote to quote with memchr.
#include "dictionary/CsvRows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace orva {
namespace {

constexpr char kQuote = '"';
constexpr char kSeparator = ',';

constexpr std::array<bool, 256> kEndsUnquotedRun = [] {
  std::array<bool, 256> ends{};
  for (const unsigned char c : {',', '"', '\r', '\n'}) ends[c] = true;
  return ends;
}();

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// The first byte from `at` that ends an unquoted run, or `size`: eight bytes at a time, each
// compared with the four bytes at once (a byte that equals one gives a zero byte, whose lowest
// occurrence the borrow trick finds exactly), then byte by byte at the text's end. The borrow
// runs towards the later bytes only on a little-endian machine; others go byte by byte.
std::size_t UnquotedRunEnd(const char* text, std::size_t at, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  const auto zeroBytes = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighs; };
  for (; std::endian::native == std::endian::little && at + 8 <= size; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + at, 8);
    const std::uint64_t found = zeroBytes(word ^ (kOnes * ',')) | zeroBytes(word ^ (kOnes * '"')) |
                                zeroBytes(word ^ (kOnes * '\r')) | zeroBytes(word ^ (kOnes * '\n'));
    if (found) return at + std::size_t(std::countr_zero(found) / 8);
  }
  while (at < size && !kEndsUnquotedRun[static_cast<unsigned char>(text[at])]) ++at;
  return at;
}

int CountLineFeeds(std::string_view text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Quotes are few in most files: memchr jumps from one to the next.
std::size_t CountQuotes(const char* text, std::size_t size) {
  std::size_t quotes = 0;
  const char* const end = text + size;
  while (const void* found = text < end ? std::memchr(text, kQuote, std::size_t(end - text)) : nullptr) {
    ++quotes;
    text = static_cast<const char*>(found) + 1;
  }
  return quotes;
}

}  // namespace

std::string_view UnescapedCsvCell(const SCsvCell& cell, std::string& scratch) {
  scratch.clear();
  for (std::size_t i = 0; i < cell.text.size(); ++i) {
    scratch += cell.text[i];
    if (cell.text[i] == kQuote) ++i;  // the second quote of a pair
  }
  return scratch;
}

std::size_t CsvRowsEnd(std::string_view text) {
  // Outside quotes exactly where the quotes before are even in number.
  std::size_t quotes = CountQuotes(text.data(), text.size());
  std::size_t end = text.size();
  while (end > 0) {
    const void* found = memrchr(text.data(), '\n', end);
    if (!found) return 0;
    const std::size_t lineFeed = std::size_t(static_cast<const char*>(found) - text.data());
    quotes -= CountQuotes(text.data() + lineFeed, end - lineFeed);
    if (quotes % 2 == 0) return lineFeed + 1;
    end = lineFeed;
  }
  return 0;
}

// A line break ends a row (perhaps a blank one); the next row begins on the line after the
// break's.
void CCsvRows::EndLine(char lineBreak) {
  const int line = m_lineFeeds + 1;
  if (lineBreak == '\n') ++m_lineFeeds;
  m_rowLine = line + 1;
}

CCsvRows::Step CCsvRows::Malformed(int line) {
  m_malformedLine = line;
  return Step::kMalformed;
}

CCsvRows::Step CCsvRows::Next(std::vector<SCsvCell>& cells) {
  cells.clear();
  const char* const text = m_text.data();
  const std::size_t size = m_text.size();
  std::size_t at = m_position;
  // Blank lines: a line break where a row would begin ends no row.
  while (at < size && IsLineBreak(text[at])) EndLine(text[at++]);
  if (at == size) {
    m_position = at;
    return Step::kEnd;
  }
  m_currentRowLine = m_rowLine;
  m_rowOffset = at;
  while (true) {
    // One cell from `at`, which is its first byte or the end of the text.
    if (at < size && text[at] == kQuote) {
      const std::size_t begin = at + 1;
      std::size_t close = begin;
      bool escaped = false;
      while (true) {
        const void* found = close < size ? std::memchr(text + close, kQuote, size - close) : nullptr;
        if (!found) {
          m_lineFeeds += CountLineFeeds(m_text.substr(begin));
          m_position = size;
          // The text holds whole rows, so this is the file's end.
          const bool lastLineOpen = size > 0 && text[size - 1] != '\n';
          m_endsInsideQuotes = true;
          return Malformed(m_lineFeeds + (lastLineOpen ? 1 : 0));
        }
        close = std::size_t(static_cast<const char*>(found) - text);
        if (close + 1 < size && text[close + 1] == kQuote) {
          escaped = true;
          close += 2;
          continue;
        }
        break;
      }
      const std::string_view inside(text + begin, close - begin);
      if (inside.find('\n') != std::string_view::npos) m_lineFeeds += CountLineFeeds(inside);
      cells.push_back({inside, escaped});
      at = close + 1;
      if (at < size && text[at] != kSeparator && !IsLineBreak(text[at])) return Malformed(m_lineFeeds + 1);
    } else {
      const std::size_t begin = at;
      at = UnquotedRunEnd(text, at, size);
      if (at < size && text[at] == kQuote) return Malformed(m_lineFeeds + 1);
      cells.push_back({std::string_view(text + begin, at - begin), false});
    }
    if (at == size) {
      m_position = size;
      return Step::kRow;
    }
    if (text[at] == kSeparator) {
      ++at;
      continue;
    }
    EndLine(text[at]);
    m_position = at + 1;
    return Step::kRow;
  }
}

}  // namespace orva
