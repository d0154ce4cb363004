// The XML storage's own behaviour: the document it writes, its rubric and "conj" folding, the
// document-wide counter, positions and re-saves, renames, depth, copies, Close and its failures.
#include "storage/FilterXMLStorage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/storage/StorageConformance.h"
#include "tests/storage/XmlStorageTestSupport.h"

namespace orva::test {
namespace {

// Gives the shared conformance suite a storage over filters.xml in the directory it names. The
// result of Open is not looked at here; the returned storage tells it through IsOpened. Open takes
// a writable char pointer, hence data() on a string that is not const.
std::unique_ptr<CFilterStorage> MakeXmlStorage(const std::string& place, Opening opening) {
  auto storage = std::make_unique<CFilterXMLStorage>();
  std::string path = place + "/filters.xml";
  if (opening == Opening::kOpened) storage->Open(path.data());
  return storage;
}

using C = StorageConformance;
// Tells the shared suite what to expect where storages differ. The values are given by position,
// so their order has to follow the members of StorageConformance. Several are also tested in
// detail below, such as the document-wide counter, the empty name after a rename and the rubric
// that ignores letter case.
const StorageConformance kXmlConformance = {
    "XML file",
    MakeXmlStorage,
    C::NewIdentifier::kDocumentCounter,
    C::EmptyRename::kStoresEmptyName,
    C::ResavedPosition::kMovesToEnd,
    C::Writing::kAtClose,
    C::Locking::kAlwaysGranted,
    C::RubricMatch::kIgnoresLetterCase,
};

// The suite's tests come with the header; this line makes them run for the XML storage.
INSTANTIATE_TEST_SUITE_P(Xml, StorageConformanceTest, testing::Values(kXmlConformance));

using FilterXMLStorageTest = XmlStorageTest;

// Pins the written text byte for byte, so a change to the order of attributes, to the indentation
// or to an attribute left out shows here. The tree has a group inside a group, to show the nesting
// and where an identifier and a conj are written.
TEST_F(FilterXMLStorageTest, WritesTheDocumentFormatOnlyAtClose) {
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  CCondition* inner = MakeGroup("Inner", CCondition::eAnd, {MakeBlockTest("Z", "ZIP", 9, "7500").release()}).release();
  auto filter = MakeGroup("Paris", CCondition::eOr, {MakeBlockTest("Ville", "VILLE", 3, "Paris").release(),
                                                      MakeBlockTest("Age", "AGE", 12).release(), inner});
  // Inner is joined with "and" while Age before it is joined with "or". The expected text shows
  // both, so conj belongs to each condition and not to the group around it.
  inner->m_conj = CCondition::eAnd;
  // These two give Ville automaticname="1" and Age varindex="2" in the text. With the default
  // values alone, an attribute taken from the wrong member could go unnoticed.
  filter->m_firstChild->m_automaticName = 1;
  filter->m_firstChild->m_next->m_arrayIndex = 2;
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("CLIENTS", id, filter.get()));
  EXPECT_EQ(id, 1u);
  // The save has succeeded, yet it has changed only the document in memory; the file appears at
  // Close.
  EXPECT_FALSE(std::filesystem::exists(Path()));
  storage.Close();
  EXPECT_FALSE(storage.IsOpened());
  // The values are Base64: the five bytes of "Paris" become UGFyaXM= and "7500" becomes NzUwMA==.
  // Only the outermost filter has an id. A group's first child gets no conj, as nothing stands
  // before it to be joined with. The counter is 2 because 1 was handed out.
  EXPECT_EQ(ReadBytes(Path()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<ORVAFilters appshortname=\"Demo\" quorbane=\"19.0.1011.0\" nextid=\"2\">\n"
            "\t<rubric name=\"CLIENTS\">\n"
            "\t\t<filter name=\"Paris\" automaticname=\"0\" type=\"1\" id=\"1\">\n"
            "\t\t\t<filter name=\"Ville\" automaticname=\"1\" type=\"0\" relation=\"3\" variable=\"VILLE\" varindex=\"0\" value=\"UGFyaXM=\" />\n"
            "\t\t\t<filter name=\"Age\" automaticname=\"0\" conj=\"or\" type=\"0\" relation=\"12\" variable=\"AGE\" varindex=\"2\" value=\"\" />\n"
            "\t\t\t<filter name=\"Inner\" automaticname=\"0\" conj=\"and\" type=\"1\">\n"
            "\t\t\t\t<filter name=\"Z\" automaticname=\"0\" type=\"0\" relation=\"9\" variable=\"ZIP\" varindex=\"0\" value=\"NzUwMA==\" />\n"
            "\t\t\t</filter>\n"
            "\t\t</filter>\n"
            "\t</rubric>\n"
            "</ORVAFilters>\n");
}

TEST_F(FilterXMLStorageTest, TheShortNameIsEmptyWhenTheHostPublishedNone) {
  // Has to come before the storage is opened and written, as the name goes into the root element.
  // The attribute is still written, only empty.
  ClearApplicationVariables();
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    UINT id = 0;
    ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest("t", "V", 1).get()));
  }
  EXPECT_NE(ReadBytes(Path()).find("<ORVAFilters appshortname=\"\" quorbane=\"19.0.1011.0\" nextid=\"2\">"),
            std::string::npos) << ReadBytes(Path());
}

struct BlockCase {
  const char* name;
  std::string block;  // the leading bytes; the rest of the 80 are zero
  const char* value;  // the "value" attribute written
};

// Zeros at the end are cut and the rest is written as Base64: 01 00 02 00 00 is cut to 01 00 02,
// which gives AQAC. Zeros at the front have to stay, or the bytes after them would move: 00 00 05
// gives AAAF. In the last row byte 80 is not zero, so all 80 bytes are written, as 108 characters.
// Literals with zero bytes need their length given.
const BlockCase kBlockCases[] = {
    {"AllZeroIsEmpty", "", ""},
    {"CutAfterTheLastNonZeroByte", std::string("\x01\x00\x02\x00\x00", 5), "AQAC"},
    {"LeadingZerosKept", std::string("\x00\x00\x05", 3), "AAAF"},
    {"NonZeroLastByteWrittenWhole", std::string(79, '\0') + "\xFF",
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAP8="},
};

class ParameterBlockTest : public XmlStorageTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(ParameterBlockTest, IsWrittenCutAndReadsBackWhole) {
  auto test = MakeBlockTest("t", "V", 1, GetParam().block);
  UINT id = 0;
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    ASSERT_TRUE(storage.SaveFilter("R", id, test.get()));
  }
  // The search text runs from the opening quote to the id that follows, so the value has to match
  // as a whole: a block cut too late would put more characters before the closing quote.
  EXPECT_NE(ReadBytes(Path()).find(std::string("value=\"") + GetParam().value + "\" id=\"1\""),
            std::string::npos) << ReadBytes(Path());
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  std::unique_ptr<CCondition> loaded(storage.LoadFilter("R", id, nullptr, nullptr));
  ASSERT_TRUE(loaded);
  // Equal trees mean that the reader has filled the bytes cut from the end with zeros again.
  ExpectSameTree(*test, *loaded);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ParameterBlockTest, testing::ValuesIn(kBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FoldingCase {
  const char* name;
  const char* saved;
  const char* asked;
  bool same;
};

// Both names are folded to upper case before they are compared, so it does not matter which of the
// two was stored. An accented letter folds by subtracting 0x20, as 0xE0 to 0xC0. The second row
// takes bytes next to the exceptions: 0xEC and 0xEE around 0xED, 0xEF and 0xF1 around 0xF0, 0xF6
// and 0xF8 around 0xF7, and 0xFD before 0xFE. The exceptions have rows of their own and must stay
// distinct from their capitals.
const FoldingCase kFoldingCases[] = {
    {"AsciiLetters", "clients", "CLIENTS", true},
    {"AccentedLowerFoldsToUpper", "\xE0\xEC\xEE\xEF\xF1\xF6\xF8\xFD", "\xC0\xCC\xCE\xCF\xD1\xD6\xD8\xDD", true},
    {"IAcuteDoesNotFold", "\xED", "\xCD", false},
    {"EthDoesNotFold", "\xF0", "\xD0", false},
    {"DivisionSignDoesNotFold", "\xF7", "\xD7", false},
    {"ThornDoesNotFold", "\xFE", "\xDE", false},
    {"YDiaeresisDoesNotFold", "\xFF", "\x9F", false},
    {"CaronLettersDoNotFold", "\x9A", "\x8A", false},
    {"DigitsAndSignsAsTheyAre", "a-1_", "A-1_", true},
    {"DifferentLengthsDiffer", "ab", "abc", false},
    {"UpperDoesNotFoldDown", "A", "a", true},
};

class RubricFoldingTest : public XmlStorageTest, public testing::WithParamInterface<FoldingCase> {};

// The filter is saved under one spelling and looked for under the other. Position 0 exists only if
// both lead to the same rubric, as the document holds nothing else.
TEST_P(RubricFoldingTest, DesignatesTheSameRubricOnlyUnderTheFolding) {
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  auto test = MakeBlockTest("t", "V", 1);
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter(GetParam().saved, id, test.get()));
  CString name;
  UINT found = 0;
  EXPECT_EQ(storage.EnumFilters(0, GetParam().asked, name, found) != 0, GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Names, RubricFoldingTest, testing::ValuesIn(kFoldingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterXMLStorageTest, ConjunctionReadsOrUnderTheFoldingAndKeepsTheInitialValueWhenAbsent) {
  WriteBytes(Path(),
             "<ORVAFilters nextid=\"2\"><rubric name=\"R\"><filter type=\"1\" id=\"1\" conj=\"or\">"
             "<filter name=\"absent\"/><filter name=\"a\" conj=\"OR\"/><filter name=\"b\" conj=\"Or\"/>"
             "<filter name=\"c\" conj=\"and\"/><filter name=\"d\" conj=\"ou\"/><filter name=\"e\" conj=\"or \"/>"
             "</filter></rubric></ORVAFilters>");
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  UINT id = 1;
  std::unique_ptr<CCondition> filter(storage.LoadFilter("R", id, nullptr, nullptr));
  ASSERT_TRUE(filter);
  // The outermost filter's conj is read as well, although the storage writes none for it.
  EXPECT_EQ(filter->m_conj, CCondition::eOr);
  std::string conjunctions;
  const CCondition* child = filter->m_firstChild;
  // The count ends the walk, so nothing is assumed about what m_next holds in the last child.
  for (int i = 0; i < filter->GetConjConditionCount(); ++i, child = child->m_next)
    conjunctions += child->GetName().str() + "=" + std::to_string(child->m_conj) + " ";
  // 1 is "or" and 0 is "and". The whole value has to match: "ou" and "or " with a blank at its end
  // both give 0, as does a missing attribute.
  EXPECT_EQ(conjunctions, "absent=0 a=1 b=1 c=0 d=0 e=0 ");
}

// Rubrics A and B draw on one counter and get 1 and 2. Deleting 2 does not free it, so the next
// save gets 3. The end of the block writes the file, and the storage opened after it goes on with
// 4.
TEST_F(FilterXMLStorageTest, TheCounterIsDocumentWideOnlyGrowsAndSurvivesTheFile) {
  auto test = MakeBlockTest("t", "V", 1);
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    UINT first = 0, second = 0, third = 0;
    ASSERT_TRUE(storage.SaveFilter("A", first, test.get()));
    ASSERT_TRUE(storage.SaveFilter("B", second, test.get()));
    ASSERT_TRUE(storage.DeleteFilter("B", second));
    ASSERT_TRUE(storage.SaveFilter("B", third, test.get()));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(third, 3u);
  }
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("C", id, test.get()));
  EXPECT_EQ(id, 4u);
}

TEST_F(FilterXMLStorageTest, AnIdentifierNotStoredGetsANewOne) {
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  auto test = MakeBlockTest("t", "V", 1);
  // A caller cannot choose an identifier: 77 is stored nowhere, so the filter counts as new, and
  // the argument comes back as 1.
  UINT id = 77;
  ASSERT_TRUE(storage.SaveFilter("R", id, test.get()));
  EXPECT_EQ(id, 1u);
}

TEST_F(FilterXMLStorageTest, ARepeatedIdentifierDesignatesItsFirstFilterInDocumentOrder) {
  // A hand-made file: "nextid" below identifiers it holds, and one identifier twice.
  WriteBytes(Path(), "<ORVAFilters nextid=\"2\"><rubric name=\"R\"><filter name=\"a\" id=\"2\"/>"
                     "<filter name=\"b\" id=\"3\"/><filter name=\"c\" id=\"3\"/></rubric></ORVAFilters>");
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest("d", "V", 1).get()));
  // The counter says 2, but 2 and 3 are held, so the first free identifier is 4.
  EXPECT_EQ(id, 4u);
  // The identifier is taken by value because LoadFilter wants a variable it may write to. A filter
  // that is not found shows as "none".
  const auto nameOf = [&](UINT wanted) {
    std::unique_ptr<CCondition> loaded(storage.LoadFilter("R", wanted, nullptr, nullptr));
    return loaded ? loaded->GetName().str() : std::string("none");
  };
  EXPECT_EQ(nameOf(2), "a");
  EXPECT_EQ(nameOf(3), "b");
  // Removes only b, the first of the two with this identifier; after it, 3 designates c.
  ASSERT_TRUE(storage.DeleteFilter("R", 3));
  EXPECT_EQ(nameOf(3), "c");
  ASSERT_TRUE(storage.DeleteFilter("R", 2));
  // An identifier that is asked for but not stored gives nothing. Only zero lets the storage pick
  // a filter.
  EXPECT_EQ(nameOf(2), "none");
  EXPECT_EQ(nameOf(4), "d");
}

// A position is counted in the document as it stands at the time of the call. The filters a to d
// get 1 to 4. Once a is deleted, position 1 moves from b to c, and d stays at position 2 when it
// is renamed. A position remembered from an earlier call would be wrong after the delete.
TEST_F(FilterXMLStorageTest, EnumerationFollowsChangesMadeBetweenItsCalls) {
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  for (const char* name : {"a", "b", "c", "d"}) {
    UINT id = 0;
    ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest(name, "V", 1).get()));
  }
  CString name;
  UINT id = 0;
  ASSERT_TRUE(storage.EnumFilters(0, "R", name, id));
  // Reading positions 0 and 1 in turn is what a caller's loop does, so that anything the storage
  // keeps between calls is in place before the delete.
  ASSERT_TRUE(storage.EnumFilters(1, "R", name, id));
  EXPECT_EQ(name, "b");
  ASSERT_TRUE(storage.DeleteFilter("R", 1));
  ASSERT_TRUE(storage.EnumFilters(1, "R", name, id));
  EXPECT_EQ(name, "c");
  ASSERT_TRUE(storage.RenameFilter("R", 4, "renamed"));
  ASSERT_TRUE(storage.EnumFilters(2, "R", name, id));
  EXPECT_EQ(name, "renamed");
  // Three filters are left, so 3 is the first position past the end. It ends a loop just as the
  // negative position further down is refused.
  EXPECT_FALSE(storage.EnumFilters(3, "R", name, id));
  ASSERT_TRUE(storage.EnumFilters(0, "r", name, id));
  EXPECT_EQ(name, "b");
  EXPECT_FALSE(storage.EnumFilters(-1, "R", name, id));
}

TEST_F(FilterXMLStorageTest, RenameStoresTheNameEvenEmptyAndLeavesAutomaticNaming) {
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  auto test = MakeBlockTest("named", "V", 1);
  // Set by hand so that a rename that switched automatic naming off would be seen at the end.
  test->m_automaticName = 1;
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("R", id, test.get()));
  // The rubric is given in lower case: renaming finds it under the same folding as listing does.
  ASSERT_TRUE(storage.RenameFilter("r", id, ""));
  std::unique_ptr<CCondition> loaded(storage.LoadFilter("R", id, nullptr, nullptr));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetName(), "");
  EXPECT_EQ(loaded->m_automaticName, 1);
}

TEST_F(FilterXMLStorageTest, OperationsOnAnIdentifierNotStoredChangeNothing) {
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    UINT id = 0;
    ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest("t", "V", 1).get()));
  }
  const std::string before = ReadBytes(Path());
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    UINT missing = 5;
    EXPECT_EQ(storage.LoadFilter("R", missing, nullptr, nullptr), nullptr);
    // A failed load leaves the caller's identifier as it was.
    EXPECT_EQ(missing, 5u);
    EXPECT_FALSE(storage.RenameFilter("R", 5, "x"));
    EXPECT_FALSE(storage.DeleteFilter("R", 5));
  }
  EXPECT_EQ(ReadBytes(Path()), before);
}

TEST_F(FilterXMLStorageTest, MissingAttributesReadAsEmptyValues) {
  WriteBytes(Path(), "<ORVAFilters nextid=\"3\"><rubric name=\"R\"><filter id=\"2\"/></rubric></ORVAFilters>");
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  UINT id = 0;
  std::unique_ptr<CCondition> loaded(storage.LoadFilter("R", id, nullptr, nullptr));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(id, 2u);
  // A filter with nothing but its id must load as a condition fresh from its constructor: each
  // missing attribute leaves the initial value.
  ExpectSameTree(CCondition(), *loaded);
}

// Without nextid the count starts at 1. Zero has to stay free, because callers pass it to ask for
// a new identifier and find it again after a failed save.
TEST_F(FilterXMLStorageTest, ADocumentWithoutCounterNeverGivesOutZero) {
  WriteBytes(Path(), "<ORVAFilters/>");
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  UINT first = 0, second = 0;
  ASSERT_TRUE(storage.SaveFilter("R", first, MakeBlockTest("t", "V", 1).get()));
  ASSERT_TRUE(storage.SaveFilter("R", second, MakeBlockTest("t", "V", 1).get()));
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
}

// A name with ? or * is not looked up as a file. No such file exists here, so the Open succeeds
// with an empty document; the test after this one has a file under such a name.
TEST_F(FilterXMLStorageTest, ANameWithWildcardsIsNotSearchedAndStartsANewDocument) {
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path("c?d.xml")));
  CString name;
  UINT id = 0;
  EXPECT_FALSE(storage.EnumFilters(0, "R", name, id));
}

// Such a name can name a file here: a file that is not read must not be replaced at Close.
TEST_F(FilterXMLStorageTest, AnExistingFileWhoseNameIsNotSearchedFailsTheOpenAndStaysAsItWas) {
  // An asterisk is an ordinary character in a POSIX file name, so this really names one file.
  const std::string path = Path("a*b.xml");
  const std::string stored = "<ORVAFilters nextid=\"9\"><rubric name=\"R\"><filter id=\"8\"/></rubric></ORVAFilters>";
  WriteBytes(path, stored);
  {
    CFilterXMLStorage storage;
    EXPECT_FALSE(Open(storage, path));
  }
  // Compared after the storage is destroyed, so a write by the destructor would be seen too.
  EXPECT_EQ(stored, ReadBytes(path));
}

// A save that could never be written fails at once, and no lock file is made beside the directory.
TEST_F(FilterXMLStorageTest, ADirectoryStartsANewDocumentIntoWhichNothingSaves) {
  const std::string directory = m_directory.File("sub");
  std::filesystem::create_directory(directory);
  CFilterXMLStorage storage;
  // The Open succeeds although the path is a directory. The save is the first call to fail.
  ASSERT_TRUE(Open(storage, directory));
  UINT id = 0;
  EXPECT_FALSE(storage.SaveFilter("R", id, MakeBlockTest("t", "V", 1).get()));
  EXPECT_EQ(id, 0u);
  storage.Close();
  // The failed save left nothing to write, so this Close has no reason to fail and the storage is
  // closed.
  EXPECT_FALSE(storage.IsOpened());
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  // Counts the entries of the directory around it: the one expected is sub itself, so there is
  // neither a lock file nor a temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_directory.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(FilterXMLStorageTest, AFailedCloseKeepsTheStorageOpenedWithItsDocument) {
  const std::string directory = m_directory.File("sub");
  std::filesystem::create_directory(directory);
  const std::string path = directory + "/filters.xml";
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, path));
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest("kept", "V", 1).get()));
  // Takes the directory away with whatever the save has put into it; a plain remove would fail if
  // it were not empty. The Close then has no place to write to.
  std::filesystem::remove_all(directory);
  storage.Close();
  // A storage that closed here would lose the filter, since the file was never written. It stays
  // opened with its document so that the caller can clear the trouble and call Close again, as the
  // next lines do.
  EXPECT_TRUE(storage.IsOpened());
  std::filesystem::create_directory(directory);
  storage.Close();
  EXPECT_FALSE(storage.IsOpened());
  CFilterXMLStorage reopened;
  ASSERT_TRUE(Open(reopened, path));
  CString name;
  ASSERT_TRUE(reopened.EnumFilters(0, "R", name, id));
  EXPECT_EQ(name, "kept");
}

// The second Open is given a file that cannot be parsed. It has to find that out before it lets go
// of the document already opened, which holds a filter not yet written. The later Close must still
// write to the first path.
TEST_F(FilterXMLStorageTest, AFailedOpenLeavesAnOpenedStorageAsItWas) {
  WriteBytes(Path("broken.xml"), "<ORVAFilters");
  CFilterXMLStorage storage;
  ASSERT_TRUE(Open(storage, Path()));
  UINT id = 0;
  ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest("kept", "V", 1).get()));
  EXPECT_FALSE(Open(storage, Path("broken.xml")));
  EXPECT_TRUE(storage.IsOpened());
  storage.Close();
  EXPECT_NE(ReadBytes(Path()).find("kept"), std::string::npos);
  EXPECT_EQ(ReadBytes(Path("broken.xml")), "<ORVAFilters");
}

TEST_F(FilterXMLStorageTest, CopiesHoldTheirOwnDocumentAndThePath) {
  CFilterXMLStorage original;
  ASSERT_TRUE(Open(original, Path()));
  UINT id = 0;
  ASSERT_TRUE(original.SaveFilter("R", id, MakeBlockTest("shared", "V", 1).get()));
  CFilterXMLStorage copy(original);
  CFilterXMLStorage assigned;
  assigned = original;
  // Deleted only after both copies were made. If either shared its document with the original, the
  // filter would be gone from it too.
  ASSERT_TRUE(original.DeleteFilter("R", id));
  CString name;
  UINT found = 0;
  EXPECT_TRUE(copy.IsOpened());
  EXPECT_TRUE(copy.EnumFilters(0, "R", name, found));
  EXPECT_TRUE(assigned.EnumFilters(0, "R", name, found));
  EXPECT_FALSE(original.EnumFilters(0, "R", name, found));
  // The copy has taken over the path as well as the document, so its Close writes the filter to
  // the original's file.
  copy.Close();
  EXPECT_NE(ReadBytes(Path()).find("shared"), std::string::npos);
}

// A lock belongs to one storage and the file it has open. Assigning gives the storage a new file,
// so it must release what it held on the old one, and it must not count the locks of the source as
// its own. The identifiers 5 and 6 are locked without any filter stored under them.
TEST_F(FilterXMLStorageTest, AnAssignedStorageGivesBackItsLocksAndLocksOnlyForItself) {
  CFilterXMLStorage holder;
  ASSERT_TRUE(Open(holder, Path()));
  ASSERT_TRUE(holder.LockFilter(5));
  CFilterXMLStorage other;
  ASSERT_TRUE(Open(other, Path("other.xml")));
  ASSERT_TRUE(other.LockFilter(6));

  holder = other;
  CFilterXMLStorage third;
  ASSERT_TRUE(Open(third, Path()));
  // The third storage works on the first file, where holder had locked 5 before the assignment.
  EXPECT_TRUE(third.LockFilter(5)) << "the locks of the file the storage had open are given back";
  EXPECT_FALSE(holder.LockFilter(6)) << "the copy holds none of the other's locks";
  // Tells a refusal because of another storage's lock from other failures. Here the lock on 6 is
  // still held by the storage that was copied from.
  EXPECT_TRUE(holder.LastRefusedForLock());
}

// No Close is called; leaving the block has to write the file. The name also shows the change of
// encoding: in memory it is Windows-1252, one byte a character, and in the file UTF-8. So 0xE9
// becomes C3 A9, and 0x80, the euro sign, becomes E2 82 AC.
TEST_F(FilterXMLStorageTest, TheDestructorWritesTheFile) {
  {
    CFilterXMLStorage storage;
    ASSERT_TRUE(Open(storage, Path()));
    UINT id = 0;
    ASSERT_TRUE(storage.SaveFilter("R", id, MakeBlockTest("\xE9t\xE9 \x80", "V", 1).get()));
  }
  EXPECT_NE(ReadBytes(Path()).find("name=\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\""), std::string::npos);
}

}  // namespace
}  // namespace orva::test
