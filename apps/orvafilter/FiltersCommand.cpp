// `orvafilter filters list|show|copy`: the stored filters of a rubric in a named storage, one
// filter's tree, and the copy of a rubric's filters into another storage. Terminal texts are
// UTF-8; the library's texts are converted at this edge.
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/FilterIdentifier.h"
#include "dictionary/AutomaticName.h"
#include "dictionary/Condition.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"
#include "storage/StorageName.h"

namespace orvafilter {
namespace {

using orva::AnsiToUtf8;
using orva::Utf8ToAnsi;

// "--name value" pairs; a repeated option keeps its last value.
struct Options {
  std::map<std::string, std::string> values;
  std::string error;

  const std::string* Find(const std::string& name) const {
    auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
  }
};

Options ParseOptions(std::span<const std::string> args, std::initializer_list<const char*> known) {
  Options options;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    bool isKnown = false;
    for (const char* name : known) isKnown = isKnown || args[i] == std::string("--") + name;
    if (!isKnown) {
      options.error = "unknown option \"" + args[i] + "\"";
      return options;
    }
    if (i + 1 >= args.size()) {
      options.error = "option " + args[i] + " needs a value";
      return options;
    }
    options.values[args[i].substr(2)] = args[i + 1];
  }
  return options;
}

// The options every listed name must have; the first missing one as an error.
std::string Require(const Options& options, std::initializer_list<const char*> required) {
  for (const char* name : required)
    if (!options.Find(name)) return std::string("missing --") + name;
  return std::string();
}

struct StoredFilter {
  UINT id;
  CString name;
};

std::vector<StoredFilter> ListFilters(CFilterStorage& storage, const CString& rubric) {
  std::vector<StoredFilter> filters;
  CString name;
  UINT id = 0;
  for (int index = 0; storage.EnumFilters(index, rubric, name, id); ++index) filters.push_back({id, name});
  return filters;
}

std::string NoFilters(const std::string& rubric, const std::string& storage) {
  return "rubric \"" + rubric + "\" has no filters in " + ShownStorageName(storage);
}

// How one condition reads on a line: conjunction (not for a root or a first child), name, then
// the variable, relation name and formatted value of a test.
std::string DescribeCondition(const CCondition& condition, bool showConj, DRubric* rubric) {
  std::string line = showConj ? (condition.m_conj ? "or | " : "and | ") : "";
  line += AnsiToUtf8(condition.GetName().str());
  if (condition.GetType() != CCondition::eTest) return line + " | (group)";
  CString variableText = condition.GetVariable();
  if (condition.m_arrayIndex != 0) variableText.AppendFormat("[%d]", condition.m_arrayIndex);
  line += " | " + AnsiToUtf8(variableText.str());
  const CRelationsArray* relations = gDefaultRelationsArray;
  if (!relations || !relations->IsValidRelation(condition.m_relation)) {
    return line + " | relation " + std::to_string(condition.m_relation) + " | ";
  }
  const SRelation& relation = (*relations)[condition.m_relation];
  DVariable* variable = rubric ? rubric->FindVariable(condition.GetVariable()) : nullptr;
  CString value;
  if (relation.format) relation.format(condition.m_param, variable, gListFormat, value, relation.userValue);
  return line + " | " + AnsiToUtf8(LoadRelationName(relation).str()) + " | " + AnsiToUtf8(value.str());
}

void PrintTree(const CCondition& condition, int level, bool showConj, DRubric* rubric) {
  std::printf("%s%s\n", std::string(std::size_t(level) * 2, ' ').c_str(),
              DescribeCondition(condition, showConj, rubric).c_str());
  if (condition.GetType() != CCondition::eGroup) return;
  const CCondition* first = condition.m_firstChild;
  for (const CCondition* child = first; child; child = child->m_next == first ? nullptr : child->m_next)
    PrintTree(*child, level + 1, child != first, rubric);
}

int RunList(const Options& options) {
  if (std::string missing = Require(options, {"storage", "rubric"}); !missing.empty()) return Fail(missing);
  const std::string& storageName = *options.Find("storage");
  const std::string& rubric = *options.Find("rubric");
  StorageNameResult opened = OpenNamedStorage(storageName);
  if (!opened) return Fail(opened.message);
  const std::vector<StoredFilter> filters = ListFilters(*opened.storage, CString(Utf8ToAnsi(rubric)));
  if (filters.empty()) return Fail(NoFilters(rubric, storageName));
  for (const StoredFilter& filter : filters) std::printf("%u\t%s\n", filter.id, AnsiToUtf8(filter.name.str()).c_str());
  return 0;
}

// The identifier given by --id, or the one of the first filter named by --filter.
// `where` names the rubric and the storage in the message of a filter that is not there.
std::optional<UINT> ChosenFilter(const Options& options, CFilterStorage& storage, const CString& rubric,
                                 const std::string& where, std::string& error) {
  if (const std::string* id = options.Find("id")) {
    const std::optional<UINT> value = ParseFilterIdentifier(*id);
    if (!value) error = "--id \"" + *id + "\" is not a filter identifier";
    return value;
  }
  const std::string* name = options.Find("filter");
  if (!name) {
    error = "missing --id or --filter";
    return std::nullopt;
  }
  for (const StoredFilter& filter : ListFilters(storage, rubric))
    if (filter.name == CString(Utf8ToAnsi(*name))) return filter.id;
  error = "no filter named \"" + *name + "\" in " + where;
  return std::nullopt;
}

int RunShow(const Options& options) {
  if (std::string missing = Require(options, {"storage", "rubric"}); !missing.empty()) return Fail(missing);
  const std::string& storageName = *options.Find("storage");
  const std::string& rubricName = *options.Find("rubric");
  const CString rubric(Utf8ToAnsi(rubricName));

  DDictionary dictionary;
  DRubric* rubricItem = nullptr;
  if (const std::string* path = options.Find("dictionary")) {
    if (DictionaryFileResult loaded = LoadDictionaryFile(*path, dictionary); !loaded) return Fail(loaded.message);
    rubricItem = dictionary.FindRubric(rubric);
    if (!rubricItem) return Fail("the dictionary " + *path + " has no rubric \"" + rubricName + "\"");
  }
  StorageNameResult opened = OpenNamedStorage(storageName);
  if (!opened) return Fail(opened.message);
  if (ListFilters(*opened.storage, rubric).empty()) return Fail(NoFilters(rubricName, storageName));
  const std::string where = "rubric \"" + rubricName + "\" of " + ShownStorageName(storageName);
  std::string error;
  std::optional<UINT> id = ChosenFilter(options, *opened.storage, rubric, where, error);
  if (!id) return Fail(error);
  UINT loadedId = *id;
  std::unique_ptr<CCondition> tree(opened.storage->LoadFilter(rubric, loadedId, nullptr, nullptr));
  if (!tree) return Fail("no filter " + std::to_string(*id) + " in " + where);
  PrintTree(*tree, 0, false, rubricItem);
  return 0;
}

int RunCopy(const Options& options) {
  if (std::string missing = Require(options, {"from", "to", "rubric"}); !missing.empty()) return Fail(missing);
  const std::string& fromName = *options.Find("from");
  const std::string& toName = *options.Find("to");
  const std::string& rubricName = *options.Find("rubric");
  const CString rubric(Utf8ToAnsi(rubricName));
  StorageNameResult from = OpenNamedStorage(fromName);
  if (!from) return Fail(from.message);
  StorageNameResult to = OpenNamedStorage(toName);
  if (!to) return Fail(to.message);

  // The list is taken first, so that copying into the storage it comes from ends.
  const std::vector<StoredFilter> filters = ListFilters(*from.storage, rubric);
  if (filters.empty()) return Fail(NoFilters(rubricName, fromName));
  int failures = 0;
  for (const StoredFilter& filter : filters) {
    UINT id = filter.id;
    std::unique_ptr<CCondition> tree(from.storage->LoadFilter(rubric, id, nullptr, nullptr));
    UINT newId = 0;
    if (!tree || !to.storage->SaveFilter(rubric, newId, tree.get())) {
      std::fprintf(stderr, "orvafilter: filter %u \"%s\" could not be copied\n", filter.id,
                   AnsiToUtf8(filter.name.str()).c_str());
      ++failures;
      continue;
    }
    std::printf("%u -> %u\t%s\n", filter.id, newId, AnsiToUtf8(filter.name.str()).c_str());
  }
  // A storage that writes at Close (an XML file) would otherwise write its unchanged document
  // over the copies when both name the same file.
  from.storage->Close();
  to.storage->Close();
  if (to.storage->IsOpened()) return Fail("storage \"" + ShownStorageName(toName) + "\" could not be written");
  if (failures) return Fail(std::to_string(failures) + " of " + std::to_string(filters.size()) + " filters not copied");
  return 0;
}

int RunFilters(std::span<const std::string> args) {
  if (args.empty()) return Fail("filters needs list, show or copy; see orvafilter help");
  const std::string& action = args[0];
  const std::span<const std::string> rest = args.subspan(1);
  Options options;
  int (*run)(const Options&) = nullptr;
  if (action == "list") {
    options = ParseOptions(rest, {"storage", "rubric"});
    run = RunList;
  } else if (action == "show") {
    options = ParseOptions(rest, {"storage", "rubric", "id", "filter", "dictionary"});
    run = RunShow;
  } else if (action == "copy") {
    options = ParseOptions(rest, {"from", "to", "rubric"});
    run = RunCopy;
  } else {
    return Fail("unknown filters action \"" + action + "\"; use list, show or copy");
  }
  if (!options.error.empty()) return Fail("filters " + action + ": " + options.error);
  return run(options);
}

const CommandRegistration kFilters({"filters",
                                    "filters list --storage S --rubric R\n"
                                    "  filters show --storage S --rubric R (--id N | --filter NAME) [--dictionary FILE]\n"
                                    "  filters copy --from S --to S --rubric R",
                                    "list, show or copy the stored filters of a rubric; S is registry:APPLICATION, "
                                    "xml:PATH, sqlite:PATH or postgres:CONNINFO",
                                    RunFilters});

}  // namespace
}  // namespace orvafilter
