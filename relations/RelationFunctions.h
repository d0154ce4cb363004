// The relation functions of the default catalogue: Init (prepares the parameter control), Get
// (control to parameter block), Set (block to control) and Format (block to display text).
// Exported with C names; the pairs listed at the end are one function under two names.
// User-interface thread, except that Format functions are reentrant and keep no state.
#pragma once

#include "dictionary/Relation.h"

extern "C" {

// ---- Init ---------------------------------------------------------------------------------
// The no-op Init of the number, date and time rows: the edit box needs no preparation.
ORVA_EXPORT void RelIntInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelInt8Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelInt16Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelInt32Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelInt64Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelUInt8Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelUInt16Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelUInt32Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelUInt64Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelDoubleInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelFloatInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelDecimal32Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelDecimal64Init(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelCurrencyInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelDateInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
ORVA_EXPORT void RelTimeInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);

// Fill the drop-down list (a CComboBox) and select line 0.
// Lines "false word", "true word" of the common word list.
ORVA_EXPORT void RelBoolListInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
// The four quarters.
ORVA_EXPORT void RelQuarterListInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
// The thirteen relative-date choices.
ORVA_EXPORT void RelFromTodayInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
// The items of the variable's list text, each line carrying its item value.
ORVA_EXPORT void RelFormatListInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);

// Limit the edit box (a CEdit): to the variable's capacity minus one (its full capacity for
// type 7); without a variable nothing happens.
ORVA_EXPORT void RelTextInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);
// To 39 characters.
ORVA_EXPORT void RelGuidInit(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long);

// ---- Get: every one returns 1 (invalid text falls back to a value), except
// RelGetFormatIndex, which returns 0 with the block unchanged when no line is selected. A Get
// writes only the bytes of its value.
ORVA_EXPORT int RelGetText(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetComboText(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetChar(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetCString(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetComboIndex(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetFormatIndex(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetInt8(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetInt16(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetInt(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetInt32(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetUInt8(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetUInt16(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetUInt32(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetInt64(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetUInt64(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetDouble(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetFloat(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetDecimal32(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetDecimal64(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetCurrency(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetDate(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetTime(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
ORVA_EXPORT int RelGetGuid(const CWnd* control, BYTE* block, DVariable* variable, long userValue);

// ---- Set: show the block in the control.
ORVA_EXPORT void RelSetText(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetComboText(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetChar(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetCString(CWnd* control, const BYTE* block, long userValue);
// Selects the line at the block's position.
ORVA_EXPORT void RelSetComboIndex(CWnd* control, const BYTE* block, long userValue);
// Selects the first line whose item value equals the block; none matching changes nothing.
ORVA_EXPORT void RelSetFormatIndex(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetInt8(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetInt16(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetInt(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetInt32(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetUInt8(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetUInt16(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetUInt32(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetInt64(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetUInt64(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetDouble(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetFloat(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetDecimal32(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetDecimal64(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetCurrency(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetDate(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetTime(CWnd* control, const BYTE* block, long userValue);
ORVA_EXPORT void RelSetGuid(CWnd* control, const BYTE* block, long userValue);

// ---- Format: replace `text` with the block's display text; a value that cannot be shown
// gives an empty text.
ORVA_EXPORT void RelFormatInt8(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatInt16(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatInt(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatInt32(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatUInt8(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatUInt16(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatUInt32(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatInt64(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatUInt64(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// With the variable's precision as decimals (2 without a variable) and the regional separator.
ORVA_EXPORT void RelFormatDouble(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatFloat(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// Two decimals, truncated, with a comma: 12345 thousandths give "12,34", -500 give "-0,50".
ORVA_EXPORT void RelFormatDecimal32(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatDecimal64(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// Four decimals with a full stop.
ORVA_EXPORT void RelFormatCurrency(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// The empty date shows today's date; 00:00:00.00 shows the current time.
ORVA_EXPORT void RelFormatDate(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatTime(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// 0: the false word, 1: the true word of the common word list, anything else: empty.
ORVA_EXPORT void RelFormatBool(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatOldBool(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatText(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatChar(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatCString(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatGuid(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
// The list text item whose value is the block's 32-bit value.
ORVA_EXPORT void RelFormatFormat(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatQuarter(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);
ORVA_EXPORT void RelFormatFromToday(const BYTE* block, DVariable* variable, void* listFormat, CString& text, long userValue);

}  // extern "C"

// Functions exported under two names (the second name is an alias: the same address):
//   RelGetInt = RelGetInt32, RelSetInt = RelSetInt32, RelGetText = RelGetComboText,
//   RelSetText = RelSetComboText, RelFormatBool = RelFormatOldBool.
