// `orvafilter filters` run as a program on a private hive: listing, a tree shown line by line,
// copying between storages, and the errors of unknown storages, rubrics and filters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dictionary/AutomaticName.h"
#include "dictionary/RelationsArray.h"
#include "hosts/PostgresFilterTable.h"
#include "platform/Encoding.h"
#include "storage/FilterRegistryStorage.h"
#include "storage/FilterTableStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/RunOrvafilter.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {

const CString kRubric = "CLIENTS";

// "relation name | formatted value" as the tool shows a test through `relation`.
std::string RelationColumns(WORD relation, const BYTE* block) {
  const CRelationsArray* relations = gDefaultRelationsArray;
  if (!relations || !relations->IsValidRelation(relation)) return "relation " + std::to_string(relation) + " | ";
  const SRelation& row = (*relations)[relation];
  CString value;
  if (row.format) row.format(block, nullptr, gListFormat, value, row.userValue);
  return AnsiToUtf8(LoadRelationName(row).str()) + " | " + AnsiToUtf8(value.str());
}

// A relation of the catalogue that has a Format, or 5 when there is no catalogue.
WORD SomeRelation(int skip) {
  const CRelationsArray* relations = gDefaultRelationsArray;
  for (int index = 1; relations && index < relations->GetSize(); ++index)
    if (relations->IsValidRelation(index) && (*relations)[index].format && skip-- == 0) return WORD(index);
  return 5;
}

class FiltersCommandTest : public testing::Test {
 protected:
  UINT Save(const CCondition& tree, CFilterRegistryStorage& storage) {
    UINT id = 0;
    EXPECT_NE(0, storage.SaveFilter(kRubric, id, &tree));
    return id;
  }

  PrivateHive m_hive;
  CFilterRegistryStorage m_storage{"Gestion"};
};

TEST_F(FiltersCommandTest, ListPrintsIdentifierAndNameInStorageOrder) {
  for (const char* name : {"Actifs", "R\xE9sili\xE9s \x80"}) Save(*MakeTest(name, "V", 0, 1), m_storage);
  const ToolRun run = RunOrvafilter({"filters", "list", "--storage", "registry:Gestion", "--rubric", "CLIENTS"});
  EXPECT_EQ(0, run.exitCode) << run.err;
  EXPECT_EQ("1\tActifs\n2\tR\xC3\xA9sili\xC3\xA9s \xE2\x82\xAC\n", run.out);
}

TEST_F(FiltersCommandTest, ShowPrintsOneConditionALineIndentedByLevel) {
  CCondition* city = MakeTest("Ville \xE9", "VILLE", 0, SomeRelation(0)).release();
  CCondition* amount = MakeTest("Montant", "MONTANT", 2, SomeRelation(1)).release();
  CCondition* inner = MakeGroup("Sous-groupe", CCondition::eAnd, {amount}).release();
  auto root = MakeGroup("Racine", CCondition::eOr, {city, inner});
  const UINT id = Save(*root, m_storage);
  const std::string expected = "Racine | (group)\n"
                               "  Ville \xC3\xA9 | VILLE | " + RelationColumns(city->m_relation, city->m_param) + "\n"
                               "  or | Sous-groupe | (group)\n"
                               "    Montant | MONTANT[2] | " + RelationColumns(amount->m_relation, amount->m_param) + "\n";
  for (const std::vector<std::string>& choice : {std::vector<std::string>{"--id", std::to_string(id)},
                                                 std::vector<std::string>{"--filter", "Racine"}}) {
    std::vector<std::string> args{"filters", "show", "--storage", "registry:Gestion", "--rubric", "CLIENTS"};
    args.insert(args.end(), choice.begin(), choice.end());
    const ToolRun run = RunOrvafilter(args);
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ(expected, run.out);
  }
}

TEST_F(FiltersCommandTest, CopyAddsEveryFilterAsNewFilters) {
  CFilterRegistryStorage target("Autre");
  Save(*MakeTest("d\xE9j\xE0 l\xE0", "V", 0, 1), target);
  auto first = MakeGroup("Group\xE9", CCondition::eOr, {MakeTest("a", "A", 1, 2).release(), MakeTest("b", "B", 0, 3).release()});
  auto second = MakeWideGroup("Large", 11);
  Save(*first, m_storage);
  Save(*second, m_storage);
  const ToolRun run =
      RunOrvafilter({"filters", "copy", "--from", "registry:Gestion", "--to", "registry:Autre", "--rubric", "CLIENTS"});
  EXPECT_EQ(0, run.exitCode) << run.err;
  for (auto [id, tree] : {std::pair{2u, first.get()}, {3u, second.get()}}) {
    UINT loadedId = id;
    std::unique_ptr<CCondition> copy(target.LoadFilter(kRubric, loadedId, nullptr, nullptr));
    ASSERT_NE(nullptr, copy) << id;
    ExpectSameTree(*tree, *copy);
  }
  CString name;
  UINT id = 0;
  EXPECT_EQ(0, target.EnumFilters(3, kRubric, name, id)) << "three filters, no more";
  EXPECT_NE(0, m_storage.EnumFilters(1, kRubric, name, id)) << "the source keeps its filters";
}

TEST_F(FiltersCommandTest, CopyIntoAnXmlFileWritesItAndListsFromIt) {
  Save(*MakeTest("Actifs \xE9", "V", 0, 1), m_storage);
  Save(*MakeGroup("Groupe", CCondition::eOr, {MakeTest("a", "A", 1, 2).release()}), m_storage);
  const std::string file = "xml:" + m_hive.Directory().File("filtres.xml");
  const ToolRun copy = RunOrvafilter({"filters", "copy", "--from", "registry:Gestion", "--to", file, "--rubric", "CLIENTS"});
  EXPECT_EQ(0, copy.exitCode) << copy.err;
  const ToolRun list = RunOrvafilter({"filters", "list", "--storage", file, "--rubric", "clients"});
  EXPECT_EQ(0, list.exitCode) << list.err;
  EXPECT_EQ("1\tActifs \xC3\xA9\n2\tGroupe\n", list.out);

  // Into the file it comes from: the source's document must not be written over the copies.
  const ToolRun again = RunOrvafilter({"filters", "copy", "--from", file, "--to", file, "--rubric", "CLIENTS"});
  EXPECT_EQ(0, again.exitCode) << again.err;
  const ToolRun both = RunOrvafilter({"filters", "list", "--storage", file, "--rubric", "CLIENTS"});
  EXPECT_EQ("1\tActifs \xC3\xA9\n2\tGroupe\n3\tActifs \xC3\xA9\n4\tGroupe\n", both.out);
}

struct ToolError {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // a part of what standard error says
};

const ToolError kToolErrors[] = {
    {"UnknownStorageKind", {"filters", "list", "--storage", "ini:x", "--rubric", "CLIENTS"},
     "unknown storage kind \"ini\""},
    {"ConnectionUriIsAnUnknownKind",
     {"filters", "list", "--storage", "postgresql://orva:secret-word@localhost/filters", "--rubric", "CLIENTS"},
     "unknown storage kind \"postgresql\""},
    {"StorageWithoutKind", {"filters", "list", "--storage", "host=/tmp password=secret-word", "--rubric", "CLIENTS"},
     "storage name without a kind"},
    {"StorageWithoutArgument", {"filters", "list", "--storage", "registry:", "--rubric", "CLIENTS"}, "names no"},
    {"UnknownRubric", {"filters", "list", "--storage", "registry:Gestion", "--rubric", "NONE"},
     "rubric \"NONE\" has no filters"},
    {"UnknownIdentifier", {"filters", "show", "--storage", "registry:Gestion", "--rubric", "CLIENTS", "--id", "99"},
     "no filter 99"},
    {"BadIdentifier", {"filters", "show", "--storage", "registry:Gestion", "--rubric", "CLIENTS", "--id", "x"},
     "not a filter identifier"},
    {"IdentifierAfterASpace",
     {"filters", "show", "--storage", "registry:Gestion", "--rubric", "CLIENTS", "--id", " 1"},
     "--id \" 1\" is not a filter identifier"},
    {"XmlFileThatIsADirectory", {"filters", "list", "--storage", "xml:" ORVA_SOURCE_DIR, "--rubric", "CLIENTS"},
     "cannot use the filter file " ORVA_SOURCE_DIR ": Is a directory"},
    {"XmlFileInAMissingDirectory",
     {"filters", "list", "--storage", "xml:/nonexistent-orva/filters.xml", "--rubric", "CLIENTS"},
     "its directory does not exist"},
    {"DictionaryThatIsADirectory",
     {"filters", "show", "--storage", "registry:Gestion", "--rubric", "CLIENTS", "--id", "1", "--dictionary",
      ORVA_SOURCE_DIR},
     ORVA_SOURCE_DIR ": cannot read the file: Is a directory"},
    {"UnknownFilterName",
     {"filters", "show", "--storage", "registry:Gestion", "--rubric", "CLIENTS", "--filter", "Personne"},
     "no filter named \"Personne\""},
    {"ShowWithoutChoice", {"filters", "show", "--storage", "registry:Gestion", "--rubric", "CLIENTS"},
     "missing --id or --filter"},
    {"MissingRubric", {"filters", "list", "--storage", "registry:Gestion"}, "missing --rubric"},
    {"UnknownOption", {"filters", "list", "--storage", "registry:Gestion", "--rubrique", "X"}, "unknown option"},
    {"UnknownAction", {"filters", "move"}, "unknown filters action"},
    {"XmlWithoutPath", {"filters", "list", "--storage", "xml:", "--rubric", "CLIENTS"}, "names no PATH"},
    {"XmlFileThatIsNotAFilterFile", {"filters", "list", "--storage", "xml:" ORVA_SOURCE_DIR "/CMakeLists.txt", "--rubric", "CLIENTS"},
     "cannot read the filter file"},
    {"CopyFromUnknownRubric",
     {"filters", "copy", "--from", "registry:Gestion", "--to", "registry:Autre", "--rubric", "NONE"}, "has no filters"},
};

class FiltersCommandErrorTest : public FiltersCommandTest, public testing::WithParamInterface<ToolError> {};

TEST_P(FiltersCommandErrorTest, FailsWithAClearMessage) {
  Save(*MakeTest("Actifs", "V", 0, 1), m_storage);
  const ToolRun run = RunOrvafilter(GetParam().args);
  EXPECT_NE(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.err.find(GetParam().message)) << run.err;
  EXPECT_EQ(std::string::npos, run.err.find("secret-word")) << run.err;
  EXPECT_EQ("", run.out);
}

INSTANTIATE_TEST_SUITE_P(Tool, FiltersCommandErrorTest, testing::ValuesIn(kToolErrors),
                         [](const auto& info) { return std::string(info.param.name); });

// The messages that name a PostgreSQL storage never repeat its connection string's password.
TEST(FiltersCommandPostgresTest, ErrorsNeverRepeatThePassword) {
  TableDatabase database(Database::ePostgres);
  ORVA_REQUIRE_DATABASE(database);
  CPostgresFilterTable table;
  ASSERT_TRUE(table.Open(database.Location())) << table.LastError();
  CFilterTableStorage storage(&table);
  // The storage name reaches the default table, which other tests share: a rubric of its own.
  const std::string rubric = "CLIENTS_" + std::to_string(getpid());
  UINT id = 0;
  ASSERT_NE(0, storage.SaveFilter(rubric.c_str(), id, MakeTest("Actifs", "V", 0, 1).get()));
  const std::string name = "postgres:" + database.Location() + " password=secret-word";
  const std::vector<std::string> runs[] = {
      {"filters", "list", "--storage", name, "--rubric", "NONE"},
      {"filters", "show", "--storage", name, "--rubric", rubric, "--id", "4000000000"},
      {"filters", "show", "--storage", name, "--rubric", rubric, "--filter", "Personne"},
  };
  for (const std::vector<std::string>& args : runs) {
    const ToolRun run = RunOrvafilter(args);
    EXPECT_NE(0, run.exitCode) << args[1];
    EXPECT_NE(std::string::npos, run.err.find("postgres:...")) << run.err;
    EXPECT_EQ(std::string::npos, run.err.find("secret-word")) << run.err;
  }
  EXPECT_NE(0, storage.DeleteFilter(rubric.c_str(), id));
}

}  // namespace
}  // namespace orva::test
