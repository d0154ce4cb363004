// Bad XML files: each gives the storage's result (a failed Open, a null load, an ended list,
// empty values), never a crash; a failed Open or a read leaves the file as it was, and a file
// that opens loses nothing when a save makes Close write it back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/storage/XmlStorageTestSupport.h"

namespace orva::test {
namespace {

// Runs one parameterised test over a table of hand-written files. The helpers build the XML text,
// and each table row pairs the bytes with the expected outcome of Open and, where that is success,
// with a callback that inspects the storage. The test writes the bytes to disk, opens them and
// branches on the row: a refused file is probed for refusals, an accepted one is checked, saved to
// and checked again from disk. The write-back happens when the first storage goes out of scope, so
// the inner braces matter.
std::string Document(const std::string& filters) {
  return "<?xml version=\"1.0\"?><ORVAFilters nextid=\"5\"><rubric name=\"R\">" + filters +
         "</rubric></ORVAFilters>";
}

// Writes every opening tag before the first closing one, so the filters nest instead of standing
// side by side; all of them carry id 1.
std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<filter name=\"n\" type=\"1\" id=\"1\">";
  for (int i = 0; i < levels; ++i) text += "</filter>";
  return Document(text);
}

// Appends whole units, so the result may overshoot: unit ABC with 4 bytes asked gives ABCABC. An
// empty unit would loop forever unless bytes is 0.
std::string Repeated(const std::string& unit, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += unit;
  return text;
}

struct BadFileCase {
  const char* name;
  std::string bytes;
  // Decides which branch the test takes. Rows with false leave check empty, and calling an empty
  // std::function throws, so a row with true must supply one.
  bool opens;
  // What the opened storage gives; run again after the file was written back.
  std::function<void(CFilterXMLStorage&)> check;
};

std::unique_ptr<CCondition> Load(CFilterXMLStorage& storage, UINT id) {
  return std::unique_ptr<CCondition>(storage.LoadFilter("R", id, nullptr, nullptr));
}

// TruncatedHalfway keeps 60 characters of a 62-character prefix, so the text ends inside the
// rubric tag, before the closing quote of its name. BinaryGarbage passes its length because a
// plain literal would end at its first zero byte.
const BadFileCase kBadFiles[] = {
    {"NotWellFormed", "<ORVAFilters nextid=\"2\"><rubric name=\"R\"><filter id=\"1\">", false, {}},
    {"TruncatedHalfway", Document("<filter name=\"a\" id=\"1\"/>").substr(0, 60), false, {}},
    {"Empty", "", false, {}},
    {"BinaryGarbage", std::string("\x00\xFF\xFE\x01<\x00", 6), false, {}},
    {"TwoRootsUnclosed", "<ORVAFilters/><ORVAFilters>", false, {}},
    {"WrongRoot", "<Settings nextid=\"2\"><rubric name=\"R\"><filter id=\"1\"/></rubric></Settings>", false, {}},
    {"AttributesOfTheWrongKind",
     Document("<filter name=\"w\" automaticname=\"yes\" type=\"group\" relation=\"-1\" variable=\"\" "
              "varindex=\"9999999999999\" value=\"QQ==\" id=\"first\"/>"),
     true,
     [](CFilterXMLStorage& storage) {
       CString name;
       // Starts at 7 so that the 0 expected below must have been written by EnumFilters, for an id
       // that is no number.
       UINT id = 7;
       ASSERT_TRUE(storage.EnumFilters(0, "R", name, id));
       EXPECT_EQ(id, 0u);
       EXPECT_EQ(Load(storage, 1), nullptr);
       auto loaded = Load(storage, 0);
       ASSERT_TRUE(loaded);
       EXPECT_EQ(loaded->m_automaticName, 0);
       EXPECT_EQ(loaded->m_type, CCondition::eTest);
       EXPECT_EQ(loaded->m_relation, 0xFFFF);
       EXPECT_EQ(loaded->m_param[0], 'A');
     }},
    {"InvalidBase64",
     Document("<filter name=\"b\" type=\"0\" value=\"QU*D\" id=\"1\"/><filter name=\"c\" type=\"0\" value=\"QUJD====\" id=\"2\"/>"),
     true,
     [](CFilterXMLStorage& storage) {
       // One value has a character outside the base64 alphabet, the other too much padding. Both
       // filters still load, with the whole block zero: not even the valid leading QUJD leaves its
       // ABC behind.
       for (UINT id : {1u, 2u}) {
         auto loaded = Load(storage, id);
         ASSERT_TRUE(loaded);
         EXPECT_TRUE(std::all_of(std::begin(loaded->m_param), std::end(loaded->m_param),
                                 [](BYTE byte) { return byte == 0; }));
       }
     }},
    {"WrappedBase64", Document("<filter name=\"w\" type=\"0\" value=\"QUJD&#10;REVG\n  R0g=\" id=\"1\"/>"), true,
     [](CFilterXMLStorage& storage) {
       auto loaded = Load(storage, 1);
       ASSERT_TRUE(loaded);
       // The three pieces decode to ABC, DEF and GH, across a line feed given as a character
       // reference and literal white space.
       EXPECT_STREQ(reinterpret_cast<const char*>(loaded->m_param), "ABCDEFGH");
     }},
    {"MegabyteAttributes",
     Document("<filter name=\"" + std::string(1 << 20, 'N') + "\" type=\"0\" value=\"" +
              Repeated("QUJD", 1 << 20) + "\" id=\"1\"/>"),
     true,
     [](CFilterXMLStorage& storage) {
       auto loaded = Load(storage, 1);
       ASSERT_TRUE(loaded);
       EXPECT_EQ(loaded->GetName().GetLength(), 1 << 20);
       EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded->m_param), kParamBlockSize),
                 Repeated("ABC", kParamBlockSize).substr(0, kParamBlockSize));
     }},
    {"TenThousandLevels", Nested(10000), true,
     [](CFilterXMLStorage& storage) {
       auto loaded = Load(storage, 1);
       ASSERT_TRUE(loaded);
       // The load stops at 256 of the 10000 levels, yet the result is still a condition that can
       // be saved.
       EXPECT_EQ(Depth(*loaded), 256);
       UINT copy = 0;
       EXPECT_TRUE(storage.SaveFilter("Copies", copy, loaded.get()));
     }},
    {"FilterWithoutRubric", "<ORVAFilters nextid=\"2\"><filter name=\"stray\" id=\"1\"/></ORVAFilters>", true,
     [](CFilterXMLStorage& storage) { EXPECT_EQ(Load(storage, 0), nullptr); }},
};

class BadFileTest : public XmlStorageTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, GivesTheStoragesResultAndDamagesNothing) {
  const BadFileCase& row = GetParam();
  WriteBytes(Path(), row.bytes);
  {
    CFilterXMLStorage storage;
    ASSERT_EQ(Open(storage, Path()) != 0, row.opens);
    EXPECT_EQ(storage.IsOpened() != 0, row.opens);
    if (!row.opens) {
      CString name;
      UINT id = 0;
      EXPECT_FALSE(storage.EnumFilters(0, "R", name, id));
      EXPECT_EQ(storage.LoadFilter("R", id, nullptr, nullptr), nullptr);
      EXPECT_FALSE(storage.SaveFilter("R", id, MakeBlockTest("t", "V", 1).get()));
    } else {
      row.check(storage);
      // The check may itself have saved a filter, as TenThousandLevels does; that must stay in
      // memory until the storage closes.
      EXPECT_EQ(ReadBytes(Path()), row.bytes);
      UINT id = 0;
      // The rubric name doubles as a marker to search for in the file's bytes.
      ASSERT_TRUE(storage.SaveFilter("WRITTEN BACK", id, MakeBlockTest("t", "V", 1).get()));
    }
  }
  if (!row.opens) {
    EXPECT_EQ(ReadBytes(Path()), row.bytes);
    return;
  }
  // Without this, a write that never happened would leave the original bytes, and the second check
  // would pass without testing anything.
  ASSERT_NE(ReadBytes(Path()).find("WRITTEN BACK"), std::string::npos);
  CFilterXMLStorage reopened;
  ASSERT_TRUE(Open(reopened, Path()));
  row.check(reopened);
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
