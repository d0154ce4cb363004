// The forms a command prints in (--format): its text of old, comma- or tab-separated rows, or
// JSON for programs. JSON is written with ordered keys, in UTF-8, a bad byte replaced, so that
// every document parses.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/orvafilter/Options.h"
#include "platform/Result.h"

namespace orvafilter {

enum class OutputFormat { kText, kCsv, kTsv, kJson };

using Json = nlohmann::ordered_json;

// The format that --format gives among `allowed` (the first is the default), or why the value
// is not one of them: "--format \"x\" is not one of csv, json".
orva::Result ReadFormat(const ParsedOptions& options, std::initializer_list<OutputFormat> allowed, OutputFormat& format);

// The cells as one line of `format` (kCsv: quoted where a cell holds a comma, a quote or a line
// end; otherwise tab-separated), with its line end.
std::string DelimitedRow(const std::vector<std::string>& cells, OutputFormat format);

// Writes `value` to standard output as one line.
void PrintJson(const Json& value);

}  // namespace orvafilter
