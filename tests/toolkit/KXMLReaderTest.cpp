// KXMLReader: the encodings a file may come in, the UTF-8 it is written in, deep documents, and
// the atomic replacement that leaves the old file whole when a write fails.
#include "toolkit/KXMLReader.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/PrivateHive.h"
#include "toolkit/AtomicFile.h"

namespace {

// Runs KXMLReader against real files in the temporary directory of the test's fixture. A test puts
// bytes on disk or builds a tree in memory, calls Read or Write, then judges the outcome through
// the elements, the raw bytes of the file or a second reader. Attribute texts are Windows-1252 in
// memory and UTF-8 in the written files, so the same character is expected as different bytes in
// the two places. FileBytes returns an empty text for a file it cannot open, so a missing file
// shows up as a failed comparison.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so the bytes can be read as soon as this returns. Former contents are discarded.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Puts a byte order mark before the text and widens each byte to one 16-bit unit with a zero high
// byte, which is right for U+0000 to U+00FF only. "A" becomes 00 41 in big-endian order and 41 00
// in little-endian order.
std::string Utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char ch : ascii) {
    // The one non-ASCII character of the samples is "é" (U+00E9), written here as byte 0xE9.
    const char unit[2] = {char(0), ch};
    // The length 2 is needed because the first byte is zero: taken as a C string, the unit would
    // be empty.
    out += bigEndian ? std::string(unit, 2) : std::string{unit[1], unit[0]};
  }
  return out;
}

class KXMLReaderTest : public testing::Test {
 protected:
  std::string Path(const char* name) const { return m_directory.File(name); }
  // Must start out empty: the failed-write test counts the entries and expects exactly one.
  orva::test::TemporaryDirectory m_directory;
};

struct EncodingCase {
  const char* name;
  std::string bytes;
  const char* expected;  // the "name" attribute, Windows-1252
};

// The same three bytes are read under different declarations: in Windows-1252 they are U+00E9,
// U+20AC and U+0178. Must stay above kEncodingCases, whose rows copy it during initialization in
// order of definition.
const std::string kBody = "<r name=\"\xE9\x80\x9F\"/>";

// Characters that do not fit Windows-1252 and malformed bytes become question marks; they do not
// make the read fail. In the first row, the UTF-8 sequences C3 A9, E2 82 AC and C5 B8 become the
// single bytes E9, 80 and 9F.
const EncodingCase kEncodingCases[] = {
    {"Utf8WithoutDeclaration", "<r name=\"\xC3\xA9\xE2\x82\xAC\xC5\xB8\"/>", "\xE9\x80\x9F"},
    {"Utf8WithByteOrderMark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r name=\"\xC3\xA9\"/>", "\xE9"},
    {"Utf16LittleEndian", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r name=\"\xE9\"/>", false), "\xE9"},
    {"Utf16BigEndian", Utf16("<r name=\"\xE9\"/>", true), "\xE9"},
    // Latin-1 has control characters at 0x80-0x9F, which Windows-1252 cannot hold.
    {"Latin1Declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kBody, "\xE9??"},
    {"Latin1DeclaredInLowerCase", "<?xml version='1.0' encoding='iso-8859-1'?>" + kBody, "\xE9??"},
    {"Windows1252Declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + kBody, "\xE9\x80\x9F"},
    {"Windows1252DeclaredInCapitals", "<?xml version=\"1.0\" encoding=\"WINDOWS-1252\"?>" + kBody, "\xE9\x80\x9F"},
    {"MalformedUtf8", "<r name=\"a\xFF" "b\"/>", "a?b"},
};

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test.
class KXMLEncodingTest : public KXMLReaderTest, public testing::WithParamInterface<EncodingCase> {};

TEST_P(KXMLEncodingTest, ReadsTheTextAndWritesItBackAsUtf8) {
  const std::string path = Path("in.xml");
  WriteBytes(path, GetParam().bytes);
  KXMLReader reader;
  KXMLElement root = reader.Read(path.c_str());
  ASSERT_TRUE(root);
  EXPECT_EQ(root.Attrib("name").AsChaine(), GetParam().expected);

  const std::string out = Path("out.xml");
  ASSERT_TRUE(reader.Write(out.c_str()));
  const std::string written = FileBytes(out);
  // Searching backwards from position 0 can match only at the very start, so this means "begins
  // with".
  EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << written;
  // A fresh reader proves that the text comes from the written file. Question marks put in by the
  // first read are ordinary characters by now and come back unchanged.
  KXMLReader again;
  ASSERT_TRUE(again.Read(out.c_str()));
  EXPECT_EQ(again.Root().Attrib("name").AsChaine(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, KXMLEncodingTest, testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KXMLReaderTest, EveryWindows1252ByteRoundTripsThroughAFile) {
  std::string all;
  // Zero is left out. The range takes in tab and line breaks, which XML's rules turn into spaces
  // when they stand raw in an attribute, and bytes such as 0x81 to which Windows-1252 assigns no
  // character.
  for (int byte = 1; byte < 256; ++byte) all += char(byte);
  KXMLReader reader;
  reader.Create("r").SetAttrib("text", CString(all));
  const std::string path = Path("all.xml");
  ASSERT_TRUE(reader.Write(path.c_str()));
  KXMLReader again;
  ASSERT_TRUE(again.Read(path.c_str()));
  EXPECT_EQ(again.Root().Attrib("text").AsChaine().str(), all);
}

TEST_F(KXMLReaderTest, AFailedReadKeepsTheDocumentHeldBefore) {
  KXMLReader reader;
  reader.Create("kept");
  const std::string broken = Path("broken.xml");
  WriteBytes(broken, "<r><unclosed></r>");
  // Three kinds of failure: tags that do not match, a file that does not exist, and a directory in
  // place of a file.
  for (const std::string& path : {broken, Path("missing.xml"), m_directory.Path()}) {
    EXPECT_FALSE(reader.Read(path.c_str())) << path;
    EXPECT_STREQ(reader.Root().Name(), "kept");
  }
  // Well-formed markup without a root element counts as a failed read too.
  WriteBytes(broken, "<?xml version=\"1.0\"?><!-- no element -->");
  EXPECT_FALSE(reader.Read(broken.c_str()));
}

TEST_F(KXMLReaderTest, ChildrenByNameCountSkipAndRemove) {
  KXMLReader reader;
  KXMLElement root = reader.Create("r");
  for (const char* name : {"a", "b", "a", "a"}) root.Add(name).SetAttrib("n", name);
  // The index counts only children of the given name: among a, b, a, a this marks the third child.
  // Once the first "a" is removed, the marked one becomes the first, which the check after Remove
  // relies on.
  root.Sub("a", 1).SetAttrib("second", 1);
  EXPECT_EQ(root.Size("a"), 3);
  EXPECT_EQ(root.Size("b"), 1);
  EXPECT_FALSE(root.Sub("a", 3));
  EXPECT_FALSE(root.Sub("a", -1));
  EXPECT_TRUE(root.Remove("a", 0));
  EXPECT_TRUE(root.First("a").HasAttrib("second"));
  EXPECT_FALSE(root.Remove("a", 2));
  EXPECT_EQ(root.Size("a"), 2);
}

TEST_F(KXMLReaderTest, SetAttribReplacesInPlaceAndAppendsNewOnesLast) {
  KXMLReader reader;
  KXMLElement root = reader.Create("r");
  root.SetAttrib("first", 1);
  root.SetAttrib("second", "x");
  // Setting an existing name changes the value but not its place, so "first" is still written
  // before "second".
  root.SetAttrib("first", 2);
  const std::string path = Path("order.xml");
  ASSERT_TRUE(reader.Write(path.c_str()));
  EXPECT_NE(FileBytes(path).find("<r first=\"2\" second=\"x\" />"), std::string::npos) << FileBytes(path);
}

TEST_F(KXMLReaderTest, CopiesAreDeepAndIndependent) {
  KXMLReader original;
  original.Create("r").Add("child").SetAttrib("v", 1);
  KXMLReader copy(original);
  copy.Root().First("child").SetAttrib("v", 2);
  KXMLReader assigned;
  assigned = original;
  // By now the copy holds 2 and the original 1. Removing the original's child must reach neither
  // the copy nor the assigned reader, so a tree shared between any two of them would fail a check
  // below.
  original.Root().Remove("child", 0);
  EXPECT_EQ(copy.Root().First("child").Attrib("v").AsInt64(), 2);
  EXPECT_EQ(assigned.Root().First("child").Attrib("v").AsInt64(), 1);
}

// Code that calls itself once per level could exhaust the stack here, be it in parsing, copying,
// writing or destroying the tree.
TEST_F(KXMLReaderTest, TenThousandLevelsReadCopyAndWriteWithoutOverflow) {
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "<n>";
  for (int i = 0; i < 10000; ++i) deep += "</n>";
  const std::string path = Path("deep.xml");
  WriteBytes(path, deep);
  KXMLReader reader;
  ASSERT_TRUE(reader.Read(path.c_str()));
  const KXMLReader copy(reader);
  ASSERT_TRUE(copy.Write(Path("deep-out.xml").c_str()));
  KXMLReader again;
  ASSERT_TRUE(again.Read(Path("deep-out.xml").c_str()));
  int depth = 0;
  for (KXMLElement node = again.Root(); node; node = node.First("n")) ++depth;
  EXPECT_EQ(depth, 10000);
}

TEST_F(KXMLReaderTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryBehind) {
  const std::string path = Path("kept.xml");
  WriteBytes(path, "<old/>");
  chmod(path.c_str(), 0640);
  KXMLReader reader;
  KXMLElement root = reader.Create("new");
  // The attribute alone is far larger than the 4096-byte limit set below, so the write must fail
  // after it has begun.
  root.SetAttrib("big", CString(std::string(100000, 'x')));
  {
    // The limit lives only inside these braces, because the same document has to be written
    // successfully afterwards.
    const orva::test::FileSizeLimit limit(4096);
    EXPECT_FALSE(reader.Write(path.c_str()));
  }
  EXPECT_EQ(FileBytes(path), "<old/>");
  // The iterator skips "." and "..", so the one entry is kept.xml itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_directory.Path()),
                          std::filesystem::directory_iterator()), 1);

  ASSERT_TRUE(reader.Write(path.c_str()));
  EXPECT_NE(FileBytes(path).find("<new big="), std::string::npos);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask drops the file type bits. The mode set before the writes must pass to the replacing
  // file.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

// One more tab per level would make a deep tree's file grow with the square of its depth.
TEST_F(KXMLReaderTest, IndentationStopsGrowingAtSixteenLevels) {
  KXMLReader reader;
  KXMLElement element = reader.Create("n");
  for (int level = 1; level < 40; ++level) element = element.Add("n");
  // Written raw, this value would break the line and add leading tabs of its own, which would
  // disturb the count below.
  element.SetAttrib("text", CString("line\n\t\t\tbreak"));
  const std::string path = Path("deep.xml");
  ASSERT_TRUE(reader.Write(path.c_str()));
  const std::string written = FileBytes(path);
  std::istringstream lines(written);
  std::size_t widest = 0;
  // The position of the first character other than a tab is the number of leading tabs. A blank
  // line would give npos, the largest value, and fail the check, so the output may not contain
  // one.
  for (std::string line; std::getline(lines, line);) widest = std::max(widest, line.find_first_not_of('\t'));
  EXPECT_EQ(widest, 16u) << written;
  // Below the limit the indentation still grows by one tab per level: the element two levels under
  // the root has two.
  EXPECT_NE(written.find("\n\t\t<n>\n"), std::string::npos);
  KXMLReader again;
  element = again.Read(path.c_str());
  // Starts at 1 for the root; the 39 elements added under it make 40.
  int depth = 1;
  for (; element.First("n"); element = element.First("n")) ++depth;
  EXPECT_EQ(depth, 40);
  EXPECT_EQ(element.Attrib("text").AsChaine(), "line\n\t\t\tbreak");
}

TEST_F(KXMLReaderTest, CommentsTheDocumentTypeAndInstructionsAreWrittenBack) {
  const std::string path = Path("kept.xml");
  WriteBytes(path, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!DOCTYPE r>\n<!-- \xE9t\xE9 -->\n"
                   "<r><?app option?><c/></r>");
  KXMLReader reader;
  ASSERT_TRUE(reader.Read(path.c_str()));
  ASSERT_TRUE(reader.Write(path.c_str()));
  // Compares the whole file: the declaration now names UTF-8, the comment's bytes E9 have become
  // C3 A9, and the children of the root, the instruction included, stand on indented lines of
  // their own.
  EXPECT_EQ(FileBytes(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE r>\n<!-- \xC3\xA9t\xC3\xA9 -->\n"
                             "<r>\n\t<?app option?>\n\t<c />\n</r>\n");
}

TEST_F(KXMLReaderTest, AWriteThroughSymbolicLinksReplacesTheLastTargetAndKeepsTheLinks) {
  std::filesystem::create_directory(Path("dir"));
  WriteBytes(Path("dir/target.xml"), "<old/>");
  // Both link targets are relative and count from the directory of their link: outer leads to
  // dir/inner, and target.xml is then looked up in dir, not beside outer.
  std::filesystem::create_symlink("target.xml", Path("dir/inner"));
  std::filesystem::create_symlink("dir/inner", Path("outer"));
  EXPECT_EQ(orva::ResolveLinks(Path("outer")), Path("dir/target.xml"));
  KXMLReader reader;
  reader.Create("new");
  ASSERT_TRUE(reader.Write(Path("outer").c_str()));
  // A rename onto the given path itself would have put a regular file in place of the link.
  EXPECT_TRUE(std::filesystem::is_symlink(Path("outer")));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("dir/inner")));
  EXPECT_NE(FileBytes(Path("dir/target.xml")).find("<new />"), std::string::npos);
  // A link whose target does not exist yet: the target is created.
  std::filesystem::create_symlink("made.xml", Path("dangling"));
  ASSERT_TRUE(reader.Write(Path("dangling").c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling")));
  EXPECT_NE(FileBytes(Path("made.xml")).find("<new />"), std::string::npos);
}

// A temporary of a process that is gone is stale; one of a writer at work (this process) stays.
TEST_F(KXMLReaderTest, StaleTemporariesOfTheFileAreRemovedAndNothingElse) {
  const std::string atWork = "f.xml.tmp" + std::to_string(getpid()) + ".0";
  // The second number exceeds INT_MAX and would be -1 as a pid_t, which kill takes to mean every
  // process it may signal. TemporaryOwner therefore caps it at INT_MAX.
  const char* const removed[] = {"f.xml.tmp4194305.0", "f.xml.tmp4294967295.17"};  // beyond any process number
  // Most of these names break the pattern in one place: no number, no dot, nothing after the dot,
  // or a letter among the digits. The others belong to another file, are no temporaries, or carry
  // the number of this running process.
  const char* const kept[] = {"f.xml", "f.xml.tmp", "f.xml.tmp12", "f.xml.tmp12.", "f.xml.tmpx.1", "f.xml.tmp1.2b",
                              "g.xml.tmp1.2", "f.xml-lock", atWork.c_str()};
  for (const char* name : removed) WriteBytes(Path(name), "partial");
  for (const char* name : kept) WriteBytes(Path(name), "other");
  orva::RemoveStaleTemporaries(Path("f.xml"));
  for (const char* name : removed) EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(Path(name))) << name;
}

TEST_F(KXMLReaderTest, WritingIntoAMissingDirectoryFails) {
  KXMLReader reader;
  reader.Create("r");
  EXPECT_FALSE(reader.Write(Path("no/such/dir.xml").c_str()));
  // A reader that has neither read nor created a document has nothing to write, so this fails
  // although the directory exists.
  EXPECT_FALSE(KXMLReader().Write(Path("nothing.xml").c_str()));
}

}  // namespace
