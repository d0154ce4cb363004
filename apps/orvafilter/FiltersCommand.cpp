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
#include "apps/orvafilter/FilterIdentifier.h"
#include "apps/orvafilter/Options.h"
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

// Whether a condition's conjunction joins it to a sibling before it: not for a root or a first
// child, whose conjunction joins nothing and need not be kept by a storage.
enum class ConjRole { eJoinsNothing, eJoinsPrevious };
ConjRole ConjRoleOfChild(const CCondition& group, const CCondition& child) {
  return &child == group.m_firstChild ? ConjRole::eJoinsNothing : ConjRole::eJoinsPrevious;
}

// How one condition reads on a line: conjunction (where it joins something), name, then the
// variable, relation name and formatted value of a test.
std::string DescribeCondition(const CCondition& condition, ConjRole conj, DRubric* rubric) {
  std::string line = conj == ConjRole::eJoinsPrevious ? (condition.m_conj ? "or | " : "and | ") : "";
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

void PrintTree(const CCondition& condition, int level, ConjRole conj, DRubric* rubric) {
  std::printf("%s%s\n", std::string(std::size_t(level) * 2, ' ').c_str(),
              DescribeCondition(condition, conj, rubric).c_str());
  if (condition.GetType() != CCondition::eGroup) return;
  for (const CCondition& child : condition.Children())
    PrintTree(child, level + 1, ConjRoleOfChild(condition, child), rubric);
}

int RunList(const ParsedOptions& options) {
  if (const orva::Result given = Require(options, {"--storage", "--rubric"}); !given) return Fail(given.message);
  const std::string& storageName = *options.Find("--storage");
  const std::string& rubric = *options.Find("--rubric");
  StorageNameResult opened = OpenNamedStorage(storageName);
  if (!opened) return Fail(opened.message);
  const std::vector<StoredFilter> filters = ListFilters(*opened.storage, CString(Utf8ToAnsi(rubric)));
  if (filters.empty()) return Fail(NoFilters(rubric, storageName));
  for (const StoredFilter& filter : filters) std::printf("%u\t%s\n", filter.id, AnsiToUtf8(filter.name.str()).c_str());
  return 0;
}

// Sets `id` to the identifier given by --id, or to the one of the first filter named by --filter.
// `where` names the rubric and the storage in the message of a filter that is not there.
orva::Result ChosenFilter(const ParsedOptions& options, CFilterStorage& storage, const CString& rubric,
                          const std::string& where, UINT& id) {
  if (const std::string* text = options.Find("--id")) {
    const std::optional<UINT> value = ParseFilterIdentifier(*text);
    if (!value) return {false, "--id \"" + *text + "\" is not a filter identifier"};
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

int RunShow(const ParsedOptions& options) {
  if (const orva::Result given = Require(options, {"--storage", "--rubric"}); !given) return Fail(given.message);
  const std::string& storageName = *options.Find("--storage");
  const std::string& rubricName = *options.Find("--rubric");
  const CString rubric(Utf8ToAnsi(rubricName));

  DDictionary dictionary;
  DRubric* rubricItem = nullptr;
  if (const std::string* path = options.Find("--dictionary")) {
    if (DictionaryFileResult loaded = LoadDictionaryFile(*path, dictionary); !loaded) return Fail(loaded.message);
    rubricItem = dictionary.FindRubric(rubric);
    if (!rubricItem) return Fail("the dictionary " + *path + " has no rubric \"" + rubricName + "\"");
  }
  StorageNameResult opened = OpenNamedStorage(storageName);
  if (!opened) return Fail(opened.message);
  if (ListFilters(*opened.storage, rubric).empty()) return Fail(NoFilters(rubricName, storageName));
  const std::string where = "rubric \"" + rubricName + "\" of " + ShownStorageName(storageName);
  UINT id = 0;
  if (const orva::Result chosen = ChosenFilter(options, *opened.storage, rubric, where, id); !chosen)
    return Fail(chosen.message);
  UINT loadedId = id;
  std::unique_ptr<CCondition> tree(opened.storage->LoadFilter(rubric, loadedId, nullptr, nullptr));
  if (!tree) return Fail("no filter " + std::to_string(id) + " in " + where);
  PrintTree(*tree, 0, ConjRole::eJoinsNothing, rubricItem);
  return 0;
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
bool SameTree(const CCondition& a, const CCondition& b, ConjRole conj = ConjRole::eJoinsNothing) {
  if (a.GetName() != b.GetName() || (a.m_automaticName != 0) != (b.m_automaticName != 0) || a.m_type != b.m_type ||
      (conj == ConjRole::eJoinsPrevious && (a.m_conj != 0) != (b.m_conj != 0)))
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
  UINT newId;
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

// Copies every filter of the rubric that can be copied as it is stored, then reads each copy
// back from the target, written and opened afresh: a copy that comes back different (a name
// the target cannot hold, say) is deleted again. Each filter left out is named with its reason.
int RunCopy(const ParsedOptions& options) {
  if (const orva::Result given = Require(options, {"--from", "--to", "--rubric"}); !given) return Fail(given.message);
  const std::string& fromName = *options.Find("--from");
  const std::string& toName = *options.Find("--to");
  const std::string& rubricName = *options.Find("--rubric");
  const CString rubric(Utf8ToAnsi(rubricName));
  StorageNameResult from = OpenNamedStorage(fromName);
  if (!from) return Fail(from.message);
  StorageNameResult to = OpenNamedStorage(toName);
  if (!to) return Fail(to.message);
  const std::string target = ShownStorageName(toName);

  // The list is taken first, so that copying into the storage it comes from ends.
  const std::vector<StoredFilter> filters = ListFilters(*from.storage, rubric);
  if (filters.empty()) return Fail(NoFilters(rubricName, fromName));
  std::map<UINT, int> uses;
  for (const StoredFilter& filter : filters) ++uses[filter.id];
  std::size_t failures = 0;
  std::vector<CopiedFilter> copies;
  for (const StoredFilter& filter : filters) {
    std::unique_ptr<CCondition> tree;
    UINT newId = 0;
    const std::string reason = [&]() -> std::string {
      if (std::string problem = IdentifierProblem(filter, uses); !problem.empty()) return problem;
      UINT id = filter.id;
      tree.reset(from.storage->LoadFilter(rubric, id, nullptr, nullptr));
      if (!tree) return "it cannot be loaded";
      if (ReachesDepthBound(*tree)) return "it is deeper than " + std::to_string(orva::kMaxConditionDepth) + " levels";
      if (!to.storage->SaveFilter(rubric, newId, tree.get())) {
        const orva::Result& why = to.storage->LastResult();
        return target + " refused to save it" + (why ? std::string() : ": " + why.message);
      }
      return std::string();
    }();
    if (!reason.empty()) {
      ReportNotCopied(filter, reason);
      ++failures;
      continue;
    }
    copies.push_back({filter, newId, std::move(tree)});
  }
  // A storage that writes at Close (an XML file) would otherwise write its unchanged document
  // over the copies when both name the same file.
  from.storage->Close();
  if (const orva::Result closed = CloseNamedStorage(*to.storage, toName); !closed) return Fail(closed.message);

  StorageNameResult written = OpenNamedStorage(toName);
  if (!written) return Fail(written.message);
  std::map<UINT, CString> writtenNames;
  for (const StoredFilter& filter : ListFilters(*written.storage, rubric)) writtenNames.emplace(filter.id, filter.name);
  for (const CopiedFilter& copy : copies) {
    UINT id = copy.newId;
    std::unique_ptr<CCondition> back(written.storage->LoadFilter(rubric, id, nullptr, nullptr));
    const auto name = writtenNames.find(copy.newId);
    if (back && name != writtenNames.end() && name->second == copy.source.name && SameTree(*copy.tree, *back)) {
      std::printf("%u -> %u\t%s\n", copy.source.id, copy.newId, AnsiToUtf8(copy.source.name.str()).c_str());
      continue;
    }
    const bool removed = written.storage->DeleteFilter(rubric, copy.newId) != 0;
    ReportNotCopied(copy.source, "it comes back changed from " + target + " (a name or a value it cannot hold)" +
                                     (removed ? "; the copy was removed"
                                              : "; the changed copy could not be removed: " +
                                                    written.storage->LastResult().message));
    ++failures;
  }
  if (const orva::Result closed = CloseNamedStorage(*written.storage, toName); !closed) return Fail(closed.message);
  if (failures) return Fail(std::to_string(failures) + " of " + std::to_string(filters.size()) + " filters not copied");
  return 0;
}

struct FiltersAction {
  const char* name;
  std::vector<const char*> options;
  int (*run)(const ParsedOptions& options);
};

const FiltersAction kFiltersActions[] = {
    {"list", {"--storage", "--rubric"}, RunList},
    {"show", {"--storage", "--rubric", "--id", "--filter", "--dictionary"}, RunShow},
    {"copy", {"--from", "--to", "--rubric"}, RunCopy},
};

int RunFilters(std::span<const std::string> args) {
  if (args.empty()) return Fail("filters needs list, show or copy; see orvafilter help");
  const std::string& action = args[0];
  for (const FiltersAction& known : kFiltersActions) {
    if (action != known.name) continue;
    const OptionsResult parsed = ParseOptions(args.subspan(1), {known.options, {}});
    if (!parsed) return Fail("filters " + action + ": " + parsed.message);
    return known.run(parsed.options);
  }
  return Fail("unknown filters action \"" + action + "\"; use list, show or copy");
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
