// `orvafilter demo`: the main job on the bundled sample. Loads the sample dictionary, writes
// and reads back its records, evaluates a filter built in code with the default relation
// catalogue, and prints how many records match and the first of them.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/DemoTable.h"
#include "apps/orvafilter/MatchingRecords.h"
#include "apps/orvafilter/SampleRecords.h"
#include "dictionary/Condition.h"
#include "dictionary/RecordFile.h"
#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"
#include "relations/FilterBuilder.h"
#include "toolkit/StringTable.h"

namespace orvafilter {
namespace {

// (État = Livrée and Montant >= 5000) or (Ville commence par "Gen" and Date de commande au
// 2e trimestre and Quantité par trimestre[2] > 200)
orva::ConditionResult DemoFilter(DRubric& rubric) {
  using orva::FilterBuilder;
  using orva::Join;
  using orva::Relation;
  FilterBuilder build(rubric);
  // List positions count from 0, so ListPosition{1} is the second quarter that kFilterText
  // announces. The last argument of the QUARTER_QTY test is the array element, again counted from
  // 0.
  return FilterBuilder::Group(
      "", Join::kOr,
      FilterBuilder::Group("", Join::kAnd, build.Test("STATUS", Relation::kEqual, "Livrée"),
                           build.Test("AMOUNT", Relation::kGreaterOrEqual, orva::Decimal{"5000"})),
      FilterBuilder::Group("", Join::kAnd, build.Test("CITY", Relation::kStartsWith, "Gen"),
                           build.Test("ORDER_DATE", Relation::kInQuarter, orva::ListPosition{1}),
                           build.Test("QUARTER_QTY", Relation::kGreater, 200, 2)));
}

// Written by hand and not derived from the tree, so a change to DemoFilter has to be repeated here
// or the printed text no longer describes what was evaluated.
const char* const kFilterText =
    "(État = Livrée et Montant >= 5000) ou "
    "(Ville commence par \"Gen\" et Date de commande au 2e trimestre et Quantité par trimestre[2] > 200)";
// A column is one element of a variable; `index` is 0 for a variable that is not an array.
struct ShownColumn {
  const char* variable;
  int index;
};
// Includes the variables that DemoFilter tests, with QUARTER_QTY at the same element 2, so a
// reader can check each printed row against the filter text.
const ShownColumn kShownColumns[] = {{"ORDER_NO", 0}, {"CUSTOMER", 0},    {"CITY", 0},  {"ORDER_DATE", 0},
                                     {"AMOUNT", 0},   {"QUARTER_QTY", 2}, {"STATUS", 0}};
constexpr int kShownRows = 5;

// One line of cells; a list-format value shows its list text.
void PrintRecord(const DRubric& rubric, const void* record) {
  // Starts as the line's indent and becomes the divider after the first cell, so no divider is
  // left at either end.
  const char* separator = "  ";
  for (const ShownColumn& column : kShownColumns) {
    // The lookup is dereferenced at once, so each name in kShownColumns has to be a variable of
    // the rubric.
    const DVariable& variable = *rubric.FindVariable(column.variable);
    std::string cell = FormatField(variable, column.index, record);
    CStringTable list;
    // For a variable with a string table the field's text is a number, which is used as the
    // position in that table. Where no table opens, the cell keeps its plain text.
    if (list.Open(variable.GetStringTable())) cell = orva::AnsiToUtf8(list.GetText(std::atoi(cell.c_str())).str());
    std::printf("%s%s", separator, cell.c_str());
    separator = " | ";
  }
  std::printf("\n");
}

// Walks kShownColumns in the same order as PrintRecord, which is what keeps headers and cells
// matched; neither pads its columns.
void PrintHeaders(const DRubric& rubric) {
  const char* separator = "  ";
  for (const ShownColumn& column : kShownColumns) {
    const DVariable& variable = *rubric.FindVariable(column.variable);
    std::printf("%s%s", separator, orva::AnsiToUtf8(variable.GetHeader().str()).c_str());
    // Only arrays show their element, so QUARTER_QTY gets "[2]" after its header and CITY gets
    // nothing.
    if (variable.GetElementCount() > 1) std::printf("[%d]", column.index);
    separator = " | ";
  }
  std::printf("\n");
}

constexpr OptionSpec kDemoOptions[] = {{"--samples", "DIR", "the sample's folder (samples by default)"}};
const CommandUsage kDemoUsage[] = {
    {"demo", "demo [--samples DIR]",
     "evaluate a built-in filter and the stored sample filters on the sample records",
     kDemoOptions, "demo --samples samples"}};

int RunDemo(std::span<const std::string> args) {
  const OptionsResult parsed = ParseOptions(args, kDemoOptions);
  if (!parsed) return UsageError(kDemoUsage[0], "demo: unexpected argument \"" + parsed.argument + "\"");
  const std::string samples = parsed.options.Value("--samples", "samples");
  // Checked before any file is touched, because both the built-in filter and the stored ones are
  // evaluated with this catalogue.
  if (!gDefaultRelationsArray) return Fail("demo: the default relation catalogue is not built");

  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (const orva::Result loaded = LoadSampleRubric(samples, dictionary, rubric); !loaded) return Fail(loaded.message);
  // The records are written anew on each run and then read back from the file, so the evaluation
  // works on what the file reader produced.
  if (const orva::Result written = WriteSampleRecords(samples, *rubric, kSampleRecordCount); !written)
    return Fail(written.message);
  // The record size comes from the rubric, so the set can only be made once the dictionary is
  // loaded.
  CRecordSet records(rubric->GetRecordSize());
  const orva::Result loaded = LoadRecordFile(SampleRecordsPath(samples), *rubric, records);
  if (!loaded) return Fail(loaded.message);

  const orva::ConditionResult made = DemoFilter(*rubric);
  if (!made) return Fail("demo: the filter does not fit the sample dictionary: " + made.message);
  // Only a reference: `made` keeps ownership of the tree and has to live as long as `filter` is
  // used.
  const std::unique_ptr<CCondition>& filter = made.condition;
  // The tree built in code is given the rubric and the catalogue before its first evaluation; the
  // filters that RunTableDemo loads get both through LoadFilter.
  filter->PreProcess(rubric, gDefaultRelationsArray);

  std::printf("Rubric %s (%s): %d variables, %d records read from %s\n", orva::AnsiToUtf8(rubric->GetDDFName().str()).c_str(),
              orva::AnsiToUtf8(rubric->GetHeader().str()).c_str(), rubric->GetVariableCount(), records.GetCount(),
              SampleRecordsPath(samples).c_str());
  std::printf("Filter: %s\n", kFilterText);
  std::vector<std::size_t> matching;
  if (!FindMatchingRecords(*filter, records, matching)) return Fail("demo: not enough memory to evaluate the filter");
  // With 2 matches this is 2, with 40 it is kShownRows, that is 5; with none, only the headers
  // follow.
  const std::size_t shown = std::min<std::size_t>(matching.size(), kShownRows);
  std::printf("%zu of %d records match. The first %zu:\n", matching.size(), records.GetCount(), shown);
  PrintHeaders(*rubric);
  for (std::size_t i = 0; i < shown; ++i) PrintRecord(*rubric, records.GetRecord(int(matching[i])));
  // Passing the two printers on gives the stored filters the same columns as above, and the result
  // of the table part becomes the exit code of the command.
  return RunTableDemo(samples, *rubric, records, PrintHeaders, PrintRecord);
}

// Constructed during static initialisation, with the command's name, its usage and RunDemo as the
// entry point. It stands after kDemoUsage so that the usage table is initialised first.
const CommandRegistration kDemo({"demo", kDemoUsage, RunDemo});

}  // namespace
}  // namespace orvafilter
