// Record files read as a stream: the file in blocks of whole rows (a quoted cell may hold line
// breaks across the reads), each block parsed once, on any of several threads, into records
// of the rubric. Only the chosen variables become fields; every other cell is checked against
// its column's type, so a bad cell fails the read wherever it is. The blocks come back in file
// order, so that the first fault of the file is the one reported, with its line, row and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/CsvRows.h"
#include "dictionary/RecordFile.h"
#include "dictionary/Rubric.h"
#include "platform/Result.h"

namespace orva {

struct SRecordStreamLayout;

// The records of one block of rows, in file order, and what the caller's steps keep with them.
class ORVA_EXPORT CRecordBlock {
 public:
  // An empty block of records of `recordSize` bytes.
  explicit CRecordBlock(int recordSize) : m_records(recordSize) {}

  // The block's records; the variables that the read did not convert are zero.
  const CRecordSet& Records() const { return m_records; }
  // Every cell of record `position` into `record` (a record of the rubric), those the read
  // skipped too. The cells passed their checks when the block was read. On the thread that
  // has the block, as its steps are.
  void ReadWholeRecord(int position, void* record);

  // Free for the steps: the positions of the records a step picked, the text it wrote.
  std::vector<std::size_t> picked;
  std::string text;

 private:
  friend class CRecordStreamReader;

  // Where a row went wrong: `line` counts from the block's start (0: no line), `row` from its
  // first record (-1: no row), `what` follows "row N" or stands alone.
  struct SFault {
    bool present = false;
    int line = 0;
    long long row = -1;
    std::string what;
  };

  // Rows parsed and checked at a time (their cells stay in the first-level cache).
  static constexpr std::size_t kGroupRows = 32;

  void Parse();
  // Checks and converts the cells of `rows` rows in m_cells into the records from
  // `firstRecord`; true when a cell is bad, the fault set.
  bool CheckGroup(std::size_t rows, std::size_t firstRecord, const int* rowLines);
  std::string_view Bytes() const { return std::string_view(m_buffer.data(), m_size); }
  std::string_view Rows() const { return Bytes().substr(m_begin); }

  const SRecordStreamLayout* m_layout = nullptr;
  std::string m_buffer;
  std::size_t m_size = 0;  // the bytes of m_buffer that the block holds
  std::size_t m_begin = 0;
  int m_firstRowLine = 1;
  bool m_endsFile = false;
  // The block holds no row boundary within the longest row: its last row is cut.
  bool m_cut = false;
  CRecordSet m_records;
  std::vector<std::uint32_t> m_rowOffsets;
  // Kept from block to block, so that a thread allocates nothing per block once warm.
  std::vector<SCsvCell> m_cells;
  std::string m_scratch;
  int m_lineFeeds = 0;
  SFault m_fault;
  bool m_done = false;
};

// How far a read has come: records and bytes delivered, of the file's bytes (0: not known).
struct SRecordStreamProgress {
  std::int64_t records = 0;      // records delivered
  std::uint64_t bytes = 0;       // bytes of the file read into delivered blocks
  std::uint64_t totalBytes = 0;  // the file's size; 0 when not known (a pipe)
};

// How a record file is read: which columns become fields, on how many threads, in what blocks.
struct SRecordStreamOptions {
  // The variables whose cells become fields; empty with `convertAll` false: none.
  std::vector<const DVariable*> converted;
  bool convertAll = true;
  // Threads that parse and work on blocks; 1 reads, parses and works on the calling thread.
  unsigned threads = 1;
  // The bytes read at a time: a block is that much and the rest of its last row. Many threads
  // read less at a time, so that the blocks in flight hold about 20 MB at most.
  std::size_t blockBytes = std::size_t(1) << 19;
  // The longest row read: a row that goes on beyond it (a stray quote that the reading would
  // refuse makes the rest of the file one quoted cell) ends the read, so that memory stays
  // bounded whatever the file holds.
  std::size_t longestRow = std::size_t(64) << 20;
  // Called on the calling thread after each block is delivered.
  std::function<void(const SRecordStreamProgress&)> progress;
};

// A step on a block. A failure ends the read and is what the read returns.
using RecordBlockStep = std::function<Result(CRecordBlock&)>;

// Reads the record file at `path` (or the text `csv`, named `source` in messages) of `rubric`.
// `work` (may be empty) runs on each parsed block on any thread; `deliver` runs on the calling
// thread on one block after another in file order. On failure the message is that of the
// first fault in file order: "SOURCE:LINE: what is wrong", as LoadRecordFile words it, or
// the message of the step that failed.
ORVA_EXPORT Result ReadRecordStream(const std::string& path, const DRubric& rubric, const SRecordStreamOptions& options,
                                    const RecordBlockStep& work, const RecordBlockStep& deliver);
ORVA_EXPORT Result ReadRecordStreamText(std::string_view csv, const std::string& source, const DRubric& rubric,
                                        const SRecordStreamOptions& options, const RecordBlockStep& work,
                                        const RecordBlockStep& deliver);

}  // namespace orva
