// Record files: libcsv splits the text into rows and cells; each row becomes one mapped
// record through FieldText. The text is fed line by line so that messages can name lines.
#include "dictionary/RecordFile.h"

#include <csv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "platform/Encoding.h"
#include "platform/FileReading.h"
#include "toolkit/AtomicFile.h"

namespace {

// Turns CSV text into mapped records and back. For reading, a RecordReader feeds libcsv a line at
// a time; the callbacks gather cells, and the end of a row passes them to EndRow, which takes the
// first non-empty row as the header and converts later ones into pending records. These reach the
// caller's set only after the whole text has been read without error. A failure found inside a
// callback waits in m_error until libcsv returns. For writing, header and records go through
// AppendCsvRow, and the finished text replaces the file.
struct Column {
  const DVariable* variable;
  int index;
};

// The state of one read, reached from libcsv's callbacks.
class RecordReader {
 public:
  RecordReader(const std::string& source, const DRubric& rubric, CRecordSet& records)
      : m_source(source), m_rubric(rubric), m_records(records) {}

  RecordFileResult Read(std::string_view csv) {
    csv_parser parser;
    // CSV_REPALL_NL also reports line ends without cells, so that blank lines still move m_rowLine
    // on; CSV_STRICT_FINI makes csv_fini fail on a quoted cell left open at the end.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL | CSV_APPEND_NULL) != 0)
      return {false, m_source + ": out of memory"};
    std::unique_ptr<csv_parser, void (*)(csv_parser*)> guard(&parser, csv_free);
    // RFC 4180: spaces belong to the cell.
    csv_set_space_func(&parser, [](unsigned char) { return 0; });
    // A byte order mark would otherwise become part of the first column name, and FindColumn would
    // not match it.
    if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);
    while (!csv.empty() && m_error.empty()) {
      ++m_line;
      const std::size_t end = csv.find('\n');
      const std::size_t length = end == std::string_view::npos ? csv.size() : end + 1;
      // A smaller count means libcsv stopped at a syntax error; a bad cell value does not stop it
      // and shows only in m_error.
      if (csv_parse(&parser, csv.data(), length, OnCell, OnRowEnd, this) != length)
        return Malformed(parser);
      csv.remove_prefix(length);
    }
    // Ends a last row that has no line end. This can still call EndRow, so m_error is tested again
    // afterwards.
    if (m_error.empty() && csv_fini(&parser, OnCell, OnRowEnd, this) != 0) return Malformed(parser);
    if (!m_error.empty()) return {false, m_error};
    if (!m_sawHeader) return {false, m_source + ":1: the file has no header row"};
    for (int i = 0; i < m_pending.GetCount(); ++i)
      std::memcpy(m_records.AddRecord(), m_pending.GetRecord(i), std::size_t(m_pending.GetRecordSize()));
    return {};
  }

 private:
  static void OnCell(void* cell, std::size_t size, void* self) {
    // Copied because libcsv reuses its buffer for the next cell.
    static_cast<RecordReader*>(self)->m_cells.emplace_back(static_cast<const char*>(cell), size);
  }

  static void OnRowEnd(int /*terminator*/, void* self) {
    auto* reader = static_cast<RecordReader*>(self);
    // CR LF gives two row ends, the second without cells; like a blank line, it is no row. After a
    // failure later rows are ignored, so the first message stands.
    if (reader->m_error.empty() && !reader->m_cells.empty()) reader->EndRow();
    reader->m_cells.clear();
    reader->m_rowLine = reader->m_line + 1;
  }

  RecordFileResult Malformed(csv_parser& parser) {
    return {false, m_source + ":" + std::to_string(m_line) + ": malformed CSV: " + csv_strerror(csv_error(&parser))};
  }

  void Fail(const std::string& what) { m_error = m_source + ":" + std::to_string(m_rowLine) + ": " + what; }

  void EndRow() {
    if (!m_sawHeader) {
      m_sawHeader = true;
      ReadHeader();
      return;
    }
    // Neither the header nor blank lines count, so row 1 is the first record.
    ++m_row;
    const std::string row = "row " + std::to_string(m_row);
    if (m_cells.size() != m_columns.size()) {
      Fail(row + " has " + std::to_string(m_cells.size()) + " cells, the header " + std::to_string(m_columns.size()));
      return;
    }
    // A failing cell leaves this record partly filled, but m_error then keeps Read from copying
    // m_pending.
    void* record = m_pending.AddRecord();
    std::string error;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
      if (ReadField(*m_columns[i].variable, m_columns[i].index, m_cells[i], record, error)) continue;
      Fail(row + ", column " + std::to_string(i + 1) + " (" + m_header[i] + "): " + error);
      return;
    }
  }

  void ReadHeader() {
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
      const std::string& name = m_cells[i];
      const Column column = FindColumn(name);
      const std::string where = "header, column " + std::to_string(i + 1) + " (" + CellForMessage(name) + "): ";
      if (!column.variable) return Fail(where + "the rubric has no such variable or element");
      for (const Column& seen : m_columns)
        if (seen.variable == column.variable && seen.index == column.index) return Fail(where + "appears twice");
      m_columns.push_back(column);
      m_header.push_back(name);
    }
  }

  Column FindColumn(const std::string& name) const {
    for (int position = 0; position < m_rubric.GetVariableCount(); ++position) {
      const DVariable* variable = m_rubric.GetVariable(position);
      for (int index = 0; index < variable->GetElementCount(); ++index)
        if (ColumnName(*variable, index) == name) return {variable, index};
    }
    return {nullptr, 0};
  }

  const std::string& m_source;
  const DRubric& m_rubric;
  CRecordSet& m_records;
  // Takes its size from m_records, so it must be declared after it.
  CRecordSet m_pending{m_records.GetRecordSize()};
  std::vector<std::string> m_cells;
  std::vector<Column> m_columns;
  std::vector<std::string> m_header;
  bool m_sawHeader = false;
  int m_line = 0;
  int m_rowLine = 1;
  int m_row = 0;
  std::string m_error;
};

// One cell as RFC 4180 writes it: quoted when it holds a separator, a quote or a line break.
void AppendCell(std::string& out, const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (const char c : cell) {
    // The cell a"b comes out as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

RecordFileResult ReadRecordsCsv(std::string_view csv, const std::string& source, const DRubric& rubric,
                                CRecordSet& records) {
  // ReadField fills records of this size through the rubric's variables, so smaller ones could be
  // overrun.
  if (records.GetRecordSize() != rubric.GetRecordSize())
    return {false, source + ": the record set's records are not the rubric's (" +
                       std::to_string(records.GetRecordSize()) + " bytes, not " +
                       std::to_string(rubric.GetRecordSize()) + ")"};
  try {
    return RecordReader(source, rubric, records).Read(csv);
  } catch (const std::bad_alloc&) {
    return {false, source + ": not enough memory for its records of " + std::to_string(rubric.GetRecordSize()) +
                       " bytes each"};
  }
}

RecordFileResult LoadRecordFile(const std::string& path, const DRubric& rubric, CRecordSet& records) {
  std::string text;
  if (orva::Result read = orva::ReadWholeFile(path, text); !read) return read;
  return ReadRecordsCsv(text, path, rubric, records);
}

void AppendCsvRow(std::string& out, const DRubric& rubric, const void* record, std::string_view lineEnd) {
  bool first = true;
  for (int position = 0; position < rubric.GetVariableCount(); ++position) {
    const DVariable& variable = *rubric.GetVariable(position);
    for (int index = 0; index < int(variable.GetElementCount()); ++index) {
      if (!first) out += ',';
      first = false;
      // Names and values share this loop, so a cell cannot land under another column's name.
      AppendCell(out, record ? FormatField(variable, index, record) : ColumnName(variable, index));
    }
  }
  out += lineEnd;
}

RecordFileResult SaveRecordFile(const std::string& path, const DRubric& rubric, const CRecordSet& records) {
  std::string out;
  AppendCsvRow(out, rubric, nullptr);
  for (int i = 0; i < records.GetCount(); ++i) AppendCsvRow(out, rubric, records.GetRecord(i));
  if (!orva::ReplaceFileAtomically(path, out)) return orva::SystemFailure(path + ": cannot write the file", errno);
  return {};
}
