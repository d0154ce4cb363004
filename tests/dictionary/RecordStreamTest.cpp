// The stream reader in blocks of a few bytes to the default, on 1, 2 and 7 threads, against the
// single-thread read of the whole text: random files with quoted line breaks, carriage returns,
// bad cells in converted and skipped columns and stray quotes give the same records, the same
// first fault, the same progress. A read that converts one column leaves the others zero and
// reads every column of a record on demand.
#include "dictionary/RecordStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "dictionary/Relation.h"
#include "tests/support/PinnedZone.h"

namespace {

using orva::CRecordBlock;
using orva::SRecordStreamOptions;

// Compares the stream reader, over several block sizes and thread counts, with ReadRecordsCsv on
// the same text. The work step may run on several threads at once, so what it shares is locked;
// the deliver step gets the blocks in file order and appends without a lock. A block's records
// hold the converted columns, and ReadWholeRecord gives all columns of a record while the step has
// the block. Further tests pin which fault is told, what is delivered before a failing step, and
// where an overlong row ends the read.
constexpr int kRecordSize = 48;

class RecordStreamTest : public testing::Test {
 protected:
  // WHEN's 8 bytes at 40 end the record at kRecordSize. The tests below write QTY's offset of 32
  // as a number, so moving the field means changing them too.
  RecordStreamTest() {
    m_rubric.AddVariable(std::make_unique<DVariable>("NAME", "Nom", VariableLayout{eTypeText, 32, 1, 0, 0}));
    m_rubric.AddVariable(std::make_unique<DVariable>("QTY", "Qty", VariableLayout{eTypeInt32, 4, 1, 32, 0}));
    m_rubric.AddVariable(std::make_unique<DVariable>("TAGS", "Tags", VariableLayout{eTypeFixedText, 2, 2, 36, 0}));
    m_rubric.AddVariable(std::make_unique<DVariable>("WHEN", "Quand", VariableLayout{eTypeTimeStamp, 8, 1, 40, 0}));
    m_rubric.SetRecordSize(kRecordSize);
  }

  // A file of a few dozen rows; now and then a bad cell or a stray quote.
  static std::string RandomFile(std::mt19937& random) {
    static const char* const kNames[] = {"plain", "\"two\nlines\"", "\"a, b\"", "\"say \"\"hi\"\"\"", "\"cr\r\nlf\"",
                                         "", "Z\xC3\xBCrich", "\"\""};
    static const char* const kQuantities[] = {"1", "-7", "+3", "", "2147483647"};
    static const char* const kBadQuantities[] = {"x", "1.5", "2147483648"};
    static const char* const kStamps[] = {"2025-03-30T01:59:59", "2025-03-30T03:00:00", "2025-10-26T02:30:00",
                                          "2025-10-26T01:30:00Z", "1700000000", "", "2024-07-01 12:00:00"};
    // In the pinned zone clocks go from 02:00 to 03:00 on 30 March 2025, so 02:30 that day does
    // not exist. The good stamps lie on both sides of that gap and in the hour that comes twice on
    // 26 October.
    static const char* const kBadStamps[] = {"2025-03-30T02:30:00", "2025-02-30T10:00:00", "noon"};
    const auto pick = [&random](const auto& items) { return std::string(items[random() % std::size(items)]); };
    // One chance in 400 for each bad piece leaves most files of up to 59 rows without a fault, so
    // records get compared and not just messages.
    const auto rare = [&random] { return random() % 400 == 0; };
    std::string text = random() % 4 ? "NAME,QTY,TAGS[1],WHEN\n" : "\xEF\xBB\xBFNAME,QTY,TAGS[1],WHEN\r\n";
    const int rows = int(random() % 60);
    for (int row = 0; row < rows; ++row) {
      text += pick(kNames) + ",";
      text += (rare() ? pick(kBadQuantities) : pick(kQuantities)) + ",";
      // Seven bytes do not fit an element of 2, and a quote inside an unquoted cell breaks strict
      // CSV. When only QTY is converted, TAGS[1] is a skipped column, so its length must be caught
      // by the check alone.
      text += rare() ? std::string("toolong") : rare() ? std::string("a\"b") : std::string(random() % 2 ? "ab" : "");
      text += "," + (rare() ? pick(kBadStamps) : pick(kStamps));
      text += random() % 5 ? "\n" : random() % 2 ? "\r\n" : "\n\n";
      if (rare()) text += "short\n";
    }
    if (random() % 20 == 0) text += "\"open,1,,\n";
    return text;
  }

  DRubric m_rubric{"ORDERS", "Commandes"};
  // Stamps without an offset are read as local time, so without a fixed zone the same file could
  // read differently on another machine.
  orva::test::PinnedZone m_zone{"Europe/Zurich"};
};

struct StreamRead {
  orva::Result result;
  CRecordSet records{kRecordSize};
  CRecordSet whole{kRecordSize};  // every column of each record, read on demand
  orva::SRecordStreamProgress last;
  std::set<std::thread::id> threads;
};

TEST_F(RecordStreamTest, BlocksAndThreadsReadWhatTheWholeTextReads) {
  std::mt19937 random(20270103);
  const DVariable* quantity = m_rubric.FindVariable("QTY");
  int failures = 0;
  for (int round = 0; round < 150; ++round) {
    const std::string text = RandomFile(random);
    CRecordSet expected(kRecordSize);
    const orva::Result reference = ReadRecordsCsv(text, "f.csv", m_rubric, expected);
    failures += reference ? 0 : 1;
    for (const unsigned threads : {1u, 2u, 7u}) {
      // Blocks of 7 bytes are shorter than the header, so rows and quoted cells run across block
      // ends; 512 KiB takes any of these files whole.
      for (const std::size_t blockBytes : {std::size_t(7), std::size_t(64), std::size_t(1) << 19}) {
        for (const bool convertAll : {true, false}) {
          SCOPED_TRACE(testing::PrintToString(text) + " threads " + std::to_string(threads) + ", blocks of " +
                       std::to_string(blockBytes) + (convertAll ? "" : ", QTY only"));
          SRecordStreamOptions options;
          options.threads = threads;
          options.blockBytes = blockBytes;
          options.convertAll = convertAll;
          if (!convertAll) options.converted = {quantity};
          StreamRead read;
          std::mutex mutex;
          options.progress = [&read](const orva::SRecordStreamProgress& progress) { read.last = progress; };
          // With more than one thread this step can run at the same time for different blocks, and
          // std::set does not allow unguarded inserts.
          const auto work = [&](CRecordBlock&) {
            const std::lock_guard lock(mutex);
            read.threads.insert(std::this_thread::get_id());
            return orva::Result{};
          };
          read.result = orva::ReadRecordStreamText(text, "f.csv", m_rubric, options, work, [&read](CRecordBlock& block) {
            read.records.Append(block.Records());
            for (int i = 0; i < block.Records().GetCount(); ++i) block.ReadWholeRecord(i, read.whole.AddRecord());
            return orva::Result{};
          });
          ASSERT_EQ(read.result.message, reference.message);
          // Blocks before a fault may already have been delivered, whereas the reference read adds
          // nothing on failure, so the records are not comparable.
          if (!reference) continue;
          if (threads == 1) {
            EXPECT_EQ(read.threads, std::set{std::this_thread::get_id()}) << "one thread: the caller's";
          }
          ASSERT_EQ(read.records.GetCount(), expected.GetCount());
          EXPECT_EQ(read.last.records, expected.GetCount());
          EXPECT_EQ(read.last.bytes, text.size());
          EXPECT_EQ(read.last.totalBytes, text.size());
          for (int i = 0; i < expected.GetCount(); ++i) {
            const BYTE* want = static_cast<const BYTE*>(expected.GetRecord(i));
            const BYTE* got = static_cast<const BYTE*>(read.records.GetRecord(i));
            ASSERT_EQ(std::memcmp(read.whole.GetRecord(i), want, kRecordSize), 0) << "record " << i;
            if (convertAll) {
              ASSERT_EQ(std::memcmp(got, want, kRecordSize), 0) << "record " << i;
              continue;
            }
            // With QTY alone converted, its 4 bytes at 32 are the only ones that may be non-zero;
            // any other means that a skipped column was written.
            BYTE onlyQuantity[kRecordSize] = {};
            std::memcpy(onlyQuantity + 32, want + 32, 4);
            ASSERT_EQ(std::memcmp(got, onlyQuantity, kRecordSize), 0) << "record " << i;
          }
        }
      }
    }
  }
  // These bounds guard the test itself: too few failing files would leave the faults untested, too
  // many the comparison of records.
  EXPECT_GT(failures, 10) << "the random files hold bad cells now and then";
  EXPECT_LT(failures, 140) << "most random files read";
}

// Of several faults the first in file order is told, the lowest row and in it the lowest column,
// whether the columns are converted or only checked, whatever the blocks and threads, also where
// a later row is bad in a column before the earlier row's bad one, or 40 rows on, or broken.
TEST_F(RecordStreamTest, TheFirstFaultInFileOrderIsTheOneTold) {
  const std::string header = "NAME,QTY,TAGS[1],WHEN\n";
  std::string many;
  for (int row = 0; row < 40; ++row) many += "n,1,ab,\n";
  struct Case {
    std::string rows;
    std::string message;  // its beginning
  };
  // In the first case row 1 is bad in column 4 and row 2 in column 2: the lower row wins, even
  // when QTY is the only converted column. In the second both faults share a row and column 2
  // wins. Short rows and broken quotes take their place in the same order, so a bad cell in a row
  // before them is told first.
  const Case cases[] = {
      {"a,1,ab,noon\nb,x,ab,\n", "f.csv:2: row 1, column 4 (WHEN): \"noon\" is not"},
      {"a,x,ab,noon\n", "f.csv:2: row 1, column 2 (QTY): \"x\" is not"},
      {"a,1,ab,\nb,1,toolong,noon\nc,x,ab,\n", "f.csv:3: row 2, column 3 (TAGS[1]): the text of 7 bytes"},
      {"a,1,ab,noon\nshort\n", "f.csv:2: row 1, column 4 (WHEN): \"noon\" is not"},
      {"short\na,x,ab,\n", "f.csv:2: row 1 has 1 cells, the header 4"},
      {many + "a,1,ab,noon\n\"open,1,,\n", "f.csv:42: row 41, column 4 (WHEN): \"noon\" is not"},
      {many + "a,1,ab,\n\"open,1,,\n", "f.csv:43: malformed CSV"},
  };
  const DVariable* quantity = m_rubric.FindVariable("QTY");
  for (const Case& c : cases)
    for (const unsigned threads : {1u, 7u})
      for (const std::size_t blockBytes : {std::size_t(16), std::size_t(1) << 19})
        for (const bool convertAll : {true, false}) {
          SRecordStreamOptions options;
          options.threads = threads;
          options.blockBytes = blockBytes;
          options.convertAll = convertAll;
          if (!convertAll) options.converted = {quantity};
          // Without any step the faults still have to appear, so cells of skipped columns are
          // checked by the read itself and not on demand.
          const orva::Result result =
              orva::ReadRecordStreamText(header + c.rows, "f.csv", m_rubric, options, nullptr, nullptr);
          EXPECT_EQ(result.message.substr(0, c.message.size()), c.message)
              << result.message << " (threads " << threads << ", blocks of " << blockBytes << ")";
        }
}

// A step that fails stops the read with its message; the blocks before it were delivered.
TEST_F(RecordStreamTest, AFailingStepEndsTheReadWithItsMessage) {
  std::string text = "NAME,QTY\n";
  // QTY equals the row's index, so exactly 1500 records precede the one that stops the read.
  for (int row = 0; row < 2000; ++row) text += "n" + std::to_string(row) + "," + std::to_string(row) + "\n";
  for (const unsigned threads : {1u, 2u, 7u}) {
    SRecordStreamOptions options;
    options.threads = threads;
    options.blockBytes = 256;
    int delivered = 0;
    const orva::Result result = orva::ReadRecordStreamText(
        text, "f.csv", m_rubric, options,
        [](CRecordBlock& block) {
          for (int i = 0; i < block.Records().GetCount(); ++i) {
            LONG quantity;
            std::memcpy(&quantity, static_cast<const BYTE*>(block.Records().GetRecord(i)) + 32, 4);
            if (quantity == 1500) return orva::Result{false, "the record of 1500 stops it"};
          }
          return orva::Result{};
        },
        [&delivered](CRecordBlock& block) {
          delivered += block.Records().GetCount();
          return orva::Result{};
        });
    EXPECT_EQ(result.message, "the record of 1500 stops it");
    // Other threads may have worked on later blocks by then, and those must be held back. A row
    // like n1499,1499 takes 11 bytes, so a block of 256 holds about 23 rows and the failing block
    // starts shortly before 1500, well above the lower bound of 1000.
    EXPECT_LE(delivered, 1500) << "no block after the failing one is delivered";
    EXPECT_GT(delivered, 1000) << "the blocks before it are";
  }
}

// A stray quote makes the rest of the file one quoted cell: the read stops at the longest row
// with the fault the whole text shows, and a row that is really that long is refused.
TEST_F(RecordStreamTest, ARowBeyondTheLongestEndsTheRead) {
  std::string text = "NAME,QTY\nplain,1\nst\"ray,2\n";
  for (int row = 0; row < 5000; ++row) text += "n,3\n";
  CRecordSet whole(kRecordSize);
  const orva::Result expected = ReadRecordsCsv(text, "f.csv", m_rubric, whole);
  ASSERT_EQ(expected.message, "f.csv:3: malformed CSV: error parsing data while strict checking enabled");
  // The quotes are closed, so this row is valid CSV and only its length of over 3000 bytes refuses
  // it.
  const std::string longRow = "NAME,QTY\nplain,1\n\"" + std::string(3000, 'x') + "\",1\nn,2\n";
  for (const unsigned threads : {1u, 2u, 7u}) {
    SRecordStreamOptions options;
    options.threads = threads;
    options.blockBytes = 64;
    options.longestRow = 1024;
    const orva::RecordBlockStep deliver;
    EXPECT_EQ(orva::ReadRecordStreamText(text, "f.csv", m_rubric, options, nullptr, deliver).message, expected.message);
    EXPECT_EQ(orva::ReadRecordStreamText(longRow, "f.csv", m_rubric, options, nullptr, deliver).message,
              "f.csv:3: row 2 goes on beyond 1024 bytes, longer than a row may be");
    EXPECT_EQ(orva::ReadRecordStreamText("NAME,QTY\r" + std::string(2000, '\r'), "f.csv", m_rubric, options, nullptr,
                                         deliver)
                  .message,
              "f.csv:2: row 1 goes on beyond 1024 bytes, longer than a row may be")
        << "rows that end on carriage returns alone";
    // The open quote lies in the header itself, so the message speaks of the header row and gives
    // no row number.
    EXPECT_EQ(orva::ReadRecordStreamText("NAME,\"" + std::string(2000, 'x'), "f.csv", m_rubric, options, nullptr, deliver)
                  .message,
              "f.csv:1: the header row goes on beyond 1024 bytes, longer than a row may be");
  }
}

TEST_F(RecordStreamTest, AMissingFileIsNamedAsTheWholeFileReadNamesIt) {
  // Default options and no steps are enough, since the file cannot be opened; the message equals
  // the one LoadRecordFile gives for this path.
  const orva::Result result = orva::ReadRecordStream("/nonexistent/orders.csv", m_rubric, {}, nullptr, nullptr);
  EXPECT_EQ(result.message, "/nonexistent/orders.csv: cannot read the file: No such file or directory");
}

}  // namespace
