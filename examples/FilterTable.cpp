// A host that keeps its users' filters in a table of its SQLite database and lets the database
// select the records: opens the filter table (created when missing), stores the starter filter
// when the rubric has none, lists the rubric's filters and prints the SQL WHERE clause that the
// first one compiles to, with its parameters.
// Usage: FilterTable DICTIONARY.xml DATABASE
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include <orvafilters/orvafilters.h>
#include <orvafilters/relations/Clock.h>

#include "StarterFilter.h"

static int Report(const std::string& message) {
  std::fprintf(stderr, "FilterTable: %s\n", message.c_str());
  return 1;
}

// A parameter as a person reads it: a number or a quoted text.
static std::string ShownValue(const orva::sql::SqlValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  if (const auto* real = std::get_if<double>(&value)) return std::to_string(*real);
  if (const auto* text = std::get_if<std::string>(&value)) return "\"" + *text + "\"";
  return "NULL";
}

int main(int argc, char** argv) {
  if (argc != 3) return Report("usage: FilterTable DICTIONARY.xml DATABASE");
  if (!gDefaultRelationsArray) return Report("the relation catalogue could not be built");
  DDictionary dictionary;
  if (orva::Result loaded = LoadDictionaryFile(argv[1], dictionary); !loaded) return Report(loaded.message);
  DRubric* orders = dictionary.FindRubric("ORDERS");
  if (!orders) return Report(std::string(argv[1]) + ": no rubric ORDERS");

  orva::CSqliteFilterTable table;                          // or orva::CPostgresFilterTable
  if (orva::Result opened = table.Open(argv[2]); !opened)  // Open("host=db dbname=app") for PostgreSQL
    return Report(opened.message);
  CFilterTableStorage storage(&table);                     // the table must outlive the storage

  CString name;
  UINT id = 0;
  if (!storage.EnumFilters(0, orders->GetDDFName(), name, id)) {
    orva::ConditionResult starter = example::StarterFilter(*orders);
    if (!starter) return Report(starter.message);
    if (!storage.SaveFilter(orders->GetDDFName(), id, starter.condition.get()))
      return Report(storage.LastResult().message);
    std::printf("saved filter %u\n", id);
  }
  for (int i = 0; storage.EnumFilters(i, orders->GetDDFName(), name, id); ++i)
    std::printf("filter %u: %s\n", id, name.GetString());

  id = 0;                                             // the rubric's first filter
  std::unique_ptr<CCondition> filter(storage.LoadFilter(orders->GetDDFName(), id, orders, gDefaultRelationsArray));
  if (!filter) return Report("filter " + std::to_string(id) + " could not be read: " + storage.LastResult().message);
  filter->PreProcess(orders, gDefaultRelationsArray);

  const std::chrono::year_month_day today = orva::ClockLocalToday();  // relative dates: around today
  orva::sql::CColumnMapping mapping(*orders);         // column per element: DDF name, "_i" for arrays
  orva::sql::SCompiledFilter where = orva::sql::CompileFilter(*filter, *orders, *gDefaultRelationsArray,
                                                              mapping, {orva::SqlDialect::kSqlite, today});
  // SELECT ... WHERE <where.where>, binding where.parameters in order; when !where.exact, run
  // filter->Match on the rows it returns (CRecordDatabase::Select reads them back as records).
  std::printf("WHERE %s\n", where.where.c_str());
  for (const orva::sql::SqlValue& value : where.parameters) std::printf("  %s\n", ShownValue(value).c_str());
  std::printf("%s\n", where.exact ? "exact" : "superset: Match decides");
  return 0;
}
