// Reading --format and writing rows and JSON documents to standard output.
#include "apps/orvafilter/OutputFormat.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace orvafilter {
namespace {

struct FormatName {
  OutputFormat format;
  const char* name;
};
constexpr FormatName kFormatNames[] = {
    {OutputFormat::kText, "text"}, {OutputFormat::kCsv, "csv"}, {OutputFormat::kTsv, "tsv"}, {OutputFormat::kJson, "json"}};

// The search result is dereferenced without a test for the end, which holds because the table has
// a row for each enumerator. A new OutputFormat needs its row here first.
const char* NameOf(OutputFormat format) {
  return std::find_if(std::begin(kFormatNames), std::end(kFormatNames),
                      [&](const FormatName& known) { return known.format == format; })
      ->name;
}

// A cell of a"b becomes "a""b": the quote inside is doubled and the whole is wrapped. A cell
// without a comma, quote or line end is returned as it is.
std::string CsvCell(const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (const char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

orva::Result ReadFormat(const ParsedOptions& options, std::initializer_list<OutputFormat> allowed, OutputFormat& format) {
  // The default is set before anything can fail, so `format` is assigned on every path. `allowed`
  // must hold at least one format, since its first is read here.
  format = *allowed.begin();
  const std::string* given = options.Find("--format");
  if (!given) return {};
  std::string names;
  for (const OutputFormat each : allowed) {
    if (*given == NameOf(each)) {
      format = each;
      return {};
    }
    names += (names.empty() ? "" : ", ") + std::string(NameOf(each));
  }
  return {false, "--format \"" + *given + "\" is not one of " + names};
}

std::string DelimitedRow(const std::vector<std::string>& cells, OutputFormat format) {
  std::string row;
  for (const std::string& cell : cells) {
    // Comparing addresses, not texts, finds the first cell, so a later cell with equal text still
    // gets its separator.
    if (&cell != cells.data()) row += format == OutputFormat::kCsv ? ',' : '\t';
    row += format == OutputFormat::kCsv ? CsvCell(cell) : cell;
  }
  return row + "\n";
}

void PrintJson(const Json& value) {
  // An indent of -1 keeps the document on one line, and the replace handler puts U+FFFD for
  // invalid UTF-8 where the default handler would throw.
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace orvafilter
