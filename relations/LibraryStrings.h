// The library's own strings as the value functions use them: loaded from the library's module
// (not the host's chain) in the current user-interface language, French when missing.
// User-interface thread, like the resource modules.
#pragma once

#include "platform/CString.h"
#include "platform/Win32Types.h"

namespace orva {

// String `id` of the library, empty when the library has none.
CString LibraryString(UINT id);
// Word `index` (from 0) of the common word list, the library's string 64000 split at ";";
// empty when the list has no such word.
CString CommonWord(int index);

// Strings of the parameter lists: the four quarters and the thirteen relative-date choices
// (consecutive ids), and the common word list.
constexpr UINT IDS_QUARTER_FIRST = 10601;
constexpr UINT IDS_FROMTODAY_FIRST = 10605;
constexpr UINT IDS_COMMONWORDS = 64000;

constexpr int kCommonWordAnd = 2;
constexpr int kCommonWordOr = 3;
constexpr int kCommonWordTrue = 7;
constexpr int kCommonWordFalse = 8;

}  // namespace orva
