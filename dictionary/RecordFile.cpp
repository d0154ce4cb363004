// Record files: the stream reader parses them; a save writes every cell in the form that the
// reader reads back.
#include "dictionary/RecordFile.h"

#include <cerrno>
#include <new>
#include <utility>

#include "dictionary/RecordStream.h"
#include "platform/Encoding.h"
#include "toolkit/AtomicFile.h"

namespace {

// Reads through `read` (a stream over a file or a text) into `records`, which must be the
// rubric's; the records come in only once the whole read succeeded.
template <typename Read>
orva::Result ReadInto(const std::string& source, const DRubric& rubric, CRecordSet& records, Read read) {
  if (records.GetRecordSize() != rubric.GetRecordSize())
    return {false, source + ": the record set's records are not the rubric's (" +
                       std::to_string(records.GetRecordSize()) + " bytes, not " +
                       std::to_string(rubric.GetRecordSize()) + ")"};
  CRecordSet pending(records.GetRecordSize());
  const orva::SRecordStreamOptions options;
  orva::Result result = read(options, [&pending](orva::CRecordBlock& block) {
    pending.Append(block.Records());
    return orva::Result{};
  });
  if (!result) return result;
  // Into an empty set the records move rather than being copied a second time.
  if (records.GetCount() == 0) {
    records = std::move(pending);
    return {};
  }
  try {
    records.Append(pending);
  } catch (const std::bad_alloc&) {
    return {false, source + ": not enough memory for its records of " + std::to_string(rubric.GetRecordSize()) +
                       " bytes each"};
  }
  return {};
}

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

orva::Result ReadRecordsCsv(std::string_view csv, const std::string& source, const DRubric& rubric,
                                CRecordSet& records) {
  return ReadInto(source, rubric, records, [&](const orva::SRecordStreamOptions& options, const auto& deliver) {
    return orva::ReadRecordStreamText(csv, source, rubric, options, nullptr, deliver);
  });
}

orva::Result LoadRecordFile(const std::string& path, const DRubric& rubric, CRecordSet& records) {
  return ReadInto(path, rubric, records, [&](const orva::SRecordStreamOptions& options, const auto& deliver) {
    return orva::ReadRecordStream(path, rubric, options, nullptr, deliver);
  });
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

orva::Result SaveRecordFile(const std::string& path, const DRubric& rubric, const CRecordSet& records) {
  std::string out;
  AppendCsvRow(out, rubric, nullptr);
  for (int i = 0; i < records.GetCount(); ++i) AppendCsvRow(out, rubric, records.GetRecord(i));
  if (!orva::ReplaceFileAtomically(path, out)) return orva::SystemFailure(path + ": cannot write the file", errno);
  return {};
}
