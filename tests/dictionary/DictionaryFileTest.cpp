// The dictionary definition file: what a valid file builds, and one row per kind of fault,
// each checked for the file name, the line and what is wrong.
#include "dictionary/DictionaryFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dictionary/Relation.h"
#include "platform/Resources.h"

namespace {

// Loads small definition files into a DDictionary and checks either the rubrics and variables
// built from them or the message of the refusal. gtest makes a new fixture for each test, so the
// dictionary starts empty. SetUp creates a directory for the running test, Write puts the XML
// there and returns the path that error messages must begin with, and TearDown deletes the
// directory. The same fixture serves the hand-written tests and, through DictionaryFileFault, a
// table of broken files.
class DictionaryFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs of the suite apart, and the test name separates tests within
    // one run.
    m_directory = std::filesystem::temp_directory_path() /
                  ("orva-dictionary-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
    // The plural form matters: the name of a parameterised test contains a slash, so the path is
    // one level deeper and its parent must be created too.
    std::filesystem::create_directories(m_directory);
  }
  // gtest also runs this after a failed ASSERT, which leaves the test body but not the fixture.
  void TearDown() override { std::filesystem::remove_all(m_directory); }

  std::string Write(const std::string& content) {
    const std::string path = (m_directory / "dictionary.xml").string();
    // The stream is a temporary, destroyed at the end of this statement, so the content is flushed
    // and the file closed before a test loads it.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  std::filesystem::path m_directory;
  // Loads add to this dictionary rather than replace it, which is what the duplicate test relies
  // on when it loads one file twice.
  DDictionary m_dictionary;
};

// Covers both ways of placing a field. The first three variables give no offset and follow one
// another, while STATE states its own.
TEST_F(DictionaryFileTest, ValidFileBuildsRubricsAndVariables) {
  const std::string path = Write(R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <rubric name="ORDERS" header="Commandes" recordSize="200" attributes="0x10">
    <variable name="CUSTOMER" header="Client" type="0" capacity="41" attributes="0x8000"/>
    <variable name="AMOUNT" type="29" precision="2" image="7"/>
    <variable name="SCORES" header="Notes" type="15" count="4"/>
    <variable name="STATE" header="État" type="1" offset="100" countries="CH, FR" globalMacros="1">
      <list>1|Ouverte
2|Close</list>
    </variable>
  </rubric>
  <rubric name="EMPTY"/>
</dictionary>
)");
  const orva::Result result = LoadDictionaryFile(path, m_dictionary);
  // ASSERT rather than EXPECT: after a refused load the lookups below would find nothing to
  // examine.
  ASSERT_TRUE(result) << result.message;
  ASSERT_EQ(m_dictionary.GetRubricCount(), 2);
  const DRubric* orders = m_dictionary.FindRubric("ORDERS");
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->GetHeader(), CString("Commandes"));
  EXPECT_EQ(orders->GetAttributes(), 0x10u);
  // The declared size stands although the fields end earlier: STATE, the last one, takes 4 bytes
  // from 100, so it ends at byte 103.
  EXPECT_EQ(orders->GetRecordSize(), 200);
  ASSERT_EQ(orders->GetVariableCount(), 4);

  const DVariable* customer = orders->FindVariable("CUSTOMER");
  EXPECT_EQ(customer->GetType(), eTypeText);
  EXPECT_EQ(customer->GetCapacity(), 41);
  EXPECT_EQ(customer->GetOffset(), 0);
  EXPECT_EQ(customer->GetAttributes(), 0x8000u);
  EXPECT_TRUE(customer->IsForCountry("CH"));  // no marks: every country
  EXPECT_FALSE(customer->IsForGlobalMacros());

  const DVariable* amount = orders->FindVariable("AMOUNT");
  EXPECT_EQ(amount->GetHeader(), CString("AMOUNT"));  // the name stands for a missing header
  // No capacity is given in the file, so the variable gets the 8 bytes of its type.
  EXPECT_EQ(amount->GetCapacity(), 8);
  // Fields are packed without alignment: CUSTOMER takes bytes 0 to 40, so this 8-byte field starts
  // at 41 and not at 48.
  EXPECT_EQ(amount->GetOffset(), 41);
  EXPECT_EQ(amount->GetPrecision(nullptr, 0), 2);
  EXPECT_EQ(amount->GetItemImage(), 7);

  const DVariable* scores = orders->FindVariable("SCORES");
  EXPECT_EQ(scores->GetElementCount(), 4);
  // 41 + 8 = 49, the first byte after AMOUNT.
  EXPECT_EQ(scores->GetOffset(), 49);

  const DVariable* state = orders->FindVariable("STATE");
  EXPECT_EQ(state->GetHeader(), CString("\xC9tat"));  // Windows-1252 in the dictionary
  // A stated offset wins over the running position, leaving a gap after SCORES.
  EXPECT_EQ(state->GetOffset(), 100);
  // The line break inside the list element must survive loading, as it separates the entries.
  EXPECT_EQ(state->GetStringTable(), CString("1|Ouverte\n2|Close"));
  // The file says "CH, FR": the blank after the comma is not part of the mark. The next check
  // shows that letter case does not count either.
  EXPECT_TRUE(state->IsForCountry("FR"));
  EXPECT_TRUE(state->IsForCountry("ch"));
  EXPECT_FALSE(state->IsForCountry("DE"));
  EXPECT_TRUE(state->IsForGlobalMacros());

  // Browsing walks the variables in dictionary order.
  std::vector<CString> walked;
  // GetNextItem gives null after the last variable, which ends the walk.
  for (DDicoBase* item = orders->GetFirstChild(eDicoBrowse); item; item = item->GetNextItem())
    walked.push_back(item->GetDDFName());
  EXPECT_EQ(walked, (std::vector<CString>{"CUSTOMER", "AMOUNT", "SCORES", "STATE"}));
  // With neither a declared size nor a variable, the record size is zero and the load still
  // succeeds.
  EXPECT_EQ(m_dictionary.FindRubric("EMPTY")->GetRecordSize(), 0);
}

// A host's headers and lists in each language: shown while that language is in use, the item's
// own where a language has none; the layout is the same in every language.
TEST_F(DictionaryFileTest, HeadersAndListsFollowTheUserInterfaceLanguage) {
  // The order of the children is mixed on purpose: STATUS has its German list before its own one,
  // and the rubric's German header follows the variables. NOTE has no translation at all, to show
  // the fallback.
  const std::string path = Write(R"(<dictionary>
  <rubric name="ORDERS" header="Commandes">
    <variable name="CITY" header="Ville" type="9" capacity="31">
      <header language="2055">Ort</header>
    </variable>
    <variable name="NOTE" header="Remarque" type="24" capacity="61"/>
    <variable name="STATUS" header="État" type="1">
      <list language="2055">1|Offen
2|Geliefert</list>
      <header language="2055">Status</header>
      <list>1|Ouverte
2|Livrée</list>
    </variable>
    <header language="2055">Bestellungen</header>
  </rubric>
</dictionary>
)");
  const orva::Result result = LoadDictionaryFile(path, m_dictionary);
  ASSERT_TRUE(result) << result.message;
  const DRubric* orders = m_dictionary.FindRubric("ORDERS");
  ASSERT_NE(orders, nullptr);
  const DVariable* city = orders->FindVariable("CITY");
  const DVariable* note = orders->FindVariable("NOTE");
  const DVariable* status = orders->FindVariable("STATUS");
  // One row per language: the texts that the same loaded objects must show once that language is
  // set.
  struct Shown {
    LANGID language;
    const char* rubric;
    const char* city;
    const char* status;
    const char* list;
  };
  // The last literal is in two pieces because a hexadecimal escape takes as many digits as follow
  // it: the "e" after \xE9 would be read as a third digit.
  const Shown shown[] = {{kLangFrench, "Commandes", "Ville", "\xC9tat", "1|Ouverte\n2|Livr\xE9" "e"},
                         {kLangSwissGerman, "Bestellungen", "Ort", "Status", "1|Offen\n2|Geliefert"}};
  // The language is shared by the whole process, so it is saved here and put back after the loop.
  // The checks in between are EXPECTs, which do not return early, so a mismatch cannot skip the
  // restoring.
  const LANGID before = orva::GetUILanguage();
  for (const Shown& expected : shown) {
    orva::SetUILanguage(expected.language);
    EXPECT_EQ(orders->GetHeader(), CString(expected.rubric)) << expected.language;
    EXPECT_EQ(city->GetHeader(), CString(expected.city)) << expected.language;
    EXPECT_EQ(note->GetHeader(), CString("Remarque")) << expected.language;  // the only header it has
    EXPECT_EQ(status->GetHeader(), CString(expected.status)) << expected.language;
    EXPECT_EQ(status->GetStringTable(), CString(expected.list)) << expected.language;
    // A variable without a list gives an empty table in both languages, not the list of a
    // neighbour.
    EXPECT_TRUE(note->GetStringTable().IsEmpty()) << expected.language;
  }
  orva::SetUILanguage(before);
  // 31 + 61 = 92: the translated texts take no room in the record.
  EXPECT_EQ(status->GetOffset(), city->GetCapacity() + note->GetCapacity());
}

// A is declared first but lies further on: it starts at 16 and has 8 bytes, so the size is 24. B
// at offset 0 comes later in the file and must not lower it.
TEST_F(DictionaryFileTest, RecordSizeDefaultsToTheFurthestField) {
  const std::string path = Write(
      "<dictionary><rubric name=\"R\">"
      "<variable name=\"A\" type=\"26\" offset=\"16\"/><variable name=\"B\" type=\"13\" offset=\"0\"/>"
      "</rubric></dictionary>");
  ASSERT_TRUE(LoadDictionaryFile(path, m_dictionary));
  EXPECT_EQ(m_dictionary.FindRubric("R")->GetRecordSize(), 24);
}

// GOOD stands before the faulty rubric and is valid by itself. The count of zero shows that it was
// not added before the fault in BAD was met.
TEST_F(DictionaryFileTest, AFailureLeavesTheDictionaryUnchanged) {
  const std::string path = Write(
      "<dictionary><rubric name=\"GOOD\"/><rubric name=\"BAD\"><variable name=\"X\" type=\"3\"/></rubric>"
      "</dictionary>");
  EXPECT_FALSE(LoadDictionaryFile(path, m_dictionary));
  EXPECT_EQ(m_dictionary.GetRubricCount(), 0);
}

// The first load succeeds and leaves R in the dictionary, so the second meets a name that is
// unique within its own file but already taken.
TEST_F(DictionaryFileTest, RubricNamesAreUniqueAcrossLoads) {
  const std::string path = Write("<dictionary><rubric name=\"R\"/></dictionary>");
  ASSERT_TRUE(LoadDictionaryFile(path, m_dictionary));
  const orva::Result again = LoadDictionaryFile(path, m_dictionary);
  EXPECT_FALSE(again);
  EXPECT_NE(again.message.find("duplicate rubric name \"R\""), std::string::npos) << again.message;
}

TEST_F(DictionaryFileTest, MissingFileIsNamed) {
  const std::string path = (m_directory / "absent.xml").string();
  const orva::Result result = LoadDictionaryFile(path, m_dictionary);
  EXPECT_FALSE(result);
  // The whole message is compared. It has no line number, since no line was read, and ends with
  // the system's text for the error.
  EXPECT_EQ(result.message, path + ": cannot read the file: No such file or directory");
}

// On Linux a directory can be opened for reading and the error comes with the read itself, so this
// is a case apart from the missing file.
TEST_F(DictionaryFileTest, DirectoryIsNamedAsSuch) {
  const std::string path = m_directory.string();
  const orva::Result result = LoadDictionaryFile(path, m_dictionary);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.message, path + ": cannot read the file: Is a directory");
}

struct FaultCase {
  // Becomes the suffix of the test name, so it must be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  const char* body;  // the lines after "<dictionary>" on line 1 and the rubric's start on line 2
  int line;
  // A part of the message, enough to recognise the fault; file and line are checked separately.
  const char* what;
  // Rows that leave this out get a record of 64 bytes. Those about the largest record, or a bad
  // record size, bring their own start tag.
  const char* rubric = "<rubric name=\"R\" recordSize=\"64\">";
};

class DictionaryFileFault : public DictionaryFileTest, public testing::WithParamInterface<FaultCase> {};

// Wraps the body of the row in a rubric and a dictionary, then expects the load to fail, to name
// the place and the fault, and to add nothing.
TEST_P(DictionaryFileFault, NamesFileLineAndFault) {
  const FaultCase& c = GetParam();
  const std::string path = Write(std::string("<dictionary>\n") + c.rubric + "\n" + c.body +
                                 "\n</rubric>\n</dictionary>\n");
  const orva::Result result = LoadDictionaryFile(path, m_dictionary);
  ASSERT_FALSE(result);
  const std::string prefix = path + ":" + std::to_string(c.line) + ": ";
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(result.message.rfind(prefix, 0), 0u) << result.message;
  EXPECT_NE(result.message.find(c.what), std::string::npos) << result.message;
  EXPECT_EQ(m_dictionary.GetRubricCount(), 0);
}

const FaultCase kFaultCases[] = {
    {"MismatchedEndTag", "<variable name=\"A\" type=\"1\">\n<oops>", 5, "malformed XML: Start-end tags mismatch"},
    {"UnclosedAttribute", "<variable name=\"A type=\"1\"/>", 3, "malformed XML"},
    {"UnknownElement", "<field name=\"A\"/>", 3, "unknown element <field> in <rubric>"},
    {"UnknownChildOfVariable", "<variable name=\"A\" type=\"1\">\n<lst/>\n</variable>", 4,
     "unknown element <lst>"},
    {"UnknownAttribute", "<variable name=\"A\" type=\"1\" capacty=\"4\"/>", 3, "unknown attribute \"capacty\""},
    {"MissingName", "<variable type=\"1\"/>", 3, "<variable> has no name"},
    {"DuplicateVariable", "<variable name=\"A\" type=\"1\"/>\n<variable name=\"A\" type=\"2\"/>", 4,
     "duplicate variable name \"A\""},
    {"MissingType", "<variable name=\"A\"/>", 3, "variable \"A\" has no type"},
    {"TypeWithoutRelations", "<variable name=\"A\" type=\"3\"/>", 3, "unknown type code \"3\""},
    {"TypeAboveThirty", "<variable name=\"A\" type=\"31\"/>", 3, "unknown type code \"31\""},
    {"PseudoTypeCode", "<variable name=\"A\" type=\"-2\"/>", 3, "unknown type code \"-2\""},
    {"TypeNotANumber", "<variable name=\"A\" type=\"int\"/>", 3, "unknown type code \"int\""},
    {"TextWithoutCapacity", "<variable name=\"A\" type=\"0\"/>", 3, "needs a capacity"},
    {"TextOfNoBytes", "<variable name=\"A\" type=\"24\" capacity=\"0\"/>", 3, "capacity 0 does not fit"},
    {"CapacityOfAnotherType", "<variable name=\"A\" type=\"1\" capacity=\"8\"/>", 3,
     "capacity 8 does not fit type int32 (4 bytes)"},
    {"CapacityNotANumber", "<variable name=\"A\" type=\"0\" capacity=\"ten\"/>", 3, "capacity \"ten\""},
    {"ZeroElements", "<variable name=\"A\" type=\"1\" count=\"0\"/>", 3, "count \"0\""},
    {"NegativeOffset", "<variable name=\"A\" type=\"1\" offset=\"-4\"/>", 3, "offset \"-4\""},
    {"FieldPastTheRecord", "<variable name=\"A\" type=\"26\" offset=\"60\"/>", 3,
     "variable \"A\" (offset 60, 8 bytes) does not fit the record of 64 bytes"},
    {"ArrayPastTheRecord", "<variable name=\"A\" type=\"0\" capacity=\"10\"/>\n"
                           "<variable name=\"B\" type=\"1\" count=\"14\"/>",
     4, "variable \"B\" (offset 10, 56 bytes) does not fit"},
    {"PrecisionOutOfRange", "<variable name=\"A\" type=\"2\" precision=\"300\"/>", 3, "precision \"300\""},
    {"ListOnAOneByteVariable", "<variable name=\"A\" type=\"14\">\n<list>1|Un</list>\n</variable>", 4,
     "variable \"A\" of type uint8 cannot carry a list: its field is 1 byte wide, a list value 4 bytes"},
    {"ListOnAText", "<variable name=\"A\" type=\"0\" capacity=\"20\"><list>1|Un</list></variable>", 3,
     "cannot carry a list"},
    {"CapacityOfTwoGigabytes", "<variable name=\"A\" type=\"0\" capacity=\"2147483647\"/>", 3,
     "capacity \"2147483647\" is not an integer from 0 to 1048576", "<rubric name=\"R\">"},
    {"RecordSizeOfTwoGigabytes", "", 2, "recordSize \"2147483647\" is not an integer from 0 to 1048576",
     "<rubric name=\"R\" recordSize=\"2147483647\">"},
    {"ArrayPastTheLargestRecord", "<variable name=\"A\" type=\"0\" capacity=\"1048576\" count=\"2\"/>", 3,
     "variable \"A\" (offset 0, 2097152 bytes) ends past the largest record of 1048576 bytes (no record size "
     "is declared)",
     "<rubric name=\"R\">"},
    {"OverlapsTheVariableBefore", "<variable name=\"A\" type=\"26\"/>\n<variable name=\"B\" type=\"1\" offset=\"4\"/>",
     4, "variable \"B\" at bytes 4 to 7 overlaps variable \"A\" at bytes 0 to 7"},
    {"OverlapsAVariableAfterIt",
     "<variable name=\"A\" type=\"1\" offset=\"8\"/>\n<variable name=\"B\" type=\"0\" capacity=\"4\" offset=\"5\"/>",
     4, "variable \"B\" at bytes 5 to 8 overlaps variable \"A\" at bytes 8 to 11"},
    {"ArrayCoversALaterField",
     "<variable name=\"A\" type=\"14\" offset=\"20\"/>\n<variable name=\"B\" type=\"1\" count=\"8\" offset=\"0\"/>",
     4, "variable \"B\" at bytes 0 to 31 overlaps variable \"A\" at byte 20"},
    {"HeaderWithoutLanguage", "<variable name=\"A\" type=\"1\">\n<header>Ort</header>\n</variable>", 4,
     "<header> has no language"},
    {"HeaderInALanguageNotSpoken", "<header language=\"1031\">Bestellungen</header>", 3,
     "language \"1031\" is not 1036 (French) or 2055 (Swiss German)"},
    {"HeaderWithAnUnknownAttribute", "<variable name=\"A\" type=\"1\"><header lang=\"2055\">Ort</header></variable>",
     3, "unknown attribute \"lang\" on <header>"},
    {"SecondHeaderInALanguage",
     "<variable name=\"A\" type=\"1\">\n<header language=\"2055\">Ort</header>\n"
     "<header language=\"2055\">Stadt</header>\n</variable>",
     5, "a second header in language 2055"},
    {"ListInALanguageOnly", "<variable name=\"A\" type=\"1\">\n<list language=\"2055\">1|Offen</list>\n</variable>",
     4, "variable \"A\" has a list in language 2055 but no list of its own"},
    {"SecondListInALanguage",
     "<variable name=\"A\" type=\"1\"><list>1|Ouverte</list>\n<list language=\"2055\">1|Offen</list>\n"
     "<list language=\"2055\">1|Auf</list></variable>",
     5, "variable \"A\": a second list in language 2055"},
    {"SecondListOfItsOwn", "<variable name=\"A\" type=\"1\"><list>1|Ouverte</list>\n<list>1|Close</list></variable>",
     4, "variable \"A\" has a second list of its own"},
    {"ListInALanguageOnAText",
     "<variable name=\"A\" type=\"0\" capacity=\"20\"><list language=\"2055\">1|Eins</list></variable>", 3,
     "cannot carry a list"},
    {"GlobalMacrosNotABoolean", "<variable name=\"A\" type=\"2\" globalMacros=\"yes\"/>", 3, "globalMacros"},
};

// Names each test after its row instead of its index, so a failure points to the row and a filter
// can select it.
INSTANTIATE_TEST_SUITE_P(Faults, DictionaryFileFault, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DictionaryFileTest, WrongRootElementIsNamed) {
  const std::string path = Write("<?xml version=\"1.0\"?>\n<filters/>\n");
  const orva::Result result = LoadDictionaryFile(path, m_dictionary);
  EXPECT_EQ(result.message, path + ":2: the root element is <filters>, not <dictionary>");
}

TEST_F(DictionaryFileTest, EmptyFileIsMalformed) {
  const std::string path = Write("");
  const orva::Result result = LoadDictionaryFile(path, m_dictionary);
  // Only the start is compared; the parser's own description may follow it.
  EXPECT_EQ(result.message.rfind(path + ":1: malformed XML", 0), 0u) << result.message;
}

}  // namespace
