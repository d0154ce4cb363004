// `orvafilter catalogue [--lang de|fr]`: prints the default relation catalogue as tab-separated
// values, a header line then one line per relation index, names in the chosen language (the
// current one by default), in UTF-8.
#include <cstdio>
#include <string>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/Options.h"
#include "platform/Encoding.h"
#include "platform/Resources.h"
#include "relations/Catalogue.h"

namespace orvafilter {
namespace {

// Turns each row of the default relation catalogue into one line of text that a script can split
// at tabs. RunCatalogue settles the language first, because RelationName reads names from the
// resources in the language then in force. It walks the rows by index and uses that same index to
// fetch the matching function names.
const char* TestColumn(int index, const SRelation& row) {
  if (row.test == kPlaceholderTest) return "placeholder";
  // Index 0 reads "none" even with a test function set, unless the placeholder check above has
  // caught it.
  return index == 0 || row.test == nullptr ? "none" : "yes";
}

std::string RelationName(const SRelation& row) {
  char name[256];
  LoadString(row.module, UINT(row.nameId), name, sizeof name);
  return orva::AnsiToUtf8(name);
}

constexpr const char* kCatalogueOptions[] = {"--lang"};

int RunCatalogue(std::span<const std::string> args) {
  const OptionsResult parsed = ParseOptions(args, {kCatalogueOptions, {}});
  if (!parsed) return Fail("usage: orvafilter catalogue [--lang de|fr]");
  if (const std::string* language = parsed.options.Find("--lang")) {
    // The match is exact, so "DE" is refused with exit code 2.
    if (*language != "de" && *language != "fr") return Fail("unknown language \"" + *language + "\"; use de or fr");
    orva::SetUILanguage(*language == "de" ? kLangSwissGerman : kLangFrench);
  }
  if (!gDefaultRelationsArray) return Fail("the relation catalogue is not built");
  const CRelationsArray& relations = *gDefaultRelationsArray;
  std::printf("index\ttype\tname_id\tname\tkind\tinit\tget\tset\tformat\ttest\n");
  for (int index = 0; index < relations.GetSize(); ++index) {
    const SRelation& row = relations[index];
    // The row holds bare function pointers, so the printable names come from a parallel lookup by
    // index.
    const orva::SRelationFunctionNames& names = orva::DefaultRelationFunctionNames(index);
    std::printf("%d\t%d\t%d\t%s\t%d\t%s\t%s\t%s\t%s\t%s\n", index, int(row.type), int(row.nameId),
                RelationName(row).c_str(), int(row.kind), names.init, names.get, names.set, names.format,
                TestColumn(index, row));
  }
  return 0;
}

const CommandRegistration kRegistration({"catalogue", "catalogue [--lang de|fr]", "print the relation catalogue as tab-separated values",
                                         RunCatalogue});

}  // namespace
}  // namespace orvafilter
