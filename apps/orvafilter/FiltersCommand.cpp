// `orvafilter filters list|show|copy`: the stored filters of a rubric in a named storage, one
// filter's tree, and the copy of a rubric's filters into another storage. Terminal texts are
// UTF-8; the library's texts are converted at this edge.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/CommonOptions.h"
#include "apps/orvafilter/ConditionText.h"
#include "apps/orvafilter/FilterIdentifier.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/OutputFormat.h"
#include "apps/orvafilter/Progress.h"
#include "dictionary/AutomaticName.h"
#include "dictionary/Condition.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"
#include "storage/ConditionDepth.h"
#include "apps/storagenames/StorageName.h"

namespace orvafilter {
namespace {

using orva::AnsiToUtf8;
using orva::Utf8ToAnsi;

// Whether `options` has every listed name; the first missing one is the failure.
orva::Result Require(const ParsedOptions& options, std::initializer_list<const char*> required) {
  for (const char* name : required)
    if (!options.Find(name)) return {false, std::string("missing ") + name};
  return {};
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

// How one condition reads on a line: conjunction (where it joins something), name, then the
// variable, relation name and formatted value of a test.
std::string DescribeCondition(const CCondition& condition, ConjRole conj, DRubric* rubric) {
  std::string line = conj == ConjRole::kJoinsPrevious ? (condition.m_conj ? "or | " : "and | ") : "";
  line += AnsiToUtf8(condition.GetName().str());
  if (condition.GetType() != CCondition::eTest) return line + " | (group)";
  line += " | " + VariableText(condition);
  const std::string relation = RelationName(condition);
  if (relation.empty()) return line + " | relation " + std::to_string(condition.m_relation) + " | ";
  return line + " | " + relation + " | " + FormattedParameter(condition, rubric);
}

// The tree as nested objects, every field a storage keeps, the parameter as the editors show it
// and as the bytes of its block.
Json TreeJson(const CCondition& condition, ConjRole conj, DRubric* rubric) {
  Json node = {{"name", AnsiToUtf8(condition.GetName().str())}, {"automatic_name", condition.m_automaticName != 0}};
  node["conjunction"] = conj == ConjRole::kJoinsPrevious ? Json(condition.m_conj ? "or" : "and") : Json(nullptr);
  if (condition.GetType() != CCondition::eTest) {
    node["type"] = "group";
    Json children = Json::array();
    for (const CCondition& child : condition.Children()) children.push_back(TreeJson(child, ConjRoleOfChild(condition, child), rubric));
    node["children"] = std::move(children);
    return node;
  }
  node["type"] = "test";
  AddTestJson(node, condition, rubric);
  return node;
}

void PrintTree(const CCondition& condition, int level, ConjRole conj, DRubric* rubric) {
  std::printf("%s%s\n", std::string(std::size_t(level) * 2, ' ').c_str(),
              DescribeCondition(condition, conj, rubric).c_str());
  if (condition.GetType() != CCondition::eGroup) return;
  for (const CCondition& child : condition.Children())
    PrintTree(child, level + 1, ConjRoleOfChild(condition, child), rubric);
}

int RunList(const CommandUsage& usage, const ParsedOptions& options) {
  if (const orva::Result given = Require(options, {"--storage", "--rubric"}); !given)
    return UsageError(usage, given.message);
  OutputFormat format = OutputFormat::kTsv;
  if (const orva::Result read = ReadFormat(options, {OutputFormat::kTsv, OutputFormat::kCsv, OutputFormat::kJson}, format); !read)
    return UsageError(usage, "filters list: " + read.message);
  const std::string& storageName = *options.Find("--storage");
  const std::string& rubric = *options.Find("--rubric");
  StorageNameResult opened = OpenNamedStorage(storageName, StorageAccess::kRead);
  if (!opened) return Fail(opened.message);
  const std::vector<StoredFilter> filters = ListFilters(*opened.storage, CString(Utf8ToAnsi(rubric)));
  if (filters.empty()) return Fail(NoFilters(rubric, storageName));
  Json list = Json::array();
  for (const StoredFilter& filter : filters) {
    const std::string name = AnsiToUtf8(filter.name.str());
    if (format == OutputFormat::kJson) list.push_back({{"id", filter.id}, {"name", name}});
    else std::fputs(DelimitedRow({std::to_string(filter.id), name}, format).c_str(), stdout);
  }
  if (format == OutputFormat::kJson) PrintJson(list);
  return kExitSuccess;
}

// Sets `id` to the identifier given by --id, or to the one of the first filter named by --filter.
// `where` names the rubric and the storage in the message of a filter that is not there.
orva::Result ChosenFilter(const ParsedOptions& options, CFilterStorage& storage, const CString& rubric,
                          const std::string& where, UINT& id) {
  if (const std::string* text = options.Find("--id")) {
    const std::optional<UINT> value = ParseFilterIdentifier(*text);
    if (!value) return CheckFilterIdentifier(*text);
    id = *value;
    return {};
  }
  const std::string* name = options.Find("--filter");
  if (!name) return {false, "missing --id or --filter"};
  for (const StoredFilter& filter : ListFilters(storage, rubric)) {
    if (filter.name != CString(Utf8ToAnsi(*name))) continue;
    id = filter.id;
    return {};
  }
  return {false, "no filter named \"" + *name + "\" in " + where};
}

int RunShow(const CommandUsage& usage, const ParsedOptions& options) {
  if (const orva::Result given = Require(options, {"--storage", "--rubric"}); !given)
    return UsageError(usage, given.message);
  if (!options.Find("--id") && !options.Find("--filter")) return UsageError(usage, "missing --id or --filter");
  if (const std::string* text = options.Find("--id"))
    if (const orva::Result id = CheckFilterIdentifier(*text); !id) return UsageError(usage, id.message);
  OutputFormat format = OutputFormat::kText;
  if (const orva::Result read = ReadFormat(options, {OutputFormat::kText, OutputFormat::kJson}, format); !read)
    return UsageError(usage, "filters show: " + read.message);
  const std::string& storageName = *options.Find("--storage");
  const std::string& rubricName = *options.Find("--rubric");
  const CString rubric(Utf8ToAnsi(rubricName));

  DDictionary dictionary;
  DRubric* rubricItem = nullptr;
  if (const std::string* path = options.Find("--dictionary")) {
    if (orva::Result loaded = LoadDictionaryFile(*path, dictionary); !loaded) return Fail(loaded.message);
    rubricItem = dictionary.FindRubric(rubric);
    if (!rubricItem) return Fail("the dictionary " + *path + " has no rubric \"" + rubricName + "\"");
  }
  StorageNameResult opened = OpenNamedStorage(storageName, StorageAccess::kRead);
  if (!opened) return Fail(opened.message);
  if (ListFilters(*opened.storage, rubric).empty()) return Fail(NoFilters(rubricName, storageName));
  const std::string where = "rubric \"" + rubricName + "\" of " + ShownStorageName(storageName);
  UINT id = 0;
  if (const orva::Result chosen = ChosenFilter(options, *opened.storage, rubric, where, id); !chosen)
    return Fail(chosen.message);
  UINT loadedId = id;
  std::unique_ptr<CCondition> tree(opened.storage->LoadFilter(rubric, loadedId, nullptr, nullptr));
  if (!tree) return Fail("no filter " + std::to_string(id) + " in " + where);
  if (format == OutputFormat::kJson)
    PrintJson({{"id", id}, {"rubric", rubricName}, {"tree", TreeJson(*tree, ConjRole::kJoinsNothing, rubricItem)}});
  else
    PrintTree(*tree, 0, ConjRole::kJoinsNothing, rubricItem);
  return kExitSuccess;
}

// Whether the loaded tree has a group at the deepest level the storages read: its stored
// sub-conditions, if it had any, were left unread, so the tree may be cut.
bool ReachesDepthBound(const CCondition& condition, int level = 1) {
  if (condition.GetType() != CCondition::eGroup) return false;
  if (level >= orva::kMaxConditionDepth) return true;
  for (const CCondition& child : condition.Children())
    if (ReachesDepthBound(child, level + 1)) return true;
  return false;
}

// Whether two trees mean the same: every field a storage keeps, children in order.
bool SameTree(const CCondition& a, const CCondition& b, ConjRole conj = ConjRole::kJoinsNothing) {
  if (a.GetName() != b.GetName() || (a.m_automaticName != 0) != (b.m_automaticName != 0) || a.m_type != b.m_type ||
      (conj == ConjRole::kJoinsPrevious && (a.m_conj != 0) != (b.m_conj != 0)))
    return false;
  if (a.GetType() == CCondition::eTest)
    return a.GetVariable() == b.GetVariable() && a.m_arrayIndex == b.m_arrayIndex && a.m_relation == b.m_relation &&
           std::memcmp(a.m_param, b.m_param, kParamBlockSize) == 0;
  const auto ys = b.Children();
  auto y = ys.begin();
  for (const CCondition& x : a.Children()) {
    if (y == ys.end() || !SameTree(x, *y, ConjRoleOfChild(a, x))) return false;
    ++y;
  }
  return y == ys.end();
}

struct CopiedFilter {
  StoredFilter source;
  UINT newId;                   // or the identifier of the target's filter of that name and tree
  bool replaced;                // it took the place of a target filter of its name
  bool alreadyThere;            // not copied: the target holds it
  std::unique_ptr<CCondition> tree;
};

void ReportNotCopied(const StoredFilter& filter, const std::string& reason) {
  std::fprintf(stderr, "orvafilter: filter %u \"%s\" not copied: %s\n", filter.id, AnsiToUtf8(filter.name.str()).c_str(),
               reason.c_str());
}

// Why a listed filter cannot be loaded as itself, or "" when it can: a load by identifier reaches
// the first filter of the rubric for 0 and one of several for a shared identifier.
std::string IdentifierProblem(const StoredFilter& filter, const std::map<UINT, int>& uses) {
  if (filter.id == 0) return "it has no identifier";
  if (uses.at(filter.id) > 1) return "its identifier is shared with another filter";
  return std::string();
}

// What the target holds already under the name of a filter to copy.
struct TargetMatch {
  std::optional<UINT> sameTree;  // a filter of that name and that tree
  std::optional<UINT> sameName;  // the first filter of that name
};

TargetMatch FindInTarget(CFilterStorage& target, const CString& rubric, const std::vector<StoredFilter>& targetFilters,
                         const StoredFilter& filter, const CCondition& tree) {
  TargetMatch match;
  for (const StoredFilter& there : targetFilters) {
    if (there.name != filter.name) continue;
    if (!match.sameName) match.sameName = there.id;
    UINT id = there.id;
    std::unique_ptr<CCondition> thereTree(target.LoadFilter(rubric, id, nullptr, nullptr));
    if (thereTree && SameTree(tree, *thereTree)) {
      match.sameTree = there.id;
      break;
    }
  }
  return match;
}

// Copies every filter of the rubric that can be copied as it is stored, then reads each copy
// back from the target, written and opened afresh: a new copy that comes back different (a
// name the target cannot hold, say) is deleted again. A filter whose name and tree the target
// holds already is passed over; with --replace a filter takes the place of the target's first
// filter of its name. Each filter left out is named with its reason, and a summary counts them.
int RunCopy(const CommandUsage& usage, const ParsedOptions& options) {
  if (const orva::Result given = Require(options, {"--from", "--to", "--rubric"}); !given)
    return UsageError(usage, given.message);
  const std::string& fromName = *options.Find("--from");
  const std::string& toName = *options.Find("--to");
  const std::string& rubricName = *options.Find("--rubric");
  const bool replace = options.HasFlag("--replace");
  const CString rubric(Utf8ToAnsi(rubricName));
  // The target first: the source, opened for reading, then reads a SQLite file that both name
  // through the writer's log.
  StorageNameResult to = OpenNamedStorage(toName);
  if (!to) return Fail(to.message);
  StorageNameResult from = OpenNamedStorage(fromName, StorageAccess::kRead);
  if (!from) return Fail(from.message);
  const std::string target = ShownStorageName(toName);

  // The lists are taken first, so that copying into the storage it comes from ends.
  const std::vector<StoredFilter> filters = ListFilters(*from.storage, rubric);
  if (filters.empty()) return Fail(NoFilters(rubricName, fromName));
  const std::vector<StoredFilter> targetFilters = ListFilters(*to.storage, rubric);
  std::map<UINT, int> uses;
  for (const StoredFilter& filter : filters) ++uses[filter.id];
  std::size_t failures = 0;
  std::vector<CopiedFilter> copies;
  CProgress progress("filters", options.HasFlag("--quiet"));
  progress.Start("copying", filters.size());
  for (const StoredFilter& filter : filters) {
    progress.Update(std::size_t(&filter - filters.data()));
    std::unique_ptr<CCondition> tree;
    UINT newId = 0;
    bool replaced = false;
    bool skipped = false;
    const std::string reason = [&]() -> std::string {
      if (std::string problem = IdentifierProblem(filter, uses); !problem.empty()) return problem;
      UINT id = filter.id;
      tree.reset(from.storage->LoadFilter(rubric, id, nullptr, nullptr));
      if (!tree) {
        const orva::Result& why = from.storage->LastResult();
        return "it cannot be loaded" + (why ? std::string() : ": " + why.message);
      }
      if (ReachesDepthBound(*tree)) return "it is deeper than " + std::to_string(orva::kMaxConditionDepth) + " levels";
      const TargetMatch there = FindInTarget(*to.storage, rubric, targetFilters, filter, *tree);
      if (there.sameTree) {
        newId = *there.sameTree;
        skipped = true;
        return std::string();
      }
      if (replace && there.sameName) {
        newId = *there.sameName;
        replaced = true;
      }
      if (!to.storage->SaveFilter(rubric, newId, tree.get())) {
        const orva::Result& why = to.storage->LastResult();
        return target + " refused to save it" + (why ? std::string() : ": " + why.message);
      }
      return std::string();
    }();
    if (!reason.empty()) {
      ReportNotCopied(filter, reason);
      ++failures;
    } else {
      copies.push_back({filter, newId, replaced, skipped, std::move(tree)});
    }
  }
  // A storage that writes at Close (an XML file) would otherwise write its unchanged document
  // over the copies when both name the same file.
  from.storage->Close();
  if (const orva::Result closed = CloseNamedStorage(*to.storage, toName); !closed) return Fail(closed.message);

  StorageNameResult written = OpenNamedStorage(toName);
  if (!written) return Fail(written.message);
  std::map<UINT, CString> writtenNames;
  for (const StoredFilter& filter : ListFilters(*written.storage, rubric)) writtenNames.emplace(filter.id, filter.name);
  std::size_t copied = 0, replacedCount = 0, alreadyThere = 0;
  for (const CopiedFilter& copy : copies) {
    if (copy.alreadyThere) {
      std::printf("%u = %u\t%s\t(already there)\n", copy.source.id, copy.newId, AnsiToUtf8(copy.source.name.str()).c_str());
      ++alreadyThere;
      continue;
    }
    UINT id = copy.newId;
    std::unique_ptr<CCondition> back(written.storage->LoadFilter(rubric, id, nullptr, nullptr));
    const auto name = writtenNames.find(copy.newId);
    if (back && name != writtenNames.end() && name->second == copy.source.name && SameTree(*copy.tree, *back)) {
      std::printf("%u -> %u\t%s%s\n", copy.source.id, copy.newId, AnsiToUtf8(copy.source.name.str()).c_str(),
                  copy.replaced ? "\t(replaced)" : "");
      ++(copy.replaced ? replacedCount : copied);
      continue;
    }
    // A replaced filter is not deleted: that would lose the target's filter of that name too.
    const bool removed = !copy.replaced && written.storage->DeleteFilter(rubric, copy.newId) != 0;
    ReportNotCopied(copy.source, "it comes back changed from " + target + " (a name or a value it cannot hold)" +
                                     (removed ? "; the copy was removed"
                                              : "; the changed copy could not be removed: " +
                                                    written.storage->LastResult().message));
    ++failures;
  }
  if (const orva::Result closed = CloseNamedStorage(*written.storage, toName); !closed) return Fail(closed.message);
  // The counts are the command's report, shown wherever standard error goes.
  progress.Finish(std::string());
  std::fprintf(stderr, "orvafilter: %zu copied, %zu replaced, %zu already there, %zu not copied\n", copied,
               replacedCount, alreadyThere, failures);
  if (failures) return Fail(std::to_string(failures) + " of " + std::to_string(filters.size()) + " filters not copied");
  return kExitSuccess;
}

constexpr OptionSpec kListOptions[] = {
    kStorageOption,
    {"--rubric", "R", "the rubric whose filters to list"},
    {"--format", "tsv|csv|json", "identifier and name, tab-separated (the default), comma-separated, or a JSON array"},
};
constexpr OptionSpec kShowOptions[] = {
    kStorageOption,
    {"--rubric", "R", "the rubric of the filter"},
    {"--id", "N", "the filter, by its identifier"},
    {"--filter", "NAME", "or the filter, by its name"},
    {"--dictionary", "FILE", "the dictionary, for the values of list variables"},
    {"--format", "text|json", "a condition a line, indented (the default), or the tree as nested JSON objects"},
};
constexpr OptionSpec kCopyOptions[] = {
    {"--from", "S", "the storage to copy from"},
    {"--to", "S", "the storage to copy into"},
    {"--rubric", "R", "the rubric whose filters to copy"},
    {"--replace", nullptr, "replace a filter of the same name in the target"},
    kQuietOption,
};

const CommandUsage kFiltersUsages[] = {
    {"filters list", "filters list --storage S --rubric R [--format tsv|csv|json]",
     "list the stored filters of a rubric: identifier and name", kListOptions,
     "filters list --storage sqlite:samples/generated/filters.db --rubric ORDERS"},
    {"filters show", "filters show --storage S --rubric R (--id N | --filter NAME) [--dictionary FILE] [--format text|json]",
     "show the tree of a stored filter", kShowOptions,
     "filters show --storage sqlite:samples/generated/filters.db --rubric ORDERS --id 1 --format json"},
    {"filters copy", "filters copy --from S --to S --rubric R [--replace] [--quiet]",
     "copy the filters of a rubric into another storage; a filter the target holds already (same name, same "
     "tree) is passed over",
     kCopyOptions, "filters copy --from registry:Gestion --to xml:filters.xml --rubric ORDERS"},
};

// The command as a whole, for a command line that names no action of it.
const CommandUsage kFiltersCommandUsage = {"filters", "filters (list | show | copy) ...",
                                           "list, show or copy the stored filters of a rubric", {}, "filters list --help"};

struct FiltersAction {
  const char* name;
  const CommandUsage& usage;
  int (*run)(const CommandUsage& usage, const ParsedOptions& options);
};

const FiltersAction kFiltersActions[] = {
    {"list", kFiltersUsages[0], RunList},
    {"show", kFiltersUsages[1], RunShow},
    {"copy", kFiltersUsages[2], RunCopy},
};

int RunFilters(std::span<const std::string> args) {
  if (args.empty()) return UsageError(kFiltersCommandUsage, "filters needs list, show or copy");
  const std::string& action = args[0];
  for (const FiltersAction& known : kFiltersActions) {
    if (action != known.name) continue;
    const OptionsResult parsed = ParseOptions(args.subspan(1), known.usage.options);
    if (!parsed) return UsageError(known.usage, "filters " + action + ": " + parsed.message);
    return known.run(known.usage, parsed.options);
  }
  return UsageError(kFiltersCommandUsage, "unknown filters action \"" + action + "\"; use list, show or copy");
}

const CommandRegistration kFilters({"filters", kFiltersUsages, RunFilters});

}  // namespace
}  // namespace orvafilter
