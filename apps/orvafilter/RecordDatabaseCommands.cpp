// `orvafilter load` and `orvafilter sql`, and the database side of `eval`.
#include "apps/orvafilter/RecordDatabaseCommands.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/StoredFilter.h"
#include "apps/orvafilter/ThreadCount.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/RecordStream.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"
#include "platform/FileReading.h"
#include "relations/Clock.h"
#include "sql/FilterCompiler.h"
#include "sql/RecordDatabase.h"

namespace orvafilter {

namespace {

using namespace orva::sql;

// Loads the dictionary and finds its rubric `name`, or its only one when `name` is empty.
orva::Result FindRubric(DDictionary& dictionary, const std::string& path, const std::string& name, DRubric*& rubric) {
  if (DictionaryFileResult loaded = LoadDictionaryFile(path, dictionary); !loaded) return loaded;
  if (name.empty() && dictionary.GetRubricCount() == 1) rubric = dictionary.GetRubric(0);
  else rubric = dictionary.FindRubric(CString(orva::Utf8ToAnsi(name)));
  if (!rubric && name.empty()) return {false, path + " has several rubrics: give --rubric"};
  if (!rubric) return {false, path + " has no rubric \"" + name + "\""};
  return {};
}

// The mapping file at `path` over the defaults; nothing to read when `path` is empty.
orva::Result ReadMapping(CColumnMapping& mapping, const std::string& path) {
  return path.empty() ? orva::Result{} : mapping.ReadFile(path);
}

// "YYYY-MM-DD" as a real date; false otherwise.
bool ParseDate(const std::string& text, std::chrono::year_month_day& date) {
  int year = 0;
  unsigned month = 0, day = 0;
  char end = 0;
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &end) != 3) return false;
  date = {std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  return date.ok();
}

constexpr const char* kLoadOptions[] = {"--dictionary", "--data",    "--database", "--table",
                                        "--rubric",     "--mapping", "--threads"};

int RunLoad(std::span<const std::string> args) {
  const OptionsResult parsed = ParseOptions(args, {kLoadOptions, {}});
  if (!parsed) return Fail("load: " + parsed.message);
  const ParsedOptions& given = parsed.options;
  const std::string dictionaryPath = given.Value("--dictionary"), data = given.Value("--data"),
                    databaseName = given.Value("--database"), table = given.Value("--table"),
                    rubricName = given.Value("--rubric"), mappingPath = given.Value("--mapping");
  if (dictionaryPath.empty() || data.empty() || databaseName.empty() || table.empty())
    return Fail("load: give --dictionary, --data, --database and --table");
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (const orva::Result found = FindRubric(dictionary, dictionaryPath, rubricName, rubric); !found)
    return Fail("load: " + found.message);
  CColumnMapping mapping(*rubric);
  if (const orva::Result read = ReadMapping(mapping, mappingPath); !read) return Fail("load: " + read.message);
  orva::SRecordStreamOptions stream;
  if (const orva::Result threads = ReadThreadCount(given, stream.threads); !threads) return Fail("load: " + threads.message);
  // A file that cannot be read is told before a database is opened (and perhaps created).
  {
    orva::FileReader file;
    if (const orva::Result opened = file.Open(data); !opened) return Fail(opened.message);
  }
  std::unique_ptr<CRecordDatabase> database;
  if (SqlResult opened = OpenRecordDatabase(databaseName, database); !opened) return Fail("load: " + opened.message);
  // The file streams into the table: the blocks are parsed on the threads, inserted in order.
  orva::Result read;
  SqlResult inserted;
  std::int64_t loaded = 0;
  const SqlResult filled = database->Load(table, mapping, [&](const RecordBatchInsert& insert) -> SqlResult {
    read = orva::ReadRecordStream(data, *rubric, stream, nullptr, [&](orva::CRecordBlock& block) {
      loaded += block.Records().GetCount();
      inserted = insert(block.Records());
      return inserted;
    });
    return read;
  });
  // The file's own fault is its message; the database's, the command's.
  if (!read && inserted) return Fail(read.message);
  if (!filled) return Fail("load: " + filled.message);
  std::printf("%lld\n", static_cast<long long>(loaded));
  return 0;
}

constexpr const char* kSqlOptions[] = {"--dictionary", "--mapping", "--storage", "--rubric",
                                       "--filter",     "--id",      "--dialect", "--today"};

int RunSql(std::span<const std::string> args) {
  const OptionsResult parsed = ParseOptions(args, {kSqlOptions, {}});
  if (!parsed) return Fail("sql: " + parsed.message);
  const ParsedOptions& given = parsed.options;
  const std::string dictionaryPath = given.Value("--dictionary"), mappingPath = given.Value("--mapping"),
                    storage = given.Value("--storage"), rubricName = given.Value("--rubric"),
                    filterName = given.Value("--filter"), id = given.Value("--id"),
                    dialectName = given.Value("--dialect", "sqlite"), todayText = given.Value("--today");
  if (dictionaryPath.empty() || storage.empty() || rubricName.empty())
    return Fail("sql: give --dictionary, --storage and --rubric");
  if (filterName.empty() == id.empty()) return Fail("sql: give either --filter NAME or --id N");
  if (dialectName != "sqlite" && dialectName != "postgres") return Fail("sql: --dialect is sqlite or postgres");
  SCompileOptions options{dialectName == "sqlite" ? Dialect::eSqlite : Dialect::ePostgres, orva::ClockLocalToday()};
  if (!todayText.empty() && !ParseDate(todayText, options.today))
    return Fail("sql: --today \"" + todayText + "\" is not a date YYYY-MM-DD");
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (const orva::Result found = FindRubric(dictionary, dictionaryPath, rubricName, rubric); !found)
    return Fail("sql: " + found.message);
  CColumnMapping mapping(*rubric);
  if (const orva::Result read = ReadMapping(mapping, mappingPath); !read) return Fail("sql: " + read.message);
  StoredFilterResult stored = LoadStoredFilter(storage, *rubric, filterName, id);
  if (!stored) return Fail("sql: " + stored.message);
  const SCompiledFilter compiled = CompileFilter(*stored.filter, *rubric, *gDefaultRelationsArray, mapping, options);
  std::printf("%s\n", compiled.where.c_str());
  for (std::size_t i = 0; i < compiled.parameters.size(); ++i) {
    const SqlValue& value = compiled.parameters[i];
    std::string text;
    if (const auto* whole = std::get_if<std::int64_t>(&value)) text = std::to_string(*whole);
    else if (const auto* real = std::get_if<double>(&value)) text = std::to_string(*real);
    else if (const auto* utf8 = std::get_if<std::string>(&value)) text = "'" + *utf8 + "'";
    std::printf("%zu\t%s\n", i + 1, text.c_str());
  }
  if (!compiled.exact) std::printf("-- not exact: the rows it selects are tested in memory too\n");
  return 0;
}

const CommandRegistration kLoad({"load",
                                 "load --dictionary FILE --data CSV --database sqlite:PATH|postgres:CONNINFO --table T "
                                 "--rubric R [--mapping FILE] [--threads N]",
                                 "create a table of a rubric's records in a database and load a CSV file into it; "
                                 "--threads: how many threads read the file (default: the cores available)",
                                 RunLoad});
const CommandRegistration kSql({"sql",
                                "sql --dictionary FILE [--mapping FILE] --storage S --rubric R (--filter NAME | --id N) "
                                "[--dialect sqlite|postgres] [--today YYYY-MM-DD]",
                                "print the WHERE clause a stored filter compiles to, and its parameters",
                                RunSql});

}  // namespace

orva::Result SelectRecords(const std::string& databaseName, const std::string& table, const std::string& mappingPath,
                           const CCondition& filter, DRubric& rubric, CRecordSet& records) {
  CColumnMapping mapping(rubric);
  if (orva::Result read = ReadMapping(mapping, mappingPath); !read) return read;
  std::unique_ptr<CRecordDatabase> database;
  if (SqlResult opened = OpenRecordDatabase(databaseName, database); !opened) return opened;
  const SCompiledFilter compiled =
      CompileFilter(filter, rubric, *gDefaultRelationsArray, mapping, {database->GetDialect(), orva::ClockLocalToday()});
  return database->Select(table, mapping, compiled, records);
}

}  // namespace orvafilter
