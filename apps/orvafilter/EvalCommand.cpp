// `orvafilter eval`: tests the records of a CSV file, or of a record table in a database, against
// one stored filter and prints the matching records (as CSV, with the header row) or their
// count. The dictionary file describes the records; the filter is named by its name or its
// identifier in a named storage. A test
// that cannot be evaluated (the dictionary changed since the filter was saved) matches no
// record and is reported on standard error; with --strict it stops the evaluation. No match is
// still a success, unless --fail-if-none.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/FilterIdentifier.h"
#include "apps/orvafilter/MatchingRecords.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/OutputFormat.h"
#include "apps/orvafilter/Progress.h"
#include "apps/orvafilter/RecordJson.h"
#include "apps/orvafilter/StandardStreams.h"
#include "apps/orvafilter/TestProblems.h"
#include "apps/orvafilter/RecordDatabaseCommands.h"
#include "apps/orvafilter/StoredFilter.h"
#include "dictionary/Condition.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RecordFile.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"

namespace orvafilter {
namespace {

using orva::AnsiToUtf8;
using orva::Utf8ToAnsi;

struct EvalOptions {
  std::string dictionary, data, storage, rubric, filter, id, database, table, mapping;
  bool count = false;
  bool strict = false;
  bool failIfNone = false;
  bool quiet = false;
  OutputFormat format = OutputFormat::eCsv;
};

constexpr OptionSpec kEvalOptions[] = {
    {"--dictionary", "FILE", "the dictionary file that describes the records"},
    {"--data", "CSV", "the records, a CSV file with a header row (- for standard input)"},
    {"--database", "D", "or the records of a table in sqlite:PATH or postgres:CONNINFO"},
    {"--table", "T", "the record table of --database"},
    {"--mapping", "FILE", "the columns of the record table, where they are not the default ones"},
    {"--storage", "S", "the filter's storage: registry:APPLICATION, xml:PATH, sqlite:PATH or postgres:CONNINFO"},
    {"--rubric", "R", "the rubric of the records and of the filter"},
    {"--filter", "NAME", "the filter, by its name"},
    {"--id", "N", "or the filter, by its identifier"},
    {"--count", nullptr, "print how many records match instead of the records"},
    {"--strict", nullptr, "stop with exit status 1 when a test of the filter cannot be evaluated"},
    {"--fail-if-none", nullptr, "exit with status 1 when no record matches"},
    {"--format", "csv|tsv|json", "the records as CSV (the default), tab-separated, or JSON, one object a line"},
    {"--quiet", nullptr, "show no progress on a terminal"},
};
constexpr const char* kEvalRequired[] = {"--dictionary", "--storage", "--rubric"};

const CommandUsage kEvalUsage[] = {
    {"eval",
     "eval --dictionary FILE (--data CSV | --database D --table T [--mapping FILE]) --storage S --rubric R "
     "(--filter NAME | --id N) [--count] [--strict] [--fail-if-none] [--format csv|tsv|json] [--quiet]",
     "print the records of a CSV file or a database table that a stored filter matches, or their count; a test "
     "that cannot be evaluated matches no record and is reported (--strict: an error)",
     kEvalOptions,
     "eval --dictionary samples/dictionary.xml --data samples/generated/orders.csv "
     "--storage sqlite:samples/generated/filters.db --rubric ORDERS --id 1 --count"}};

// Fills `options` from "--name value" pairs and the flags; an empty value counts as not given.
orva::Result ParseEvalOptions(std::span<const std::string> args, EvalOptions& options) {
  const OptionsResult parsed = ParseOptions(args, kEvalOptions);
  if (!parsed) return parsed;
  const ParsedOptions& given = parsed.options;
  for (const char* name : kEvalRequired)
    if (given.Value(name).empty()) return {false, std::string("missing ") + name};
  options = {.dictionary = given.Value("--dictionary"),
             .data = given.Value("--data"),
             .storage = given.Value("--storage"),
             .rubric = given.Value("--rubric"),
             .filter = given.Value("--filter"),
             .id = given.Value("--id"),
             .database = given.Value("--database"),
             .table = given.Value("--table"),
             .mapping = given.Value("--mapping"),
             .count = given.HasFlag("--count"),
             .strict = given.HasFlag("--strict"),
             .failIfNone = given.HasFlag("--fail-if-none"),
             .quiet = given.HasFlag("--quiet")};
  if (options.filter.empty() == options.id.empty()) return {false, "give either --filter NAME or --id N"};
  if (!options.id.empty())
    if (const orva::Result id = CheckFilterIdentifier(options.id); !id) return id;
  if (options.data.empty() == options.database.empty()) return {false, "give either --data CSV or --database D"};
  if (!options.database.empty() && options.table.empty()) return {false, "--database needs --table T"};
  return ReadFormat(given, {OutputFormat::eCsv, OutputFormat::eTsv, OutputFormat::eJson}, options.format);
}

// The reasons of every test of the tree that cannot be evaluated, each naming the test.
void CollectUnresolved(const CCondition& condition, const DRubric& rubric, const CRelationsArray& relations,
                       int depth, std::vector<std::string>& reasons) {
  if (depth > kMaxConditionDepth) return;
  if (condition.m_type == CCondition::eTest) {
    if (std::string reason = UnresolvedReason(condition, rubric, relations); !reason.empty())
      reasons.push_back("the test " + Quoted(condition.GetName()) + " matches no record: " + reason);
    return;
  }
  for (const CCondition& child : condition.Children()) CollectUnresolved(child, rubric, relations, depth + 1, reasons);
}

// The header row (null `record`) or a record's cells, in the columns of the record files.
void PrintRow(const DRubric& rubric, const void* record, OutputFormat format) {
  std::string row;
  if (format == OutputFormat::eJson) {
    if (!record) return;
    return PrintJson(RecordJson(rubric, record));
  }
  if (format == OutputFormat::eCsv) {
    AppendCsvRow(row, rubric, record, "\n");
  } else {
    std::vector<std::string> cells;
    for (int position = 0; position < rubric.GetVariableCount(); ++position) {
      const DVariable& variable = *rubric.GetVariable(position);
      for (int index = 0; index < int(variable.GetElementCount()); ++index)
        cells.push_back(record ? FormatField(variable, index, record) : ColumnName(variable, index));
    }
    row = DelimitedRow(cells, format);
  }
  std::fwrite(row.data(), 1, row.size(), stdout);
}

int RunEval(std::span<const std::string> args) {
  const CommandUsage& usage = kEvalUsage[0];
  EvalOptions options;
  if (const orva::Result parsed = ParseEvalOptions(args, options); !parsed)
    return UsageError(usage, "eval: " + parsed.message);
  if (!gDefaultRelationsArray) return Fail("eval: the default relation catalogue is not built");

  DDictionary dictionary;
  if (const DictionaryFileResult loaded = LoadDictionaryFile(options.dictionary, dictionary); !loaded)
    return Fail(loaded.message);
  const CString rubricName(Utf8ToAnsi(options.rubric));
  DRubric* rubric = dictionary.FindRubric(rubricName);
  if (!rubric) return Fail("eval: " + options.dictionary + " has no rubric \"" + options.rubric + "\"");

  StoredFilterResult stored = LoadStoredFilter(options.storage, *rubric, options.filter, options.id);
  if (!stored) return Fail("eval: " + stored.message);
  const CCondition& filter = *stored.filter;
  std::vector<std::string> unresolved;
  CollectUnresolved(filter, *rubric, *gDefaultRelationsArray, 1, unresolved);
  const std::string where = "eval: filter " + std::to_string(stored.id) + " " + Quoted(filter.GetName()) + ": ";
  for (const std::string& reason : unresolved) options.strict ? Fail(where + reason) : Warn(where + reason);
  if (options.strict && !unresolved.empty()) return kExitFailure;

  CProgress progress("records", options.quiet);
  CRecordSet records(rubric->GetRecordSize());
  if (!options.data.empty()) {
    progress.Start("reading " + options.data);
    if (const RecordFileResult read = LoadRecordFile(InputPath(options.data), *rubric, records); !read)
      return Fail(read.message);
  } else {
    // From a database, the rows come already selected by the compiled filter; the evaluation
    // keeps exactly its own set whether or not the clause was exact.
    progress.Start("selecting from " + options.table);
    if (const orva::Result selected =
            SelectRecords(options.database, options.table, options.mapping, filter, *rubric, records);
        !selected)
      return Fail("eval: " + selected.message);
  }

  std::vector<std::size_t> matching;
  progress.Start("evaluating", std::size_t(records.GetCount()));
  if (!FindMatchingRecords(filter, records, matching, [&](std::size_t done) { progress.Update(done); }))
    return Fail("eval: not enough memory to evaluate the filter");
  progress.Finish(std::to_string(matching.size()) + " of " + std::to_string(records.GetCount()) + " records match");
  if (options.count) {
    std::printf("%zu\n", matching.size());
  } else {
    PrintRow(*rubric, nullptr, options.format);
    for (const std::size_t position : matching) PrintRow(*rubric, records.GetRecord(int(position)), options.format);
  }
  return options.failIfNone && matching.empty() ? kExitFailure : kExitSuccess;
}

const CommandRegistration kEval({"eval", kEvalUsage, RunEval});

}  // namespace
}  // namespace orvafilter
