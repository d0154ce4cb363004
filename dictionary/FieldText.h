// The text form of one field element in a record file, in ISO forms, so that a file reads the
// same whatever the regional settings:
//   integers (1, 13-16, 18, 22, 26, 27)  decimal, optional sign: -42
//   reals (2, 23)                        "." as decimal separator, optional exponent: 12.5e3
//   decimals (12, 20, 29)                at most 3, 7 and 4 decimals: 12.5 (x 1000, x 10^7, x 10^4)
//   booleans (6, 19)                     0 or 1
//   dates (4)                            YYYY-MM-DD; the empty date (all zero) as the empty
//                                        cell, read also as 0000-00-00
//   times (5)                            HH:MM:SS or HH:MM:SS.hh (hundredths)
//   time stamps (28)                     YYYY-MM-DDTHH:MM:SS (or a space for the T), local time
//                                        of the system time zone; with a Z after it, UTC
//                                        (written for the hour that repeats when the clocks go
//                                        back); or the count of seconds itself (written for a
//                                        time outside the years 0 to 9999); held as seconds
//                                        since 1970-01-01 00:00 UTC in a signed 64-bit field
//   GUIDs (30)                           registry form {0A1B2C3D-0000-0000-0000-00000000000F}
//   texts (0, 7, 9, 24), characters (21) UTF-8 in the file, Windows-1252 in the record; a text
//                                        must fit the capacity (with its terminator, except 7)
//                                        and hold no zero byte
// An empty text is the zero value of every type. Whatever FormatField writes, ReadField reads
// back to the same field (a NaN stays a NaN). Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

#include "dictionary/CsvRows.h"
#include "dictionary/Variable.h"
#include "platform/Result.h"

// Stores `text` into element `index` of `variable` in `record`. A bad cell fails, saying why,
// and leaves the field unchanged.
ORVA_EXPORT orva::Result ReadField(const DVariable& variable, int index, std::string_view text, void* record);
// Whether ReadField would accept `text` for `variable`, without storing it: what a reader
// checks of a column it does not need.
ORVA_EXPORT bool CheckField(const DVariable& variable, std::string_view text);
// CheckField for one variable, with what depends on the variable alone (its type, its capacity,
// whether it has a record form) read once: what a reader uses for each cell of a column. The
// usual forms of each type are checked by fixed-width arithmetic, without converting them;
// only a form out of the ordinary (a '+', an exponent, many digits, an hour the clocks skip)
// is read as ReadField reads it.
class ORVA_EXPORT CFieldCheck {
 public:
  // How the cells of one kind of type are checked: a cell that is not empty, the type, the capacity.
  using FormCheck = bool (*)(std::string_view text, signed char type, int capacity);
  // The same over the cells of a column: the position of the first that is refused, or `count`.
  using ColumnCheck = std::size_t (*)(const orva::SCsvCell* cells, std::size_t count, signed char type, int capacity,
                                      std::string& scratch);

  // The check of `variable`'s cells.
  explicit CFieldCheck(const DVariable& variable);
  // Whether ReadField would accept `text` for the variable. Inline: it runs for every cell.
  bool Accepts(std::string_view text) const {
    return text.empty() ? m_hasRecordForm : m_acceptsForm(text, m_type, m_capacity);
  }
  // The position of the first of `count` cells that Accepts refuses, or `count`: one call and
  // one loop for the cells of a column. `scratch` holds the text of a cell with doubled quotes.
  std::size_t FirstRejected(const orva::SCsvCell* cells, std::size_t count, std::string& scratch) const {
    return m_firstRejected(cells, count, m_type, m_capacity, scratch);
  }

 private:
  FormCheck m_acceptsForm;
  ColumnCheck m_firstRejected;
  signed char m_type;
  int m_capacity;
  bool m_hasRecordForm;
};
// The cell text that ReadField reads back to the same field.
ORVA_EXPORT std::string FormatField(const DVariable& variable, int index, const void* record);
// A cell as a message shows it: a cell of more than 40 bytes is cut there (at a character
// boundary) and followed by "... (N bytes)".
ORVA_EXPORT std::string CellForMessage(std::string_view cell);
// "NAME" for a variable of one element, "NAME[i]" for element i of an array (UTF-8).
ORVA_EXPORT std::string ColumnName(const DVariable& variable, int index);
