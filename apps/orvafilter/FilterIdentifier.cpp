// Reading a filter identifier with from_chars, which takes no sign and no leading space.
#include "apps/orvafilter/FilterIdentifier.h"

#include <charconv>

namespace orvafilter {

std::optional<UINT> ParseFilterIdentifier(std::string_view text) {
  UINT id = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, id);
  if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() || stop != end || id == 0)
    return std::nullopt;
  return id;
}

orva::Result CheckFilterIdentifier(const std::string& text) {
  if (ParseFilterIdentifier(text)) return {};
  return {false, "--id \"" + text + "\" is not a filter identifier"};
}

}  // namespace orvafilter
