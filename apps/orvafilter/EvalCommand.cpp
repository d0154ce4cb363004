// `orvafilter eval`: tests the records of a CSV file against one stored filter and prints the
// matching records (as CSV, with the header row) or their count. The dictionary file describes
// the records; the filter is named by its name or its identifier in a named storage.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/MatchingRecords.h"
#include "dictionary/Condition.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RecordFile.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"
#include "storage/StorageName.h"

namespace orvafilter {
namespace {

using orva::AnsiToUtf8;
using orva::Utf8ToAnsi;

struct EvalOptions {
  std::string dictionary, data, storage, rubric, filter, id;
  bool count = false;
};

// Fills `options` from "--name value" pairs and the "--count" flag; an error text otherwise.
std::string ParseEvalOptions(std::span<const std::string> args, EvalOptions& options) {
  const std::pair<const char*, std::string*> valued[] = {
      {"--dictionary", &options.dictionary}, {"--data", &options.data},     {"--storage", &options.storage},
      {"--rubric", &options.rubric},         {"--filter", &options.filter}, {"--id", &options.id}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--count") {
      options.count = true;
      continue;
    }
    std::string* target = nullptr;
    for (const auto& [name, value] : valued)
      if (args[i] == name) target = value;
    if (!target) return "unknown option \"" + args[i] + "\"";
    if (i + 1 >= args.size()) return "option " + args[i] + " needs a value";
    *target = args[++i];
  }
  for (const auto& [name, value] : valued)
    if (value->empty() && value != &options.filter && value != &options.id) return std::string("missing ") + name;
  if (options.filter.empty() == options.id.empty()) return "give either --filter NAME or --id N";
  return std::string();
}

// The identifier of the filter named `name` (UTF-8) in the rubric; an error text otherwise.
std::string FindFilterByName(CFilterStorage& storage, const CString& rubric, const std::string& name, UINT& id) {
  const CString wanted(Utf8ToAnsi(name));
  std::vector<UINT> found;
  CString entry;
  UINT entryId = 0;
  for (int index = 0; storage.EnumFilters(index, rubric, entry, entryId); ++index)
    if (entry.Compare(wanted) == 0) found.push_back(entryId);
  if (found.empty()) return "rubric \"" + AnsiToUtf8(rubric.str()) + "\" has no filter named \"" + name + "\"";
  if (found.size() > 1) {
    std::string ids;
    for (UINT each : found) ids += (ids.empty() ? "" : ", ") + std::to_string(each);
    return "several filters are named \"" + name + "\" (identifiers " + ids + "); use --id";
  }
  id = found.front();
  return std::string();
}

// The first variable that a test of the tree names and the rubric does not have, or null.
const CCondition* UnknownVariable(const CCondition& condition, const DRubric& rubric) {
  if (condition.m_type == CCondition::eTest)
    return !condition.GetVariable().IsEmpty() && !rubric.FindVariable(condition.GetVariable()) ? &condition : nullptr;
  const CCondition* first = condition.m_firstChild;
  if (!first) return nullptr;
  const CCondition* child = first;
  do {
    if (const CCondition* unknown = UnknownVariable(*child, rubric)) return unknown;
    child = child->m_next;
  } while (child != first);
  return nullptr;
}

void PrintCsvCell(const std::string& cell, bool first) {
  if (!first) std::fputc(',', stdout);
  if (cell.find_first_of(",\"\r\n") == std::string::npos) {
    std::fputs(cell.c_str(), stdout);
    return;
  }
  std::fputc('"', stdout);
  for (char ch : cell) {
    if (ch == '"') std::fputc('"', stdout);
    std::fputc(ch, stdout);
  }
  std::fputc('"', stdout);
}

// A header row, then the record's cells, in the columns of the record files.
void PrintCsvRow(const DRubric& rubric, const void* record) {
  bool first = true;
  for (int position = 0; position < rubric.GetVariableCount(); ++position) {
    const DVariable& variable = *rubric.GetVariable(position);
    for (int index = 0; index < int(variable.GetElementCount()); ++index) {
      PrintCsvCell(record ? FormatField(variable, index, record) : ColumnName(variable, index), first);
      first = false;
    }
  }
  std::fputc('\n', stdout);
}

int RunEval(std::span<const std::string> args) {
  EvalOptions options;
  if (const std::string error = ParseEvalOptions(args, options); !error.empty()) return Fail("eval: " + error);
  if (!gDefaultRelationsArray) return Fail("eval: the default relation catalogue is not built");

  DDictionary dictionary;
  if (const DictionaryFileResult loaded = LoadDictionaryFile(options.dictionary, dictionary); !loaded)
    return Fail(loaded.message);
  const CString rubricName(Utf8ToAnsi(options.rubric));
  DRubric* rubric = dictionary.FindRubric(rubricName);
  if (!rubric) return Fail("eval: " + options.dictionary + " has no rubric \"" + options.rubric + "\"");
  CRecordSet records(rubric->GetRecordSize());
  if (const RecordFileResult read = LoadRecordFile(options.data, *rubric, records); !read) return Fail(read.message);

  StorageNameResult opened = OpenNamedStorage(options.storage);
  if (!opened) return Fail(opened.message);
  CFilterStorage& storage = *opened.storage;
  UINT id = 0;
  if (!options.id.empty()) {
    char* end = nullptr;
    const unsigned long long number = std::strtoull(options.id.c_str(), &end, 10);
    if (*end || options.id[0] == '-' || number == 0 || number > 0xFFFFFFFFull)
      return Fail("eval: --id \"" + options.id + "\" is not a filter identifier");
    id = UINT(number);
  } else if (const std::string error = FindFilterByName(storage, rubricName, options.filter, id); !error.empty()) {
    return Fail("eval: " + error);
  }
  UINT loadedId = id;
  std::unique_ptr<CCondition> filter(storage.LoadFilter(rubricName, loadedId, rubric, gDefaultRelationsArray));
  if (!filter)
    return Fail("eval: rubric \"" + options.rubric + "\" has no filter " + std::to_string(id) + " in " +
                ShownStorageName(options.storage));
  if (const CCondition* unknown = UnknownVariable(*filter, *rubric))
    return Fail("eval: the filter tests the variable \"" + AnsiToUtf8(unknown->GetVariable().str()) +
                "\", which rubric \"" + options.rubric + "\" does not have");
  // Not every storage prepares what it loads.
  filter->PreProcess(rubric, gDefaultRelationsArray);

  std::vector<std::size_t> matching;
  if (!FindMatchingRecords(*filter, records, matching)) return Fail("eval: not enough memory to evaluate the filter");
  if (options.count) {
    std::printf("%zu\n", matching.size());
    return 0;
  }
  PrintCsvRow(*rubric, nullptr);
  for (const std::size_t position : matching) PrintCsvRow(*rubric, records.GetRecord(int(position)));
  return 0;
}

const CommandRegistration kEval({"eval",
                                 "eval --dictionary FILE --data CSV --storage S --rubric R (--filter NAME | --id N) [--count]",
                                 "print the records of a CSV file that a stored filter matches, or their count",
                                 RunEval});

}  // namespace
}  // namespace orvafilter
