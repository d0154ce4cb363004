// Get, Set, Format and Init of the relations whose parameter is a choice of the drop-down
// list: booleans, quarters, relative dates (the block holds the line position) and list-format
// variables (the block holds the item value of the list text, never a line position).
#include "dictionary/Variable.h"
#include "relations/LibraryStrings.h"
#include "relations/ParamBlock.h"
#include "relations/RelationFunctions.h"
#include "toolkit/StringTable.h"

namespace {

constexpr LONG kQuarterCount = 4;
constexpr LONG kFromTodayCount = 13;

// String `first + position` when the block's position lies below `count`, else empty.
CString ChoiceText(const BYTE* block, UINT first, LONG count) {
  const LONG position = orva::ReadBlock<LONG>(block);
  return position >= 0 && position < count ? orva::LibraryString(first + UINT(position)) : CString();
}

}  // namespace

extern "C" {

void RelFormatBool(const BYTE* block, DVariable*, void*, CString& text, long) {
  switch (orva::ReadBlock<LONG>(block)) {
    case 0: text = orva::CommonWord(orva::kCommonWordFalse); break;
    case 1: text = orva::CommonWord(orva::kCommonWordTrue); break;
    default: text.Empty(); break;
  }
}
void RelFormatOldBool(const BYTE*, DVariable*, void*, CString&, long) __attribute__((alias("RelFormatBool")));

void RelFormatQuarter(const BYTE* block, DVariable*, void*, CString& text, long) {
  text = ChoiceText(block, orva::IDS_QUARTER_FIRST, kQuarterCount);
}

void RelFormatFromToday(const BYTE* block, DVariable*, void*, CString& text, long) {
  text = ChoiceText(block, orva::IDS_FROMTODAY_FIRST, kFromTodayCount);
}

void RelFormatFormat(const BYTE* block, DVariable* variable, void*, CString& text, long) {
  text.Empty();
  if (!variable) return;
  CStringTable table;
  table.Open(variable->GetStringTable());
  text = table.GetText(orva::ReadBlock<LONG>(block));
}

}  // extern "C"
