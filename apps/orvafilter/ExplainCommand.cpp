// `orvafilter explain`: why chosen records match a stored filter or not. For each record (by its
// number, or every record whose cell of a column reads a given text) the filter's tree is shown
// with each condition's outcome (true, false, not evaluated because its group was already
// decided, or could not be evaluated and why), each test with the record's value beside its
// parameter; as an indented tree with marks, or as one JSON object a record.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/CommonOptions.h"
#include "apps/orvafilter/ConditionText.h"
#include "apps/orvafilter/Explanation.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/OutputFormat.h"
#include "apps/orvafilter/RecordDatabaseCommands.h"
#include "apps/orvafilter/RecordJson.h"
#include "apps/orvafilter/StandardStreams.h"
#include "apps/orvafilter/StoredFilter.h"
#include "apps/orvafilter/TestProblems.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RecordFile.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"

namespace orvafilter {
namespace {

// Shows, for chosen records, how each condition of a stored filter came out. RunExplain checks the
// options, then loads the dictionary, finds the rubric and loads the filter and the records, which
// both need that rubric. ChooseRecords turns --record or --where into record positions, and
// ExplainMatch gives a tree of steps for each position. PrintExplained and ExplainedJson walk that
// tree in the same way, parents before children, and read the record's values through an
// ExplainContext.
constexpr auto kExplainOptions = JoinOptions(
    kRecordsAndFilterOptions,
    std::array<OptionSpec, 3>{{
        {"--record", "N", "the record to explain, by its number (the first is 1)"},
        {"--where", "COLUMN=VALUE", "or every record whose cell of COLUMN reads VALUE, as in the CSV file"},
        {"--format", "text|json", "a tree with marks (the default), or one JSON object a record"},
    }});

// The either/or choices in this synopsis are enforced in CheckRecordsAndFilter and RunExplain, so
// they have to be changed together.
const CommandUsage kExplainUsage[] = {
    {"explain",
     "explain --dictionary FILE (--data CSV | --database D --table T [--mapping FILE]) --storage S --rubric R "
     "(--filter NAME | --id N) (--record N | --where COLUMN=VALUE) [--format text|json]",
     "show why records match a stored filter or not: each condition's outcome, the record's value beside each "
     "test's parameter",
     kExplainOptions,
     "explain --dictionary samples/dictionary.xml --data samples/generated/orders.csv "
     "--storage sqlite:samples/generated/filters.db --rubric ORDERS --id 1 --record 7"}};

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new outcome; the empty string covers a value outside the enumeration.
const char* MarkOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::kTrue: return "[+]";
    case Outcome::kFalse: return "[-]";
    case Outcome::kNotEvaluated: return "[ ]";
    case Outcome::kCannotEvaluate: return "[?]";
  }
  return "";
}

// These words are printed in the text tree and are also the "outcome" values in the JSON, so
// rewording one changes both formats.
const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kTrue: return "true";
    case Outcome::kFalse: return "false";
    case Outcome::kNotEvaluated: return "not evaluated";
    case Outcome::kCannotEvaluate: return "cannot be evaluated";
  }
  return "";
}

// The variable element a test reads, or null when the rubric has no such element.
const DVariable* ElementOf(const CCondition& test, const DRubric& rubric) {
  // A test without a variable has no single value to show; the text output prints "(every record)"
  // for it.
  if (test.GetVariable().IsEmpty()) return nullptr;
  const DVariable* variable = rubric.FindVariable(test.GetVariable());
  // A stored index need not fit the present dictionary. With 4 elements, indexes 0 to 3 pass and 4
  // gives null, which keeps FormatField and FieldJson from being asked for a missing element.
  if (!variable || test.m_arrayIndex < 0 || test.m_arrayIndex >= int(variable->GetElementCount())) return nullptr;
  return variable;
}

// Owns nothing: `record` points into the record set, which has to outlive the context. The rubric
// is not const because FormattedParameter and AddTestJson take it that way.
struct ExplainContext {
  DRubric& rubric;
  const void* record;
};

void PrintExplained(const SExplained& step, ConjRole conj, int level, const ExplainContext& context) {
  const CCondition& condition = *step.condition;
  // Two spaces a level, so a test inside a group inside the root, at level 2, starts after four.
  std::string line(std::size_t(level) * 2, ' ');
  // A condition's conjunction links it to the sibling before it, so the root and first children
  // show none. Any value other than eAnd reads as "ou".
  if (conj == ConjRole::kJoinsPrevious) line += condition.m_conj != CCondition::eAnd ? "ou " : "et ";
  line += std::string(MarkOf(step.outcome)) + " " + orva::AnsiToUtf8(condition.GetName().str());
  if (condition.GetType() == CCondition::eTest) {
    const DVariable* variable = ElementOf(condition, context.rubric);
    line += " | " + (condition.GetVariable().IsEmpty() ? std::string("(every record)") : VariableText(condition));
    // Left out when the rubric lacks the element; the stored variable name is still printed, so
    // the reader sees what the test asked for.
    if (variable) line += " = \"" + FormatField(*variable, condition.m_arrayIndex, context.record) + "\"";
    // An empty name means that the relation is outside the catalogue, and the line falls back to
    // its number.
    const std::string relation = RelationName(condition);
    line += " | " + (relation.empty() ? "relation " + std::to_string(condition.m_relation) : relation) + " | " +
            FormattedParameter(condition, &context.rubric);
  } else {
    line += " | (group)";
  }
  line += std::string(" | ") + OutcomeName(step.outcome);
  if (!step.reason.empty()) line += ": " + step.reason;
  std::printf("%s\n", line.c_str());
  // The first child is told by its place in the list, so `children` has to keep the order of the
  // siblings in the filter.
  for (std::size_t i = 0; i < step.children.size(); ++i)
    PrintExplained(step.children[i], i == 0 ? ConjRole::kJoinsNothing : ConjRole::kJoinsPrevious, level + 1, context);
}

// Follows the rules of PrintExplained, but says with null what the text leaves out: a conjunction
// that joins nothing, or a value the rubric has no element for.
Json ExplainedJson(const SExplained& step, ConjRole conj, const ExplainContext& context) {
  const CCondition& condition = *step.condition;
  Json node = {{"name", orva::AnsiToUtf8(condition.GetName().str())}};
  node["conjunction"] =
      conj == ConjRole::kJoinsPrevious ? Json(condition.m_conj != CCondition::eAnd ? "or" : "and") : Json(nullptr);
  node["outcome"] = OutcomeName(step.outcome);
  // The key is present only when there is a reason, so a reader of the JSON has to allow for its
  // absence.
  if (!step.reason.empty()) node["reason"] = step.reason;
  if (condition.GetType() == CCondition::eTest) {
    node["type"] = "test";
    AddTestJson(node, condition, &context.rubric);
    const DVariable* variable = ElementOf(condition, context.rubric);
    node["value"] = variable ? FieldJson(*variable, condition.m_arrayIndex, context.record) : Json(nullptr);
    return node;
  }
  node["type"] = "group";
  // Made an array from the start, so a group without children gives [] and not null.
  Json children = Json::array();
  for (std::size_t i = 0; i < step.children.size(); ++i)
    children.push_back(
        ExplainedJson(step.children[i], i == 0 ? ConjRole::kJoinsNothing : ConjRole::kJoinsPrevious, context));
  node["children"] = std::move(children);
  return node;
}

// The positions of the records that --record or --where chooses, or why there are none.
orva::Result ChooseRecords(const ParsedOptions& given, const DRubric& rubric, const CRecordSet& records,
                           std::vector<int>& chosen) {
  // RunExplain has already made sure that exactly one of --record and --where is given.
  if (const std::string* text = given.Find("--record")) {
    int number = 0;
    // The whole text has to be a number: "7x" stops before the end, while an empty text or one too
    // large for an int sets the error. The range check then keeps it between 1 and the record
    // count.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size() || number < 1 || number > records.GetCount())
      return {false, "there is no record " + *text + " among the " + std::to_string(records.GetCount()) + " records"};
    // Numbers count from 1 and positions from 0, so --record 7 chooses position 6.
    chosen.push_back(number - 1);
    return {};
  }
  // Dereferenced without a test because one of the two options is present and the other branch has
  // returned.
  const std::string& where = *given.Find("--where");
  // Splits at the first "=", so the value may hold more of them: "CITY=a=b" looks for "a=b" in
  // CITY. "CITY=" looks for empty cells.
  const std::string column = where.substr(0, where.find('=')), value = where.substr(where.find('=') + 1);
  for (int position = 0; position < rubric.GetVariableCount(); ++position) {
    const DVariable& variable = *rubric.GetVariable(position);
    for (int index = 0; index < int(variable.GetElementCount()); ++index) {
      // Each element of an array is a column of its own, so the name is compared for each variable
      // and index.
      if (ColumnName(variable, index) != column) continue;
      for (int record = 0; record < records.GetCount(); ++record)
        if (FormatField(variable, index, records.GetRecord(record)) == value) chosen.push_back(record);
      // No matching cell is a failure and not an empty choice, so after success `chosen` holds at
      // least one position.
      if (chosen.empty()) return {false, "no record has \"" + value + "\" in column " + column};
      return {};
    }
  }
  return {false, "rubric \"" + orva::AnsiToUtf8(rubric.GetDDFName().str()) + "\" has no column " + column};
}

int RunExplain(std::span<const std::string> args) {
  const CommandUsage& usage = kExplainUsage[0];
  const OptionsResult parsed = ParseOptions(args, kExplainOptions);
  if (!parsed) return UsageError(usage, "explain: " + parsed.message);
  const ParsedOptions& given = parsed.options;
  if (const orva::Result checked = CheckRecordsAndFilter(given); !checked)
    return UsageError(usage, "explain: " + checked.message);
  const std::string filterName = given.Value("--filter"), id = given.Value("--id"), data = given.Value("--data"),
                    databaseName = given.Value("--database"), table = given.Value("--table");
  // The negations turn the two pointers into truth values that are equal when both options are
  // given or neither is.
  if (!given.Find("--record") == !given.Find("--where"))
    return UsageError(usage, "explain: give either --record N or --where COLUMN=VALUE");
  // Checked here so that ChooseRecords can split the text without looking for a missing "=".
  if (const std::string* where = given.Find("--where"); where && where->find('=') == std::string::npos)
    return UsageError(usage, "explain: --where \"" + *where + "\" is not COLUMN=VALUE");
  OutputFormat format = OutputFormat::kText;
  if (const orva::Result read = ReadFormat(given, {OutputFormat::kText, OutputFormat::kJson}, format); !read)
    return UsageError(usage, "explain: " + read.message);
  if (!gDefaultRelationsArray) return Fail("explain: the default relation catalogue is not built");

  const std::string dictionaryPath = given.Value("--dictionary"), rubricName = given.Value("--rubric");
  DDictionary dictionary;
  if (const orva::Result loaded = LoadDictionaryFile(dictionaryPath, dictionary); !loaded)
    return Fail(loaded.message);
  DRubric* rubric = dictionary.FindRubric(CString(orva::Utf8ToAnsi(rubricName)));
  if (!rubric) return Fail("explain: " + dictionaryPath + " has no rubric \"" + rubricName + "\"");
  // Loaded before the records, so a wrong name or identifier is reported without reading them.
  StoredFilterResult stored = LoadStoredFilter(given.Value("--storage"), *rubric, filterName, id);
  if (!stored) return Fail("explain: " + stored.message);

  CRecordSet records(rubric->GetRecordSize());
  if (!data.empty()) {
    if (const orva::Result read = LoadRecordFile(InputPath(data), *rubric, records); !read) return Fail(read.message);
  } else {
    // A group without children stands for no restriction. The stored filter is not used to select,
    // since that would drop the records that do not match, which are to be explained too, and
    // would shift the numbers that --record counts by.
    CCondition everyRecord;
    everyRecord.SetType(CCondition::eGroup);
    if (const orva::Result selected =
            SelectRecords(databaseName, table, given.Value("--mapping"), everyRecord, *rubric, records);
        !selected)
      return Fail("explain: " + selected.message);
  }
  std::vector<int> chosen;
  if (const orva::Result found = ChooseRecords(given, *rubric, records, chosen); !found)
    return Fail("explain: " + found.message);

  const std::string filterText = Quoted(stored.filter->GetName());
  for (const int position : chosen) {
    const ExplainContext context{*rubric, records.GetRecord(position)};
    const SExplained explained = ExplainMatch(*stored.filter, context.record, *rubric, *gDefaultRelationsArray);
    if (format == OutputFormat::kJson) {
      PrintJson({{"record", position + 1},
                 {"filter", {{"id", stored.id}, {"name", orva::AnsiToUtf8(stored.filter->GetName().str())}}},
                 {"matches", explained.Holds()},
                 {"tree", ExplainedJson(explained, ConjRole::kJoinsNothing, context)}});
      continue;
    }
    // Positions are chosen in rising order without repeats, so comparing with the first one puts a
    // blank line between records and none before the first.
    std::printf("%srecord %d %s filter %u %s\n", position == chosen.front() ? "" : "\n", position + 1,
                explained.Holds() ? "matches" : "does not match", stored.id, filterText.c_str());
    PrintExplained(explained, ConjRole::kJoinsNothing, 0, context);
  }
  // Success means that the explanation was given, whether or not the records match.
  return kExitSuccess;
}

// Its construction at program start passes on the usage table and RunExplain; nothing else here
// refers to RunExplain.
const CommandRegistration kExplain({"explain", kExplainUsage, RunExplain});

}  // namespace
}  // namespace orvafilter
