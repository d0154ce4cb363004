// `orvafilter eval` run as a program: the records of a CSV file that a filter stored in a
// SQLite or PostgreSQL filter table matches, their count, and the errors that stop it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "hosts/PostgresFilterTable.h"
#include "hosts/SqliteFilterTable.h"
#include "storage/FilterTableStorage.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/RunOrvafilter.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {


// The block is zeroed before the copy, and strncpy stops one byte short of its end, so the text
// stays terminated even when it is too long for the block.
std::unique_ptr<CCondition> Contains(const char* variable, WORD relation, const char* text) {
  auto test = MakeTest("", variable, 0, relation);
  FillBlock(*test, [](int) { return 0; });
  std::strncpy(reinterpret_cast<char*>(test->m_param), text, kParamBlockSize - 1);
  return test;
}

// The value's bytes go to the start of the zeroed block, copied with memcpy so that nothing
// depends on the block's alignment.
std::unique_ptr<CCondition> Greater(const char* variable, LONG value) {
  auto test = MakeTest("", variable, 0, kInt32Greater);
  FillBlock(*test, [](int) { return 0; });
  std::memcpy(test->m_param, &value, sizeof value);
  return test;
}

// The test saves filters in its own process through m_storage, and the tool, a separate process,
// finds them through m_storageName. Both must therefore lead to the same table, which SetUp
// arranges for each database.
class EvalCommandTest : public testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    ORVA_REQUIRE_DATABASE(m_database);
    // The PostgreSQL storage name reaches the default table, shared by the tests that run at
    // the same time: a rubric of its own keeps this test's filters apart.
    m_rubric = "CLIENTS_" + std::to_string(getpid());
    // NAME and CITY have different type numbers, which is why the tests use kTextContains for the
    // one and kText2Contains for the other.
    Write("dictionary.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dictionary>\n  <rubric name=\"" + m_rubric +
              "\">\n"
              "    <variable name=\"NAME\" type=\"0\" capacity=\"21\"/>\n"
              "    <variable name=\"CITY\" type=\"9\" capacity=\"21\"/>\n"
              "    <variable name=\"AMOUNT\" type=\"1\"/>\n  </rubric>\n</dictionary>\n");
    // The files are UTF-8 while the filters are saved with single-byte accents: "Gen\xC3\xA8ve"
    // here has to match "Gen\xE8ve" in a filter. The last name holds a comma and so must be
    // quoted, on output as well.
    Write("clients.csv", "NAME,CITY,AMOUNT\nDupont,Gen\xC3\xA8ve,100\nMartin,Lausanne,2500\n\"M\xC3\xBCller, SA\",Gen\xC3\xA8ve,7000\n");
    if (GetParam() == Database::kSqlite) {
      m_storageName = "sqlite:" + m_directory.File("filters.db");
      auto table = std::make_unique<CSqliteFilterTable>();
      ASSERT_TRUE(table->Open(m_directory.File("filters.db"))) << table->LastFailure().message;
      m_table = std::move(table);
    } else {
      m_storageName = "postgres:" + m_database.Location();
      auto table = std::make_unique<CPostgresFilterTable>();
      ASSERT_TRUE(table->Open(m_database.Location())) << table->LastFailure().message;
      m_table = std::move(table);
    }
    m_storage.Open(m_table.get());
  }

  // Deletes the first filter of the rubric until none is left or a deletion fails; the index stays
  // 0 because the remaining filters move up. A PostgreSQL table outlives the test, so leftovers
  // would stay in it. m_table is null when SetUp stopped before the table was opened.
  void TearDown() override {
    CString name;
    UINT id = 0;
    while (m_table && m_storage.EnumFilters(0, m_rubric.c_str(), name, id) && m_storage.DeleteFilter(m_rubric.c_str(), id)) {
    }
  }

  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the tool is started on it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(m_directory.File(name)) << text; }

  // A filter whose second and later children join with `conj`.
  UINT Save(const char* name, std::initializer_list<CCondition*> children, int conj = CCondition::eAnd) {
    // Callers release their children into the list, and the group made of them is gone on return:
    // later steps know the filter only by the identifier that SaveFilter puts in `id`.
    auto filter = MakeGroup(name, conj, children);
    UINT id = 0;
    EXPECT_TRUE(m_storage.SaveFilter(m_rubric.c_str(), id, filter.get()));
    return id;
  }

  // `data` is a file name within the test's directory. `extra` comes last and carries what selects
  // the filter, so that a case can also leave the selection out.
  ToolRun Eval(std::vector<std::string> extra, const std::string& data = "clients.csv") {
    std::vector<std::string> args{"eval", "--dictionary", m_directory.File("dictionary.xml"), "--data",
                                  m_directory.File(data), "--storage", m_storageName, "--rubric", m_rubric};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunOrvafilter(args);
  }

  // GoogleTest sets the parameter before it constructs the fixture, so GetParam can be used in
  // this initializer.
  TableDatabase m_database{GetParam()};
  TemporaryDirectory m_directory;
  std::string m_rubric;
  std::string m_storageName;
  // Declared before m_storage, which is opened on this table's bare pointer, so that the table is
  // destroyed after it.
  std::unique_ptr<CDatabaseFilterTable> m_table;
  CFilterTableStorage m_storage;
};

TEST_P(EvalCommandTest, PrintsTheMatchingRecordsOrTheirCount) {
  // Only the third record passes both tests: Dupont is in Gen\xE8ve with 100, and Martin has 2500
  // but is in Lausanne.
  Save("Gen\xE8ve riches", {Contains("CITY", kText2Contains, "Gen\xE8ve").release(), Greater("AMOUNT", 1000).release()});
  // Joined by "or", the tests take one record each, M\xFCller by 7000 > 5000 and Dupont by name,
  // hence the count of 2 below.
  const UINT either = Save("Gros ou Dupont",
                           {Greater("AMOUNT", 5000).release(), Contains("NAME", kTextContains, "Dup").release()},
                           CCondition::eOr);
  // The name is given in UTF-8 although it was saved with the single byte 0xE8, so the tool has to
  // convert one of them before it compares.
  ToolRun run = Eval({"--filter", "Gen\xC3\xA8ve riches"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "NAME,CITY,AMOUNT\n\"M\xC3\xBCller, SA\",Gen\xC3\xA8ve,7000\n");
  run = Eval({"--id", std::to_string(either), "--count"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "2\n");
}

TEST_P(EvalCommandTest, RefusesWhatItCannotEvaluate) {
  // The first of two filters that share a name. Its identifier still selects it alone, so the
  // cases that use it get past the choice of the filter and fail on their records.
  const std::string doublon = std::to_string(Save("Doublon", {Greater("AMOUNT", 1).release()}));
  Save("Doublon", {Greater("AMOUNT", 2).release()});
  std::filesystem::create_directory(m_directory.File("folder"));
  Write("bad.csv", "NAME,CITY,AMOUNT\nDupont,Gen\xC3\xA8ve,beaucoup\n");
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    std::string data;
    std::string message;
    int exitCode;  // 2 for a wrong command line, 1 for a failure while working
  };
  // The identifier must be plain digits within 32 bits: " 1" and "+1" are forms that strtoul would
  // accept, and 4294967296 is 2^32, one more than the largest UINT.
  const Case cases[] = {
      {"unknown filter", {"--filter", "Absent"}, "clients.csv", "no filter named \"Absent\"", 1},
      {"unknown identifier", {"--id", "999999"}, "clients.csv", "has no filter 999999", 1},
      {"bad identifier", {"--id", "12x"}, "clients.csv", "is not a filter identifier", 2},
      {"identifier after a space", {"--id", " 1"}, "clients.csv", "--id \" 1\" is not a filter identifier", 2},
      {"identifier with a sign", {"--id", "+1"}, "clients.csv", "is not a filter identifier", 2},
      {"identifier beyond 32 bits", {"--id", "4294967296"}, "clients.csv", "is not a filter identifier", 2},
      {"two filters of one name", {"--filter", "Doublon"}, "clients.csv", "several filters are named", 1},
      {"records in a directory", {"--id", doublon}, "folder", "folder: cannot read the file: Is a directory", 1},
      {"missing records", {"--id", doublon}, "absent.csv",
       "absent.csv: cannot read the file: No such file or directory", 1},
      {"bad cell", {"--id", doublon}, "bad.csv", "bad.csv:2", 1},
      {"neither filter nor identifier", {}, "clients.csv", "either --filter NAME or --id N", 2},
  };
  for (const Case& c : cases) {
    const ToolRun run = Eval(c.extra, c.data);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    // Holds for failures among the records too: a caller that reads standard output never takes a
    // header or a partial result for an answer in these cases.
    EXPECT_EQ(run.out, "") << c.name;
  }
  // Eval always passes m_rubric, so the command line is written out here to name a rubric that the
  // dictionary lacks.
  const ToolRun run = RunOrvafilter({"eval", "--dictionary", m_directory.File("dictionary.xml"), "--data",
                                     m_directory.File("clients.csv"), "--storage", m_storageName, "--rubric",
                                     "NOPE", "--id", "1"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("no rubric \"NOPE\""), std::string::npos) << run.err;
}

// The dictionary lost a variable since the filter was saved: its test matches no record, the
// others are evaluated, and a warning names the variable and the filter; --strict refuses.
TEST_P(EvalCommandTest, ATestOfAVariableTheRubricLacksMatchesNoRecord) {
  auto phone = Contains("PHONE", kTextContains, "022");
  phone->SetName("T\xE9l\xE9phone", 0);
  // With "or", the lost test does not stop the other one: the record with 7000 still passes AMOUNT
  // > 5000, so the count is 1.
  const UINT id = Save("Gros ou t\xE9l\xE9phone", {Greater("AMOUNT", 5000).release(), phone.release()}, CCondition::eOr);
  const std::string warning = "filter " + std::to_string(id) +
                              " \"Gros ou t\xC3\xA9l\xC3\xA9phone\": the test \"T\xC3\xA9l\xC3\xA9phone\" matches no "
                              "record: the variable \"PHONE\" is not in rubric \"" + m_rubric + "\"";
  ToolRun run = Eval({"--id", std::to_string(id), "--count"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "1\n");
  EXPECT_EQ(run.err, "orvafilter: warning: eval: " + warning + "\n");
  // The same sentence becomes the error: the "warning: " prefix goes, the exit code is 1 and no
  // record is written.
  run = Eval({"--id", std::to_string(id), "--strict"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "orvafilter: eval: " + warning + "\n");
}

// What eval writes, eval reads back unchanged: a record of every value type, with the empty
// values, the extremes and the non-finite reals.
TEST_P(EvalCommandTest, ItsOutputReadsBackUnchanged) {
  // One variable of the generated dictionary: its type number, its capacity (an empty one leaves
  // the attribute out) and its cell in each of the three rows. The first row is empty throughout.
  struct Column {
    const char* type;
    const char* capacity;
    const char* values[3];
  };
  const Column columns[] = {
      {"0", "8", {"", "a,\"b\"", "\xC3\xA9t\xC3\xA9"}},
      {"7", "3", {"", "abc", "\n"}},
      {"9", "4", {"", "x", "\xE2\x82\xAC"}},
      {"24", "5", {"", "Zoe", "\"\""}},
      {"21", "", {"", "z", "\xC3\xBF"}},
      {"1", "", {"", "-2147483648", "2147483647"}},
      {"13", "", {"", "-128", "127"}},
      {"14", "", {"", "255", "0"}},
      {"15", "", {"", "-32768", "32767"}},
      {"16", "", {"", "65535", "1"}},
      {"18", "", {"", "4294967295", "0"}},
      {"22", "", {"", "-1", "7"}},
      {"26", "", {"", "-9223372036854775808", "9223372036854775807"}},
      {"27", "", {"", "18446744073709551615", "0"}},
      {"2", "", {"", "nan", "-1.7976931348623157e+308"}},
      {"23", "", {"", "inf", "3.4028235e+38"}},
      {"12", "", {"", "-2147483.648", "0.001"}},
      {"20", "", {"", "-922337203685.4775808", "922337203685.4775807"}},
      {"29", "", {"", "-922337203685477.5808", "922337203685477.5807"}},
      {"6", "", {"", "1", "0"}},
      {"19", "", {"", "0", "1"}},
      {"4", "", {"", "0000-00-00", "9999-12-31"}},
      {"5", "", {"", "23:59:59.99", "00:00:00"}},
      {"28", "", {"", "-9223372036854775808", "9999-12-31T23:59:59"}},
      {"30", "", {"", "{00000000-0000-0000-0000-000000000000}", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"}},
  };
  std::string dictionary = "<dictionary><rubric name=\"" + m_rubric + "\">";
  std::string csv;
  for (std::size_t i = 0; i < std::size(columns); ++i) {
    dictionary += "<variable name=\"V" + std::to_string(i) + "\" type=\"" + columns[i].type + "\"" +
                  (*columns[i].capacity ? std::string(" capacity=\"") + columns[i].capacity + "\"" : "") + "/>";
    csv += (i ? ",V" : "V") + std::to_string(i);
  }
  for (int row = 0; row < 3; ++row) {
    csv += "\n";
    for (std::size_t i = 0; i < std::size(columns); ++i) {
      const std::string value = columns[i].values[row];
      // A cell with a comma, a quote or a line feed is quoted and its quotes are doubled: a,"b"
      // becomes "a,""b""", and a value of two quotes becomes six.
      const bool quoted = value.find_first_of(",\"\n") != std::string::npos;
      std::string cell;
      for (const char c : value) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
      csv += (i ? "," : "") + (quoted ? "\"" + cell + "\"" : cell);
    }
  }
  Write("types.xml", dictionary + "</rubric></dictionary>");
  Write("types.csv", csv + "\n");
  // A group without children matches every record, so the whole table passes through the tool.
  const UINT every = Save("Tout", {});
  const auto eval = [&](const std::string& data) {
    return RunOrvafilter({"eval", "--dictionary", m_directory.File("types.xml"), "--data", m_directory.File(data),
                          "--storage", m_storageName, "--rubric", m_rubric, "--id", std::to_string(every)});
  };
  // The first output is compared with the second, not with types.csv, since the tool may write a
  // value in another form than the one it read. The line count at the end shows that no row was
  // lost on the way.
  const ToolRun first = eval("types.csv");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  Write("written.csv", first.out);
  const ToolRun second = eval("written.csv");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 4 + 1) << first.out;  // the header, 3 rows, a line feed in a cell
}

TEST_P(EvalCommandTest, AnUnknownFilterNeverRepeatsThePassword) {
  if (GetParam() == Database::kSqlite) GTEST_SKIP() << "a file name holds no password";
  // Added to the connection string as one more setting. The run must still get as far as looking
  // for the filter, because the message under test is the one that names the storage.
  m_storageName += " password=secret-word";
  const ToolRun run = Eval({"--id", "999999"});
  EXPECT_NE(run.exitCode, 0);
  // The storage is named by its kind alone, with "..." in place of the whole location.
  EXPECT_NE(run.err.find("has no filter 999999 in postgres:..."), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("secret-word"), std::string::npos) << run.err;
}

// Runs each test once per database and puts the database's name in the test's name, so that a
// failure shows which one it concerns.
INSTANTIATE_TEST_SUITE_P(Databases, EvalCommandTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& info) { return DatabaseName(info.param); });

}  // namespace
}  // namespace orva::test
