// Reading of list texts.
#include "toolkit/StringTable.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace {

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The item value written before the item separator, if the prefix is one.
bool ReadItemValue(std::string_view prefix, int& value) {
  prefix = TrimSpaces(prefix);
  // std::from_chars takes a minus sign but no plus, so the plus is dropped here.
  if (!prefix.empty() && prefix.front() == '+') prefix.remove_prefix(1);
  if (prefix.empty()) return false;
  const auto [end, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), value);
  // The number must fill the whole prefix and fit an int: "5a|x" fails, and the caller then keeps
  // the full line as text.
  return error == std::errc() && end == prefix.data() + prefix.size();
}

}  // namespace

BOOL CStringTable::Open(const char* text, char itemSeparator, char lineSeparator) {
  m_items.clear();
  std::string_view rest(text ? text : "");
  // Wider than int, so that the value after the highest int can be held and recognised as out of
  // range.
  long long nextValue = 0;
  while (!rest.empty()) {
    const std::size_t lineEnd = rest.find(lineSeparator);
    std::string_view line = rest.substr(0, lineEnd);
    // The last line may lack a separator; then everything left is consumed, which ends the loop.
    rest.remove_prefix(lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    int value = 0;
    const std::size_t separator = line.find(itemSeparator);
    if (separator != std::string_view::npos && ReadItemValue(line.substr(0, separator), value)) {
      line.remove_prefix(separator + 1);
    } else if (nextValue <= std::numeric_limits<int>::max()) {
      // Overwrites whatever a failed prefix read may have left in value.
      value = int(nextValue);
    } else {
      continue;
    }
    // Counts on from this line even if its value turns out to be a duplicate: "5|A\n5|B\nC" gives
    // 5 A and 6 C.
    nextValue = static_cast<long long>(value) + 1;
    // Inserting at the lower bound keeps m_items sorted and free of duplicates, which Find's
    // binary search and GetFirstValue and GetLastValue rely on.
    const auto place = std::lower_bound(m_items.begin(), m_items.end(), value,
                                        [](const Item& item, int wanted) { return item.value < wanted; });
    if (place == m_items.end() || place->value != value) m_items.insert(place, Item{value, CString(line)});
  }
  return m_items.empty() ? FALSE : TRUE;
}

// The pointer leads into m_items, so it must not be used after another Open on this table.
const CStringTable::Item* CStringTable::Find(int value) const {
  const auto place = std::lower_bound(m_items.begin(), m_items.end(), value,
                                      [](const Item& item, int wanted) { return item.value < wanted; });
  return place != m_items.end() && place->value == value ? &*place : nullptr;
}

CString CStringTable::GetText(int value) const {
  const Item* item = Find(value);
  return item ? item->text : CString();
}
