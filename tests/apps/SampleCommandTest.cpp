// The bundled sample: its dictionary holds every value type that has relations, an array and a
// list-format variable, and `orvafilter sample` writes the same records on every run and in
// every time zone, which the record reader reads back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "dictionary/DictionaryFile.h"
#include "dictionary/RecordFile.h"
#include "dictionary/RelationsArray.h"

namespace {

const std::string kSamples = std::string(ORVA_SOURCE_DIR) + "/samples";

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(SampleDictionary, HoldsEveryTypeWithRelationsAnArrayAndAListFormatVariable) {
  DDictionary dictionary;
  const orva::Result loaded = LoadDictionaryFile(kSamples + "/dictionary.xml", dictionary);
  ASSERT_TRUE(loaded) << loaded.message;
  const DRubric* orders = dictionary.FindRubric("ORDERS");
  ASSERT_NE(orders, nullptr);
  std::set<int> types;
  bool hasArray = false;
  bool hasList = false;
  for (int i = 0; i < orders->GetVariableCount(); ++i) {
    const DVariable* variable = orders->GetVariable(i);
    types.insert(variable->GetType());
    hasArray |= variable->GetElementCount() > 1;
    hasList |= CRelationsArray::RelationTypeOf(variable) == eTypeListFormat;
  }
  const std::set<int> expected = {0, 1, 2, 4, 5, 6, 7, 9, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30};
  EXPECT_EQ(types, expected);
  EXPECT_TRUE(hasArray);
  EXPECT_TRUE(hasList);
}

class SampleCommand : public testing::Test {
 protected:
  void SetUp() override {
    m_directory = std::filesystem::temp_directory_path() / ("orva-sample-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_directory);
    std::filesystem::copy_file(kSamples + "/dictionary.xml", m_directory / "dictionary.xml");
  }
  void TearDown() override { std::filesystem::remove_all(m_directory); }

  std::string Generate(const char* timeZone) {
    const std::string command = std::string("TZ=") + timeZone + " '" + ORVAFILTER_EXE + "' sample --samples '" +
                                m_directory.string() + "' --count 400 > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(m_directory / "generated" / "orders.csv");
  }

  std::filesystem::path m_directory;
};

TEST_F(SampleCommand, WritesTheSameRecordsInEveryRunAndTimeZone) {
  const std::string first = Generate("Europe/Zurich");
  EXPECT_EQ(Generate("Europe/Zurich"), first);
  EXPECT_EQ(Generate("America/New_York"), first);
  EXPECT_FALSE(first.empty());
}

TEST_F(SampleCommand, RecordsReadBack) {
  Generate("Europe/Zurich");
  DDictionary dictionary;
  ASSERT_TRUE(LoadDictionaryFile((m_directory / "dictionary.xml").string(), dictionary));
  const DRubric& orders = *dictionary.FindRubric("ORDERS");
  CRecordSet records(orders.GetRecordSize());
  const orva::Result loaded = LoadRecordFile((m_directory / "generated" / "orders.csv").string(), orders, records);
  ASSERT_TRUE(loaded) << loaded.message;
  EXPECT_EQ(records.GetCount(), 400);
}

// A count that is not a whole decimal number that fits was read as its leading digits (or 0, or
// a wrapped value that ran for hours); it is refused before anything is written.
TEST_F(SampleCommand, RefusesACountThatIsNotANumberOfRecords) {
  for (const char* count : {"abc", "12x", "", "-5", "99999999999", "1e3"}) {
    const std::string command = std::string("'") + ORVAFILTER_EXE + "' sample --samples '" + m_directory.string() +
                                "' --count '" + count + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "--count '" << count << "'";
    EXPECT_FALSE(std::filesystem::exists(m_directory / "generated" / "orders.csv")) << "--count '" << count << "'";
  }
}

}  // namespace
