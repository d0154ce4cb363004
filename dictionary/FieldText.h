// The text form of one field element in a record file, in ISO forms, so that a file reads the
// same whatever the regional settings:
//   integers (1, 13-16, 18, 22, 26, 27)  decimal, optional sign: -42
//   reals (2, 23)                        "." as decimal separator, optional exponent: 12.5e3
//   decimals (12, 20, 29)                at most 3, 7 and 4 decimals: 12.5 (x 1000, x 10^7, x 10^4)
//   booleans (6, 19)                     0 or 1
//   dates (4)                            YYYY-MM-DD
//   times (5)                            HH:MM:SS or HH:MM:SS.hh (hundredths)
//   time stamps (28)                     YYYY-MM-DDTHH:MM:SS (or a space for the T), local time
//                                        of the system time zone; held as seconds since
//                                        1970-01-01 00:00 UTC in a signed 64-bit field
//   GUIDs (30)                           registry form {0A1B2C3D-0000-0000-0000-00000000000F}
//   texts (0, 7, 9, 24), characters (21) UTF-8 in the file, Windows-1252 in the record; a text
//                                        must fit the capacity (with its terminator, except 7)
// An empty text is the zero value of every type. Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

#include "dictionary/Variable.h"

// Stores `text` into element `index` of `variable` in `record`. On a bad cell returns false
// with `error` saying why, and leaves the field unchanged.
ORVA_EXPORT bool ReadField(const DVariable& variable, int index, std::string_view text, void* record, std::string& error);
// The cell text that ReadField reads back to the same field.
ORVA_EXPORT std::string FormatField(const DVariable& variable, int index, const void* record);
// "NAME" for a variable of one element, "NAME[i]" for element i of an array (UTF-8).
ORVA_EXPORT std::string ColumnName(const DVariable& variable, int index);
