// The filter identifier that a person gives on the command line (--id N), read strictly: plain
// decimal digits for a number from 1 to 4294967295, nothing before or after them.
#pragma once

#include <optional>
#include <string_view>

#include <string>

#include "platform/Result.h"
#include "platform/Win32Types.h"

namespace orvafilter {

// The identifier written in `text`, or nothing for " 1", "+1", "1x", "0", "-1" or a number
// beyond 32 bits.
std::optional<UINT> ParseFilterIdentifier(std::string_view text);
// Not ok, "--id \"TEXT\" is not a filter identifier", unless `text` is an identifier.
orva::Result CheckFilterIdentifier(const std::string& text);

}  // namespace orvafilter
