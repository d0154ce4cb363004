// The rows and cells of RFC 4180 text as the record files read it, strictly: a quote may only
// open a cell, close it or be doubled inside it; a line feed or a carriage return outside
// quotes ends a row; blank lines are no rows; the last row may lack its line break. Cells are
// views of the text, so a row costs one scan. Pure functions and a value type, any thread.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// One cell of a row: `text` is the cell between its quotes; a quoted cell that holds doubled
// quotes is `escaped` and reads through CsvCellText.
struct SCsvCell {
  std::string_view text;  // the cell between its quotes, doubled quotes as they stand
  bool escaped = false;   // the text holds doubled quotes
};

// `cell`'s text with each doubled quote made one, in `scratch`.
std::string_view UnescapedCsvCell(const SCsvCell& cell, std::string& scratch);
// `cell`'s own text: its view, or UnescapedCsvCell. Inline: it runs for every cell of a file.
inline std::string_view CsvCellText(const SCsvCell& cell, std::string& scratch) {
  return cell.escaped ? UnescapedCsvCell(cell, scratch) : cell.text;
}

// Where the text up to a row boundary ends: just after the last line feed that lies outside
// quotes, counting from `text`'s start at a row boundary; 0 when there is none. A stray quote
// (which the reading refuses) may move the boundary, never before the row that holds it.
std::size_t CsvRowsEnd(std::string_view text);

// Walks the rows of a text that starts at a row boundary. Lines count from 1 at the text's
// start; a row's line is the one after the line break that ended the row before it.
class CCsvRows {
 public:
  // What Next found: a row, the end of the text, or a row the reading refuses.
  enum class Step { kRow, kEnd, kMalformed };

  // `text` holds whole rows, or runs to the file's end: a quoted cell open at its end is
  // malformed. `firstRowLine`: the line of the first row (after a carriage return that ended
  // the row before the text, it is 2).
  explicit CCsvRows(std::string_view text, int firstRowLine = 1)
      : m_text(text), m_rowLine(firstRowLine), m_window(MarkWindow(0)) {}

  // Reads the next row into `cells`: kRow, kEnd after the last one, or kMalformed, after which
  // MalformedLine names the line of the fault.
  Step Next(std::vector<SCsvCell>& cells);
  // Next for a caller that knows how many cells a row should have: the first `room` cells into
  // `cells`, cell k at cells[k * stride] (so that rows can lie side by side, a column's cells
  // together), the row's count of cells (those beyond `room` too) into `count`.
  Step Next(SCsvCell* cells, std::size_t room, std::size_t stride, std::size_t& count);

  // The line where the row that Next read begins, and its first byte in the text.
  int RowLine() const { return m_currentRowLine; }
  std::size_t RowOffset() const { return m_rowOffset; }
  int MalformedLine() const { return m_malformedLine; }
  // At kMalformed: whether the fault is a quoted cell still open where the text ends.
  bool EndsInsideQuotes() const { return m_endsInsideQuotes; }
  // The line breaks (line feeds) read so far; at kEnd, those of the whole text.
  int LineFeeds() const { return m_lineFeeds; }
  // Where the next row begins, and its line counted from that point as line 1 (2 after a
  // carriage return alone): what a scan of the rest of the text starts from.
  std::size_t Position() const { return m_position; }
  int NextRowLine() const { return m_rowLine - m_lineFeeds; }

 private:
  // The bytes that end an unquoted run (separator, quote, line breaks) among the 64 from
  // `start`, as bits: a cell then costs a shift and a bit count, not a test per byte. A value,
  // so that the scan keeps it in registers while it stores cells.
  struct SWindow {
    std::size_t start;
    std::uint64_t ends;  // bit i: byte start + i ends an unquoted run
  };
  static constexpr std::size_t kWindow = 64;

  void EndLine(char lineBreak);
  Step Malformed(int line);
  SWindow MarkWindow(std::size_t start) const;
  // The first byte from `at` that ends an unquoted run, or the text's size. Inline: it runs for
  // every cell; a run beyond the window takes a call.
  std::size_t UnquotedRunEnd(std::size_t at, SWindow& window) const {
    // Unsigned: `at` before the window is far beyond it.
    if (const std::size_t into = at - window.start; into < kWindow)
      if (const std::uint64_t ends = window.ends >> into) return at + std::size_t(std::countr_zero(ends));
    return RunEndBeyondWindow(at, window);
  }
  std::size_t RunEndBeyondWindow(std::size_t at, SWindow& window) const;
  std::size_t ClosingQuote(std::size_t at, SWindow& window, bool& escaped);
  template <typename AddCell>
  Step Read(AddCell&& addCell);

  std::string_view m_text;
  std::size_t m_position = 0;
  int m_lineFeeds = 0;
  int m_rowLine;
  int m_currentRowLine = 0;
  std::size_t m_rowOffset = 0;
  int m_malformedLine = 0;
  bool m_endsInsideQuotes = false;
  SWindow m_window;
};

}  // namespace orva
