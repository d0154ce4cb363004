// Record files: RFC 4180 rows (quotes, separators and line breaks inside cells) into mapped
// records, the errors that name a line, a row and a column, and a save that loads back.
#include "dictionary/RecordFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>

#include "dictionary/Relation.h"
#include "platform/FileReading.h"
#include "tests/support/FileSizeLimit.h"

namespace {

// Checks CSV text read into 40-byte records of one rubric, and a save that loads back. Most tests
// pass text through Read into m_records, then look at it with Name, Qty or raw bytes. A successful
// read adds to the records already there, while a failed one must leave them as they were. The
// faults come from a table whose messages are compared whole. Tests that save put the process id
// in the path, and the memory test reads in a child process.
class RecordFileTest : public testing::Test {
 protected:
  // Fields of 32, 4 and twice 2 bytes end at byte 40, the size m_records is made with. A changed
  // layout also changes that size and the 80 bytes compared after the round trip.
  RecordFileTest() {
    m_rubric.AddVariable(std::make_unique<DVariable>("NAME", "Nom", VariableLayout{eTypeText, 32, 1, 0, 0}));
    m_rubric.AddVariable(std::make_unique<DVariable>("QTY", "Qty", VariableLayout{eTypeInt32, 4, 1, 32, 0}));
    m_rubric.AddVariable(std::make_unique<DVariable>("TAGS", "Tags", VariableLayout{eTypeFixedText, 2, 2, 36, 0}));
  }

  // Stops at the first zero byte, which suits NAME with its terminator but not TAGS, whose text
  // can fill both bytes of an element.
  std::string Name(int record) const {
    return reinterpret_cast<const char*>(m_rubric.FindVariable("NAME")->GetFieldAdrInMappedRecord(m_records.GetRecord(record), 0));
  }
  LONG Qty(int record) const {
    LONG value;
    std::memcpy(&value, m_rubric.FindVariable("QTY")->GetFieldAdrInMappedRecord(m_records.GetRecord(record), 0), 4);
    return value;
  }

  orva::Result Read(const std::string& csv) { return ReadRecordsCsv(csv, "orders.csv", m_rubric, m_records); }

  DRubric m_rubric{"ORDERS", "Commandes"};
  CRecordSet m_records{40};
};

TEST_F(RecordFileTest, ReadsQuotedCellsWithSeparatorsQuotesAndLineBreaks) {
  ASSERT_TRUE(Read("NAME,QTY,TAGS[1]\n"
                   "plain,1,ab\n"
                   "\"with, comma\",2,\n"
                   "\"say \"\"hi\"\"\",3,x\n"
                   "\"two\nlines\",4,\n"
                   "\"\",5,\n"
                   " spaced ,6,\n"));
  ASSERT_EQ(m_records.GetCount(), 6);
  EXPECT_EQ(Name(0), "plain");
  EXPECT_EQ(Name(1), "with, comma");
  EXPECT_EQ(Name(2), "say \"hi\"");
  EXPECT_EQ(Name(3), "two\nlines");
  EXPECT_EQ(Name(4), "");
  EXPECT_EQ(Name(5), " spaced ");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Qty(i), i + 1);
  // Four bytes from element 0 span both elements: TAGS[0], absent from the header, stays zero, and
  // TAGS[1] holds ab. The expected string begins with zeros, so it needs its explicit length.
  const BYTE* tags = m_rubric.FindVariable("TAGS")->GetFieldAdrInMappedRecord(m_records.GetRecord(0), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tags), 4), std::string("\0\0ab", 4));
}

TEST_F(RecordFileTest, AcceptsCrLfAByteOrderMarkBlankLinesAndNoFinalLineBreak) {
  // QTY stands before NAME here, so columns must be matched by name, and the mark's three bytes
  // must not become part of the first name. The blank line makes no record, while the CR LF inside
  // quotes stays in the text.
  ASSERT_TRUE(Read("\xEF\xBB\xBFQTY,NAME\r\n7,a\r\n\r\n8,\"b\r\nc\"\r\n9,d"));
  ASSERT_EQ(m_records.GetCount(), 3);
  EXPECT_EQ(Qty(0), 7);
  EXPECT_EQ(Name(1), "b\r\nc");
  EXPECT_EQ(Qty(2), 9);
  EXPECT_EQ(Name(2), "d");
}

struct CsvFaultCase {
  const char* name;
  const char* csv;
  const char* message;  // the whole message
};

class RecordFileFault : public RecordFileTest, public testing::WithParamInterface<CsvFaultCase> {};

TEST_P(RecordFileFault, NamesTheLineRowAndColumn) {
  // One record is there beforehand, so both a read that empties the set and one that leaves good
  // rows behind would show. In BadCell row 1 is good and row 2 fails, and the count must still be
  // 1.
  CRecordSet kept(40);
  kept.AddRecord();
  m_records = kept;
  const orva::Result result = Read(GetParam().csv);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, GetParam().message);
  EXPECT_EQ(m_records.GetCount(), 1) << "a failed read adds nothing";
}

const CsvFaultCase kCsvFaults[] = {
    {"BadCell", "NAME,QTY\na,1\nb,x\n", "orders.csv:3: row 2, column 2 (QTY): \"x\" is not an integer in the range of the field"},
    {"BadCellAfterALineBreakInACell", "NAME,QTY\n\"a\nb\nc\",1\nd,1.5\n",
     "orders.csv:5: row 2, column 2 (QTY): \"1.5\" is not an integer in the range of the field"},
    {"BadCellAfterABlankLine", "NAME,QTY\n\nd,z\n",
     "orders.csv:3: row 1, column 2 (QTY): \"z\" is not an integer in the range of the field"},
    {"TextTooLong", "NAME\n\"0123456789012345678901234567890123\"\n",
     "orders.csv:2: row 1, column 1 (NAME): the text of 34 bytes does not fit 31 bytes and its terminator"},
    {"TooFewCells", "NAME,QTY\na\n", "orders.csv:2: row 1 has 1 cells, the header 2"},
    {"TooManyCells", "NAME,QTY\na,1,2\n", "orders.csv:2: row 1 has 3 cells, the header 2"},
    {"UnknownColumn", "NAME,PRICE\n", "orders.csv:1: header, column 2 (PRICE): the rubric has no such variable or element"},
    {"ArrayWithoutIndex", "TAGS\n", "orders.csv:1: header, column 1 (TAGS): the rubric has no such variable or element"},
    {"ArrayIndexPastTheEnd", "TAGS[2]\n", "orders.csv:1: header, column 1 (TAGS[2]): the rubric has no such variable or element"},
    {"DuplicateColumn", "QTY,NAME,QTY\n", "orders.csv:1: header, column 3 (QTY): appears twice"},
    {"QuoteInsideAnUnquotedCell", "NAME,QTY\na\"b,1\n", "orders.csv:2: malformed CSV: error parsing data while strict checking enabled"},
    {"UnterminatedQuote", "NAME,QTY\n\"open,1\n", "orders.csv:2: malformed CSV: error parsing data while strict checking enabled"},
    {"NoHeader", "", "orders.csv:1: the file has no header row"},
};

// GoogleTest puts this string into the test's name, so case names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Faults, RecordFileFault, testing::ValuesIn(kCsvFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordFileTest, RefusesARecordSetOfAnotherRubric) {
  // Records of 8 bytes cannot hold even NAME's 32. The text has no data rows, so the refusal
  // cannot depend on a cell.
  CRecordSet other(8);
  const orva::Result result = ReadRecordsCsv("NAME\n", "orders.csv", m_rubric, other);
  EXPECT_FALSE(result);
  EXPECT_NE(result.message.find("not the rubric's"), std::string::npos);
}

TEST_F(RecordFileTest, SavedFileLoadsBackToTheSameRecords) {
  ASSERT_TRUE(Read("NAME,QTY,TAGS[0],TAGS[1]\n\"a,\"\"b\"\"\nc\",-5,xy,z\nplain,0,,\n"));
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orva-records-" + std::to_string(::getpid()) + ".csv");
  ASSERT_TRUE(SaveRecordFile(path.string(), m_rubric, m_records));
  CRecordSet loaded(40);
  const orva::Result result = LoadRecordFile(path.string(), m_rubric, loaded);
  // Removed before the checks on the load, because a failed ASSERT leaves the test at once and the
  // file would stay behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(result) << result.message;
  ASSERT_EQ(loaded.GetCount(), 2);
  // 80 bytes from record 0 take in both records of 40, which lie one after the other.
  EXPECT_EQ(std::memcmp(loaded.GetRecord(0), m_records.GetRecord(0), 80), 0);
}

// A save that the file size limit stops half-way: the file keeps its former records, whole, no
// temporary file stays beside it, and the message says why.
TEST_F(RecordFileTest, AFailedSaveLeavesTheFormerFileWhole) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("orva-records-save-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  const std::string path = (directory / "orders.csv").string();
  ASSERT_TRUE(Read("NAME,QTY\nformer,1\n"));
  ASSERT_TRUE(SaveRecordFile(path, m_rubric, m_records));
  std::string former;
  orva::Result read = orva::ReadWholeFile(path, former);
  ASSERT_TRUE(read) << read.message;
  // Each read adds one row, and a saved row takes at least the 8 bytes of "later,2" and its line
  // break. That makes 1600 bytes or more, far past the limit of 256.
  for (int row = 0; row < 200; ++row) ASSERT_TRUE(Read("NAME,QTY\nlater,2\n"));
  orva::Result saved;
  {
    const orva::test::FileSizeLimit limit(256);
    saved = SaveRecordFile(path, m_rubric, m_records);
  }
  EXPECT_EQ(saved.message, path + ": cannot write the file: File too large");
  EXPECT_EQ(saved.systemError, EFBIG);
  std::string now;
  read = orva::ReadWholeFile(path, now);
  ASSERT_TRUE(read) << read.message;
  EXPECT_EQ(now, former);
  const auto entries = std::distance(std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator());
  std::filesystem::remove_all(directory);
  EXPECT_EQ(entries, 1) << "a temporary file stayed beside the records";
}

TEST_F(RecordFileTest, MissingFileAndDirectoryAreNamed) {
  orva::Result result = LoadRecordFile("/nonexistent/orders.csv", m_rubric, m_records);
  EXPECT_EQ(result.message, "/nonexistent/orders.csv: cannot read the file: No such file or directory");
  const std::string directory = std::filesystem::temp_directory_path().string();
  result = LoadRecordFile(directory, m_rubric, m_records);
  EXPECT_EQ(result.message, directory + ": cannot read the file: Is a directory");
  EXPECT_EQ(m_records.GetCount(), 0);
}

// Records of 1 MB each in a process whose address space is kept small: the read ends with a
// message that says so instead of an exception. AddressSanitizer reserves more address space
// than such a limit leaves, so the case runs in the plain build only.
TEST_F(RecordFileTest, RunningOutOfMemoryIsReportedAsSuch) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
  DRubric huge("HUGE", "Huge");
  huge.AddVariable(std::make_unique<DVariable>("N", "N", VariableLayout{eTypeUInt8, 1, 1, 0, 0}));
  // Each record has one byte of data but takes 1 MiB, so 800 short rows ask for 800 MiB, more than
  // the 512 MiB the child may use.
  huge.SetRecordSize(1 << 20);
  std::string csv = "N\n";
  for (int row = 0; row < 800; ++row) csv += "1\n";
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  // The limit holds for a whole process and would hamper later tests, so the read runs in a child.
  // A failed check there would not reach the parent's results, so the child sends its message
  // through the pipe.
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{std::size_t(512) << 20, std::size_t(512) << 20};
    setrlimit(RLIMIT_AS, &limit);
    CRecordSet records(huge.GetRecordSize());
    const orva::Result result = ReadRecordsCsv(csv, "huge.csv", huge, records);
    const bool written = ::write(pipe[1], result.message.data(), result.message.size()) >= 0;
    // _exit skips the exit handlers and the output buffers copied from the parent, which would
    // otherwise run and be flushed twice.
    _exit(written ? 0 : 1);
  }
  ::close(pipe[1]);
  std::string message;
  char buffer[256];
  // The loop ends only when no write end is open, so the parent has to close its own first or it
  // would wait for ever.
  for (ssize_t read; (read = ::read(pipe[0], buffer, sizeof buffer)) > 0;) message.append(buffer, std::size_t(read));
  ::close(pipe[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(message, "huge.csv: not enough memory for its records of 1048576 bytes each");
#endif
}

}  // namespace
