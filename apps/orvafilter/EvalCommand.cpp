// `orvafilter eval`: tests the records of a CSV file, or of a record table in a database, against
// one stored filter and prints the matching records (as CSV, with the header row) or their
// count. The dictionary file describes the records; the filter is named by its name or its
// identifier in a named storage. A test
// that cannot be evaluated (the dictionary changed since the filter was saved) matches no
// record and is reported on standard error; with --strict it stops the evaluation.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/MatchingRecords.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/RecordDatabaseCommands.h"
#include "apps/orvafilter/StoredFilter.h"
#include "dictionary/Condition.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RecordFile.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/TestResolution.h"
#include "platform/Encoding.h"

namespace orvafilter {
namespace {

using orva::AnsiToUtf8;
using orva::ResolveTest;
using orva::SResolvedTest;
using orva::Unresolved;
using orva::Utf8ToAnsi;

struct EvalOptions {
  std::string dictionary, data, storage, rubric, filter, id, database, table, mapping;
  bool count = false;
  bool strict = false;
};

constexpr const char* kEvalValued[] = {"--dictionary", "--data",     "--storage", "--rubric", "--filter",
                                       "--id",         "--database", "--table",   "--mapping"};
constexpr const char* kEvalFlags[] = {"--count", "--strict"};
constexpr const char* kEvalRequired[] = {"--dictionary", "--storage", "--rubric"};

// Fills `options` from "--name value" pairs and the "--count" and "--strict" flags; an empty
// value counts as not given.
orva::Result ParseEvalOptions(std::span<const std::string> args, EvalOptions& options) {
  const OptionsResult parsed = ParseOptions(args, {kEvalValued, kEvalFlags});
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
             .strict = given.HasFlag("--strict")};
  if (options.filter.empty() == options.id.empty()) return {false, "give either --filter NAME or --id N"};
  if (options.data.empty() == options.database.empty()) return {false, "give either --data CSV or --database D"};
  if (!options.database.empty() && options.table.empty()) return {false, "--database needs --table T"};
  return {};
}

std::string Quoted(const CString& ansi) { return "\"" + AnsiToUtf8(ansi.str()) + "\""; }

// Why a test cannot be evaluated over the rubric's records, as the evaluation decides it (such
// a test matches no record); empty when it can.
std::string UnresolvedReason(const CCondition& test, const DRubric& rubric, const CRelationsArray& relations) {
  const SResolvedTest resolved = ResolveTest(test, &rubric, &relations);
  const std::string relation = "relation " + std::to_string(test.m_relation);
  const std::string variable = "the variable " + Quoted(test.GetVariable());
  switch (resolved.reason) {
    case Unresolved::kNone: return std::string();
    case Unresolved::kRelationNotInCatalogue: return relation + " is not in the catalogue";
    case Unresolved::kVariableNotInRubric: return variable + " is not in rubric " + Quoted(rubric.GetDDFName());
    case Unresolved::kElementBeyondVariable: return variable + " has no element " + std::to_string(test.m_arrayIndex);
    case Unresolved::kRelationDoesNotFit:
      return relation + " does not fit " +
             (resolved.variable ? variable + " of type " + std::to_string(resolved.variable->GetType())
                                : std::string("every variable"));
  }
  return std::string();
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
void PrintCsvRow(const DRubric& rubric, const void* record) {
  std::string row;
  AppendCsvRow(row, rubric, record, "\n");
  std::fwrite(row.data(), 1, row.size(), stdout);
}

int RunEval(std::span<const std::string> args) {
  EvalOptions options;
  if (const orva::Result parsed = ParseEvalOptions(args, options); !parsed) return Fail("eval: " + parsed.message);
  if (!gDefaultRelationsArray) return Fail("eval: the default relation catalogue is not built");

  DDictionary dictionary;
  if (const DictionaryFileResult loaded = LoadDictionaryFile(options.dictionary, dictionary); !loaded)
    return Fail(loaded.message);
  const CString rubricName(Utf8ToAnsi(options.rubric));
  DRubric* rubric = dictionary.FindRubric(rubricName);
  if (!rubric) return Fail("eval: " + options.dictionary + " has no rubric \"" + options.rubric + "\"");
  CRecordSet records(rubric->GetRecordSize());
  if (!options.data.empty()) {
    if (const RecordFileResult read = LoadRecordFile(options.data, *rubric, records); !read) return Fail(read.message);
  }

  StoredFilterResult stored = LoadStoredFilter(options.storage, *rubric, options.filter, options.id);
  if (!stored) return Fail("eval: " + stored.message);
  const CCondition& filter = *stored.filter;
  std::vector<std::string> unresolved;
  CollectUnresolved(filter, *rubric, *gDefaultRelationsArray, 1, unresolved);
  const std::string where = "eval: filter " + std::to_string(stored.id) + " " + Quoted(filter.GetName()) + ": ";
  for (const std::string& reason : unresolved) options.strict ? Fail(where + reason) : Warn(where + reason);
  if (options.strict && !unresolved.empty()) return 2;

  // From a database, the rows come already selected by the compiled filter; the evaluation keeps
  // exactly its own set whether or not the clause was exact.
  if (!options.database.empty()) {
    if (const orva::Result selected =
            SelectRecords(options.database, options.table, options.mapping, filter, *rubric, records);
        !selected)
      return Fail("eval: " + selected.message);
  }

  std::vector<std::size_t> matching;
  if (!FindMatchingRecords(filter, records, matching)) return Fail("eval: not enough memory to evaluate the filter");
  if (options.count) {
    std::printf("%zu\n", matching.size());
    return 0;
  }
  PrintCsvRow(*rubric, nullptr);
  for (const std::size_t position : matching) PrintCsvRow(*rubric, records.GetRecord(int(position)));
  return 0;
}

const CommandRegistration kEval({"eval",
                                 "eval --dictionary FILE (--data CSV | --database D --table T [--mapping FILE]) --storage S "
                                 "--rubric R (--filter NAME | --id N) [--count] [--strict]",
                                 "print the records of a CSV file or a database table that a stored filter matches, or "
                                 "their count; a test that cannot be evaluated matches no record and is reported "
                                 "(--strict: an error)",
                                 RunEval});

}  // namespace
}  // namespace orvafilter
