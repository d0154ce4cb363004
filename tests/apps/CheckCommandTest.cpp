// `orvafilter check` run as a program over a SQLite filter table whose filters were saved when
// the dictionary was otherwise: one planted drift of each kind (a relation outside the
// catalogue, a variable that left the rubric, an element past an array's end, a variable whose
// type no longer fits the relation, a parameter that is no value of its variable, a tree as
// deep as storages keep) is found at its place with what to do, and a clean storage has none.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dictionary/FieldText.h"
#include "dictionary/RelationsArray.h"
#include "hosts/SqliteFilterTable.h"
#include "storage/ConditionDepth.h"
#include "storage/FilterTableStorage.h"
#include "tests/apps/SampleFiles.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {


// The catalogue's first relation of dates whose parameter is a date.
WORD DateRelation() {
  const CRelationsArray& relations = *gDefaultRelationsArray;
  for (int index = 1; index < relations.GetSize(); ++index)
    if (relations.IsValidRelation(index) && relations[index].type == eTypeDate && relations[index].kind == eParamDate)
      return WORD(index);
  return 0;
}

// A test of `variable` whose block holds `cell` read as a value of `type` (and zeros after it).
CCondition* ValueTest(const char* name, const char* variable, int index, WORD relation, signed char type, const char* cell) {
  CCondition* test = MakeTest(name, variable, index, relation).release();
  std::memset(test->m_param, 0, kParamBlockSize);
  const DVariable value("V", "", {type, type == eTypeText ? 21 : 4, 1, 0, 0});
  const orva::Result read = ReadField(value, 0, cell, test->m_param);
  EXPECT_TRUE(read) << cell << ": " << read.message;
  return test;
}

// `inner` as the second child of a group whose first child is a test that fits.
std::unique_ptr<CCondition> Beside(const char* name, CCondition* inner) {
  return MakeGroup(name, CCondition::eAnd,
                   {ValueTest("Nom contient Dup", "NAME", 0, kTextContains, eTypeText, "Dup"),
                    MakeGroup("Groupe", CCondition::eOr, {inner}).release()});
}

// Groups each the only child of the one above, down to an empty group at `levels`.
std::unique_ptr<CCondition> GroupChain(int levels) {
  auto root = MakeGroup("Profond", CCondition::eAnd, {});
  CCondition* bottom = root.get();
  for (int level = 2; level <= levels; ++level) {
    CCondition* next = MakeGroup(("niveau " + std::to_string(level)).c_str(), CCondition::eAnd, {}).release();
    bottom->AddConjCondition(next);
    bottom = next;
  }
  return root;
}

class CheckCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, gDefaultRelationsArray);
    ASSERT_NE(DateRelation(), 0);
    // The dictionary as it is now: AMOUNT was an int32 and is a date, PHONE is gone, QTY has
    // three elements.
    std::ofstream(m_directory.File("dictionary.xml"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dictionary>\n  <rubric name=\"CLIENTS\">\n"
           "    <variable name=\"NAME\" type=\"0\" capacity=\"21\"/>\n"
           "    <variable name=\"AMOUNT\" type=\"4\"/>\n"
           "    <variable name=\"QTY\" type=\"1\" count=\"3\"/>\n"
           "    <variable name=\"DAY\" type=\"4\"/>\n  </rubric>\n</dictionary>\n";
    ASSERT_TRUE(m_table.Open(m_directory.File("filters.db"))) << m_table.LastFailure().message;
    m_storage.Open(&m_table);
  }

  UINT Save(const CCondition& tree) {
    UINT id = 0;
    EXPECT_TRUE(m_storage.SaveFilter(kRubric, id, &tree));
    return id;
  }

  ToolRun Check(const std::string& format) {
    return RunOrvafilter({"check", "--dictionary", m_directory.File("dictionary.xml"), "--storage",
                          "sqlite:" + m_directory.File("filters.db"), "--format", format});
  }

  void SaveCleanFilters() {
    Save(*Beside("Propre", ValueTest("Jour", "DAY", 0, DateRelation(), eTypeDate, "2026-02-28")));
    Save(*MakeGroup("Quantit\xE9s", CCondition::eOr,
                    {ValueTest("Q0", "QTY", 0, kInt32Greater, eTypeInt32, "5"), ValueTest("Q2", "QTY", 2, kInt32Greater, eTypeInt32, "7")}));
  }

  TemporaryDirectory m_directory;
  CSqliteFilterTable m_table;
  CFilterTableStorage m_storage;
};

struct PlantedDrift {
  const char* filter;
  const char* kind;
  std::vector<int> path;
  const char* problem;  // a part of the finding's problem
};

const PlantedDrift kDrifts[] = {
    {"Relation", "relation", {2, 1}, "relation 9999 is not in the catalogue"},
    {"Variable", "variable", {2, 1}, "the variable \"PHONE\" is not in rubric \"CLIENTS\""},
    {"Index", "index", {2, 1}, "the variable \"QTY\" has no element 3"},
    {"Type", "type", {2, 1}, "relation 11 does not fit the variable \"AMOUNT\" of type 4"},
    {"Parameter", "parameter", {2, 1}, "\"2026-02-31\" is no value of its variable"},
    {"Profond", "too deep", std::vector<int>(std::size_t(kMaxConditionDepth - 1), 1), "the tree reaches level 256"},
};

TEST_F(CheckCommandTest, FindsEveryPlantedDriftAtItsPlace) {
  SaveCleanFilters();
  Save(*Beside("Relation", MakeTest("t", "NAME", 0, 9999).release()));
  Save(*Beside("Variable", ValueTest("t", "PHONE", 0, kTextContains, eTypeText, "022")));
  Save(*Beside("Index", ValueTest("t", "QTY", 3, kInt32Greater, eTypeInt32, "1")));
  Save(*Beside("Type", ValueTest("t", "AMOUNT", 0, kInt32Greater, eTypeInt32, "5000")));
  CCondition* badDate = ValueTest("t", "DAY", 0, DateRelation(), eTypeDate, "2026-02-28");
  badDate->m_param[0] = 31;  // the day, beside February 2026
  Save(*Beside("Parameter", badDate));
  Save(*GroupChain(kMaxConditionDepth));

  const ToolRun run = Check("json");
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const nlohmann::json result = nlohmann::json::parse(run.out);
  EXPECT_EQ(result["filters"], 8);
  ASSERT_EQ(result["findings"].size(), std::size(kDrifts)) << run.out;
  for (const PlantedDrift& drift : kDrifts) {
    SCOPED_TRACE(drift.filter);
    const auto found = std::find_if(result["findings"].begin(), result["findings"].end(),
                                    [&](const nlohmann::json& finding) { return finding["filter"] == drift.filter; });
    ASSERT_NE(found, result["findings"].end()) << run.out;
    EXPECT_EQ((*found)["kind"], drift.kind);
    EXPECT_EQ((*found)["rubric"], "CLIENTS");
    EXPECT_EQ((*found)["path"].get<std::vector<int>>(), drift.path);
    EXPECT_EQ((*found)["names"].size(), drift.path.size() + 1);
    EXPECT_NE((*found)["problem"].get<std::string>().find(drift.problem), std::string::npos) << (*found)["problem"];
    EXPECT_FALSE((*found)["fix"].get<std::string>().empty());
  }

  const ToolRun text = Check("text");
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_NE(text.out.find("\"Type\" of rubric \"CLIENTS\", condition 2.1 \"t\": relation 11 does not fit"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\n8 filters checked, 6 findings\n"), std::string::npos) << text.out;
}

TEST_F(CheckCommandTest, FindsNothingOnACleanStorage) {
  SaveCleanFilters();
  const ToolRun run = Check("text");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "2 filters checked, 0 findings\n");
  EXPECT_EQ(run.err, "");
}

TEST(CheckSampleTest, TheSampleFiltersFitTheSampleDictionary) {
  TemporaryDirectory directory;
  const SampleFiles sample(directory.Path());
  const ToolRun run = RunOrvafilter({"check", "--dictionary", sample.Dictionary(), "--storage", sample.Storage(),
                                     "--rubric", "ORDERS", "--format", "json"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const nlohmann::json result = nlohmann::json::parse(run.out);
  EXPECT_GE(result["filters"].get<int>(), 4);
  EXPECT_TRUE(result["findings"].empty()) << run.out;
}

}  // namespace
}  // namespace orva::test
