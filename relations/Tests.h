// The Test functions of the default catalogue: each tests one field element of a mapped record
// against a parameter block and returns 1 when the record satisfies the relation, 0 otherwise.
// They keep no state, change nothing and may run on any thread; none uses the user value.
#pragma once

#include "dictionary/Relation.h"

// The signature of every Test (RelTestFunction points to one).
using RelTestSignature = int(const void* record, DVariable* variable, int arrayIndex, const BYTE* block,
                             long userValue);

extern "C" {

// Numbers, six comparisons per family: Equal (=), Different (≠), Less (<), LessOrEqual (≤),
// Greater (>), GreaterOrEqual (≥), comparing the field element with the block's value at the
// family's width and signedness. 32-bit decimals use Int32, 64-bit decimals and currency Int64,
// list-format values Int32 (= and ≠ only). Reals follow IEEE: a NaN on either side makes every
// comparison false except Different.
ORVA_EXPORT RelTestSignature RelTestInt8Equal, RelTestInt8Different, RelTestInt8Less, RelTestInt8LessOrEqual,
    RelTestInt8Greater, RelTestInt8GreaterOrEqual;
ORVA_EXPORT RelTestSignature RelTestUInt8Equal, RelTestUInt8Different, RelTestUInt8Less, RelTestUInt8LessOrEqual,
    RelTestUInt8Greater, RelTestUInt8GreaterOrEqual;
ORVA_EXPORT RelTestSignature RelTestInt16Equal, RelTestInt16Different, RelTestInt16Less, RelTestInt16LessOrEqual,
    RelTestInt16Greater, RelTestInt16GreaterOrEqual;
ORVA_EXPORT RelTestSignature RelTestUInt16Equal, RelTestUInt16Different, RelTestUInt16Less, RelTestUInt16LessOrEqual,
    RelTestUInt16Greater, RelTestUInt16GreaterOrEqual;
ORVA_EXPORT RelTestSignature RelTestInt32Equal, RelTestInt32Different, RelTestInt32Less, RelTestInt32LessOrEqual,
    RelTestInt32Greater, RelTestInt32GreaterOrEqual;
ORVA_EXPORT RelTestSignature RelTestUInt32Equal, RelTestUInt32Different, RelTestUInt32Less, RelTestUInt32LessOrEqual,
    RelTestUInt32Greater, RelTestUInt32GreaterOrEqual;
ORVA_EXPORT RelTestSignature RelTestInt64Equal, RelTestInt64Different, RelTestInt64Less, RelTestInt64LessOrEqual,
    RelTestInt64Greater, RelTestInt64GreaterOrEqual;
ORVA_EXPORT RelTestSignature RelTestUInt64Equal, RelTestUInt64Different, RelTestUInt64Less, RelTestUInt64LessOrEqual,
    RelTestUInt64Greater, RelTestUInt64GreaterOrEqual;
ORVA_EXPORT RelTestSignature RelTestDoubleEqual, RelTestDoubleDifferent, RelTestDoubleLess, RelTestDoubleLessOrEqual,
    RelTestDoubleGreater, RelTestDoubleGreaterOrEqual;
ORVA_EXPORT RelTestSignature RelTestFloatEqual, RelTestFloatDifferent, RelTestFloatLess, RelTestFloatLessOrEqual,
    RelTestFloatGreater, RelTestFloatGreaterOrEqual;

// Dates (type 4) and time stamps (type 28, seconds since 1970-01-01 00:00 UTC, taken as their
// local calendar date): Equal and Different compare day, month and year; the ordering ones
// compare (year, month, day): Less "Est avant", LessOrEqual "Est jusqu'au", Greater "Est
// après", GreaterOrEqual "Est à partir de". Quarter ("Est au"): (month - 1) / 3, truncated,
// equals the block's 32-bit value. FromToday ("Date de"): the block's choice 0 to 12 around
// today's local date, read from the clock at each call; any other choice gives 0.
ORVA_EXPORT RelTestSignature RelTestDateEqual, RelTestDateDifferent, RelTestDateLess, RelTestDateLessOrEqual,
    RelTestDateGreater, RelTestDateGreaterOrEqual, RelTestDateQuarter, RelTestDateFromToday;
ORVA_EXPORT RelTestSignature RelTestTimeStampEqual, RelTestTimeStampDifferent, RelTestTimeStampLess,
    RelTestTimeStampLessOrEqual, RelTestTimeStampGreater, RelTestTimeStampGreaterOrEqual,
    RelTestTimeStampQuarter, RelTestTimeStampFromToday;
// Times (type 5): Equal and Different compare all four bytes; the ordering ones compare (hour,
// minute, second, hundredths): LessOrEqual is "Est jusqu'à".
ORVA_EXPORT RelTestSignature RelTestTimeEqual, RelTestTimeDifferent, RelTestTimeLess, RelTestTimeLessOrEqual,
    RelTestTimeGreater, RelTestTimeGreaterOrEqual;

// Texts (types 0, 9 and 7; the variable gives type and capacity). The field text stops at its
// first zero and never passes the capacity (a type 7 field may fill it); the block text stops
// at its first zero or after 79 bytes. Only a to z fold to upper case.
// Equal: the field equals the parameter ignoring case (type 7: on all capacity positions); an
// empty parameter matches only an empty field. StartsWith: an empty parameter matches every
// field; one longer than the capacity or than the field text matches none. The ordering ones
// compare as _stricmp does (A to Z folded to lower case, then unsigned bytes). Contains: the
// parameter, cut to the capacity, occurs in the field ignoring case; an empty one always does.
ORVA_EXPORT RelTestSignature RelTestTextEqual, RelTestTextDifferent, RelTestTextStartsWith, RelTestTextLess,
    RelTestTextLessOrEqual, RelTestTextGreater, RelTestTextGreaterOrEqual, RelTestTextContains;
// String objects (type 24): the field holds its text inline in its capacity, the block inline
// in its 80 bytes; compared case-sensitively. StartsWith is false when the field is shorter.
ORVA_EXPORT RelTestSignature RelTestCStringEqual, RelTestCStringDifferent, RelTestCStringStartsWith;

// Booleans. Bool8 (type 19, one byte): Equal ("Est") holds when (field != 0) equals (first
// block byte != 0). Bool (type 6, 32 bits): Equal holds when the field is the block's position
// or its digit character (position + 48). Different is the negation of Equal.
ORVA_EXPORT RelTestSignature RelTestBool8Equal, RelTestBool8Different, RelTestBoolEqual, RelTestBoolDifferent;
// Characters (type 21): the field byte against the first block byte.
ORVA_EXPORT RelTestSignature RelTestCharEqual, RelTestCharDifferent;
// GUIDs (type 30): all 16 bytes.
ORVA_EXPORT RelTestSignature RelTestGuidEqual, RelTestGuidDifferent;
// Every record (1) and no record (0); neither reads the record.
ORVA_EXPORT RelTestSignature RelTestEveryRecord, RelTestNoRecord;

}  // extern "C"
