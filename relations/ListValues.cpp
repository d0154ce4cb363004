// Get, Set, Format and Init of the relations whose parameter is a choice of the drop-down
// list: booleans, quarters, relative dates (the block holds the line position) and list-format
// variables (the block holds the item value of the list text, never a line position).
#include "dictionary/Variable.h"
#include "relations/LibraryStrings.h"
#include "relations/ParamBlock.h"
#include "relations/ParamControl.h"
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

// Fills the list with strings `first` to `first + count - 1` and selects line 0.
void FillWithStrings(const CWnd* control, UINT first, LONG count) {
  orva::ControlAs<CComboBox> list(control);
  if (!list) return;
  for (LONG i = 0; i < count; ++i) list->AddString(orva::LibraryString(first + UINT(i)));
  list->SetCurSel(0);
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

void RelBoolListInit(DRubric*, DVariable*, int, const CWnd* control, const BYTE*, void*, long) {
  orva::ControlAs<CComboBox> list(control);
  if (!list) return;
  list->AddString(orva::CommonWord(orva::kCommonWordFalse));
  list->AddString(orva::CommonWord(orva::kCommonWordTrue));
  list->SetCurSel(0);
}

void RelQuarterListInit(DRubric*, DVariable*, int, const CWnd* control, const BYTE*, void*, long) {
  FillWithStrings(control, orva::IDS_QUARTER_FIRST, kQuarterCount);
}

void RelFromTodayInit(DRubric*, DVariable*, int, const CWnd* control, const BYTE*, void*, long) {
  FillWithStrings(control, orva::IDS_FROMTODAY_FIRST, kFromTodayCount);
}

// Each line carries its item value, which the list's Get stores and its Set looks for.
void RelFormatListInit(DRubric*, DVariable* variable, int, const CWnd* control, const BYTE*, void*, long) {
  orva::ControlAs<CComboBox> list(control);
  if (!list) return;
  CStringTable table;
  if (variable) table.Open(variable->GetStringTable());
  for (const CStringTable::Item& item : table.GetItems()) {
    const int line = list->AddString(item.text);
    if (line < 0) break;
    list->SetItemData(line, DWORD_PTR(item.value));
  }
  list->SetCurSel(0);
}

int RelGetComboIndex(const CWnd* control, BYTE* block, DVariable*, long) {
  orva::ControlAs<CComboBox> list(control);
  orva::WriteBlock<LONG>(block, list ? list->GetCurSel() : CB_ERR);
  return 1;
}

void RelSetComboIndex(CWnd* control, const BYTE* block, long) {
  orva::ControlAs<CComboBox> list(control);
  if (list) list->SetCurSel(orva::ReadBlock<LONG>(block));
}

int RelGetFormatIndex(const CWnd* control, BYTE* block, DVariable*, long) {
  orva::ControlAs<CComboBox> list(control);
  const int line = list ? list->GetCurSel() : CB_ERR;
  if (line == CB_ERR) return 0;
  orva::WriteBlock<LONG>(block, LONG(list->GetItemData(line)));
  return 1;
}

void RelSetFormatIndex(CWnd* control, const BYTE* block, long) {
  orva::ControlAs<CComboBox> list(control);
  if (!list) return;
  const LONG value = orva::ReadBlock<LONG>(block);
  for (int line = 0, count = list->GetCount(); line < count; ++line) {
    if (LONG(list->GetItemData(line)) == value) {
      list->SetCurSel(line);
      return;
    }
  }
}

}  // extern "C"
