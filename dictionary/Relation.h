// SRelation: the descriptor of one relation of a catalogue, and the signatures of its Init, Get,
// Set, Format and Test functions. The seventeen fields keep the order of the persistent
// catalogue; the function fields are pointer-sized here, not 32 bits.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/Win32Types.h"

class CWnd;
class DRubric;
class DVariable;

// Size in bytes of a condition's parameter block.
constexpr int kParamBlockSize = 80;

// The five functions of a catalogue row: Init prepares the parameter control, Get reads the
// control into the block, Set shows the block in the control, Format writes the block as text,
// and Test compares the field of a record with the block (non-zero when it matches).
using RelInitFunction = void (*)(DRubric* rubric, DVariable* variable, int arrayIndex, const CWnd* control,
                                 const BYTE* block, void* listFormat, long userValue);
using RelGetFunction = int (*)(const CWnd* control, BYTE* block, DVariable* variable, long userValue);
using RelSetFunction = void (*)(CWnd* control, const BYTE* block, long userValue);
using RelFormatFunction = void (*)(const BYTE* block, DVariable* variable, void* listFormat, CString& text,
                                   long userValue);
using RelTestFunction = int (*)(const void* record, DVariable* variable, int arrayIndex, const BYTE* block,
                                long userValue);

// Which parameter control a relation uses (control ids in the dialog templates).
enum ParamKind : LONG {
  eParamNone = 0,      // no control; the read-only value box stays visible
  eParamEditCombo = 1, // editable combo box
  eParamList = 2,      // drop-down list filled by the Init
  eParamText = 3,      // edit box: texts, characters, string objects, GUIDs
  eParamDate = 4,
  eParamTime = 5,
  eParamInteger = 6,
  eParamReal = 7,      // doubles, floats, decimals, currency
};

struct SRelation {
  LONG type;               // value type code the relation applies to (signed)
  LONG reserved2;          // kept for the persistent layout
  LONG reserved3;          // kept for the persistent layout
  LONG nameId;             // string id of the display name
  HINSTANCE module;        // module whose string table holds the name
  LONG kind;               // ParamKind
  RelInitFunction init;    // prepares the parameter control, or null
  RelGetFunction get;      // reads the control into the block, or null
  RelSetFunction set;      // shows the block in the control, or null
  RelFormatFunction format;  // writes the block as text, or null
  RelTestFunction test;    // kPlaceholderTest marks a placeholder row, null the end marker
  long userValue;          // handed unchanged as the last argument of every function
  LONG reserved13;         // kept for the persistent layout
  LONG reserved14;         // kept for the persistent layout
  LONG reserved15;         // kept for the persistent layout
  LONG reserved16;         // kept for the persistent layout
  LONG reserved17;         // kept for the persistent layout
};

// The Test value (all bits set) of a placeholder row: a row that keeps its position and offers nothing.
inline const RelTestFunction kPlaceholderTest = reinterpret_cast<RelTestFunction>(~std::uintptr_t(0));

// Value type codes of DVariable::GetType().
enum ValueType : signed char {
  eTypeListFormat = -3,
  eTypeEveryRecord = -2,
  eTypeText = 0,
  eTypeInt32 = 1,
  eTypeDouble = 2,
  eTypeDate = 4,
  eTypeTime = 5,
  eTypeBoolInt = 6,
  eTypeFixedText = 7,
  eTypeText2 = 9,
  eTypeDecimal32 = 12,
  eTypeInt8 = 13,
  eTypeUInt8 = 14,
  eTypeInt16 = 15,
  eTypeUInt16 = 16,
  eTypeUInt32 = 18,
  eTypeBool8 = 19,
  eTypeDecimal64 = 20,
  eTypeChar = 21,
  eTypeInt32b = 22,
  eTypeFloat = 23,
  eTypeStringObject = 24,
  eTypeInt64 = 26,
  eTypeUInt64 = 27,
  eTypeTimeStamp = 28,
  eTypeCurrency = 29,
  eTypeGuid = 30,
};
