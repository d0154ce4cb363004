// `orvafilter catalogue`: prints the default relation catalogue as tab-separated values (or
// comma-separated, or JSON), a header line then one line per relation index, names in the
// chosen language (the current one by default), in UTF-8.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/OutputFormat.h"
#include "dictionary/AutomaticName.h"
#include "platform/Encoding.h"
#include "platform/Resources.h"
#include "relations/Catalogue.h"

namespace orvafilter {
namespace {

// The placeholder test is looked for first, so index 0 would show "placeholder" too if it had that
// test. Otherwise index 0 and a row with a null test both give "none".
const char* TestColumn(int index, const SRelation& row) {
  if (row.test == kPlaceholderTest) return "placeholder";
  return index == 0 || row.test == nullptr ? "none" : "yes";
}

// The name comes in the language set at the time of the call, so RunCatalogue sets the language
// before it reads a row.
std::string RowName(const SRelation& row) { return orva::AnsiToUtf8(LoadRelationName(row).str()); }

constexpr OptionSpec kCatalogueOptions[] = {
    {"--lang", "de|fr", "the language of the names (the current one by default)"},
    {"--format", "tsv|csv|json", "tab-separated rows (the default), comma-separated rows or a JSON array of objects"},
};
const CommandUsage kCatalogueUsage[] = {{"catalogue", "catalogue [--lang de|fr] [--format tsv|csv|json]",
                                         "print the relation catalogue, one relation per index", kCatalogueOptions,
                                         "catalogue --lang de --format json"}};

// Errors in the command line are found before anything is printed and give exit code 2; a
// catalogue that is not built gives 1.
int RunCatalogue(std::span<const std::string> args) {
  const CommandUsage& usage = kCatalogueUsage[0];
  const OptionsResult parsed = ParseOptions(args, kCatalogueOptions);
  if (!parsed) return UsageError(usage, "catalogue: " + parsed.message);
  OutputFormat format = OutputFormat::kTsv;
  if (const orva::Result read = ReadFormat(parsed.options, {OutputFormat::kTsv, OutputFormat::kCsv, OutputFormat::kJson}, format); !read)
    return UsageError(usage, "catalogue: " + read.message);
  if (const std::string* language = parsed.options.Find("--lang")) {
    if (*language != "de" && *language != "fr")
      return UsageError(usage, "catalogue: unknown language \"" + *language + "\"; use de or fr");
    orva::SetUILanguage(*language == "de" ? kLangSwissGerman : kLangFrench);
  }
  if (!gDefaultRelationsArray) return Fail("the relation catalogue is not built");
  const CRelationsArray& relations = *gDefaultRelationsArray;
  // The columns must keep the order of the cells built in the loop. JSON output gets no header
  // line, as each object carries these names as its keys.
  const std::vector<std::string> header = {"index", "type", "name_id", "name", "kind",
                                           "init",  "get",  "set",     "format", "test"};
  Json rows = Json::array();
  if (format != OutputFormat::kJson) std::fputs(DelimitedRow(header, format).c_str(), stdout);
  for (int index = 0; index < relations.GetSize(); ++index) {
    const SRelation& row = relations[index];
    // The function names come from a separate table, looked up with the same index as the
    // relation, so the two must stay in step.
    const orva::SRelationFunctionNames& names = orva::DefaultRelationFunctionNames(index);
    if (format == OutputFormat::kJson) {
      // JSON rows are gathered here and printed after the loop as one array, while delimited rows
      // go out one at a time.
      rows.push_back({{"index", index}, {"type", int(row.type)}, {"name_id", int(row.nameId)}, {"name", RowName(row)},
                      {"kind", int(row.kind)}, {"init", names.init}, {"get", names.get}, {"set", names.set},
                      {"format", names.format}, {"test", TestColumn(index, row)}});
      continue;
    }
    const std::vector<std::string> cells = {std::to_string(index), std::to_string(int(row.type)),
                                            std::to_string(int(row.nameId)), RowName(row),
                                            std::to_string(int(row.kind)), names.init, names.get, names.set,
                                            names.format, TestColumn(index, row)};
    std::fputs(DelimitedRow(cells, format).c_str(), stdout);
  }
  if (format == OutputFormat::kJson) PrintJson(rows);
  return kExitSuccess;
}

// As a static object it is constructed at program start, which registers the command before main
// dispatches. It stands after the usage table because the command holds a span of it, and that
// table must live as long as the program.
const CommandRegistration kRegistration({"catalogue", kCatalogueUsage, RunCatalogue});

}  // namespace
}  // namespace orvafilter
