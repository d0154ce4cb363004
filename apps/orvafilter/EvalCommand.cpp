// `orvafilter eval`: tests the records of a CSV file, or of a record table in a database, against
// one stored filter and prints the matching records (as CSV, with the header row) or their
// count. The dictionary file describes the records; the filter is named by its name or its
// identifier in a named storage. A test
// that cannot be evaluated (the dictionary changed since the filter was saved) matches no
// record and is reported on standard error; with --strict it stops the evaluation.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/MatchingRecords.h"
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
};

// Fills `options` from "--name value" pairs and the "--count" and "--strict" flags.
orva::Result ParseEvalOptions(std::span<const std::string> args, EvalOptions& options) {
  const std::pair<const char*, std::string*> valued[] = {
      {"--dictionary", &options.dictionary}, {"--data", &options.data},     {"--storage", &options.storage},
      {"--rubric", &options.rubric},         {"--filter", &options.filter}, {"--id", &options.id},
      {"--database", &options.database},     {"--table", &options.table},   {"--mapping", &options.mapping}};
  const std::string* optional[] = {&options.filter, &options.id, &options.data, &options.database, &options.table,
                                   &options.mapping};
  const std::pair<const char*, bool*> flags[] = {{"--count", &options.count}, {"--strict", &options.strict}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    bool* flag = nullptr;
    for (const auto& [name, value] : flags)
      if (args[i] == name) flag = value;
    if (flag) {
      *flag = true;
      continue;
    }
    std::string* target = nullptr;
    for (const auto& [name, value] : valued)
      if (args[i] == name) target = value;
    if (!target) return {false, "unknown option \"" + args[i] + "\""};
    if (i + 1 >= args.size()) return {false, "option " + args[i] + " needs a value"};
    *target = args[++i];
  }
  for (const auto& [name, value] : valued)
    if (value->empty() && std::find(std::begin(optional), std::end(optional), value) == std::end(optional))
      return {false, std::string("missing ") + name};
  if (options.filter.empty() == options.id.empty()) return {false, "give either --filter NAME or --id N"};
  if (options.data.empty() == options.database.empty()) return {false, "give either --data CSV or --database D"};
  if (!options.database.empty() && options.table.empty()) return {false, "--database needs --table T"};
  return {};
}

std::string Quoted(const CString& ansi) { return "\"" + AnsiToUtf8(ansi.str()) + "\""; }

// Why a test cannot be evaluated over the rubric's records, as the evaluation decides it (such
// a test matches no record); empty when it can.
std::string UnresolvedReason(const CCondition& test, const DRubric& rubric, const CRelationsArray& relations) {
  const std::string relation = "relation " + std::to_string(test.m_relation);
  if (!relations.IsValidRelation(test.m_relation)) return relation + " is not in the catalogue";
  const DVariable* variable = nullptr;
  if (!test.GetVariable().IsEmpty()) {
    variable = rubric.FindVariable(test.GetVariable());
    if (!variable)
      return "the variable " + Quoted(test.GetVariable()) + " is not in rubric " + Quoted(rubric.GetDDFName());
    if (test.m_arrayIndex < 0 || test.m_arrayIndex >= int(variable->GetElementCount()))
      return "the variable " + Quoted(test.GetVariable()) + " has no element " + std::to_string(test.m_arrayIndex);
  }
  if (CRelationsArray::RelationTypeOf(variable) != relations[test.m_relation].type)
    return relation + " does not fit " +
           (variable ? "the variable " + Quoted(test.GetVariable()) + " of type " + std::to_string(variable->GetType())
                     : std::string("every variable"));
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
