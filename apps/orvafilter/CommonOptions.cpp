// The checks of the options that say which records and which stored filter a command reads.
#include "apps/orvafilter/CommonOptions.h"

#include "apps/orvafilter/FilterIdentifier.h"

namespace orvafilter {

orva::Result CheckRecordsAndFilter(const ParsedOptions& given) {
  for (const char* name : {"--dictionary", "--storage", "--rubric"})
    if (given.Value(name).empty()) return {false, std::string("missing ") + name};
  const std::string id = given.Value("--id");
  if (given.Value("--filter").empty() == id.empty()) return {false, "give either --filter NAME or --id N"};
  if (!id.empty())
    if (orva::Result checked = CheckFilterIdentifier(id); !checked) return checked;
  if (given.Value("--data").empty() == given.Value("--database").empty())
    return {false, "give either --data CSV or --database D"};
  if (!given.Value("--database").empty() && given.Value("--table").empty()) return {false, "--database needs --table T"};
  return {};
}

}  // namespace orvafilter
