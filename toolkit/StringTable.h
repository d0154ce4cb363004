// CStringTable: the reader of a list text, the choices of a list-format variable. Each choice
// has an item value (a 32-bit number, not necessarily from 0 nor contiguous) and a text.
//
// Syntax: items separated by line feeds (a carriage return before the line feed is dropped);
// an item is "value|text", where value is a decimal integer (optional sign, spaces around it
// allowed) and text is the rest of the line, kept as written (it may hold further "|"). A line
// without such a prefix is a text whose value is the previous item's value plus one (0 for the
// first item). Empty lines are skipped; when a value occurs twice the first item keeps it.
//   "5|Rouge\n6|Vert\n9|Bleu"   gives 5 Rouge, 6 Vert, 9 Bleu
//   "Rouge\nVert"               gives 0 Rouge, 1 Vert
// Not thread-safe per object; separate objects may be used on separate threads.
#pragma once

#include <span>
#include <vector>

#include "platform/CString.h"

class CStringTable {
 public:
  struct Item {
    int value;
    CString text;
  };

  CStringTable() = default;
  // Reads `text` with `itemSeparator` between value and text and `lineSeparator` between items;
  // replaces what the table held. Returns TRUE when at least one item was read.
  BOOL Open(const char* text, char itemSeparator = '|', char lineSeparator = '\n');

  int GetCount() const { return static_cast<int>(m_items.size()); }
  // The lowest and highest item values; both 0 when the table is empty.
  int GetFirstValue() const { return m_items.empty() ? 0 : m_items.front().value; }
  int GetLastValue() const { return m_items.empty() ? 0 : m_items.back().value; }
  // The item carrying `value`, or null.
  const Item* Find(int value) const;
  // The text of `value`, empty when no item carries it.
  CString GetText(int value) const;
  // The items in increasing value order.
  std::span<const Item> GetItems() const { return m_items; }

 private:
  std::vector<Item> m_items;
};
