// `orvafilter load` and `orvafilter sql`, and the database side of `eval`.
#include "apps/orvafilter/RecordDatabaseCommands.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/StoredFilter.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"
#include "relations/Clock.h"
#include "sql/FilterCompiler.h"
#include "sql/RecordDatabase.h"

namespace orvafilter {

namespace {

using namespace orva::sql;

// "--name value" pairs into the named fields; an error text otherwise.
std::string ParseOptions(std::span<const std::string> args, std::span<const std::pair<const char*, std::string*>> valued) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string* target = nullptr;
    for (const auto& [name, value] : valued)
      if (args[i] == name) target = value;
    if (!target) return "unknown option \"" + args[i] + "\"";
    if (i + 1 >= args.size()) return "option " + args[i] + " needs a value";
    *target = args[++i];
  }
  return std::string();
}

// The dictionary's rubric `name`, or its only one when `name` is empty; an error text otherwise.
std::string FindRubric(DDictionary& dictionary, const std::string& path, const std::string& name, DRubric*& rubric) {
  if (const DictionaryFileResult loaded = LoadDictionaryFile(path, dictionary); !loaded) return loaded.message;
  if (name.empty() && dictionary.GetRubricCount() == 1) rubric = dictionary.GetRubric(0);
  else rubric = dictionary.FindRubric(CString(orva::Utf8ToAnsi(name)));
  if (!rubric) return name.empty() ? path + " has several rubrics: give --rubric" : path + " has no rubric \"" + name + "\"";
  return std::string();
}

std::string ReadMapping(CColumnMapping& mapping, const std::string& path) {
  std::string error;
  if (!path.empty() && !mapping.ReadFile(path, error)) return error;
  return std::string();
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

int RunLoad(std::span<const std::string> args) {
  std::string dictionaryPath, data, databaseName, table, rubricName, mappingPath;
  const std::pair<const char*, std::string*> valued[] = {{"--dictionary", &dictionaryPath}, {"--data", &data},
                                                         {"--database", &databaseName},    {"--table", &table},
                                                         {"--rubric", &rubricName},        {"--mapping", &mappingPath}};
  if (std::string error = ParseOptions(args, valued); !error.empty()) return Fail("load: " + error);
  if (dictionaryPath.empty() || data.empty() || databaseName.empty() || table.empty())
    return Fail("load: give --dictionary, --data, --database and --table");
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (std::string error = FindRubric(dictionary, dictionaryPath, rubricName, rubric); !error.empty()) return Fail("load: " + error);
  CColumnMapping mapping(*rubric);
  if (std::string error = ReadMapping(mapping, mappingPath); !error.empty()) return Fail("load: " + error);
  CRecordSet records(rubric->GetRecordSize());
  if (const RecordFileResult read = LoadRecordFile(data, *rubric, records); !read) return Fail(read.message);
  std::unique_ptr<CRecordDatabase> database;
  if (SqlResult opened = OpenRecordDatabase(databaseName, database); !opened) return Fail("load: " + opened.message);
  if (SqlResult loaded = database->Load(table, mapping, records); !loaded) return Fail("load: " + loaded.message);
  std::printf("%d\n", records.GetCount());
  return 0;
}

int RunSql(std::span<const std::string> args) {
  std::string dictionaryPath, mappingPath, storage, rubricName, filterName, id, dialectName = "sqlite", todayText;
  const std::pair<const char*, std::string*> valued[] = {
      {"--dictionary", &dictionaryPath}, {"--mapping", &mappingPath}, {"--storage", &storage},
      {"--rubric", &rubricName},         {"--filter", &filterName},   {"--id", &id},
      {"--dialect", &dialectName},       {"--today", &todayText}};
  if (std::string error = ParseOptions(args, valued); !error.empty()) return Fail("sql: " + error);
  if (dictionaryPath.empty() || storage.empty() || rubricName.empty())
    return Fail("sql: give --dictionary, --storage and --rubric");
  if (filterName.empty() == id.empty()) return Fail("sql: give either --filter NAME or --id N");
  if (dialectName != "sqlite" && dialectName != "postgres") return Fail("sql: --dialect is sqlite or postgres");
  SCompileOptions options{dialectName == "sqlite" ? Dialect::eSqlite : Dialect::ePostgres, orva::ClockLocalToday()};
  if (!todayText.empty() && !ParseDate(todayText, options.today))
    return Fail("sql: --today \"" + todayText + "\" is not a date YYYY-MM-DD");
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (std::string error = FindRubric(dictionary, dictionaryPath, rubricName, rubric); !error.empty()) return Fail("sql: " + error);
  CColumnMapping mapping(*rubric);
  if (std::string error = ReadMapping(mapping, mappingPath); !error.empty()) return Fail("sql: " + error);
  StoredFilterResult stored = LoadStoredFilter(storage, *rubric, filterName, id);
  if (!stored.filter) return Fail("sql: " + stored.message);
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
                                 "--rubric R [--mapping FILE]",
                                 "create a table of a rubric's records in a database and load a CSV file into it",
                                 RunLoad});
const CommandRegistration kSql({"sql",
                                "sql --dictionary FILE [--mapping FILE] --storage S --rubric R (--filter NAME | --id N) "
                                "[--dialect sqlite|postgres] [--today YYYY-MM-DD]",
                                "print the WHERE clause a stored filter compiles to, and its parameters",
                                RunSql});

}  // namespace

std::string SelectRecords(const std::string& databaseName, const std::string& table, const std::string& mappingPath,
                          const CCondition& filter, DRubric& rubric, CRecordSet& records) {
  CColumnMapping mapping(rubric);
  if (std::string error = ReadMapping(mapping, mappingPath); !error.empty()) return error;
  std::unique_ptr<CRecordDatabase> database;
  if (SqlResult opened = OpenRecordDatabase(databaseName, database); !opened) return opened.message;
  const SCompiledFilter compiled =
      CompileFilter(filter, rubric, *gDefaultRelationsArray, mapping, {database->GetDialect(), orva::ClockLocalToday()});
  if (SqlResult selected = database->Select(table, mapping, compiled, records); !selected) return selected.message;
  return std::string();
}

}  // namespace orvafilter
