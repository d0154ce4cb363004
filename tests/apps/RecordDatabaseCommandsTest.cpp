// `orvafilter load`, `sql` and `eval --database` run as programs: the sample records loaded into
// SQLite and PostgreSQL give the same matches as the CSV file, the clause holds no value, and
// the errors that stop the commands.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "dictionary/Condition.h"
#include "storage/FilterXMLStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/RunOrvafilter.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {

// Runs load, sql and eval as programs against SQLite and PostgreSQL and compares what they print
// with the results for the same records read from a CSV file. The sample command writes the
// records, while the filter is built in this process as a tree of conditions and saved as XML for
// the programs to read. A load must come before any eval on the table, and later loads test what
// happens to rows already there. The suites with a database run once for each kind; the error
// cases at the end are run once each.
constexpr WORD kInt32Equal = 3;
constexpr WORD kCurrencyGreaterOrEqual = 147;
constexpr WORD kDateFromToday = 129;

// Has to stay above kErrorCases, whose initializer copies it: objects of one source file are
// initialized in the order of their definitions. The macro must be a string literal, as it is
// joined to the one after it.
const std::string kDictionary = ORVA_SOURCE_DIR "/samples/dictionary.xml";

// `count` sample records of the bundled dictionary in `directory`/generated/orders.csv.
void WriteSampleRecords(const TemporaryDirectory& directory, int count) {
  // The copy lets `sample` work in the temporary directory instead of the source tree. copy_file
  // throws when the target exists, so a directory can be used here only once.
  std::filesystem::copy_file(kDictionary, directory.File("dictionary.xml"));
  const ToolRun sample = RunOrvafilter({"sample", "--samples", directory.Path(), "--count", std::to_string(count)});
  // ASSERT_EQ returns from the function it stands in, which is why this helper returns void.
  ASSERT_EQ(sample.exitCode, 0) << sample.err;
}

// Gives each test a table database of the tested kind, a directory with 1500 records in a CSV
// file, and a filter named "Anciennes" in an XML file. The table is not loaded here; each test
// that needs it runs `load` itself.
class RecordDatabaseCommandsTest : public testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    ORVA_REQUIRE_DATABASE(m_database);
    // The load tests expect this number back as "1500", so the two must change together.
    WriteSampleRecords(m_directory, 1500);
    m_data = m_directory.File("generated/orders.csv");
    m_storage = "xml:" + m_directory.File("filters.xml");
    m_databaseName = (GetParam() == Database::kSqlite ? "sqlite:" : "postgres:") + m_database.Location();

    // (État = 3 et Montant >= 5000) ou Ville contient "gen", et Date de "Plus d'un an".
    auto delivered = MakeTest("", "STATUS", 0, kInt32Equal);
    // The first element of the parameter is the status 3 and the others are 0.
    FillBlock(*delivered, [](int i) { return i == 0 ? 3 : 0; });
    auto large = MakeTest("", "AMOUNT", 0, kCurrencyGreaterOrEqual);
    // Clears the parameter before the amount is copied over its start; in the other order the
    // amount would be wiped.
    FillBlock(*large, [](int) { return 0; });
    // The amount is given in hundredths: 5000.00 is 500000.
    const long long cents = 500000;
    std::memcpy(large->m_param, &cents, sizeof cents);
    auto city = MakeTest("", "CITY", 0, kText2Contains);
    FillBlock(*city, [](int) { return 0; });
    // Copies the three letters and the terminating zero over the start of the cleared parameter.
    std::strcpy(reinterpret_cast<char*>(city->m_param), "gen");
    auto old = MakeTest("", "ORDER_DATE", 0, kDateFromToday);
    // Twelve months back from today. With --today 2026-12-25 the clause's parameter is 20251225,
    // which a test below looks for.
    FillBlock(*old, [](int i) { return i == 0 ? 12 : 0; });
    // Each release() gives the condition up to the group it goes into, so that a unique_ptr here
    // does not delete it as well. The inner group joins status and amount with "and", and this one
    // adds the city with "or".
    auto either = MakeGroup("", CCondition::eOr, {MakeGroup("", CCondition::eAnd, {delivered.release(), large.release()}).release(),
                                                  city.release()});
    auto filter = MakeGroup("Anciennes", CCondition::eAnd, {either.release(), old.release()});
    CFilterXMLStorage storage;
    // A variable that can be changed, because data() must give a pointer to non-const characters
    // for Open.
    std::string path = m_directory.File("filters.xml");
    ASSERT_TRUE(storage.Open(path.data()));
    UINT id = 0;
    ASSERT_TRUE(storage.SaveFilter(CString("ORDERS"), id, filter.get()));
    // Closes the storage before another process opens the file.
    storage.Close();
  }

  // `source` says where the records come from, either --data or --database with --table. The rest
  // of the command line stays the same, so two outputs can differ only because of the source.
  ToolRun Eval(const std::vector<std::string>& source, bool count) {
    std::vector<std::string> args{"eval", "--dictionary", kDictionary, "--storage", m_storage, "--rubric", "ORDERS",
                                  "--filter", "Anciennes"};
    args.insert(args.end(), source.begin(), source.end());
    if (count) args.push_back("--count");
    return RunOrvafilter(args);
  }

  TableDatabase m_database{GetParam()};
  TemporaryDirectory m_directory;
  std::string m_data, m_storage, m_databaseName;
};

TEST_P(RecordDatabaseCommandsTest, TheDatabaseGivesTheRecordsOfTheFile) {
  const ToolRun load = RunOrvafilter({"load", "--dictionary", kDictionary, "--data", m_data, "--database",
                                      m_databaseName, "--table", m_database.TableName()});
  ASSERT_EQ(load.exitCode, 0) << load.err;
  EXPECT_EQ(load.out, "1500\n");

  const ToolRun fromFile = Eval({"--data", m_data}, false);
  const ToolRun fromDatabase = Eval({"--database", m_databaseName, "--table", m_database.TableName()}, false);
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  ASSERT_EQ(fromDatabase.exitCode, 0) << fromDatabase.err;
  // Compares the whole output, so the header, the order of the records and the spelling of each
  // value must agree too.
  EXPECT_EQ(fromDatabase.out, fromFile.out);
  const ToolRun counted = Eval({"--database", m_databaseName, "--table", m_database.TableName()}, true);
  // A count strictly between 0 and 1500 shows that the filter picks some records and leaves
  // others, so the comparison above was not between two empty or two complete lists.
  EXPECT_GT(std::stoi(counted.out), 0);
  EXPECT_LT(std::stoi(counted.out), 1500);

  const ToolRun again = RunOrvafilter({"load", "--dictionary", kDictionary, "--data", m_data, "--database",
                                       m_databaseName, "--table", m_database.TableName()});
  EXPECT_EQ(again.exitCode, 1) << "a second load does not add the records twice";
  // The refused load must also leave the table alone, so the count is taken again and has to be
  // the same.
  EXPECT_EQ(std::stoi(Eval({"--database", m_databaseName, "--table", m_database.TableName()}, true).out),
            std::stoi(counted.out));
}

// A table loaded again: refused as it is, replaced with --replace, followed by the records
// once more with --append, whose rows come after the table's own.
TEST_P(RecordDatabaseCommandsTest, ALoadReplacesOrAppendsOnlyWhenAsked) {
  // Runs the same load each time, with only the extra options changing, over one table that keeps
  // its rows from call to call. The order of the calls below therefore matters.
  const auto load = [&](std::vector<std::string> extra) {
    std::vector<std::string> args{"load", "--dictionary", kDictionary, "--data", m_data, "--database", m_databaseName,
                                  "--table", m_database.TableName()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunOrvafilter(args);
  };
  const std::vector<std::string> fromTable = {"--database", m_databaseName, "--table", m_database.TableName()};
  ASSERT_EQ(load({}).exitCode, 0);
  // The output after a single load, against which the later states of the table are compared.
  const ToolRun once = Eval(fromTable, false);
  ASSERT_EQ(once.exitCode, 0) << once.err;
  const ToolRun again = load({});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("orvafilter: load: "), std::string::npos) << again.err;
  const ToolRun replaced = load({"--replace"});
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
  EXPECT_EQ(replaced.out, "1500\n");
  // The same output as after one load shows that the old rows went: had they stayed, each match
  // would appear twice.
  EXPECT_EQ(Eval(fromTable, false).out, once.out);

  const ToolRun appended = load({"--append"});
  EXPECT_EQ(appended.exitCode, 0) << appended.err;
  // Prints the number of records this run added, not the 3000 the table now holds.
  EXPECT_EQ(appended.out, "1500\n");
  // The header, then the matching records twice over, in that order.
  const std::string records = once.out.substr(once.out.find('\n') + 1);
  // If one load printed a header and the matches A and B, the output now has to be the header, A,
  // B, A, B.
  EXPECT_EQ(Eval(fromTable, false).out, once.out + records);

  const ToolRun both = load({"--replace", "--append"});
  // Status 2 marks a wrong command line, unlike the status 1 of the load refused above.
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.err.find("load: give --replace or --append, not both"), std::string::npos) << both.err;
}

TEST_P(RecordDatabaseCommandsTest, TheClauseBindsEveryValue) {
  const char* dialect = GetParam() == Database::kSqlite ? "sqlite" : "postgres";
  const ToolRun sql = RunOrvafilter({"sql", "--dictionary", kDictionary, "--storage", m_storage, "--rubric", "ORDERS",
                                     "--filter", "Anciennes", "--dialect", dialect, "--today", "2026-12-25"});
  ASSERT_EQ(sql.exitCode, 0) << sql.err;
  // The first line alone is the clause. The parameters come on the lines after it, so a value
  // found there does not count against the clause.
  const std::string clause = sql.out.substr(0, sql.out.find('\n'));
  // Looks for capitals although the filter was saved with "gen", because the parameter is printed
  // as 'GEN'.
  EXPECT_EQ(clause.find("GEN"), std::string::npos) << clause;
  EXPECT_EQ(clause.find("500000"), std::string::npos) << clause;
  // The given today less 12 months, written as one number. The tab and the line end around it make
  // sure it is the whole value of a parameter.
  EXPECT_NE(sql.out.find("\t20251225\n"), std::string::npos) << "a year before the given today:\n" << sql.out;
  EXPECT_NE(sql.out.find("\t'GEN'\n"), std::string::npos) << sql.out;
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordDatabaseCommandsTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& info) { return DatabaseName(info.param); });

// Texts as long as their fields take (a fixed text with no zero byte, the others up to their
// terminator, as the CSV reader reads them) and reals of -0 go through `load` and come back from
// `eval --database` as `eval --data` prints them.
class FullWidthRecordsTest : public testing::TestWithParam<Database> {
 protected:
  TableDatabase m_database{GetParam()};
  TemporaryDirectory m_directory;
};

TEST_P(FullWidthRecordsTest, LoadAndEvalKeepTheLongestTextsAndTheSignOfZero) {
  ORVA_REQUIRE_DATABASE(m_database);
  const std::string data = m_directory.File("orders.csv");
  const std::string header =
      "ORDER_NO,ORDER_ID,CUSTOMER,CITY,ARTICLE,NOTE,GRADE,ORDER_DATE,ORDER_TIME,CREATED,PAID,URGENT,QUANTITY,LINES,"
      "PRIORITY,STORAGE_TEMP,STOCK_DELTA,WAREHOUSE,BALANCE,SERIAL,WEIGHT,VOLUME,DISCOUNT,EXCHANGE_RATE,AMOUNT,"
      "QUARTER_QTY[0],QUARTER_QTY[1],QUARTER_QTY[2],QUARTER_QTY[3],STATUS\n";
  // The columns from ARTICLE to SERIAL, the same in both records, with a note of 60 characters. It
  // ends in a comma, so the next text added is the WEIGHT.
  const std::string rest = ",A6019029," + std::string(60, 'n') +
                           ",C,2025-11-01,08:34:15.64,2025-01-08T10:08:49,0,1,228,17,7,-6,-340,6,206452900,1,";
  // Customer and city have 40 and 30 characters here and one less each in the second record. The
  // negative zero is the weight here and the volume there.
  const std::string full = "100000,{72BCF8A1-322F-453D-9F91-7E34C63416E3}," + std::string(40, 'c') + "," +
                           std::string(30, 'v') + rest + "-0,28.1,26.66,1.9792229,8368.51,1,2,3,4,4\n";
  const std::string shorter = "100001,{EFBFE7F2-B493-466C-AF17-29F8B7EE15C2}," + std::string(39, 'c') + "," +
                              std::string(29, 'v') + rest + "0,-0,0,1,1,1,2,3,4,2\n";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before `load` reads it.
  std::ofstream(data) << header << full << shorter;
  // A filter of an empty group: every record.
  const std::string storage = "xml:" + m_directory.File("filters.xml");
  {
    CFilterXMLStorage filters;
    std::string path = m_directory.File("filters.xml");
    ASSERT_TRUE(filters.Open(path.data()));
    UINT id = 0;
    // The unique_ptr returned by MakeGroup lives until the end of the whole expression, so the
    // pointer from get() is valid during the call.
    ASSERT_TRUE(filters.SaveFilter(CString("ORDERS"), id, MakeGroup("Tous", CCondition::eAnd, {}).get()));
    filters.Close();
  }
  const std::string database = (GetParam() == Database::kSqlite ? "sqlite:" : "postgres:") + m_database.Location();
  const ToolRun load = RunOrvafilter({"load", "--dictionary", kDictionary, "--data", data, "--database", database,
                                      "--table", m_database.TableName()});
  ASSERT_EQ(load.exitCode, 0) << load.err;
  EXPECT_EQ(load.out, "2\n");
  const auto eval = [&](const std::vector<std::string>& source) {
    std::vector<std::string> args{"eval", "--dictionary", kDictionary, "--storage", storage, "--rubric", "ORDERS",
                                  "--filter", "Tous"};
    args.insert(args.end(), source.begin(), source.end());
    return RunOrvafilter(args);
  };
  const ToolRun fromFile = eval({"--data", data});
  const ToolRun fromDatabase = eval({"--database", database, "--table", m_database.TableName()});
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  ASSERT_EQ(fromDatabase.exitCode, 0) << fromDatabase.err;
  // Looks for the full city in the file's output first, since the comparison at the end would also
  // hold if both outputs had cut it alike.
  EXPECT_NE(fromFile.out.find(std::string(30, 'v')), std::string::npos) << fromFile.out;
  EXPECT_NE(fromFile.out.find(",A6019029,"), std::string::npos) << fromFile.out;
  EXPECT_NE(fromFile.out.find("-0"), std::string::npos) << fromFile.out;
  EXPECT_EQ(fromDatabase.out, fromFile.out);
}

INSTANTIATE_TEST_SUITE_P(Databases, FullWidthRecordsTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& info) { return DatabaseName(info.param); });

// One failing command line. "{dir}" in an argument or in the message stands for the test's
// temporary directory, whose path is known only at run time.
struct CommandErrorCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // the first line of standard error
  int exitCode;         // 2 for a wrong command line, 1 for a failure while working
};

// Each case gives what the commands check before the fault it is about. The date 2026-02-30, for
// example, has the right form but names no day, and it is reported although the storage beside it
// was never written.
const CommandErrorCase kErrorCases[] = {
    {"LoadNeedsATable", {"load", "--dictionary", kDictionary, "--data", "x.csv", "--database", "sqlite:x.db"},
     "orvafilter: load: give --dictionary, --data, --database and --table\n", 2},
    {"LoadRefusesAnUnknownDatabase",
     {"load", "--dictionary", kDictionary, "--data", "{dir}/generated/orders.csv", "--database", "mysql:x", "--table", "t"},
     "orvafilter: load: \"mysql\" is not sqlite:PATH or postgres:CONNINFO\n", 1},
    {"LoadRefusesAQuotedTableName",
     {"load", "--dictionary", kDictionary, "--data", "{dir}/generated/orders.csv", "--database", "sqlite:{dir}/r.db",
      "--table", "t\"; DROP TABLE x; --"},
     "orvafilter: load: \"t\"; DROP TABLE x; --\" is not a valid table name\n", 1},
    {"SqlRefusesABadToday",
     {"sql", "--dictionary", kDictionary, "--storage", "xml:{dir}/none.xml", "--rubric", "ORDERS", "--id", "1",
      "--today", "2026-02-30"},
     "orvafilter: sql: --today \"2026-02-30\" is not a date YYYY-MM-DD\n", 2},
    {"SqlRefusesAMappingThatIsADirectory",
     {"sql", "--dictionary", kDictionary, "--mapping", "{dir}", "--storage", "xml:{dir}/none.xml", "--rubric", "ORDERS",
      "--id", "1"},
     "orvafilter: sql: {dir}: cannot read the file: Is a directory\n", 1},
    {"EvalNeedsOneSource",
     {"eval", "--dictionary", kDictionary, "--storage", "xml:{dir}/none.xml", "--rubric", "ORDERS", "--id", "1"},
     "orvafilter: eval: give either --data CSV or --database D\n", 2},
};

class CommandErrorTest : public testing::TestWithParam<CommandErrorCase> {};

TEST_P(CommandErrorTest, SaysWhatIsWrong) {
  TemporaryDirectory directory;
  // Three records are enough: the cases need the CSV file to exist, not to have many rows.
  WriteSampleRecords(directory, 3);
  // Replaces the first "{dir}" only, 5 being its length, and returns a text without one as it is.
  const auto inDirectory = [&directory](std::string text) {
    if (const std::size_t at = text.find("{dir}"); at != std::string::npos) text.replace(at, 5, directory.Path());
    return text;
  };
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) arg = inDirectory(arg);
  const ToolRun run = RunOrvafilter(args);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  // Takes the first line with its line end and ignores what follows. If standard error has no line
  // end, npos + 1 wraps to 0, the text taken is empty and the comparison fails.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), inDirectory(GetParam().message)) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandErrorTest, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
