// The stream: the calling thread reads blocks and cuts them after the last row boundary (the
// rest starts the next block), a work queue hands each block to the first free thread, which
// parses it and runs the caller's work on it, and the calling thread delivers the blocks in file
// order as they finish. At most a few blocks per thread are in flight, so memory stays bounded
// whatever the file's size; blocks and their buffers are reused.
#include "dictionary/RecordStream.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "dictionary/CsvRows.h"
#include "dictionary/FieldText.h"
#include "platform/FileReading.h"

namespace orva {

struct SRecordStreamColumn {
  const DVariable* variable;
  int index;
  bool converted;
  CFieldCheck check;
};

// What every block of one read shares: the columns of the header row, in its order.
struct SRecordStreamLayout {
  std::vector<SRecordStreamColumn> columns;
  std::vector<std::string> names;
  int recordSize = 0;
  std::size_t longestRow = 0;
};

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kMalformed = "malformed CSV: error parsing data while strict checking enabled";
// Blocks in flight per thread: one parsed while the next waits, so that no thread idles while
// the calling thread reads.
constexpr std::size_t kBlocksPerThread = 2;
// The text and records of the blocks in flight at once, whatever the thread count: more
// threads, or records larger than their rows, read in smaller blocks, so that a process's
// memory stays well under 64 MB.
constexpr std::size_t kBytesInFlight = std::size_t(20) << 20;
constexpr std::size_t kSmallestBlock = std::size_t(16) << 10;

std::size_t BlocksInFlight(unsigned threads) { return std::size_t(threads) * kBlocksPerThread + 1; }

// Whether the row that `scanner` just read in `rows` (the text of a cut block) runs to the
// text's end: it goes on in bytes the block does not hold.
bool RowIsCut(const CCsvRows& scanner, CCsvRows::Step step, std::string_view rows) {
  if (step == CCsvRows::Step::kMalformed) return scanner.EndsInsideQuotes();
  return step == CCsvRows::Step::kRow && scanner.Position() == rows.size() && rows.back() != '\n' &&
         rows.back() != '\r';
}

// The words after "row N" or "the header row" when that row runs past `longestRow` bytes.
std::string GoesOnBeyond(std::size_t longestRow) {
  return " goes on beyond " + std::to_string(longestRow) + " bytes, longer than a row may be";
}

// Where the bytes come from: a file or a text in memory.
using ByteSource = std::function<Result(char* buffer, std::size_t size, std::size_t& read)>;

}  // namespace

void CRecordBlock::Parse() {
  const SRecordStreamLayout& layout = *m_layout;
  m_records.Clear();
  m_rowOffsets.clear();
  m_fault = SFault{};
  const std::string_view rows = Rows();
  CCsvRows scanner(rows, m_firstRowLine);
  const std::size_t columnCount = layout.columns.size();
  // The cells of a group of rows, a column's side by side: each column's check then runs over
  // the group in one loop.
  m_cells.resize(kGroupRows * columnCount);
  SCsvCell* const cells = m_cells.data();
  int rowLines[kGroupRows];
  for (;;) {
    // Up to a group of rows, or the row where the reading stops.
    std::size_t grouped = 0, cellCount = 0;
    CCsvRows::Step step = CCsvRows::Step::kRow;
    bool cut = false;
    for (; grouped < kGroupRows; ++grouped) {
      step = scanner.Next(cells + grouped, columnCount, kGroupRows, cellCount);
      cut = step != CCsvRows::Step::kEnd && m_cut && RowIsCut(scanner, step, rows);
      if (step != CCsvRows::Step::kRow || cut || cellCount != columnCount) break;
      rowLines[grouped] = scanner.RowLine();
      m_rowOffsets.push_back(std::uint32_t(scanner.RowOffset()));
    }
    const long long firstRow = m_records.GetCount();
    m_records.AddRecords(grouped);
    if (CheckGroup(grouped, std::size_t(firstRow), rowLines)) return;
    if (grouped == kGroupRows) continue;
    const long long row = m_records.GetCount();
    if (step == CCsvRows::Step::kEnd) break;
    if (cut) {
      m_fault = {true, scanner.RowLine(), row, GoesOnBeyond(m_layout->longestRow)};
      return;
    }
    if (step == CCsvRows::Step::kMalformed) {
      m_fault = {true, scanner.MalformedLine(), -1, kMalformed};
      return;
    }
    m_fault = {true, scanner.RowLine(), row,
               " has " + std::to_string(cellCount) + " cells, the header " + std::to_string(columnCount)};
    return;
  }
  // A cut block whose rows all ended (on carriage returns alone) still leaves the file unread.
  if (m_cut) {
    m_fault = {true, scanner.LineFeeds() + scanner.NextRowLine(), m_records.GetCount(),
               GoesOnBeyond(m_layout->longestRow)};
    return;
  }
  m_lineFeeds = scanner.LineFeeds();
}

bool CRecordBlock::CheckGroup(std::size_t rows, std::size_t firstRecord, const int* rowLines) {
  const SRecordStreamLayout& layout = *m_layout;
  const std::size_t columnCount = layout.columns.size();
  // The first bad cell in file order: the lowest row, in it the lowest column. A column after
  // a bad one need only be checked up to the bad one's row.
  std::size_t badRow = rows, badColumn = 0;
  for (std::size_t i = 0; i < columnCount; ++i) {
    const SRecordStreamColumn& column = layout.columns[i];
    const SCsvCell* const cells = m_cells.data() + i * kGroupRows;
    std::size_t rejected = 0;
    if (column.converted) {
      for (; rejected < badRow; ++rejected)
        if (!ReadField(*column.variable, column.index, CsvCellText(cells[rejected], m_scratch),
                       m_records.GetRecord(int(firstRecord + rejected))))
          break;
    } else {
      rejected = column.check.FirstRejected(cells, badRow, m_scratch);
    }
    if (rejected < badRow) {
      badRow = rejected;
      badColumn = i;
    }
  }
  if (badRow == rows) return false;
  // The bad cell read once more, into a record of its own, for the message that says why.
  const SRecordStreamColumn& column = layout.columns[badColumn];
  std::vector<BYTE> spare(std::size_t(layout.recordSize), 0);
  const orva::Result read = ReadField(*column.variable, column.index,
                                      CsvCellText(m_cells[badColumn * kGroupRows + badRow], m_scratch), spare.data());
  m_fault = {true, rowLines[badRow], static_cast<long long>(firstRecord + badRow),
             ", column " + std::to_string(badColumn + 1) + " (" + layout.names[badColumn] + "): " + read.message};
  return true;
}

void CRecordBlock::ReadWholeRecord(int position, void* record) {
  const std::string_view rows = Rows().substr(m_rowOffsets[std::size_t(position)]);
  CCsvRows scanner(rows);
  // The cells go where Parse kept its groups, done with by now: no allocation per record.
  const std::size_t columnCount = m_layout->columns.size();
  if (m_cells.size() < columnCount) m_cells.resize(columnCount);
  std::size_t cellCount = 0;
  scanner.Next(m_cells.data(), columnCount, 1, cellCount);
  for (std::size_t i = 0; i < cellCount && i < columnCount; ++i) {
    const SRecordStreamColumn& column = m_layout->columns[i];
    // Parse checked every cell of the block, so none fails here.
    static_cast<void>(ReadField(*column.variable, column.index, CsvCellText(m_cells[i], m_scratch), record));
  }
}

// One read: the header, then the blocks through the queue.
class CRecordStreamReader {
 public:
  CRecordStreamReader(const std::string& source, const DRubric& rubric, const SRecordStreamOptions& options,
                      ByteSource bytes, std::uint64_t totalBytes)
      : m_source(source), m_rubric(rubric), m_options(options), m_bytes(std::move(bytes)) {
    m_progress.totalBytes = totalBytes;
    m_blockBytes = std::max<std::size_t>(1, options.blockBytes);
  }

  Result Run(const RecordBlockStep& work, const RecordBlockStep& deliver) {
    m_work = &work;
    m_deliver = &deliver;
    std::unique_ptr<CRecordBlock> first;
    if (Result header = ReadHeader(first); !header) return header;
    return m_options.threads <= 1 ? RunHere(std::move(first)) : RunOnThreads(std::move(first));
  }

 private:
  // ---- reading
  std::unique_ptr<CRecordBlock> NewBlock() {
    if (!m_spare.empty()) {
      std::unique_ptr<CRecordBlock> block = std::move(m_spare.back());
      m_spare.pop_back();
      return block;
    }
    auto block = std::make_unique<CRecordBlock>(m_rubric.GetRecordSize());
    block->m_layout = &m_layout;
    return block;
  }

  // Fills `block` with the bytes left over and whole rows after them; false at the file's end
  // when nothing is left.
  Result NextBlock(CRecordBlock& block, bool& got) {
    got = false;
    // The buffer keeps its size from block to block, so that a read does not clear it first;
    // m_size says how much of it the block holds.
    std::string& buffer = block.m_buffer;
    std::size_t& size = block.m_size;
    if (buffer.size() < m_carry.size()) buffer.resize(m_carry.size());
    std::memcpy(buffer.data(), m_carry.data(), m_carry.size());
    size = m_carry.size();
    m_carry.clear();
    block.m_begin = 0;
    block.m_firstRowLine = 1;
    block.m_done = false;
    block.m_cut = false;
    for (;;) {
      if (m_atEnd) {
        block.m_endsFile = true;
        got = size > 0;
        return {};
      }
      if (buffer.size() < size + m_blockBytes) buffer.resize(size + m_blockBytes);
      std::size_t read = 0;
      Result result = m_bytes(buffer.data() + size, m_blockBytes, read);
      size += read;
      if (!result) return result;
      if (read < m_blockBytes) m_atEnd = true;
      if (m_atEnd) continue;
      // A block ends after its last whole row; without one yet, the row goes on in the next read.
      if (const std::size_t end = CsvRowsEnd(std::string_view(buffer.data(), size)); end > 0) {
        m_carry.assign(buffer, end, size - end);
        size = end;
        block.m_endsFile = false;
        got = true;
        return {};
      }
      if (size >= m_options.longestRow) {
        block.m_endsFile = false;
        block.m_cut = true;
        m_atEnd = true;  // the read ends at this block's fault
        got = true;
        return {};
      }
    }
  }

  Result ReadHeader(std::unique_ptr<CRecordBlock>& first) {
    m_layout.recordSize = m_rubric.GetRecordSize();
    m_layout.longestRow = m_options.longestRow;
    bool leading = true;
    for (;;) {
      std::unique_ptr<CRecordBlock> block = NewBlock();
      bool got = false;
      if (Result read = NextBlock(*block, got); !read) return read;
      if (!got) return {false, m_source + ":1: the file has no header row"};
      if (leading && block->Bytes().starts_with(kByteOrderMark)) block->m_begin = kByteOrderMark.size();
      leading = false;
      CCsvRows scanner(block->Rows());
      std::vector<SCsvCell> cells;
      const CCsvRows::Step step = scanner.Next(cells);
      if (block->m_cut && RowIsCut(scanner, step, block->Rows()))
        return {false, m_source + ":" + std::to_string(m_lineFeeds + scanner.RowLine()) + ": the header row" +
                           GoesOnBeyond(m_options.longestRow)};
      if (step == CCsvRows::Step::kMalformed)
        return {false, m_source + ":" + std::to_string(m_lineFeeds + scanner.MalformedLine()) + ": " + kMalformed};
      if (step == CCsvRows::Step::kEnd) {
        m_lineFeeds += scanner.LineFeeds();
        m_progress.bytes += block->m_size;
        if (block->m_endsFile) return {false, m_source + ":1: the file has no header row"};
        continue;
      }
      if (Result header = ReadColumns(cells, m_lineFeeds + scanner.RowLine()); !header) return header;
      block->m_begin += scanner.Position();
      block->m_firstRowLine = scanner.NextRowLine();
      m_lineFeeds += scanner.LineFeeds();
      first = std::move(block);
      return {};
    }
  }

  Result ReadColumns(const std::vector<SCsvCell>& cells, int line) {
    std::string scratch;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string name(CsvCellText(cells[i], scratch));
      const std::string where = m_source + ":" + std::to_string(line) + ": header, column " + std::to_string(i + 1) +
                                " (" + CellForMessage(name) + "): ";
      const std::optional<SRecordStreamColumn> column = FindColumn(name);
      if (!column) return {false, where + "the rubric has no such variable or element"};
      for (const SRecordStreamColumn& seen : m_layout.columns)
        if (seen.variable == column->variable && seen.index == column->index) return {false, where + "appears twice"};
      m_layout.columns.push_back(*column);
      m_layout.names.push_back(name);
    }
    return {};
  }

  std::optional<SRecordStreamColumn> FindColumn(const std::string& name) const {
    for (int position = 0; position < m_rubric.GetVariableCount(); ++position) {
      const DVariable* variable = m_rubric.GetVariable(position);
      for (int index = 0; index < variable->GetElementCount(); ++index)
        if (ColumnName(*variable, index) == name) {
          const bool converted = m_options.convertAll || std::find(m_options.converted.begin(), m_options.converted.end(),
                                                                   variable) != m_options.converted.end();
          return SRecordStreamColumn{variable, index, converted, CFieldCheck(*variable)};
        }
    }
    return std::nullopt;
  }

  // ---- parsing and delivering
  // Parses `block` and runs the work on it; any thread.
  void Process(CRecordBlock& block) const {
    try {
      block.Parse();
      if (!block.m_fault.present && *m_work) {
        if (Result worked = (*m_work)(block); !worked) block.m_fault = {true, 0, -1, worked.message};
      }
    } catch (const std::bad_alloc&) {
      block.m_fault = {true, 0, -1, OutOfMemory()};
    }
  }

  std::string OutOfMemory() const {
    return m_source + ": not enough memory for its records of " + std::to_string(m_rubric.GetRecordSize()) + " bytes each";
  }

  // The block's fault as the file's message, or the caller's delivery.
  Result Deliver(CRecordBlock& block) {
    const CRecordBlock::SFault& fault = block.m_fault;
    if (fault.present) {
      if (fault.line == 0) return {false, fault.what};
      std::string message = m_source + ":" + std::to_string(m_lineFeeds + fault.line) + ": ";
      if (fault.row >= 0) message += "row " + std::to_string(m_progress.records + fault.row + 1);
      return {false, message + fault.what};
    }
    Result delivered;
    try {
      delivered = *m_deliver ? (*m_deliver)(block) : Result{};
    } catch (const std::bad_alloc&) {
      return {false, OutOfMemory()};
    }
    if (!delivered) return delivered;
    m_progress.records += block.Records().GetCount();
    m_lineFeeds += block.m_lineFeeds;
    m_progress.bytes += block.m_size;
    if (m_options.progress) m_options.progress(m_progress);
    return {};
  }

  Result RunHere(std::unique_ptr<CRecordBlock> block) {
    for (;;) {
      Process(*block);
      if (Result delivered = Deliver(*block); !delivered) return delivered;
      bool got = false;
      if (Result read = NextBlock(*block, got); !read) return read;
      if (!got) return {};
    }
  }

  // The block size for the blocks after `first`: each block holds its text and its records
  // (their size per byte of text guessed from the first block's rows).
  void FitBlocksInMemory(const CRecordBlock& first) {
    const std::string_view rows = first.Rows();
    const double lineBreaks = double(std::max<std::ptrdiff_t>(1, std::count(rows.begin(), rows.end(), '\n')));
    const double perTextByte = 1.0 + double(m_layout.recordSize + sizeof(std::uint32_t)) * lineBreaks /
                                         double(std::max<std::size_t>(1, rows.size()));
    const double share = double(kBytesInFlight) / double(BlocksInFlight(m_options.threads)) / perTextByte;
    m_blockBytes = std::min(m_blockBytes, std::max(std::size_t(share), kSmallestBlock));
  }

  Result RunOnThreads(std::unique_ptr<CRecordBlock> first) {
    FitBlocksInMemory(*first);
    std::deque<std::unique_ptr<CRecordBlock>> inFlight;  // file order
    std::deque<CRecordBlock*> queue;                      // waiting for a thread
    std::mutex mutex;
    std::condition_variable queued, finished;
    bool stopping = false;
    std::vector<std::thread> threads;
    const auto workLoop = [&] {
      std::unique_lock lock(mutex);
      for (;;) {
        queued.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return;
        CRecordBlock* block = queue.front();
        queue.pop_front();
        lock.unlock();
        Process(*block);
        lock.lock();
        block->m_done = true;
        finished.notify_all();
      }
    };
    Result result;
    try {
      for (unsigned i = 0; i < m_options.threads; ++i) threads.emplace_back(workLoop);
      const auto hand = [&](std::unique_ptr<CRecordBlock> block) {
        const std::lock_guard lock(mutex);
        queue.push_back(block.get());
        inFlight.push_back(std::move(block));
        queued.notify_one();
      };
      hand(std::move(first));
      const std::size_t limit = BlocksInFlight(m_options.threads);
      bool more = true;
      while (result) {
        if (more && inFlight.size() < limit) {
          std::unique_ptr<CRecordBlock> block = NewBlock();
          if (result = NextBlock(*block, more); !result) break;
          if (more) hand(std::move(block));
          else m_spare.push_back(std::move(block));
          continue;
        }
        if (inFlight.empty()) break;
        {
          std::unique_lock lock(mutex);
          finished.wait(lock, [&] { return inFlight.front()->m_done; });
        }
        std::unique_ptr<CRecordBlock> done = std::move(inFlight.front());
        inFlight.pop_front();
        result = Deliver(*done);
        m_spare.push_back(std::move(done));
      }
    } catch (const std::system_error& error) {
      result = {false, m_source + ": cannot start the threads that read it: " + error.what()};
    } catch (const std::bad_alloc&) {
      result = {false, OutOfMemory()};
    }
    {
      const std::lock_guard lock(mutex);
      stopping = true;
      queue.clear();
    }
    queued.notify_all();
    for (std::thread& thread : threads) thread.join();
    return result;
  }

  const std::string& m_source;
  const DRubric& m_rubric;
  const SRecordStreamOptions& m_options;
  ByteSource m_bytes;
  std::size_t m_blockBytes;
  const RecordBlockStep* m_work = nullptr;
  const RecordBlockStep* m_deliver = nullptr;
  SRecordStreamLayout m_layout;
  std::string m_carry;
  bool m_atEnd = false;
  int m_lineFeeds = 0;
  SRecordStreamProgress m_progress;
  std::vector<std::unique_ptr<CRecordBlock>> m_spare;
};

Result ReadRecordStream(const std::string& path, const DRubric& rubric, const SRecordStreamOptions& options,
                        const RecordBlockStep& work, const RecordBlockStep& deliver) {
  FileReader file;
  if (Result opened = file.Open(path); !opened) return opened;
  return CRecordStreamReader(path, rubric, options,
                             [&file](char* buffer, std::size_t size, std::size_t& read) {
                               return file.Read(buffer, size, read);
                             },
                             file.Size())
      .Run(work, deliver);
}

Result ReadRecordStreamText(std::string_view csv, const std::string& source, const DRubric& rubric,
                            const SRecordStreamOptions& options, const RecordBlockStep& work,
                            const RecordBlockStep& deliver) {
  return CRecordStreamReader(source, rubric, options,
                             [&csv](char* buffer, std::size_t size, std::size_t& read) {
                               read = std::min(size, csv.size());
                               if (read > 0) std::memcpy(buffer, csv.data(), read);
                               csv.remove_prefix(read);
                               return Result{};
                             },
                             csv.size())
      .Run(work, deliver);
}

}  // namespace orva
