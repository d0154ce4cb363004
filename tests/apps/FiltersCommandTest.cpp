// `orvafilter filters` run as a program on a private hive: listing, a tree shown line by line,
// copying between storages, and the errors of unknown storages, rubrics and filters and of a
// target file that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/AutomaticName.h"
#include "dictionary/RelationsArray.h"
#include "hosts/PostgresFilterTable.h"
#include "platform/Encoding.h"
#include "platform/FileReading.h"
#include "storage/FilterRegistryStorage.h"
#include "storage/FilterTableStorage.h"
#include "storage/FilterXMLStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunOrvafilter.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {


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

  // Into the file it comes from: every filter is there already, and nothing is written twice.
  const ToolRun again = RunOrvafilter({"filters", "copy", "--from", file, "--to", file, "--rubric", "CLIENTS"});
  EXPECT_EQ(0, again.exitCode) << again.err;
  EXPECT_EQ("1 = 1\tActifs \xC3\xA9\t(already there)\n2 = 2\tGroupe\t(already there)\n", again.out);
  EXPECT_EQ("orvafilter: 0 copied, 0 replaced, 2 already there, 0 not copied\n", again.err);
  const ToolRun both = RunOrvafilter({"filters", "list", "--storage", file, "--rubric", "CLIENTS"});
  EXPECT_EQ("1\tActifs \xC3\xA9\n2\tGroupe\n", both.out);
}

// A copy passes over the filters the target holds with the same name and tree; a filter whose
// name the target holds with another tree is copied beside it, or takes its place with
// --replace; the summary counts each.
TEST_F(FiltersCommandTest, CopyPassesOverWhatIsThereAndReplacesOnlyWhenAsked) {
  const UINT first = Save(*MakeTest("A", "V", 0, 1), m_storage);
  Save(*MakeGroup("B", CCondition::eOr, {MakeTest("b", "B", 1, 2).release()}), m_storage);
  const std::string file = "xml:" + m_hive.Directory().File("copies.xml");
  const auto copy = [&](std::vector<std::string> extra) {
    std::vector<std::string> args{"filters", "copy", "--from", "registry:Gestion", "--to", file, "--rubric", "CLIENTS"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunOrvafilter(args);
  };
  const auto summary = [](int copied, int replaced, int there) {
    return "orvafilter: " + std::to_string(copied) + " copied, " + std::to_string(replaced) + " replaced, " +
           std::to_string(there) + " already there, 0 not copied\n";
  };
  ToolRun run = copy({});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "1 -> 1\tA\n2 -> 2\tB\n");
  EXPECT_EQ(run.err, summary(2, 0, 0));
  run = copy({});
  EXPECT_EQ(run.out, "1 = 1\tA\t(already there)\n2 = 2\tB\t(already there)\n");
  EXPECT_EQ(run.err, summary(0, 0, 2));

  UINT id = first;
  m_storage.SaveFilter(kRubric, id, MakeTest("A", "V", 0, 3).get());
  run = copy({});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "1 -> 3\tA\n2 = 2\tB\t(already there)\n");
  EXPECT_EQ(run.err, summary(1, 0, 1));

  const auto changed = MakeTest("A", "W", 0, 4);
  m_storage.SaveFilter(kRubric, id, changed.get());
  run = copy({"--replace"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "1 -> 1\tA\t(replaced)\n2 = 2\tB\t(already there)\n");
  EXPECT_EQ(run.err, summary(0, 1, 1));
  // The file keeps a filter written again after the others.
  EXPECT_EQ(RunOrvafilter({"filters", "list", "--storage", file, "--rubric", "CLIENTS"}).out, "2\tB\n3\tA\n1\tA\n");
  CFilterXMLStorage target;
  std::string path = m_hive.Directory().File("copies.xml");
  ASSERT_TRUE(target.Open(path.data()));
  UINT replaced = 1;
  std::unique_ptr<CCondition> back(target.LoadFilter(kRubric, replaced, nullptr, nullptr));
  ASSERT_NE(back, nullptr);
  ExpectSameTree(*changed, *back);
}

// Writes `text` into a file of the test's directory and returns its storage name.
std::string XmlStorageFile(const PrivateHive& hive, const char* name, const std::string& text) {
  const std::string path = hive.Directory().File(name);
  std::ofstream(path, std::ios::binary) << text;
  return "xml:" + path;
}

// "source.xml" of the test's directory, of rubric CLIENTS: `count` filters (identifiers from 1)
// with names of `length` letters, as large as a test of a size limit needs; its storage name.
std::string LongNamedFilters(const PrivateHive& hive, int count, std::size_t length) {
  std::string filters;
  for (int i = 1; i <= count; ++i)
    filters += "<filter name=\"" + std::string(length, char('a' + i)) + "\" type=\"0\" relation=\"1\" variable=\"V\"" +
               " id=\"" + std::to_string(i) + "\"/>";
  return XmlStorageFile(hive, "source.xml",
                        "<ORVAFilters nextid=\"9\"><rubric name=\"CLIENTS\">" + filters + "</rubric></ORVAFilters>");
}

// A chain of `levels` groups, written as nested filter elements.
std::string NestedGroups(int levels) {
  std::string open, close;
  for (int level = 0; level < levels; ++level) {
    open += "<filter name=\"level\" type=\"1\">";
    close += "</filter>";
  }
  return open + close;
}

std::vector<std::string> ListedNames(const std::string& storage) {
  const ToolRun list = RunOrvafilter({"filters", "list", "--storage", storage, "--rubric", "CLIENTS"});
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t end; (end = list.out.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = list.out.substr(start, end - start);
    names.push_back(line.substr(line.find('\t') + 1));
  }
  return names;
}

// Filters that a load by identifier would not reach as themselves, or that the storages read
// cut: each is named with its reason, the others are copied, and the run fails.
TEST_F(FiltersCommandTest, CopyNamesEveryFilterItCannotCopyAsStoredAndFails) {
  const std::string source = XmlStorageFile(
      m_hive, "source.xml",
      "<ORVAFilters nextid=\"9\"><rubric name=\"CLIENTS\">"
      "<filter name=\"Whole\" type=\"0\" relation=\"1\" variable=\"V\" id=\"1\"/>"
      "<filter name=\"NoIdentifier\" type=\"0\" relation=\"2\" variable=\"V\"/>"
      "<filter name=\"TwinA\" type=\"0\" relation=\"3\" variable=\"V\" id=\"4\"/>"
      "<filter name=\"TwinB\" type=\"0\" relation=\"4\" variable=\"V\" id=\"4\"/>"
      "<filter name=\"Deep\" type=\"1\" id=\"5\">" + NestedGroups(300) + "</filter>"
      "<filter name=\"Deepest storable\" type=\"1\" id=\"6\">" + NestedGroups(254) + "</filter>"
      "</rubric></ORVAFilters>");
  const std::string target = XmlStorageFile(m_hive, "target.xml", "<ORVAFilters nextid=\"1\"/>");
  const ToolRun run = RunOrvafilter({"filters", "copy", "--from", source, "--to", target, "--rubric", "CLIENTS"});
  EXPECT_NE(0, run.exitCode);
  for (const char* line : {"filter 0 \"NoIdentifier\" not copied: it has no identifier",
                           "filter 4 \"TwinA\" not copied: its identifier is shared with another filter",
                           "filter 4 \"TwinB\" not copied: its identifier is shared with another filter",
                           "filter 5 \"Deep\" not copied: it is deeper than 256 levels", "4 of 6 filters not copied"})
    EXPECT_NE(std::string::npos, run.err.find(line)) << line << "\n" << run.err;
  EXPECT_EQ(std::string::npos, run.err.find("Whole")) << run.err;
  EXPECT_EQ(std::string::npos, run.err.find("Deepest storable")) << run.err;
  EXPECT_EQ((std::vector<std::string>{"Whole", "Deepest storable"}), ListedNames(target));
}

// The hive holds no name of 1024 bytes or more, and reads a condition type it does not know
// as a test: the first copy is refused, the second comes back changed and is taken out again.
TEST_F(FiltersCommandTest, CopyLeavesOutWhatTheTargetCannotHold) {
  const std::string longName(1100, 'n');
  const std::string source = XmlStorageFile(
      m_hive, "source.xml",
      "<ORVAFilters nextid=\"9\"><rubric name=\"CLIENTS\">"
      "<filter name=\"Court\" type=\"0\" relation=\"1\" variable=\"V\" id=\"1\"/>"
      "<filter name=\"" + longName + "\" type=\"0\" relation=\"2\" variable=\"V\" id=\"2\"/>"
      "<filter name=\"Type 7\" type=\"7\" relation=\"3\" variable=\"V\" id=\"3\"/>"
      "</rubric></ORVAFilters>");
  const ToolRun run = RunOrvafilter({"filters", "copy", "--from", source, "--to", "registry:Autre", "--rubric", "CLIENTS"});
  EXPECT_NE(0, run.exitCode);
  EXPECT_NE(std::string::npos, run.err.find("filter 2 \"" + longName + "\" not copied: registry:Autre refused to save it"))
      << run.err;
  EXPECT_NE(std::string::npos,
            run.err.find("filter 3 \"Type 7\" not copied: it comes back changed from registry:Autre"))
      << run.err;
  EXPECT_NE(std::string::npos, run.err.find("the copy was removed")) << run.err;
  EXPECT_EQ((std::vector<std::string>{"Court"}), ListedNames("registry:Autre"));
}

// Ways the copy's target file, which opens and takes the copies, cannot be written at the end:
// a directory this user may only read (root may write it anyway), and a file size limit that
// the tool inherits, which holds for root too.
struct UnwritableTarget {
  const char* name;
  enum { kReadOnlyDirectory, kFileSizeLimit } way;
  int systemError;
};

const UnwritableTarget kUnwritableTargets[] = {
    {"ReadOnlyDirectory", UnwritableTarget::kReadOnlyDirectory, EACCES},
    {"FileSizeLimit", UnwritableTarget::kFileSizeLimit, EFBIG},
};

class CopyIntoAnUnwritableFileTest : public FiltersCommandTest, public testing::WithParamInterface<UnwritableTarget> {};

TEST_P(CopyIntoAnUnwritableFileTest, FailsWithTheSystemsReasonAndLeavesTheFile) {
  const UnwritableTarget& target = GetParam();
  if (target.way == UnwritableTarget::kReadOnlyDirectory && geteuid() == 0)
    GTEST_SKIP() << "root writes into a read-only directory";
  const auto readBytes = [](const std::string& file) {
    std::string bytes;
    const orva::Result read = ReadWholeFile(file, bytes);
    EXPECT_TRUE(read) << read.message;
    return bytes;
  };
  Save(*MakeTest("Actifs", "V", 0, 1), m_storage);
  // Names long enough that the copies outgrow the size limit, which the messages stay under.
  const std::string source = LongNamedFilters(m_hive, 4, 2000);
  const std::string directory = m_hive.Directory().File("target");
  ASSERT_EQ(0, mkdir(directory.c_str(), 0755));
  const std::string path = directory + "/filters.xml";
  // A file that this storage wrote before, so that its lock file is there too.
  const ToolRun first = RunOrvafilter({"filters", "copy", "--from", "registry:Gestion", "--to", "xml:" + path,
                                       "--rubric", "CLIENTS"});
  ASSERT_EQ(0, first.exitCode) << first.err;
  const std::string former = readBytes(path);
  ASSERT_FALSE(former.empty());

  ToolRun run;
  if (target.way == UnwritableTarget::kReadOnlyDirectory) {
    ASSERT_EQ(0, chmod(directory.c_str(), 0555));
    run = RunOrvafilter({"filters", "copy", "--from", source, "--to", "xml:" + path, "--rubric", "CLIENTS"});
    chmod(directory.c_str(), 0755);
  } else {
    const FileSizeLimit limit(4096);
    run = RunOrvafilter({"filters", "copy", "--from", source, "--to", "xml:" + path, "--rubric", "CLIENTS"});
  }
  EXPECT_NE(0, run.exitCode);
  EXPECT_NE(std::string::npos,
            run.err.find(path + ": cannot write the filter file: " + std::strerror(target.systemError)))
      << run.err;
  EXPECT_EQ(readBytes(path), former);
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) entries.push_back(entry.path().filename());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ((std::vector<std::string>{"filters.xml", "filters.xml-lock"}), entries);
}

// A registry target whose writes the disk refuses (a file size limit the tool inherits): each
// filter left out names the hive and the reason, not a guess about names.
TEST_F(FiltersCommandTest, CopyIntoARegistryThatCannotBeWrittenSaysWhyEachFilterIsNotSaved) {
  Save(*MakeTest("Actifs", "V", 0, 1), m_storage);
  const std::string source = LongNamedFilters(m_hive, 2, 900);
  ToolRun run;
  {
    const FileSizeLimit limit(4096);
    run = RunOrvafilter({"filters", "copy", "--from", source, "--to", "registry:Gestion", "--rubric", "CLIENTS"});
  }
  EXPECT_NE(0, run.exitCode);
  const std::string reason = "refused to save it: " + m_hive.HivePath() + ": cannot save a new filter: ";
  EXPECT_NE(std::string::npos, run.err.find(reason + "reading or writing the hive file failed")) << run.err;
  EXPECT_EQ(std::string::npos, run.err.find("cannot hold")) << run.err;
}

TEST_F(FiltersCommandTest, CopyIntoAFileWhoseLockCannotBeTakenSaysWhyEachFilterIsNotSaved) {
  Save(*MakeTest("Actifs", "V", 0, 1), m_storage);
  const std::string path = m_hive.Directory().File("filtres.xml");
  ASSERT_EQ(0, mkdir((path + "-lock").c_str(), 0755));
  const ToolRun run =
      RunOrvafilter({"filters", "copy", "--from", "registry:Gestion", "--to", "xml:" + path, "--rubric", "CLIENTS"});
  EXPECT_NE(0, run.exitCode);
  const std::string reason = path + ": cannot take the lock of the file: Is a directory";
  EXPECT_NE(std::string::npos, run.err.find("filter 1 \"Actifs\" not copied: xml:" + path + " refused to save it: " + reason))
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Tool, CopyIntoAnUnwritableFileTest, testing::ValuesIn(kUnwritableTargets),
                         [](const auto& info) { return std::string(info.param.name); });

struct ToolError {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // a part of what standard error says
};

const ToolError kToolErrors[] = {
    {"UnknownStorageKind", {"filters", "list", "--storage", "ini:x", "--rubric", "CLIENTS"},
     "unknown storage kind \"ini\""},
    {"ConnectionUriWithoutAServer",
     {"filters", "list", "--storage", "postgresql://orva:secret-word@localhost:1/filters", "--rubric", "CLIENTS"},
     "storage \"postgresql:...\": PostgreSQL: cannot connect: "},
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
     "/nonexistent-orva/filters.xml: No such file or directory"},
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
  TableDatabase database(Database::kPostgres);
  ORVA_REQUIRE_DATABASE(database);
  CPostgresFilterTable table;
  ASSERT_TRUE(table.Open(database.Location())) << table.LastFailure().message;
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
