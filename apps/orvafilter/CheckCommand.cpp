// `orvafilter check`: every stored filter of a storage (of every rubric of the dictionary, or
// of one) checked against the dictionary as it is now. A finding names the filter, the path of
// the condition in its tree and what to do: a variable that left the rubric, an element past
// the end of an array, a relation the variable's type no longer fits, a relation outside the
// catalogue, a parameter that no longer reads back as a value of the variable's type, a tree
// that reaches the deepest level a storage keeps. The storage is only read.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/CommonOptions.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/OutputFormat.h"
#include "apps/orvafilter/Progress.h"
#include "apps/orvafilter/TestProblems.h"
#include "apps/storagenames/StorageName.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"
#include "storage/ConditionDepth.h"

namespace orvafilter {
namespace {

using orva::AnsiToUtf8;

constexpr OptionSpec kCheckOptions[] = {
    {"--dictionary", "FILE", "the dictionary as it is now"},
    kStorageOption,
    {"--rubric", "R", "only the filters of this rubric (every rubric of the dictionary by default)"},
    {"--format", "text|json", "a finding a line and a summary (the default), or one JSON object"},
    kQuietOption,
};

const CommandUsage kCheckUsage[] = {
    {"check", "check --dictionary FILE --storage S [--rubric R] [--format text|json] [--quiet]",
     "check every stored filter against the dictionary: exit status 1 when a filter no longer fits it",
     kCheckOptions, "check --dictionary samples/dictionary.xml --storage sqlite:samples/generated/filters.db"}};

// One problem at one condition. The names have one entry more than the path, since the root has a
// name but no child number, so there is at least one name to print. The kind points to a string
// literal and needs no owner.
struct Finding {
  std::string rubric;
  UINT id;
  std::string filter;
  std::vector<int> path;           // child numbers from the root, the first child being 1
  std::vector<std::string> names;  // of the conditions on the path, the root's first
  const char* kind;
  std::string problem;
  std::string fix;
};

// Why the parameter block of a test that fits its variable no longer reads back as a value of
// the variable's type, or empty: the block's value is written as a cell and read again, as the
// editors and record files do. Only the relations whose parameter is such a value are looked at.
std::string ParameterProblem(const CCondition& test, const DVariable& variable, const SRelation& row) {
  if (row.kind != eParamDate && row.kind != eParamTime && row.kind != eParamInteger && row.kind != eParamReal) return {};
  // A value larger than the parameter block cannot be held in it, and formatting one would read
  // past its end, so such variables are passed over.
  if (variable.GetCapacity() > kParamBlockSize) return {};
  // This variable has the type and capacity of the tested one but a position of its own, so that
  // FormatField and ReadField can treat the parameter block as if it were a record.
  const DVariable value("VALUE", "", {variable.GetType(), variable.GetCapacity(), 1, 0, 0});
  const std::string text = FormatField(value, 0, test.m_param);
  BYTE back[kParamBlockSize] = {};
  if (const orva::Result read = ReadField(value, 0, text, back); !read)
    return "its parameter \"" + text + "\" is no value of its variable: " + read.message;
  // Reading can succeed and still give another value, so the two texts are compared as well. The
  // value was read into a block of its own, which leaves the filter's parameter unchanged.
  if (FormatField(value, 0, back) != text) return "its parameter \"" + text + "\" does not read back as itself";
  return {};
}

// Checks the filters of one rubric. The id, the filter's name, the path and the names are members
// so that Add can put them in a finding while Walk moves through the tree.
class CChecker {
 public:
  CChecker(DRubric& rubric, const CRelationsArray& relations) : m_rubric(rubric), m_relations(relations) {}

  // Resets what the previous tree left, as one checker serves all the filters of a rubric. The
  // root counts as level 1.
  void Check(const CCondition& condition, UINT id, std::vector<Finding>& findings) {
    m_id = id;
    m_filter = AnsiToUtf8(condition.GetName().str());
    m_path.clear();
    m_names.clear();
    Walk(condition, 1, findings);
  }

 private:
  // Goes depth first, with a pop for each push, so the members describe the condition in hand: at
  // the second child of the root's third child, m_path is {3, 2} and m_names holds three names.
  void Walk(const CCondition& condition, int level, std::vector<Finding>& findings) {
    m_names.push_back(AnsiToUtf8(condition.GetName().str()));
    if (condition.GetType() == CCondition::eTest) {
      CheckTest(condition, findings);
    } else if (level >= orva::kMaxConditionDepth) {
      Add(findings, "too deep",
          "the tree reaches level " + std::to_string(level) + ", the deepest that storages keep and evaluations reach",
          "move the conditions of this group up, or split the filter");
    } else {
      int number = 0;
      for (const CCondition& child : condition.Children()) {
        m_path.push_back(++number);
        Walk(child, level + 1, findings);
        m_path.pop_back();
      }
    }
    m_names.pop_back();
  }

  // Reports at most one problem per test, and the order matters: the relation must be valid before
  // it indexes m_relations, and the variable must be found before its element count is used.
  // UnresolvedReason words the problem, while the check that caught it decides the kind and the
  // advice.
  void CheckTest(const CCondition& test, std::vector<Finding>& findings) {
    const std::string relation = "relation " + std::to_string(test.m_relation);
    if (!m_relations.IsValidRelation(test.m_relation))
      return Add(findings, "relation", UnresolvedReason(test, m_rubric, m_relations),
                 "choose a relation of the catalogue for this test");
    const DVariable* variable = test.GetVariable().IsEmpty() ? nullptr : m_rubric.FindVariable(test.GetVariable());
    if (!test.GetVariable().IsEmpty() && !variable)
      return Add(findings, "variable", UnresolvedReason(test, m_rubric, m_relations),
                 "choose another variable for this test, or delete it");
    // With 12 elements, index 12 is reported and the advice says 0 to 11. The count is cast to int
    // so that the comparison stays signed.
    if (variable && (test.m_arrayIndex < 0 || test.m_arrayIndex >= int(variable->GetElementCount())))
      return Add(findings, "index", UnresolvedReason(test, m_rubric, m_relations),
                 "choose an element from 0 to " + std::to_string(variable->GetElementCount() - 1));
    // Whatever UnresolvedReason still objects to after the three checks above is reported as a
    // matter of type.
    if (std::string reason = UnresolvedReason(test, m_rubric, m_relations); !reason.empty())
      return Add(findings, "type", reason, "choose a relation for the variable's type now");
    // A test may name no variable, and then there is no type to read its parameter against.
    if (!variable) return;
    if (std::string problem = ParameterProblem(test, *variable, m_relations[test.m_relation]); !problem.empty())
      Add(findings, "parameter", problem, "enter the value of this test again");
  }

  // Copies the path and the names as they stand now, since Walk changes them as soon as it goes
  // on.
  void Add(std::vector<Finding>& findings, const char* kind, std::string problem, std::string fix) {
    findings.push_back({AnsiToUtf8(m_rubric.GetDDFName().str()), m_id, m_filter, m_path, m_names, kind,
                        std::move(problem), std::move(fix)});
  }

  DRubric& m_rubric;
  const CRelationsArray& m_relations;
  UINT m_id = 0;
  std::string m_filter;
  std::vector<int> m_path;
  std::vector<std::string> m_names;
};

// An empty path is the root itself; {3, 2} gives "3.2".
std::string PathText(const std::vector<int>& path) {
  if (path.empty()) return "the root";
  std::string text;
  for (const int number : path) text += (text.empty() ? "" : ".") + std::to_string(number);
  return text;
}

int RunCheck(std::span<const std::string> args) {
  const CommandUsage& usage = kCheckUsage[0];
  const OptionsResult parsed = ParseOptions(args, kCheckOptions);
  if (!parsed) return UsageError(usage, "check: " + parsed.message);
  const ParsedOptions& given = parsed.options;
  // An option left out and one given an empty value are both refused here.
  for (const char* name : {"--dictionary", "--storage"})
    if (given.Value(name).empty()) return UsageError(usage, std::string("check: missing ") + name);
  OutputFormat format = OutputFormat::kText;
  if (const orva::Result read = ReadFormat(given, {OutputFormat::kText, OutputFormat::kJson}, format); !read)
    return UsageError(usage, "check: " + read.message);
  if (!gDefaultRelationsArray) return Fail("check: the default relation catalogue is not built");

  const std::string dictionaryPath = given.Value("--dictionary"), storageName = given.Value("--storage");
  DDictionary dictionary;
  if (const orva::Result loaded = LoadDictionaryFile(dictionaryPath, dictionary); !loaded)
    return Fail(loaded.message);
  std::vector<DRubric*> rubrics;
  if (const std::string* only = given.Find("--rubric")) {
    // The argument is UTF-8 and is converted to ANSI for the lookup in the dictionary.
    DRubric* rubric = dictionary.FindRubric(CString(orva::Utf8ToAnsi(*only)));
    if (!rubric) return Fail("check: " + dictionaryPath + " has no rubric \"" + *only + "\"");
    rubrics.push_back(rubric);
  } else {
    for (int position = 0; position < dictionary.GetRubricCount(); ++position) rubrics.push_back(dictionary.GetRubric(position));
  }
  StorageNameResult opened = OpenNamedStorage(storageName, StorageAccess::kRead);
  if (!opened) return Fail(opened.message);
  CFilterStorage& storage = *opened.storage;

  std::vector<Finding> findings;
  std::size_t checked = 0;
  CProgress progress("filters", given.HasFlag("--quiet"));
  for (DRubric* rubric : rubrics) {
    const CString rubricName = rubric->GetDDFName();
    std::vector<UINT> ids;
    CString name;
    UINT id = 0;
    // The ids are collected before a filter is loaded, so that the progress display knows its
    // total. The list ends at the first index for which EnumFilters returns false.
    for (int index = 0; storage.EnumFilters(index, rubricName, name, id); ++index) ids.push_back(id);
    progress.Start("checking " + AnsiToUtf8(rubricName.str()), ids.size());
    CChecker checker(*rubric, *gDefaultRelationsArray);
    for (const UINT each : ids) {
      progress.Update(std::size_t(&each - ids.data()));
      UINT loadedId = each;
      // The storage gets neither rubric nor catalogue here; comparing the tree with the dictionary
      // is left to the checker.
      std::unique_ptr<CCondition> tree(storage.LoadFilter(rubricName, loadedId, nullptr, nullptr));
      if (!tree) {
        const orva::Result& why = storage.LastResult();
        // One filter that cannot be loaded ends the whole command with exit code 1. Findings
        // gathered so far are not printed, as their output comes after the loop.
        return Fail("check: filter " + std::to_string(each) + " of rubric " + Quoted(rubricName) + " in " +
                    ShownStorageName(storageName) + " cannot be loaded" + (why ? std::string() : ": " + why.message));
      }
      checker.Check(*tree, each, findings);
      ++checked;
    }
  }
  progress.Finish("checked " + std::to_string(checked) + " filters");

  if (format == OutputFormat::kJson) {
    Json list = Json::array();
    for (const Finding& finding : findings)
      list.push_back({{"rubric", finding.rubric}, {"id", finding.id}, {"filter", finding.filter},
                      {"path", finding.path}, {"names", finding.names}, {"kind", finding.kind},
                      {"problem", finding.problem}, {"fix", finding.fix}});
    PrintJson({{"filters", checked}, {"findings", std::move(list)}});
  } else {
    for (const Finding& finding : findings)
      std::printf("filter %u \"%s\" of rubric \"%s\", condition %s \"%s\": %s; %s\n", finding.id, finding.filter.c_str(),
                  finding.rubric.c_str(), PathText(finding.path).c_str(), finding.names.back().c_str(),
                  finding.problem.c_str(), finding.fix.c_str());
    std::printf("%zu filters checked, %zu findings\n", checked, findings.size());
  }
  // Findings give the same exit code as a failure to load, so a caller must look at the output to
  // tell the two apart.
  return findings.empty() ? kExitSuccess : kExitFailure;
}

const CommandRegistration kCheck({"check", kCheckUsage, RunCheck});

}  // namespace
}  // namespace orvafilter
