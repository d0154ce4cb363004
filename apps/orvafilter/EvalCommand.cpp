// `orvafilter eval`: tests the records of a CSV file, or of a record table in a database, against
// one stored filter and prints the matching records (as CSV, with the header row) or their
// count. The dictionary file describes the records; the filter is named by its name or its
// identifier in a named storage. A CSV file is read as a stream on --threads threads, which
// convert only the columns that the filter tests and, when records are printed, the other
// columns of the matching records. A test
// that cannot be evaluated (the dictionary changed since the filter was saved) matches no
// record and is reported on standard error; with --strict it stops the evaluation.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/HeldOutput.h"
#include "apps/orvafilter/MatchingRecords.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/RecordDatabaseCommands.h"
#include "apps/orvafilter/StoredFilter.h"
#include "apps/orvafilter/ThreadCount.h"
#include "dictionary/Condition.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RecordFile.h"
#include "dictionary/RecordStream.h"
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
  unsigned threads = 1;
};

constexpr const char* kEvalValued[] = {"--dictionary", "--data",  "--storage", "--rubric", "--filter",
                                       "--id",         "--database", "--table", "--mapping", "--threads"};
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
  if (const orva::Result threads = ReadThreadCount(given, options.threads); !threads) return threads;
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

// Adds the variables that the tests of the tree read to `variables`; false when a test reads
// every variable. A test of a variable the rubric lacks matches no record and reads none.
bool CollectTested(const CCondition& condition, const DRubric& rubric, int depth, std::vector<const DVariable*>& variables) {
  if (depth > kMaxConditionDepth) return true;
  if (condition.m_type == CCondition::eTest) {
    if (condition.GetVariable().IsEmpty()) return false;
    if (const DVariable* variable = rubric.FindVariable(condition.GetVariable())) variables.push_back(variable);
    return true;
  }
  for (const CCondition& child : condition.Children())
    if (!CollectTested(child, rubric, depth + 1, variables)) return false;
  return true;
}

// Reads the CSV file as a stream: each block's records are tested where the block was parsed,
// and the matching ones (when printed) written out as rows there too; the blocks come back in
// file order. Without a filter the file is only checked, so that its faults come first.
orva::Result ReadMatchingRecords(const EvalOptions& options, const DRubric& rubric, const CCondition* filter,
                                 std::size_t& found, HeldOutput& rows) {
  orva::SRecordStreamOptions stream;
  stream.threads = options.threads;
  stream.convertAll = filter && !CollectTested(*filter, rubric, 1, stream.converted);
  orva::RecordBlockStep work;
  if (filter)
    work = [&](orva::CRecordBlock& block) -> orva::Result {
      const CRecordSet& records = block.Records();
      block.picked.resize(std::size_t(records.GetCount()));
      block.text.clear();
      if (block.picked.empty()) return {};
      const std::size_t matched = filter->MatchMany(records.GetRecord(0), std::size_t(records.GetRecordSize()),
                                                    block.picked.size(), block.picked.data(), 1);
      if (matched == CCondition::kMatchManyFailed) return {false, "eval: not enough memory to evaluate the filter"};
      block.picked.resize(matched);
      if (options.count) return {};
      std::vector<BYTE> record(std::size_t(records.GetRecordSize()));
      for (const std::size_t position : block.picked) {
        std::fill(record.begin(), record.end(), BYTE(0));
        block.ReadWholeRecord(int(position), record.data());
        AppendCsvRow(block.text, rubric, record.data(), "\n");
      }
      return {};
    };
  return orva::ReadRecordStream(options.data, rubric, stream, work, [&](orva::CRecordBlock& block) {
    if (!filter) return orva::Result{};
    found += block.picked.size();
    return rows.Append(block.text);
  });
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
  // The filter comes first, since its tests choose the columns to convert; a file's faults are
  // still reported before a filter that cannot be loaded.
  StoredFilterResult stored = LoadStoredFilter(options.storage, *rubric, options.filter, options.id);
  std::size_t found = 0;
  HeldOutput rows;
  if (!options.data.empty()) {
    if (const orva::Result read = ReadMatchingRecords(options, *rubric, stored ? stored.filter.get() : nullptr, found, rows);
        !read)
      return Fail(read.message);
  }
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
    CRecordSet records(rubric->GetRecordSize());
    if (const orva::Result selected =
            SelectRecords(options.database, options.table, options.mapping, filter, *rubric, records);
        !selected)
      return Fail("eval: " + selected.message);
    std::vector<std::size_t> matching;
    if (!FindMatchingRecords(filter, records, matching)) return Fail("eval: not enough memory to evaluate the filter");
    found = matching.size();
    std::string row;
    for (const std::size_t position : matching) {
      row.clear();
      if (!options.count) AppendCsvRow(row, *rubric, records.GetRecord(int(position)), "\n");
      if (const orva::Result held = rows.Append(row); !held) return Fail("eval: " + held.message);
    }
  }

  if (options.count) {
    std::printf("%zu\n", found);
    return 0;
  }
  std::string header;
  AppendCsvRow(header, *rubric, nullptr, "\n");
  std::fwrite(header.data(), 1, header.size(), stdout);
  if (const orva::Result written = rows.WriteTo(stdout); !written) return Fail("eval: " + written.message);
  return 0;
}

const CommandRegistration kEval({"eval",
                                 "eval --dictionary FILE (--data CSV | --database D --table T [--mapping FILE]) --storage S "
                                 "--rubric R (--filter NAME | --id N) [--count] [--strict] [--threads N]",
                                 "print the records of a CSV file or a database table that a stored filter matches, or "
                                 "their count; a test that cannot be evaluated matches no record and is reported "
                                 "(--strict: an error); --threads: how many threads read the CSV file (default: the cores available)",
                                 RunEval});

}  // namespace
}  // namespace orvafilter
