// `orvafilter load` and `orvafilter sql`, and the database side of `eval`.
#include "apps/orvafilter/RecordDatabaseCommands.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/CommonOptions.h"
#include "apps/orvafilter/FilterIdentifier.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/OutputFormat.h"
#include "apps/orvafilter/Progress.h"
#include "apps/orvafilter/StandardStreams.h"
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
using orva::SqlDialect;

// Loads the dictionary and finds its rubric `name`, or its only one when `name` is empty.
orva::Result FindRubric(DDictionary& dictionary, const std::string& path, const std::string& name, DRubric*& rubric) {
  // A dictionary that does not load ends the search with the loader's own message, before any
  // rubric is looked up.
  if (orva::Result loaded = LoadDictionaryFile(path, dictionary); !loaded) return loaded;
  // The shortcut for an empty name applies to exactly one rubric; otherwise the name, even an
  // empty one, goes through FindRubric. Names come in as UTF-8 and are converted to the ANSI text
  // that the dictionary is searched with.
  if (name.empty() && dictionary.GetRubricCount() == 1) rubric = dictionary.GetRubric(0);
  else rubric = dictionary.FindRubric(CString(orva::Utf8ToAnsi(name)));
  if (!rubric && name.empty()) return {false, path + " has several rubrics: give --rubric"};
  if (!rubric) return {false, path + " has no rubric \"" + name + "\""};
  return {};
}

// The mapping file at `path` over the defaults; nothing to read when `path` is empty.
orva::Result ReadMapping(CColumnMapping& mapping, const std::string& path) {
  // Without a path the mapping stays as it was constructed from the rubric, and the result is a
  // success.
  return path.empty() ? orva::Result{} : mapping.ReadFile(path);
}

// "YYYY-MM-DD" as a real date; false otherwise.
bool ParseDate(const std::string& text, std::chrono::year_month_day& date) {
  int year = 0;
  unsigned month = 0, day = 0;
  char end = 0;
  // The %c catches trailing text: "2024-01-5x" has ten characters but makes four conversions, not
  // three, and is refused. "2024-1-5" fails on its length alone.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &end) != 3) return false;
  date = {std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  // The scan checks only the shape; ok() refuses days that the calendar lacks, such as 2024-02-30.
  // `date` has been overwritten by then, so a caller must not use it after false.
  return date.ok();
}

constexpr OptionSpec kLoadOptions[] = {
    kDictionaryOption,
    kDataOption,
    {"--database", "D", "sqlite:PATH or postgres:CONNINFO"},
    {"--table", "T", "the record table to create"},
    {"--rubric", "R", "the rubric of the records (the dictionary's only one by default)"},
    {"--mapping", "FILE", "the columns of the table, where they are not the default ones"},
    {"--replace", nullptr, "replace a table of that name"},
    {"--append", nullptr, "add the records after the rows of a table of that name"},
    kThreadsOption,
    kQuietOption,
};
const CommandUsage kLoadUsage[] = {
    {"load",
     "load --dictionary FILE --data CSV --database sqlite:PATH|postgres:CONNINFO --table T [--rubric R] "
     "[--mapping FILE] [--replace | --append] [--threads N] [--quiet]",
     "create a table of a rubric's records in a database and load a CSV file into it; prints the number of "
     "records loaded",
     kLoadOptions,
     "load --dictionary samples/dictionary.xml --data samples/generated/orders.csv --database "
     "sqlite:orders.db --table orders --replace"}};

// Checks the arguments, resolves the rubric and its mapping, tests that the data file opens, and
// only then opens the database and streams the file into it. Every failure returns before the
// final printf, so standard output carries a count only after a load that succeeded.
int RunLoad(std::span<const std::string> args) {
  const CommandUsage& usage = kLoadUsage[0];
  const OptionsResult parsed = ParseOptions(args, kLoadOptions);
  if (!parsed) return UsageError(usage, "load: " + parsed.message);
  const ParsedOptions& given = parsed.options;
  const std::string dictionaryPath = given.Value("--dictionary"), data = given.Value("--data"),
                    databaseName = given.Value("--database"), table = given.Value("--table"),
                    rubricName = given.Value("--rubric"), mappingPath = given.Value("--mapping");
  // Value gives "" both for an option left out and for one given empty, so either counts as
  // missing here.
  if (dictionaryPath.empty() || data.empty() || databaseName.empty() || table.empty())
    return UsageError(usage, "load: give --dictionary, --data, --database and --table");
  if (given.HasFlag("--replace") && given.HasFlag("--append"))
    return UsageError(usage, "load: give --replace or --append, not both");
  // The order of these tests does not matter, as both flags together were refused above. With
  // neither flag the mode is kCreate.
  const LoadMode mode = given.HasFlag("--replace")  ? LoadMode::kReplace
                        : given.HasFlag("--append") ? LoadMode::kAppend
                                                    : LoadMode::kCreate;
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (const orva::Result found = FindRubric(dictionary, dictionaryPath, rubricName, rubric); !found)
    return Fail("load: " + found.message);
  // `rubric` may be dereferenced from here on: FindRubric succeeds only with a non-null one.
  CColumnMapping mapping(*rubric);
  if (const orva::Result read = ReadMapping(mapping, mappingPath); !read) return Fail("load: " + read.message);
  orva::SRecordStreamOptions stream;
  if (const orva::Result threads = ReadThreadCount(given, stream.threads); !threads)
    return UsageError(usage, "load: " + threads.message);
  const std::string path = InputPath(data);
  // A file that cannot be read is told before a database is opened (and perhaps created).
  {
    // This reader only proves that the file opens. It leaves scope with the block, and
    // ReadRecordStream is given the path, not the reader.
    orva::FileReader file;
    if (const orva::Result opened = file.Open(path); !opened) return Fail(opened.message);
  }
  std::unique_ptr<CRecordDatabase> database;
  if (orva::Result opened = OpenRecordDatabase(databaseName, database); !opened) return Fail("load: " + opened.message);
  CProgress progress("records", given.HasFlag("--quiet"));
  progress.Start("loading into " + table);
  // The number of records is not known ahead, so progress is measured in bytes: 3 MB read of 12 MB
  // gives 0.25, drawn as "(25%)". When the size is unknown too, totalBytes is 0 and the -1 avoids
  // a division by zero and leaves the percentage out.
  stream.progress = [&](const orva::SRecordStreamProgress& done) {
    progress.Update(std::size_t(done.records), done.totalBytes ? double(done.bytes) / double(done.totalBytes) : -1);
  };
  // The file streams into the table: the blocks are parsed on the threads, inserted in order.
  orva::Result read;
  // Kept apart from `read` to tell whose fault a failure is. A bad cell leaves `inserted` a
  // success, so the file's message is printed alone; a refused insert makes `inserted` a failure,
  // and the message then comes from `filled` with the "load: " prefix.
  orva::Result inserted;
  std::int64_t loaded = 0;
  // Control is nested: Load calls the outer lambda with its insert function, the lambda runs the
  // record stream, and the stream calls the inner lambda for a block, which inserts it. `read`,
  // `inserted` and `loaded` are captured by reference so that they can be examined after Load
  // returns.
  const orva::Result filled = database->Load(
      table, mapping,
      [&](const RecordBatchInsert& insert) -> orva::Result {
        read = orva::ReadRecordStream(path, *rubric, stream, nullptr, [&](orva::CRecordBlock& block) {
          // Counted before the insert, so after a refused block the sum is too high. It is used
          // only once Load has succeeded.
          loaded += block.Records().GetCount();
          inserted = insert(block.Records());
          return inserted;
        });
        return read;
      },
      mode);
  // The file's own fault is its message; the database's, the command's.
  if (!read && inserted) return Fail(read.message);
  // Covers what is left after the file's own faults: a refused insert, or a failure of Load
  // outside the reading.
  if (!filled) return Fail("load: " + filled.message);
  // Finish comes before the printf so that the progress line is erased before the count appears on
  // the same terminal.
  progress.Finish("loaded " + std::to_string(loaded) + " records into " + table);
  std::printf("%lld\n", static_cast<long long>(loaded));
  return kExitSuccess;
}

constexpr OptionSpec kSqlOptions[] = {
    kDictionaryOption,
    kMappingOption,
    kStorageOption,
    {"--rubric", "R", "the rubric of the filter"},
    kFilterNameOption,
    kFilterIdOption,
    {"--dialect", "sqlite|postgres", "the SQL to write (sqlite by default)"},
    {"--today", "YYYY-MM-DD", "the day that relative dates count from (today by default)"},
    {"--format", "text|json", "the clause then a parameter a line (the default), or one JSON object"},
};
const CommandUsage kSqlUsage[] = {
    {"sql",
     "sql --dictionary FILE [--mapping FILE] --storage S --rubric R (--filter NAME | --id N) "
     "[--dialect sqlite|postgres] [--today YYYY-MM-DD] [--format text|json]",
     "print the WHERE clause a stored filter compiles to, and its parameters", kSqlOptions,
     "sql --dictionary samples/dictionary.xml --storage sqlite:samples/generated/filters.db --rubric ORDERS "
     "--id 1 --dialect postgres"}};

// A parameter as JSON: its type and its value, a number where it is one and finite.
Json ParameterJson(std::size_t number, const SqlValue& value) {
  // The double braces make an object with one member, not an array.
  Json parameter = {{"number", number}};
  if (const auto* whole = std::get_if<std::int64_t>(&value)) {
    parameter["type"] = "integer";
    parameter["value"] = *whole;
  } else if (const auto* real = std::get_if<double>(&value)) {
    parameter["type"] = "real";
    // JSON has no infinity or NaN, and the library would write null for them. Such a value becomes
    // a string such as "inf" while "type" stays "real", so a reader must accept a string there.
    parameter["value"] = std::isfinite(*real) ? Json(*real) : Json(std::to_string(*real));
  } else if (const auto* utf8 = std::get_if<std::string>(&value)) {
    parameter["type"] = "text";
    parameter["value"] = *utf8;
  } else {
    // The alternatives tested above are integer, real and text; whatever else the variant holds is
    // written as null.
    parameter["type"] = "null";
    parameter["value"] = nullptr;
  }
  return parameter;
}

// Every check of the arguments comes before the dictionary is loaded, so a mistyped option ends
// with a usage error and no file read. After that the order is fixed by need: the rubric is
// required for the mapping and the stored filter, and all three for compiling.
int RunSql(std::span<const std::string> args) {
  const CommandUsage& usage = kSqlUsage[0];
  const OptionsResult parsed = ParseOptions(args, kSqlOptions);
  if (!parsed) return UsageError(usage, "sql: " + parsed.message);
  const ParsedOptions& given = parsed.options;
  const std::string dictionaryPath = given.Value("--dictionary"), mappingPath = given.Value("--mapping"),
                    storage = given.Value("--storage"), rubricName = given.Value("--rubric"),
                    filterName = given.Value("--filter"), id = given.Value("--id"),
                    dialectName = given.Value("--dialect", "sqlite"), todayText = given.Value("--today");
  if (dictionaryPath.empty() || storage.empty() || rubricName.empty())
    return UsageError(usage, "sql: give --dictionary, --storage and --rubric");
  // Equality of the two tests refuses both cases at once: neither given (true, true) and both
  // given (false, false).
  if (filterName.empty() == id.empty()) return UsageError(usage, "sql: give either --filter NAME or --id N");
  // The identifier is checked even when empty, but the outcome counts only when --id was given.
  if (const orva::Result checked = CheckFilterIdentifier(id); !id.empty() && !checked)
    return UsageError(usage, "sql: " + checked.message);
  if (dialectName != "sqlite" && dialectName != "postgres") return UsageError(usage, "sql: --dialect is sqlite or postgres");
  // Any dialect but sqlite becomes kPostgres, which is right only because the line above has
  // refused other names. `today` starts as the local date and is overwritten when --today is
  // given.
  SCompileOptions options{dialectName == "sqlite" ? SqlDialect::kSqlite : SqlDialect::kPostgres, orva::ClockLocalToday()};
  if (!todayText.empty() && !ParseDate(todayText, options.today))
    return UsageError(usage, "sql: --today \"" + todayText + "\" is not a date YYYY-MM-DD");
  OutputFormat format = OutputFormat::kText;
  if (const orva::Result read = ReadFormat(given, {OutputFormat::kText, OutputFormat::kJson}, format); !read)
    return UsageError(usage, "sql: " + read.message);
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (const orva::Result found = FindRubric(dictionary, dictionaryPath, rubricName, rubric); !found)
    return Fail("sql: " + found.message);
  CColumnMapping mapping(*rubric);
  if (const orva::Result read = ReadMapping(mapping, mappingPath); !read) return Fail("sql: " + read.message);
  // Exactly one of `filterName` and `id` is non-empty here, by the check above.
  StoredFilterResult stored = LoadStoredFilter(storage, *rubric, filterName, id);
  if (!stored) return Fail("sql: " + stored.message);
  const SCompiledFilter compiled = CompileFilter(*stored.filter, *rubric, *gDefaultRelationsArray, mapping, options);
  if (format == OutputFormat::kJson) {
    Json parameters = Json::array();
    // Numbers start at 1 in both output forms: the parameter at index 0 is number 1.
    for (std::size_t i = 0; i < compiled.parameters.size(); ++i) parameters.push_back(ParameterJson(i + 1, compiled.parameters[i]));
    PrintJson({{"where", compiled.where}, {"parameters", std::move(parameters)}, {"exact", compiled.exact}});
    return kExitSuccess;
  }
  std::printf("%s\n", compiled.where.c_str());
  // A row is the number, a tab and the value: an integer 42 comes first as 1, tab, 42; a real 2.5
  // prints as 2.500000, with the six decimals of std::to_string; text stands in single quotes. A
  // null matches no branch and leaves the value empty, unlike an empty text, which shows as ''.
  for (std::size_t i = 0; i < compiled.parameters.size(); ++i) {
    const SqlValue& value = compiled.parameters[i];
    std::string text;
    if (const auto* whole = std::get_if<std::int64_t>(&value)) text = std::to_string(*whole);
    else if (const auto* real = std::get_if<double>(&value)) text = std::to_string(*real);
    else if (const auto* utf8 = std::get_if<std::string>(&value)) text = "'" + *utf8 + "'";
    std::printf("%zu\t%s\n", i + 1, text.c_str());
  }
  // Written in the form of an SQL comment, so it does not change the clause if copied along with
  // it. JSON output carries the same fact in "exact".
  if (!compiled.exact) std::printf("-- not exact: the rows it selects are tested in memory too\n");
  return kExitSuccess;
}

// Constructing these two objects during static initialization adds the commands to the list that
// Dispatch searches, so no central table names them. They stand below the usage tables because
// objects in one source file are initialized in order of definition.
const CommandRegistration kLoad({"load", kLoadUsage, RunLoad});
const CommandRegistration kSql({"sql", kSqlUsage, RunSql});

}  // namespace

// Runs the filter as a query: reads the mapping, opens the database, compiles the filter for its
// dialect and lets Select fill `records`. A failure at any step is returned as it is, without a
// command prefix, which is left to the caller.
orva::Result SelectRecords(const std::string& databaseName, const std::string& table, const std::string& mappingPath,
                           const CCondition& filter, DRubric& rubric, CRecordSet& records) {
  CColumnMapping mapping(rubric);
  if (orva::Result read = ReadMapping(mapping, mappingPath); !read) return read;
  // A read creates no database: SQLite would make an empty file of a mistyped name.
  if (const std::string path = databaseName.substr(databaseName.find(':') + 1);
      databaseName.rfind("sqlite:", 0) == 0 && ::access(path.c_str(), F_OK) != 0)
    return orva::SystemFailure(path, errno);
  // A name such as "sqlite:orders.db" gets here only if orders.db exists. Names without that
  // prefix skip the test and are judged by the open itself.
  std::unique_ptr<CRecordDatabase> database;
  if (orva::Result opened = OpenRecordDatabase(databaseName, database); !opened) return opened;
  // Compiling has to follow the open, since the dialect is asked of the database. Relative dates
  // count from the local day of this call; there is no override as with --today.
  const SCompiledFilter compiled =
      CompileFilter(filter, rubric, *gDefaultRelationsArray, mapping, {database->GetDialect(), orva::ClockLocalToday()});
  return database->Select(table, mapping, compiled, records);
}

}  // namespace orvafilter
