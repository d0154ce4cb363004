// What the XML storage does to its file on disk: reads leave it as it was, byte for byte with
// its inode, mode and links, and create nothing; writes go through symbolic links and keep the
// mode; two storages over one file keep each other's changes; new identifiers skip the ones the
// file holds and run out cleanly; names the file cannot hold are refused; deep trees are
// written in bounded space; a Close that cannot write says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "storage/ConditionDepth.h"
#include "tests/storage/XmlStorageTestSupport.h"
#include "toolkit/KXMLReader.h"

namespace orva::test {
namespace {

namespace fs = std::filesystem;

// Every read the storage offers, and the changes that fail: none may touch the file.
void ReadEverything(CFilterXMLStorage& storage) {
  // The first two spellings name one rubric under the storage's letter folding, so that lookups
  // under either are tried. The failing calls below have to hold for all three rubrics, whether
  // the document has the rubric or not.
  for (const char* rubric : {"CLIENTS", "clients", "MISSING"}) {
    CString name;
    UINT id = 0;
    for (int index = 0; storage.EnumFilters(index, rubric, name, id); ++index) {
      // LoadFilter takes the identifier by reference and may write to it; the copy keeps the
      // enumerated one as it was.
      UINT loaded = id;
      delete storage.LoadFilter(rubric, loaded, nullptr, nullptr);
    }
    // Zero asks for no filter in particular: the storage picks one and hands its identifier back.
    // Where the rubric holds none the result is null, which delete accepts.
    UINT first = 0;
    delete storage.LoadFilter(rubric, first, nullptr, nullptr);
    EXPECT_FALSE(storage.RenameFilter(rubric, 99, "x"));
    EXPECT_FALSE(storage.DeleteFilter(rubric, 99));
    // Here the name is what has to be refused, since 3 is an identifier that the sample rubric
    // holds. A refusal that came after the document was marked as changed would show up as a
    // rewritten file at Close.
    EXPECT_FALSE(storage.RenameFilter(rubric, 3, "bad \x01 name"));
    UINT id99 = 0;
    // With the identifier zero this is the save of a new filter. It has to fail before anything of
    // it counts as a change, the identifier counter included.
    EXPECT_FALSE(storage.SaveFilter(rubric, id99, MakeBlockTest("bad \x02", "V", 1).get()));
  }
}

class ReadLeavesTheFileTest : public XmlStorageTest, public testing::WithParamInterface<XmlFileSample> {};

// The state of the file is taken before the first Open and compared once both storages are gone.
// The storage itself is closed by hand and the copy by its destructor, so both ways of closing are
// shown to write nothing when nothing has changed.
TEST_P(ReadLeavesTheFileTest, ByteForByteWithItsInodeModeAndTime) {
  WriteBytes(Path(), GetParam().bytes);
  // The mode is set before the state is taken. A file replaced by a new one would have another
  // inode, and could also fall back to a mode made from the umask.
  chmod(Path().c_str(), 0640);
  const FileState before = FileState::Of(Path());
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    CString name;
    UINT id = 0;
    // Positions start at 0, so this is the second filter of the rubric. The check proves that the
    // sample was really parsed; a document read as empty would leave the file alone as well and
    // prove nothing.
    ASSERT_TRUE(storage.EnumFilters(1, "CLIENTS", name, id));
    EXPECT_EQ(name, "Tous");
    ReadEverything(storage);
    // The copy is made after all the reads and failed changes, and it outlives the Close below.
    // Its own destructor then runs at the end of the block, before the file is compared.
    CFilterXMLStorage copy(storage);
    storage.Close();
    EXPECT_FALSE(storage.IsOpened());
  }
  FileState::Of(Path()).ExpectSame(before);
}

// GoogleTest builds the test's name from this suffix, which has to be unique and made of letters,
// digits and underscores. The names in the tables keep to that.
INSTANTIATE_TEST_SUITE_P(Files, ReadLeavesTheFileTest, testing::ValuesIn(XmlFileSamples()),
                         [](const auto& info) { return std::string(info.param.name); });

using FilterXMLStorageFileTest = XmlStorageTest;

// Opening a path where no file exists succeeds and starts an empty document. As nothing in it
// changes, the destructor at the end of the block has nothing to write.
TEST_F(FilterXMLStorageFileTest, ReadsCreateNoFileAndNoLock) {
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    ReadEverything(storage);
  }
  // Looking at the whole directory catches a lock file or a leftover temporary file as well as the
  // document itself.
  EXPECT_TRUE(fs::is_empty(m_directory.Path()));
}

TEST_F(FilterXMLStorageFileTest, AWriteThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
  fs::create_directory(m_directory.File("real"));
  const std::string target = m_directory.File("real/filters.xml");
  WriteBytes(target, XmlFileSamples()[0].bytes);
  chmod(target.c_str(), 0640);
  // The link holds a relative target, which the system resolves from the directory of the link and
  // not from the working directory. A storage that follows the link by hand has to do the same.
  fs::create_symlink("real/filters.xml", Path());
  const FileState before = FileState::Of(target);
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    ReadEverything(storage);
  }
  // First a session that only reads: it must leave the target alone and must not put a regular
  // file in place of the link.
  FileState::Of(target).ExpectSame(before);
  EXPECT_TRUE(fs::is_symlink(Path()));

  UINT id = 0;
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    ASSERT_TRUE(storage.SaveFilter("CLIENTS", id, MakeBlockTest("Nouveau", "V", 1).get()));
    storage.Close();
    // A storage that is still opened after Close has failed to write, so the checks of the file
    // below would make no sense.
    ASSERT_FALSE(storage.IsOpened());
  }
  EXPECT_EQ(id, 8u);
  ASSERT_TRUE(fs::is_symlink(Path()));
  // The text of the link is compared too: a link made anew with an absolute target would still
  // lead to the file but would not be the same link.
  EXPECT_EQ(fs::read_symlink(Path()), "real/filters.xml");
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  // The mask keeps the permission bits with the set-id and sticky bits and drops the file type,
  // which st_mode also holds.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // A comment means nothing to the filters, so it survives only if the write changes the document
  // found on disk and does not build a new one from the filters alone.
  EXPECT_NE(ReadBytes(target).find("<!-- kept by hand -->"), std::string::npos) << ReadBytes(target);
  // The lock that every name of the file shares lies beside the target.
  EXPECT_TRUE(fs::exists(target + "-lock"));
  // A lock beside the link would not keep out a storage that opens the target by its own name,
  // since the two would then lock different files.
  EXPECT_FALSE(fs::exists(Path() + "-lock"));
  CFilterXMLStorage direct;
  ASSERT_TRUE(Open(direct, target));
  CString name;
  UINT listed = 0;
  // Opened by its real name, the file lists the new filter at position 2, behind the two that the
  // sample already held.
  ASSERT_TRUE(direct.EnumFilters(2, "CLIENTS", name, listed));
  EXPECT_EQ(name, "Nouveau");
  EXPECT_EQ(listed, id);
}

// Both storages read the file while it holds filters 3 and 7 and the counter 8. Their changes are
// then mixed, and each Close has to apply its own changes to what the file holds by then. Writing
// out the document read at Open would drop whatever the other storage had written in between.
TEST_F(FilterXMLStorageFileTest, TwoStoragesOverOneFileKeepEachOthersChanges) {
  WriteBytes(Path(), "<ORVAFilters nextid=\"8\">" + kSampleRubric + "</ORVAFilters>");
  CFilterXMLStorage first, second;
  ASSERT_TRUE(Open(first, Path()));
  ASSERT_TRUE(Open(second, Path()));
  UINT a = 0, b = 0, other = 0;
  ASSERT_TRUE(first.SaveFilter("CLIENTS", a, MakeBlockTest("a", "V", 1).get()));
  ASSERT_TRUE(first.RenameFilter("CLIENTS", 3, "renamed"));
  // The second storage opened the file before the first one saved, and the first has not closed
  // yet. It still has to step over 8, already handed out, and give 9. The lower-case rubric must
  // join CLIENTS and not start a rubric of its own.
  ASSERT_TRUE(second.SaveFilter("clients", b, MakeBlockTest("b", "V", 1).get()));
  ASSERT_TRUE(second.DeleteFilter("CLIENTS", 7));
  ASSERT_TRUE(second.SaveFilter("OTHER", other, MakeBlockTest("o", "V", 1).get()));
  EXPECT_EQ(a, 8u);
  EXPECT_EQ(b, 9u);
  EXPECT_EQ(other, 10u);
  first.Close();
  // This Close finds a file that already has the new name of filter 3 and filter 8, neither of
  // which was there when this storage was opened.
  second.Close();
  ASSERT_FALSE(first.IsOpened() || second.IsOpened());

  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  std::vector<std::pair<std::string, UINT>> listed;
  for (const char* rubric : {"CLIENTS", "OTHER"}) {
    CString name;
    UINT id = 0;
    for (int index = 0; storage.EnumFilters(index, rubric, name, id); ++index) listed.emplace_back(name.str(), id);
  }
  // Filter 3 has the name given by the first storage, 7 was deleted by the second, 8 and 9 come
  // from one storage each, and 10 is in the other rubric. New filters stand behind the older ones.
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, UINT>>{{"renamed", 3}, {"a", 8}, {"b", 9}, {"o", 10}}));
  UINT next = 0;
  ASSERT_TRUE(storage.SaveFilter("CLIENTS", next, MakeBlockTest("c", "V", 1).get()));
  // The counter in the file must have passed the identifiers of both storages: 10 was the last one
  // given, so 11 follows.
  EXPECT_EQ(next, 11u);
}

TEST_F(FilterXMLStorageFileTest, AFileThatIsNoLongerAFilterDocumentIsNotReplaced) {
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest("t", "V", 1).get()));
  const std::string other = "<settings><rubric name=\"R\"/></settings>";
  // Another program's file now stands under the name. It has a rubric called R as well, so only
  // the root element tells that it is no filter document.
  WriteBytes(Path(), other);
  storage.Close();
  EXPECT_TRUE(storage.IsOpened());
  EXPECT_EQ(ReadBytes(Path()), other);
  // With the foreign file gone, the same storage can close after all: the refused Close kept the
  // unsaved filter, and a missing file is simply created.
  fs::remove(Path());
  storage.Close();
  EXPECT_FALSE(storage.IsOpened());
  EXPECT_NE(ReadBytes(Path()).find("name=\"t\""), std::string::npos);
}

// Ways a file changes under an opened storage so that its Close cannot write: the storage
// stays opened and tells why, naming the file, with the system's error where a call failed.
struct CloseFailureCase {
  const char* name;
  // Runs between a successful save and the Close. The lambdas in the table capture nothing, which
  // is what lets them convert to a plain function pointer.
  void (*spoil)(const std::string& path);
  const char* message;  // what follows the file's name
  // The errno value of the call that failed, or 0 where no system call failed and the storage
  // itself refused.
  int systemError;
};

// POSIX gives EISDIR both for opening a directory for writing and for renaming a file over one.
// The words "Is a directory" are the C library's text for that error, so these rows depend on its
// wording and on an English locale.
const CloseFailureCase kCloseFailures[] = {
    {"TargetReplacedByADirectory",
     [](const std::string& path) {
       // A directory cannot be made where a file stands, so the name is cleared first. If nothing
       // is there, remove just returns false and throws nothing.
       fs::remove(path);
       fs::create_directory(path);
     },
     ": cannot write the filter file: Is a directory", EISDIR},
    {"LockFileReplacedByADirectory",
     [](const std::string& path) {
       fs::remove(path + "-lock");
       fs::create_directory(path + "-lock");
     },
     ": cannot take the lock of the file: Is a directory", EISDIR},
    {"NoLongerAFilterDocument", [](const std::string& path) { WriteBytes(path, "<settings/>"); },
     ": cannot write the filter file: it cannot be read again or is no longer a filter document", 0},
};

class CloseFailureTest : public XmlStorageTest, public testing::WithParamInterface<CloseFailureCase> {};

TEST_P(CloseFailureTest, KeepsTheStorageOpenedAndTellsWhy) {
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest("t", "V", 1).get()));
  GetParam().spoil(Path());
  storage.Close();
  EXPECT_TRUE(storage.IsOpened());
  // The result is read before another operation on the storage could put its own in its place.
  const orva::Result& closed = storage.LastResult();
  EXPECT_FALSE(closed);
  EXPECT_EQ(closed.message, Path() + GetParam().message);
  EXPECT_EQ(closed.systemError, GetParam().systemError);
}

INSTANTIATE_TEST_SUITE_P(Files, CloseFailureTest, testing::ValuesIn(kCloseFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves that fail, each with its reason; nothing is saved.
struct SaveFailureCase {
  const char* name;
  void (*prepare)(const std::string& path);
  // A function and not a finished tree: ValuesIn copies the rows, and a unique_ptr cannot be
  // copied. Each test therefore builds its own tree.
  std::unique_ptr<CCondition> (*tree)();
  const char* message;  // what follows the file's name
  int systemError;
};

// The first two rows fail because of the filter, without any error of the system. The last two
// fail because of the file, already at the save and not only at Close. In the first row the chain
// is asked for one level more than the bound, 257 where the message speaks of 256.
const SaveFailureCase kSaveFailures[] = {
    {"TreeDeeperThanStorable", [](const std::string&) {}, [] { return MakeChain(kMaxConditionDepth + 1); },
     ": cannot save the filter: it is deeper than 256 levels", 0},
    {"NameWithAControlCharacter", [](const std::string&) {}, [] { return MakeBlockTest("bad \x01", "V", 1); },
     ": cannot save the filter: its rubric, a name or a variable holds a control character", 0},
    {"FileIsADirectory", [](const std::string& path) { fs::create_directory(path); },
     [] { return MakeBlockTest("t", "V", 1); }, ": cannot give a new filter an identifier: Is a directory", EISDIR},
    {"LockFileIsADirectory", [](const std::string& path) { fs::create_directory(path + "-lock"); },
     [] { return MakeBlockTest("t", "V", 1); }, ": cannot take the lock of the file: Is a directory", EISDIR},
};

class SaveFailureTest : public XmlStorageTest, public testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailureTest, SavesNothingAndTellsWhy) {
  // The directories have to be there before the Open, which still succeeds: the failure belongs to
  // the save.
  GetParam().prepare(Path());
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  UINT id = 0;
  EXPECT_FALSE(storage.SaveFilter("R", id, GetParam().tree().get()));
  // A caller that finds zero here knows that no filter was stored, since zero is never handed out
  // as an identifier.
  EXPECT_EQ(id, 0u);
  const orva::Result& saved = storage.LastResult();
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.message, Path() + GetParam().message);
  EXPECT_EQ(saved.systemError, GetParam().systemError);
  CString name;
  // The refused filter must not stay in the document in memory either, or a later Close would
  // write it.
  EXPECT_FALSE(storage.EnumFilters(0, "R", name, id));
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFailureTest, testing::ValuesIn(kSaveFailures),
                         [](const auto& info) { return std::string(info.param.name); });

struct IdentifierCase {
  const char* name;
  std::string document;
  std::vector<UINT> saves;  // the identifier each successive new filter gets; 0: the save fails
};

// In the first row the counter says 2, but 2, 3 and 5 are held in R and 4 in S, so the saves get 6
// and 7: identifiers are unique across rubrics. 4294967295 is the largest 32-bit value. In the row
// with two filters at the end the counter stands one past it and 1, 3 and 4294967295 are held, so
// the gaps 2, 4 and 5 are used. A counter that is negative or no number counts as if it were 1.
const IdentifierCase kIdentifierCases[] = {
    {"CounterBelowStoredIdentifiers",
     "<ORVAFilters nextid=\"2\"><rubric name=\"R\"><filter id=\"2\"/><filter id=\"3\"/><filter id=\"5\"/></rubric>"
     "<rubric name=\"S\"><filter id=\"4\"/></rubric></ORVAFilters>",
     {6, 7}},
    // At the end of the range the gaps go, lowest first.
    {"CounterAtTheLastIdentifier", "<ORVAFilters nextid=\"4294967295\"/>", {4294967295u, 1, 2}},
    {"CounterPastTheLastIdentifier", "<ORVAFilters nextid=\"4294967296\"/>", {1}},
    {"LastIdentifierHeld",
     "<ORVAFilters nextid=\"4294967294\"><rubric name=\"R\"><filter id=\"4294967295\"/></rubric></ORVAFilters>",
     {4294967294u, 1}},
    {"TwoFiltersAndTheCounterAtTheEnd",
     "<ORVAFilters nextid=\"4294967296\"><rubric name=\"R\"><filter id=\"1\"/><filter id=\"4294967295\"/>"
     "</rubric><rubric name=\"S\"><filter id=\"3\"/></rubric></ORVAFilters>",
     {2, 4, 5}},
    {"NegativeCounter", "<ORVAFilters nextid=\"-5\"/>", {1, 2}},
    {"CounterNotANumber", "<ORVAFilters nextid=\"many\"><rubric name=\"R\"><filter id=\"1\"/></rubric></ORVAFilters>", {2, 3}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing row would be printed as raw bytes.
void PrintTo(const IdentifierCase& row, std::ostream* out) { *out << row.name; }

class IdentifierTest : public XmlStorageTest, public testing::WithParamInterface<IdentifierCase> {};

// After the saves the file is written and opened again: no identifier comes back.
TEST_P(IdentifierTest, IsNeverZeroNorHeldAndReusesGapsAtTheEndOfTheRange) {
  WriteBytes(Path(), GetParam().document);
  // Kept over both sessions, so that the second can tell an identifier that comes back from one
  // that is new.
  std::set<UINT> given;
  for (int session = 0; session < 2; ++session) {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    for (const UINT expected : GetParam().saves) {
      UINT id = 0;
      const bool saved = storage.SaveFilter("R", id, MakeBlockTest("t", "V", 1).get());
      if (session == 0) {
        // A failed save counts as 0, which is how the table writes it.
        EXPECT_EQ(saved ? id : 0u, expected);
      } else {
        // The table says nothing about the second session. Its saves may fail, but an identifier
        // they give must be neither zero nor one given before.
        EXPECT_TRUE(!saved || (id != 0 && given.count(id) == 0)) << id;
      }
      if (saved) {
        given.insert(id);
      } else {
        EXPECT_EQ(id, 0u);
      }
    }
    storage.Close();
    // The second session is only worth something if the file really holds what the first one
    // saved.
    ASSERT_FALSE(storage.IsOpened());
  }
}

INSTANTIATE_TEST_SUITE_P(Counters, IdentifierTest, testing::ValuesIn(kIdentifierCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
  const char* name;
  CString rubric;
  CString filterName;
  CString childName;
  CString variable;
  bool accepted;
};

// The literal for 0x1F is split because a hex escape takes in every hex digit that follows, and b
// is one. The zero byte needs a string with an explicit length, as a literal would end at it. XML
// 1.0 allows tab, line feed and carriage return as the only characters below 0x20. The last row
// holds 0x7F and the five bytes to which Windows-1252 gives no character; they have to survive the
// way to the file and back.
const NameCase kNameCases[] = {
    {"ControlCharacterInTheRubric", "R\x01", "f", "c", "V", false},
    {"ControlCharacterInTheFilterName", "R", "a\x1F" "b", "c", "V", false},
    {"ControlCharacterInASubCondition", "R", "f", "\x0B", "V", false},
    {"ControlCharacterInAVariable", "R", "f", "c", "V\x1B", false},
    {"ZeroByteInAName", "R", CString(std::string("a\0b", 3)), "c", "V", false},
    {"TabLineFeedAndCarriageReturn", "R", "a\tb\nc\rd", "\t", "V", true},
    {"DeleteAndUndefinedBytes", "R", "\x7F\x81\x8D\x8F\x90\x9D", "c", "V", true},
};

void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class NameTest : public XmlStorageTest, public testing::WithParamInterface<NameCase> {};

// One bad character in any of the four places, the child's included, must make the whole save
// fail, leaving no identifier, no listed filter and no file. An accepted row must load again as
// the same tree.
TEST_P(NameTest, TheFileHoldsOnlyWhatXmlCanHold) {
  const NameCase& row = GetParam();
  auto child = MakeBlockTest("", "", 1);
  child->SetName(row.childName, 1);
  child->SetVariable(row.variable);
  // The group takes over the child, so the unique_ptr has to let go of it.
  auto filter = MakeGroup("", CCondition::eAnd, {child.release()});
  filter->SetName(row.filterName, 1);
  UINT id = 0;
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    EXPECT_EQ(storage.SaveFilter(row.rubric, id, filter.get()) != 0, row.accepted);
    EXPECT_EQ(id != 0, row.accepted);
    CString name;
    UINT listed = 0;
    EXPECT_EQ(storage.EnumFilters(0, row.rubric, name, listed) != 0, row.accepted);
  }
  // The storage was destroyed at the end of the block, which writes if there is something to
  // write. After a refused save no file may appear at all.
  EXPECT_EQ(fs::exists(Path()), row.accepted);
  if (!row.accepted) return;
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  std::unique_ptr<CCondition> loaded(storage.LoadFilter(row.rubric, id, nullptr, nullptr));
  ASSERT_TRUE(loaded);
  ExpectSameTree(*filter, *loaded);
}

INSTANTIATE_TEST_SUITE_P(Names, NameTest, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterXMLStorageFileTest, ARenameToANameTheFileCannotHoldFailsAndChangesNothing) {
  WriteBytes(Path(), "<ORVAFilters nextid=\"8\">" + kSampleRubric + "</ORVAFilters>");
  const std::string before = ReadBytes(Path());
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    EXPECT_FALSE(storage.RenameFilter("CLIENTS", 3, "Actifs \x07"));
    CString name;
    UINT id = 0;
    ASSERT_TRUE(storage.EnumFilters(0, "CLIENTS", name, id));
    EXPECT_EQ(name, "Actifs");
  }
  // The text put there by hand has no XML declaration, which the storage puts into what it writes,
  // so even a rewrite with the same filters would differ.
  EXPECT_EQ(ReadBytes(Path()), before);
}

// Only the outermost filter gets an identifier; the others are its nested conditions. Two levels
// give a filter with id 1 holding one without an id. The text is built in loops, so the number of
// levels costs no stack.
std::string NestedDocument(int levels) {
  std::string text = "<ORVAFilters nextid=\"2\"><rubric name=\"DEEP\">";
  for (int i = 0; i < levels; ++i) text += i ? "<filter name=\"n\" type=\"1\">" : "<filter name=\"n\" type=\"1\" id=\"1\">";
  for (int i = 0; i < levels; ++i) text += "</filter>";
  return text + "</rubric></ORVAFilters>";
}

class DeepFileTest : public XmlStorageTest, public testing::WithParamInterface<int> {};

// Reading stops at the depth bound and writes nothing; a write keeps the whole file in space
// that grows with it, not with the square of its depth.
TEST_P(DeepFileTest, IsReadToTheDepthBoundAndWrittenInBoundedSpace) {
  const std::string deep = NestedDocument(GetParam());
  WriteBytes(Path(), deep);
  const FileState before = FileState::Of(Path());
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    UINT id = 0;
    std::unique_ptr<CCondition> loaded(storage.LoadFilter("DEEP", id, nullptr, nullptr));
    ASSERT_TRUE(loaded);
    // The tree stops at 256 levels however deep the file is. What lies below is left out of the
    // tree in memory but has to stay in the file.
    EXPECT_EQ(Depth(*loaded), 256);
  }
  FileState::Of(Path()).ExpectSame(before);
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    UINT id = 0;
    // A save in another rubric forces the whole document to be written, with the deep filter
    // carried along as it is.
    ASSERT_TRUE(storage.SaveFilter("OTHER", id, MakeBlockTest("t", "V", 1).get()));
    storage.Close();
    ASSERT_FALSE(storage.IsOpened());
  }
  const std::string written = ReadBytes(Path());
  // A level takes 35 bytes here, so 20000 levels make about 700 KB and may grow to some 2.1 MB.
  // Indenting each level by its depth would add about 400 MB of tabs, as both the opening and the
  // closing tag of level n would get n of them.
  EXPECT_LT(written.size(), 3 * deep.size());
  KXMLReader reader;
  KXMLElement element = reader.Read(Path().c_str()).First("rubric").First("filter");
  int levels = 0;
  // The levels are counted in a loop and not by recursion, which could run out of stack at 100000
  // levels. The full count shows that the write did not cut the filter at the bound for reading.
  for (; element; element = element.First("filter")) ++levels;
  EXPECT_EQ(levels, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, DeepFileTest, testing::Values(20000, 100000));

}  // namespace
}  // namespace orva::test
