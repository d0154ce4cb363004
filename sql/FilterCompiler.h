// Compiles a filter tree into a SQL WHERE clause over a table of the rubric's records (see
// ColumnMapping.h), with bound parameters: no value of the filter ever stands in the SQL text.
// The clause selects exactly the records Match accepts when the result says it is exact;
// otherwise it selects a superset (the tests it cannot express exactly count as true), and the
// caller runs Match on the rows it returns, which gives the same final set. Pure; any thread.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "hosts/SqlDialect.h"
#include "sql/ColumnMapping.h"

namespace orva::sql {

// A filter as a WHERE clause with its bound parameters.
struct SCompiledFilter {
  std::string where;               // a boolean SQL expression
  std::vector<SqlValue> parameters;  // parameter i is marker i + 1
  bool exact = true;               // false: Match must still run on the rows selected
};

// How a filter is compiled.
struct SCompileOptions {
  SqlDialect dialect = SqlDialect::kSqlite;  // the SQL written
  // The local date that relative dates ("Date de") are taken around; Match reads the clock.
  std::chrono::year_month_day today;
};

// The clause for `root` as Match evaluates it after PreProcess(rubric, relations): tests that
// PreProcess leaves unresolved select no record, an empty group selects every record, "and"
// binds tighter than "or". A test on an element that `mapping` gives no column counts as true
// and makes the result inexact; callers that read rows back need a complete mapping.
ORVA_EXPORT SCompiledFilter CompileFilter(const CCondition& root, DRubric& rubric, CRelationsArray& relations,
                              const CColumnMapping& mapping, const SCompileOptions& options);

}  // namespace orva::sql
