// Records of one rubric in a CSV file (RFC 4180, read by RecordStream.h): a header row names the
// columns, each later row is one mapped record. Cells use the ISO forms of FieldText.h.
// A column is named by the variable's DDF name, "NAME[i]" for element i of an array. An empty
// cell, or a variable without a column, leaves the field zero. Not thread-safe per record set.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/FieldText.h"
#include "dictionary/Rubric.h"
#include "platform/Result.h"

// Mapped records of one rubric, one after the other, each GetRecordSize() bytes.
class ORVA_EXPORT CRecordSet {
 public:
  // An empty set of records of `recordSize` bytes (the rubric's GetRecordSize()).
  explicit CRecordSet(int recordSize) : m_recordSize(recordSize) {}
  // The size of one record, the number of records and record `position` (0 to the count less
  // one); the pointers are valid until the next AddRecord.
  int GetRecordSize() const { return m_recordSize; }
  int GetCount() const { return m_recordSize ? int(m_bytes.size() / std::size_t(m_recordSize)) : 0; }
  const void* GetRecord(int position) const { return m_bytes.data() + std::size_t(position) * m_recordSize; }
  void* GetRecord(int position) { return m_bytes.data() + std::size_t(position) * m_recordSize; }
  // Appends a zero-filled record; the pointer is valid until the next AddRecord.
  void* AddRecord() {
    m_bytes.resize(m_bytes.size() + std::size_t(m_recordSize));
    return GetRecord(GetCount() - 1);
  }
  // Appends `count` zero-filled records.
  void AddRecords(std::size_t count) { m_bytes.resize(m_bytes.size() + count * std::size_t(m_recordSize)); }
  // Removes every record, keeping the memory for the next ones.
  void Clear() { m_bytes.clear(); }
  // Makes room for `count` records in all without moving them again.
  void Reserve(std::size_t count) { m_bytes.reserve(count * std::size_t(m_recordSize)); }
  // Appends copies of `other`'s records, which must be of the same size.
  void Append(const CRecordSet& other) { m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end()); }

 private:
  int m_recordSize;
  std::vector<BYTE> m_bytes;
};

// Appends the records of `csv` (named `source` in messages) to `records`, whose record size
// must be the rubric's. On failure the message is "SOURCE:LINE: what is wrong", naming the row
// and the column of a bad cell, and `records` is left as it was. Both read on the calling
// thread; RecordStream.h reads a file in blocks on several threads without holding it whole.
ORVA_EXPORT orva::Result ReadRecordsCsv(std::string_view csv, const std::string& source, const DRubric& rubric,
                                CRecordSet& records);
ORVA_EXPORT orva::Result LoadRecordFile(const std::string& path, const DRubric& rubric, CRecordSet& records);
// Appends one row in the columns of a record file to `out`: the column names when `record` is
// null, else the record's cells; cells holding a comma, a quote or a line end are quoted.
ORVA_EXPORT void AppendCsvRow(std::string& out, const DRubric& rubric, const void* record,
                              std::string_view lineEnd = "\r\n");
// Writes every record with a column per variable element, in dictionary order, replacing the
// file atomically: a reader or a crash sees the old file or the new one, whole.
ORVA_EXPORT orva::Result SaveRecordFile(const std::string& path, const DRubric& rubric, const CRecordSet& records);
