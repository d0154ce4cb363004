// How date and time fields become the integers of their columns, one rule for the records
// written to a table and the clauses compiled against it: a date field (day, month, two-byte
// year) is YYYYMMDD, 0 for the empty date, so that the numbers' order is the dates' and a day
// distance a calendar one; a time field (hundredths, seconds, minutes, hours) is HHMMSSCC.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/Win32Types.h"

namespace orva::sql {

// The column number of a date field or block.
std::int64_t DateColumnNumber(const BYTE* field);
// The column number of a calendar date.
std::int64_t DateColumnNumber(const std::chrono::year_month_day& date);
// The month (1 to 12 for a calendar date) of a date column, in SQL, from the column's expression.
std::string DateColumnMonthSql(const std::string& column);
// Whether `number` is a date column's: 0, or a calendar date whose year fits two bytes.
bool IsDateColumnNumber(std::int64_t number);
// Writes a date column number back into a date field: day, month, two-byte year.
void WriteDateColumnNumber(std::int64_t number, BYTE* field);

// The column number of a time field or block.
std::int64_t TimeColumnNumber(const BYTE* field);
// Writes a time column number (0 to 99999999) back into a time field.
void WriteTimeColumnNumber(std::int64_t number, BYTE* field);

}  // namespace orva::sql
