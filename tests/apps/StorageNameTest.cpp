// The storage names of the database tables: "sqlite:PATH" and "postgres:CONNINFO" open the table
// storage over the named table, for the library and for `orvafilter filters`; an "xml:PATH" is
// UTF-8, and its failed Close says why.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "dictionary/Condition.h"
#include "apps/storagenames/StorageName.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/RunOrvafilter.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {

class TableStorageNamesTest : public testing::TestWithParam<Database> {
 protected:
  void SetUp() override { ORVA_REQUIRE_DATABASE(m_database); }
  std::string Name() const {
    return (GetParam() == Database::kSqlite ? "sqlite:" + m_directory.File("filters.db") : "postgres:" + m_database.Location());
  }

  TableDatabase m_database{GetParam()};
  TemporaryDirectory m_directory;
};

TEST_P(TableStorageNamesTest, OpensTheTableStorageThatTheToolLists) {
  // A rubric of this process keeps the filters apart from other tests in the shared default table.
  const std::string rubric = "NAMES_" + std::to_string(getpid());
  UINT id = 0;
  {
    StorageNameResult opened = OpenNamedStorage(Name());
    ASSERT_TRUE(opened) << opened.message;
    ASSERT_TRUE(opened.storage->SaveFilter(rubric.c_str(), id, MakeTest("Clients \xE0 Gen\xE8ve", "V", 0, 1).get()));
  }
  const ToolRun run = RunOrvafilter({"filters", "list", "--storage", Name(), "--rubric", rubric});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, std::to_string(id) + "\tClients \xC3\xA0 Gen\xC3\xA8ve\n");
  StorageNameResult opened = OpenNamedStorage(Name());
  ASSERT_TRUE(opened) << opened.message;
  EXPECT_TRUE(opened.storage->DeleteFilter(rubric.c_str(), id));
}

INSTANTIATE_TEST_SUITE_P(Databases, TableStorageNamesTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& info) { return DatabaseName(info.param); });

TEST(TableStorageNames, ErrorsNameTheProblemAndNeverTheConnectionString) {
  struct Case {
    const char* name;
    const char* message;
    const char* hidden;
  };
  const Case cases[] = {
      {"sqlite:", "names no PATH", nullptr},
      {"postgres:", "names no CONNINFO", nullptr},
      {"sqlite:/nonexistent-directory/filters.db", "cannot open the database", nullptr},
      {"postgres:host=/nonexistent-socket-dir password=secret-word", "cannot connect", "secret-word"},
      {"postgres:postgresql://orva:secret-word@[bad/filters", "malformed connection string", "secret-word"},
      {"postgres:postgresql://orva:secret%zzword@localhost/filters", "malformed connection string", "secret"},
      {"postgres:host=/tmp password='secret-word", "malformed connection string", "secret-word"},
      {"postgres://orva:secret-word@/filters?host=/nonexistent-socket-dir", "cannot connect", "secret-word"},
      {"postgresql://orva@/filters?host=/nonexistent-socket-dir", "cannot connect", "nonexistent-socket-dir"},
      {"postgres:host=/nonexistent-socket-dir sslmode=secret-mode", "cannot connect", "secret-mode"},
      {"postgresql:dbname=filters", "is a URI", nullptr},
  };
  for (const Case& c : cases) {
    const StorageNameResult opened = OpenNamedStorage(c.name);
    EXPECT_FALSE(opened) << c.name;
    EXPECT_NE(opened.message.find(c.message), std::string::npos) << opened.message;
    if (c.hidden) {
      EXPECT_EQ(opened.message.find(c.hidden), std::string::npos) << opened.message;
    }
  }
  EXPECT_NE(NamedStorageKinds().find("sqlite:PATH | postgres:CONNINFO | postgresql://URI"), std::string::npos)
      << NamedStorageKinds();
}

TEST(XmlStorageNames, AFileInAnAccentedFolderOpensAndAFailedCloseSaysWhy) {
  TemporaryDirectory directory;
  const std::string folder = directory.File("Dossier \xC3\xA9t\xC3\xA9");
  ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
  const std::string file = folder + "/filtres.xml";
  const std::string name = "xml:" + file;
  StorageNameResult opened = OpenNamedStorage(name);
  ASSERT_TRUE(opened) << opened.message;
  UINT id = 0;
  ASSERT_TRUE(opened.storage->SaveFilter("CLIENTS", id, MakeTest("Actifs", "V", 0, 1).get()));
  ASSERT_EQ(0, mkdir(file.c_str(), 0755));
  const orva::Result refused = CloseNamedStorage(*opened.storage, name);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.message,
            "storage \"" + name + "\" could not be written: " + file + ": cannot write the filter file: Is a directory");
  EXPECT_EQ(refused.systemError, EISDIR);
  ASSERT_EQ(0, rmdir(file.c_str()));
  const orva::Result closed = CloseNamedStorage(*opened.storage, name);
  EXPECT_TRUE(closed) << closed.message;
  EXPECT_FALSE(opened.storage->IsOpened());
}

// The test server's connection as a URI: "USER@/DATABASE?host=SOCKET-DIRECTORY&port=PORT".
std::string UriOf(const std::string& conninfo, const std::string& password, const std::string& database) {
  std::map<std::string, std::string> values;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr);
  for (const PQconninfoOption* option = options; option && option->keyword; ++option)
    if (option->val) values[option->keyword] = option->val;
  PQconninfoFree(options);
  return values["user"] + (password.empty() ? "" : ":" + password) + "@/" +
         (database.empty() ? values["dbname"] : database) + "?host=" + values["host"] + "&port=" + values["port"];
}

class PostgresUriTest : public testing::Test {
 protected:
  void SetUp() override { ORVA_REQUIRE_DATABASE(m_database); }
  TableDatabase m_database{Database::kPostgres};
};

TEST_F(PostgresUriTest, AUriOpensAfterThePrefixOrAsTheWholeName) {
  const std::string uri = UriOf(m_database.Location(), "secret-word", "");
  for (const std::string& name : {"postgres:postgresql://" + uri, "postgres:postgres://" + uri, "postgresql://" + uri,
                                  "postgres://" + uri}) {
    const StorageNameResult opened = OpenNamedStorage(name);
    EXPECT_TRUE(opened) << ShownStorageName(name) << ": " << opened.message;
  }
}

TEST_F(PostgresUriTest, TheServersRefusalQuotesNoValueOfTheName) {
  const std::string name = "postgres://" + UriOf(m_database.Location(), "secret-word", "no_such_database");
  const StorageNameResult opened = OpenNamedStorage(name);
  EXPECT_FALSE(opened);
  EXPECT_NE(opened.message.find("cannot connect: "), std::string::npos) << opened.message;
  EXPECT_NE(opened.message.find("does not exist"), std::string::npos) << "the reason stays: " << opened.message;
  for (const char* hidden : {"secret-word", "no_such_database"})
    EXPECT_EQ(opened.message.find(hidden), std::string::npos) << opened.message;

  const ToolRun run = RunOrvafilter({"filters", "list", "--storage", name, "--rubric", "CLIENTS"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("does not exist"), std::string::npos) << run.err;
  for (const char* hidden : {"secret-word", "no_such_database"}) {
    EXPECT_EQ(run.err.find(hidden), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find(hidden), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace orva::test
