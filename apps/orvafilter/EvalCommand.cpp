// `orvafilter eval`: tests the records of a CSV file, or of a record table in a database, against
// one stored filter and prints the matching records (as CSV, with the header row) or their
// count. The dictionary file describes the records; the filter is named by its name or its
// identifier in a named storage. A CSV file is read as a stream on --threads threads, which
// convert only the columns that the filter tests and, when records are printed, the other
// columns of the matching records. A test
// that cannot be evaluated (the dictionary changed since the filter was saved) matches no
// record and is reported on standard error; with --strict it stops the evaluation. No match is
// still a success, unless --fail-if-none.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/CommonOptions.h"
#include "apps/orvafilter/HeldOutput.h"
#include "apps/orvafilter/MatchingRecords.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/OutputFormat.h"
#include "apps/orvafilter/Progress.h"
#include "apps/orvafilter/RecordDatabaseCommands.h"
#include "apps/orvafilter/RecordJson.h"
#include "apps/orvafilter/StandardStreams.h"
#include "apps/orvafilter/StoredFilter.h"
#include "apps/orvafilter/TestProblems.h"
#include "apps/orvafilter/ThreadCount.h"
#include "dictionary/Condition.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RecordFile.h"
#include "dictionary/RecordStream.h"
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
  OutputFormat format = OutputFormat::kCsv;
  unsigned threads = 1;
};

constexpr auto kEvalOptions = JoinOptions(
    kRecordsAndFilterOptions,
    std::array<OptionSpec, 6>{{
        {"--count", nullptr, "print how many records match instead of the records"},
        {"--strict", nullptr, "stop with exit status 1 when a test of the filter cannot be evaluated"},
        {"--fail-if-none", nullptr, "exit with status 1 when no record matches"},
        {"--format", "csv|tsv|json", "the records as CSV (the default), tab-separated, or JSON, one object a line"},
        kThreadsOption,
        kQuietOption,
    }});

const CommandUsage kEvalUsage[] = {
    {"eval",
     "eval --dictionary FILE (--data CSV | --database D --table T [--mapping FILE]) --storage S --rubric R "
     "(--filter NAME | --id N) [--count] [--strict] [--fail-if-none] [--format csv|tsv|json] [--threads N] [--quiet]",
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
  if (orva::Result checked = CheckRecordsAndFilter(given); !checked) return checked;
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
  if (const orva::Result threads = ReadThreadCount(given, options.threads); !threads) return threads;
  return ReadFormat(given, {OutputFormat::kCsv, OutputFormat::kTsv, OutputFormat::kJson}, options.format);
}

// Appends the header row (null `record`; none in JSON) or a record's row in `format`: the
// columns of the record files, or a JSON object.
void AppendRow(std::string& out, const DRubric& rubric, const void* record, OutputFormat format) {
  if (format == OutputFormat::kJson) {
    if (record) out += RecordJson(rubric, record).dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    return;
  }
  if (format == OutputFormat::kCsv) return AppendCsvRow(out, rubric, record, "\n");
  std::vector<std::string> cells;
  for (int position = 0; position < rubric.GetVariableCount(); ++position) {
    const DVariable& variable = *rubric.GetVariable(position);
    for (int index = 0; index < int(variable.GetElementCount()); ++index)
      cells.push_back(record ? FormatField(variable, index, record) : ColumnName(variable, index));
  }
  out += DelimitedRow(cells, format);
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
                                 std::size_t& found, std::size_t& read, HeldOutput& rows, CProgress& progress) {
  orva::SRecordStreamOptions stream;
  stream.threads = options.threads;
  stream.progress = [&](const orva::SRecordStreamProgress& done) {
    progress.Update(std::size_t(done.records), done.totalBytes ? double(done.bytes) / double(done.totalBytes) : -1);
  };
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
        AppendRow(block.text, rubric, record.data(), options.format);
      }
      return {};
    };
  return orva::ReadRecordStream(InputPath(options.data), rubric, stream, work, [&](orva::CRecordBlock& block) {
    if (!filter) return orva::Result{};
    read += std::size_t(block.Records().GetCount());
    found += block.picked.size();
    return rows.Append(block.text);
  });
}

int RunEval(std::span<const std::string> args) {
  EvalOptions options;
  if (const orva::Result parsed = ParseEvalOptions(args, options); !parsed)
    return UsageError(kEvalUsage[0], "eval: " + parsed.message);
  if (!gDefaultRelationsArray) return Fail("eval: the default relation catalogue is not built");

  DDictionary dictionary;
  if (const orva::Result loaded = LoadDictionaryFile(options.dictionary, dictionary); !loaded)
    return Fail(loaded.message);
  const CString rubricName(Utf8ToAnsi(options.rubric));
  DRubric* rubric = dictionary.FindRubric(rubricName);
  if (!rubric) return Fail("eval: " + options.dictionary + " has no rubric \"" + options.rubric + "\"");
  // The filter comes first, since its tests choose the columns to convert; a file's faults are
  // still reported before a filter that cannot be loaded.
  StoredFilterResult stored = LoadStoredFilter(options.storage, *rubric, options.filter, options.id);
  std::size_t found = 0, read = 0;
  HeldOutput rows;
  CProgress progress("records", options.quiet);
  if (!options.data.empty()) {
    progress.Start("evaluating");
    if (const orva::Result streamed =
            ReadMatchingRecords(options, *rubric, stored ? stored.filter.get() : nullptr, found, read, rows, progress);
        !streamed)
      return Fail(streamed.message);
  }
  if (!stored) return Fail("eval: " + stored.message);
  const CCondition& filter = *stored.filter;
  std::vector<std::string> unresolved;
  CollectUnresolved(filter, *rubric, *gDefaultRelationsArray, 1, unresolved);
  const std::string where = "eval: filter " + std::to_string(stored.id) + " " + Quoted(filter.GetName()) + ": ";
  for (const std::string& reason : unresolved) options.strict ? Fail(where + reason) : Warn(where + reason);
  if (options.strict && !unresolved.empty()) return kExitFailure;

  // From a database, the rows come already selected by the compiled filter; the evaluation keeps
  // exactly its own set whether or not the clause was exact.
  if (!options.database.empty()) {
    progress.Start("selecting from " + options.table);
    CRecordSet records(rubric->GetRecordSize());
    if (const orva::Result selected =
            SelectRecords(options.database, options.table, options.mapping, filter, *rubric, records);
        !selected)
      return Fail("eval: " + selected.message);
    std::vector<std::size_t> matching;
    if (!FindMatchingRecords(filter, records, matching)) return Fail("eval: not enough memory to evaluate the filter");
    found = matching.size();
    read = std::size_t(records.GetCount());
    std::string row;
    for (const std::size_t position : matching) {
      row.clear();
      if (!options.count) AppendRow(row, *rubric, records.GetRecord(int(position)), options.format);
      if (const orva::Result held = rows.Append(row); !held) return Fail("eval: " + held.message);
    }
  }

  progress.Finish(std::to_string(found) + " of " + std::to_string(read) + " records match");
  const int status = options.failIfNone && found == 0 ? kExitFailure : kExitSuccess;
  if (options.count) {
    std::printf("%zu\n", found);
    return status;
  }
  std::string header;
  AppendRow(header, *rubric, nullptr, options.format);
  std::fwrite(header.data(), 1, header.size(), stdout);
  if (const orva::Result written = rows.WriteTo(stdout); !written) return Fail("eval: " + written.message);
  return status;
}

const CommandRegistration kEval({"eval", kEvalUsage, RunEval});

}  // namespace
}  // namespace orvafilter
