// The relation functions of the default catalogue: Init (prepares the parameter control), Get
// (control to parameter block), Set (block to control) and Format (block to display text).
// Exported with C names; the pairs listed at the end are one function under two names.
// User-interface thread, except that Format functions are reentrant and keep no state.
#pragma once

#include "dictionary/Relation.h"

extern "C" {

// ---- Init ---------------------------------------------------------------------------------
// The no-op Init of the number, date and time rows: the edit box needs no preparation.
void RelIntInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelInt8Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelInt16Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelInt32Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelInt64Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelUInt8Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelUInt16Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelUInt32Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelUInt64Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelDoubleInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelFloatInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelDecimal32Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelDecimal64Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelCurrencyInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelDateInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
void RelTimeInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);

// Fill the drop-down list (a CComboBox) and select line 0.
// Lines "false word", "true word" of the common word list.
void RelBoolListInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
// The four quarters.
void RelQuarterListInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
// The thirteen relative-date choices.
void RelFromTodayInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
// The items of the variable's list text, each line carrying its item value.
void RelFormatListInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);

// Limit the edit box (a CEdit): to the variable's capacity minus one (its full capacity for
// type 7); without a variable nothing happens.
void RelTextInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
// To 39 characters.
void RelGuidInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);

// ---- Get: every one returns 1 (invalid text falls back to a value), except
// RelGetFormatIndex, which returns 0 with the block unchanged when no line is selected. A Get
// writes only the bytes of its value.
int RelGetText(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetComboText(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetChar(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetCString(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetComboIndex(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetFormatIndex(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetInt8(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetInt16(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetInt(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetInt32(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetUInt8(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetUInt16(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetUInt32(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetInt64(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetUInt64(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetDouble(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetFloat(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetDecimal32(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetDecimal64(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetCurrency(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetDate(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetTime(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
int RelGetGuid(const CWnd* control, BYTE* block, DVariable* variable, long userValue);

// ---- Set: show the block in the control.
void RelSetText(CWnd* control, const BYTE* block, long userValue);
void RelSetComboText(CWnd* control, const BYTE* block, long userValue);
void RelSetChar(CWnd* control, const BYTE* block, long userValue);
void RelSetCString(CWnd* control, const BYTE* block, long userValue);
// Selects the line at the block's position.
void RelSetComboIndex(CWnd* control, const BYTE* block, long userValue);
// Selects the first line whose item value equals the block; none matching changes nothing.
void RelSetFormatIndex(CWnd* control, const BYTE* block, long userValue);
void RelSetInt8(CWnd* control, const BYTE* block, long userValue);
void RelSetInt16(CWnd* control, const BYTE* block, long userValue);
void RelSetInt(CWnd* control, const BYTE* block, long userValue);
void RelSetInt32(CWnd* control, const BYTE* block, long userValue);
void RelSetUInt8(CWnd* control, const BYTE* block, long userValue);
void RelSetUInt16(CWnd* control, const BYTE* block, long userValue);
void RelSetUInt32(CWnd* control, const BYTE* block, long userValue);
void RelSetInt64(CWnd* control, const BYTE* block, long userValue);
void RelSetUInt64(CWnd* control, const BYTE* block, long userValue);
void RelSetDouble(CWnd* control, const BYTE* block, long userValue);
void RelSetFloat(CWnd* control, const BYTE* block, long userValue);
void RelSetDecimal32(CWnd* control, const BYTE* block, long userValue);
void RelSetDecimal64(CWnd* control, const BYTE* block, long userValue);
void RelSetCurrency(CWnd* control, const BYTE* block, long userValue);
void RelSetDate(CWnd* control, const BYTE* block, long userValue);
void RelSetTime(CWnd* control, const BYTE* block, long userValue);
void RelSetGuid(CWnd* control, const BYTE* block, long userValue);

// ---- Format: replace `text` with the block's display text; a value that cannot be shown
// gives an empty text.
void RelFormatInt8(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatInt16(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatInt(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatInt32(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatUInt8(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatUInt16(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatUInt32(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatInt64(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatUInt64(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// With the variable's precision as decimals (2 without a variable) and the regional separator.
void RelFormatDouble(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatFloat(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// Two decimals, truncated, with a comma: 12345 thousandths give "12,34", -500 give "-0,50".
void RelFormatDecimal32(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatDecimal64(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// Four decimals with a full stop.
void RelFormatCurrency(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// The empty date shows today's date; 00:00:00.00 shows the current time.
void RelFormatDate(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatTime(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// 0: the false word, 1: the true word of the common word list, anything else: empty.
void RelFormatBool(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatOldBool(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatText(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatChar(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatCString(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatGuid(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// The list text item whose value is the block's 32-bit value.
void RelFormatFormat(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatQuarter(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
void RelFormatFromToday(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);

}  // extern "C"

// Functions exported under two names (the second name is an alias: the same address):
//   RelGetInt = RelGetInt32, RelSetInt = RelSetInt32, RelGetText = RelGetComboText,
//   RelSetText = RelSetComboText, RelFormatBool = RelFormatOldBool.
