// The row scanner: the four bytes that end an unquoted run (separator, quote, the two
// line-break bytes) are marked 64 bytes at a time in a bit mask, so that an unquoted cell costs
// a shift and a bit count; a quoted cell goes from mark to mark to its closing quote.
#include "dictionary/CsvRows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orva {
namespace {

constexpr char kQuote = '"';
constexpr char kSeparator = ',';

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Bit i set where byte i of the 64 at `bytes` ends an unquoted run: 16 bytes compared with the
// four at once where the processor has SSE2 (every x86-64 one), else a table per byte.
std::uint64_t RunEnds(const char* bytes) {
#if defined(__SSE2__)
  const __m128i separator = _mm_set1_epi8(','), quote = _mm_set1_epi8('"'), carriageReturn = _mm_set1_epi8('\r'),
                lineFeed = _mm_set1_epi8('\n');
  std::uint64_t ends = 0;
  for (std::size_t part = 0; part < 4; ++part) {
    __m128i chunk;
    std::memcpy(&chunk, bytes + 16 * part, sizeof chunk);
    const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, separator), _mm_cmpeq_epi8(chunk, quote)),
                                       _mm_or_si128(_mm_cmpeq_epi8(chunk, carriageReturn), _mm_cmpeq_epi8(chunk, lineFeed)));
    ends |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(found)) & 0xFFFFu) << (16 * part);
  }
  return ends;
#else
  static constexpr std::array<bool, 256> kEndsUnquotedRun = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {',', '"', '\r', '\n'}) table[c] = true;
    return table;
  }();
  std::uint64_t ends = 0;
  for (std::size_t i = 0; i < 64; ++i) ends |= std::uint64_t(kEndsUnquotedRun[static_cast<unsigned char>(bytes[i])]) << i;
  return ends;
#endif
}

// The quotes of a text: 16 bytes compared at a time, counted in byte counters that are summed
// before they can overflow, where the processor has SSE2; else byte by byte. The calling thread
// counts those of every block that it hands out, so this is the part of a read that does not run
// in parallel.
std::size_t CountQuotes(const char* text, std::size_t size) {
  std::size_t quotes = 0, at = 0;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8(kQuote), zero = _mm_setzero_si128();
  while (at + 16 <= size) {
    __m128i counts = zero;  // each round adds 1 (subtracts -1) where a byte is a quote
    for (int round = 0; round < 255 && at + 16 <= size; ++round, at += 16) {
      __m128i chunk;
      std::memcpy(&chunk, text + at, sizeof chunk);
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(chunk, quote));
    }
    const __m128i sums = _mm_sad_epu8(counts, zero);
    quotes += std::size_t(_mm_extract_epi16(sums, 0)) + std::size_t(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; at < size; ++at) quotes += text[at] == kQuote ? 1 : 0;
  return quotes;
}

}  // namespace

std::string_view UnescapedCsvCell(const SCsvCell& cell, std::string& scratch) {
  scratch.clear();
  std::string_view rest = cell.text;
  // From quote to quote: each run up to the first quote of a pair and that quote.
  for (std::size_t quote; (quote = rest.find(kQuote)) != std::string_view::npos; rest.remove_prefix(quote + 2))
    scratch.append(rest.substr(0, quote + 1));
  scratch.append(rest);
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

CCsvRows::SWindow CCsvRows::MarkWindow(std::size_t start) const {
  const std::size_t size = m_text.size();
  if (start + kWindow <= size) return {start, RunEnds(m_text.data() + start)};
  // The text's last bytes, after them zeros, which end no run.
  char last[kWindow] = {};
  if (start < size) std::memcpy(last, m_text.data() + start, size - start);
  return {start, RunEnds(last)};
}

std::size_t CCsvRows::RunEndBeyondWindow(std::size_t at, SWindow& window) const {
  const std::size_t size = m_text.size();
  // Past a window without a run end, or before the window.
  if (at - window.start < kWindow) at = window.start + kWindow;
  for (;; at += kWindow) {
    if (at >= size) return size;
    window = MarkWindow(at);
    if (window.ends) return at + std::size_t(std::countr_zero(window.ends));
  }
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

// The quote that closes the quoted cell whose text begins at `at`, or the text's size when none
// does; counts the line feeds inside and tells whether the cell holds doubled quotes.
std::size_t CCsvRows::ClosingQuote(std::size_t at, SWindow& window, bool& escaped) {
  const char* const text = m_text.data();
  const std::size_t size = m_text.size();
  for (;;) {
    at = UnquotedRunEnd(at, window);
    if (at == size) return size;
    if (text[at] == kQuote) {
      if (at + 1 == size || text[at + 1] != kQuote) return at;
      escaped = true;
      ++at;
    } else if (text[at] == '\n') {
      ++m_lineFeeds;
    }
    ++at;
  }
}

template <typename AddCell>
CCsvRows::Step CCsvRows::Read(AddCell&& addCell) {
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
  // A fault ends the scan: only a row keeps the window for the next.
  SWindow window = m_window;
  const auto end = [&](Step step, std::size_t position) {
    m_window = window;
    m_position = position;
    return step;
  };
  for (;;) {
    // One cell from `at`, which is its first byte or the end of the text: the run up to the
    // first byte that ends one tells what the cell is.
    const std::size_t begin = at;
    at = UnquotedRunEnd(at, window);
    char stop = at < size ? text[at] : '\n';
    if (stop == kQuote) {
      if (at != begin) return Malformed(m_lineFeeds + 1);  // a quote inside an unquoted cell
      bool escaped = false;
      const std::size_t close = ClosingQuote(begin + 1, window, escaped);
      if (close == size) {
        // The text holds whole rows, so this is the file's end.
        const bool lastLineOpen = text[size - 1] != '\n';
        m_endsInsideQuotes = true;
        m_position = size;
        return Malformed(m_lineFeeds + (lastLineOpen ? 1 : 0));
      }
      addCell(SCsvCell{std::string_view(text + begin + 1, close - begin - 1), escaped});
      at = close + 1;
      stop = at < size ? text[at] : '\n';
      if (stop != kSeparator && !IsLineBreak(stop)) return Malformed(m_lineFeeds + 1);
    } else {
      addCell(SCsvCell{std::string_view(text + begin, at - begin), false});
    }
    if (stop == kSeparator) {
      ++at;
      continue;
    }
    if (at == size) return end(Step::kRow, size);
    EndLine(stop);
    return end(Step::kRow, at + 1);
  }
}

CCsvRows::Step CCsvRows::Next(std::vector<SCsvCell>& cells) {
  cells.clear();
  return Read([&cells](const SCsvCell& cell) { cells.push_back(cell); });
}

CCsvRows::Step CCsvRows::Next(SCsvCell* cells, std::size_t room, std::size_t stride, std::size_t& count) {
  // Counted here, not through `count`, which a store of a cell might alias.
  std::size_t found = 0;
  const Step step = Read([&](const SCsvCell& cell) {
    if (found < room) cells[found * stride] = cell;
    ++found;
  });
  count = found;
  return step;
}

}  // namespace orva
