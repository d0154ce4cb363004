// The column mapping, its file, and the column encodings of the value types.
#include "sql/ColumnMapping.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "hosts/SqlDialect.h"
#include "platform/Calendar.h"
#include "platform/Encoding.h"
#include "platform/FileReading.h"
#include "platform/GuidText.h"
#include "relations/ParamBlock.h"
#include "sql/ColumnEncoding.h"

namespace orva::sql {

namespace {

// The index counts from 0, so a QTY of three elements gives QTY_0, QTY_1 and QTY_2. The result
// need not be a valid identifier; the constructor tests that.
std::string DefaultColumnName(const DVariable& variable, int index) {
  std::string name(variable.GetDDFName().GetString());
  if (variable.GetElementCount() > 1) name += "_" + std::to_string(index);
  return name;
}

bool IsTextType(int type) {
  return type == eTypeText || type == eTypeText2 || type == eTypeFixedText || type == eTypeStringObject;
}

bool IsRealType(int type) { return type == eTypeDouble || type == eTypeFloat; }

// Element "NAME" or "NAME[i]" of a mapping line.
bool ParseElement(const std::string& text, std::string& name, int& index) {
  // A name without brackets yields index -1, which ReadText turns into 0 for a single element and
  // refuses for an array.
  const std::size_t open = text.find('[');
  if (open == std::string::npos) {
    name = text;
    index = -1;
    return !name.empty();
  }
  if (text.back() != ']' || open == 0) return false;
  name = text.substr(0, open);
  const std::string digits = text.substr(open + 1, text.size() - open - 2);
  // At most five digits keep std::stoi from throwing on overflow; signs and spaces are refused
  // with the other non-digits.
  if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  index = std::stoi(digits);
  return true;
}

// Decimal parts of times: each must stay below 100 to keep the digits apart.
constexpr int kPartLimit = 100;

}  // namespace

// Keeps a reference to the rubric and pointers to its variables, so the rubric must outlive the
// mapping. An element whose default name is no identifier still gets an entry: the empty name
// marks it as unmapped, and Find and IsComplete look for that mark.
CColumnMapping::CColumnMapping(const DRubric& rubric) : m_rubric(rubric) {
  m_tableName = std::string(rubric.GetDDFName().GetString());
  for (int position = 0; position < rubric.GetVariableCount(); ++position) {
    const DVariable* variable = rubric.GetVariable(position);
    for (int index = 0; index < int(variable->GetElementCount()); ++index) {
      std::string name = DefaultColumnName(*variable, index);
      m_columns.push_back({variable, index, IsValidIdentifier(name) ? name : std::string()});
    }
  }
}

// Null also for an element whose name is still empty. The pointer leads into m_columns, so a
// successful ReadText, which replaces that vector, makes it dangle.
const SColumn* CColumnMapping::Find(const DVariable* variable, int index) const {
  for (const SColumn& column : m_columns)
    if (column.variable == variable && column.index == index) return column.name.empty() ? nullptr : &column;
  return nullptr;
}

bool CColumnMapping::IsComplete(std::string& missing) const {
  for (const SColumn& column : m_columns) {
    if (column.name.empty()) {
      missing = AnsiToUtf8(column.variable->GetDDFName().GetString());
      if (column.variable->GetElementCount() > 1) missing += "[" + std::to_string(column.index) + "]";
      return false;
    }
  }
  return true;
}

orva::Result CColumnMapping::ReadFile(const std::string& path) {
  std::string text;
  if (orva::Result read = orva::ReadWholeFile(path, text); !read) return read;
  return ReadText(text, path);
}

// Works on copies of the columns and the table name and moves them in after the last check, so an
// error on any line changes nothing. It starts from the present names: a second file adds to what
// the first one set, and where an element is named twice the later line wins.
orva::Result CColumnMapping::ReadText(const std::string& text, const std::string& source) {
  std::vector<SColumn> columns = m_columns;
  std::string tableName = m_tableName;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string element, column, extra;
    // Only a # that begins the first word makes a comment; one after the column name counts as an
    // extra word and fails the line.
    if (!(words >> element) || element[0] == '#') continue;
    const std::string where = source + ":" + std::to_string(number) + ": ";
    if (!(words >> column) || (words >> extra))
      return {false, where + "expected \"NAME COLUMN\" or \"TABLE NAME\""};
    if (!IsValidIdentifier(column))
      return {false, where + "\"" + column + "\" is not a valid table or column name"};
    if (element == "TABLE") {
      tableName = column;
      continue;
    }
    std::string name;
    int index = -1;
    if (!ParseElement(element, name, index))
      return {false, where + "\"" + element + "\" is not NAME or NAME[i]"};
    const DVariable* variable = m_rubric.FindVariable(Utf8ToAnsi(name).c_str());
    if (!variable)
      return {false, where + "the rubric has no variable \"" + name + "\""};
    // A bare name means element 0 of a single-element variable. For an array the index stays -1
    // and the range check below refuses it.
    if (index < 0) index = variable->GetElementCount() > 1 ? -1 : 0;
    if (index < 0 || index >= int(variable->GetElementCount()))
      return {false, where + "\"" + element + "\" is not an element of the variable"};
    for (SColumn& entry : columns)
      if (entry.variable == variable && entry.index == index) entry.name = column;
  }
  // Runs once all lines are read, so a file may swap the names of two elements. Untouched defaults
  // take part as well: giving ORDER_NO the column QTY_1 fails while element 1 of QTY still has
  // that default.
  for (std::size_t i = 0; i < columns.size(); ++i)
    for (std::size_t j = i + 1; j < columns.size(); ++j)
      if (!columns[i].name.empty() && columns[i].name == columns[j].name)
        return {false, source + ": column \"" + columns[i].name + "\" is given to two elements"};
  m_columns = std::move(columns);
  m_tableName = std::move(tableName);
  return {};
}

// Whatever is not text, GUID or real counts as an integer: booleans, characters, dates, times and
// stamps. This must agree with the alternative EncodeField puts into the value, so a new type
// needs a place in both.
ColumnKind ColumnKindOf(const DVariable& variable) {
  const int type = variable.GetType();
  if (IsTextType(type) || type == eTypeGuid) return ColumnKind::kText;
  return IsRealType(type) ? ColumnKind::kReal : ColumnKind::kInteger;
}

std::string ColumnType(const DVariable& variable, SqlDialect dialect) {
  const bool postgres = dialect == SqlDialect::kPostgres;
  const ColumnKind kind = ColumnKindOf(variable);
  if (kind == ColumnKind::kText) return postgres ? "text COLLATE \"C\"" : "TEXT";
  // A SQLite column of REAL affinity stores a real without fraction as an integer, which loses
  // the sign of -0; a column without affinity keeps the real as it was bound.
  if (kind == ColumnKind::kReal) return postgres ? "double precision" : "BLOB";
  return postgres ? "bigint" : "INTEGER";
}

// The type picks the width read, and narrower integers are widened by their own signedness: the
// byte 0xFF gives -1 as eTypeInt8 and 255 as eTypeUInt8. A case that breaks out of the switch ends
// at the message about time parts, so only eTypeTime may do so.
orva::Result EncodeField(const DVariable& variable, int index, const void* record, SqlValue& value) {
  const BYTE* field = variable.GetFieldAdrInMappedRecord(record, index);
  switch (variable.GetType()) {
    case eTypeInt8: value = std::int64_t(ReadBlock<std::int8_t>(field)); return {};
    case eTypeUInt8: case eTypeBool8: case eTypeChar: value = std::int64_t(field[0]); return {};
    case eTypeInt16: value = std::int64_t(ReadBlock<std::int16_t>(field)); return {};
    case eTypeUInt16: value = std::int64_t(ReadBlock<std::uint16_t>(field)); return {};
    case eTypeInt32: case eTypeInt32b: case eTypeDecimal32:
      value = std::int64_t(ReadBlock<std::int32_t>(field));
      return {};
    case eTypeUInt32: case eTypeBoolInt: value = std::int64_t(ReadBlock<std::uint32_t>(field)); return {};
    // Unsigned values above the signed maximum come out negative; Unsigned64 in the filter
    // compiler restores their order.
    case eTypeInt64: case eTypeUInt64: case eTypeDecimal64: case eTypeCurrency: case eTypeTimeStamp:
      value = ReadBlock<std::int64_t>(field);
      return {};
    case eTypeDouble: case eTypeFloat: {
      const double real = variable.GetType() == eTypeDouble ? ReadBlock<double>(field) : ReadBlock<float>(field);
      // DecodeField turns the NULL back into a NaN, though not necessarily one with the same bits.
      if (std::isnan(real)) value = std::monostate();
      else value = real;
      return {};
    }
    case eTypeDate: {
      const std::int64_t number = DateColumnNumber(field);
      if (!IsDateColumnNumber(number)) {
        return {false, "a date that is neither a calendar date nor empty cannot be stored"};
      }
      value = number;
      return {};
    }
    case eTypeTime:
      // A part of 100 would carry into its neighbour: 100 hundredths would read as one second.
      if (field[0] >= kPartLimit || field[1] >= kPartLimit || field[2] >= kPartLimit || field[3] >= kPartLimit) break;
      value = TimeColumnNumber(field);
      return {};
    case eTypeGuid: {
      GUID guid;
      std::memcpy(&guid, field, sizeof guid);
      value = std::string(GuidToText(guid).GetString());
      return {};
    }
    default: {
      const int capacity = variable.GetCapacity();
      // A text that fills its field has no closing zero, so the search is bounded by the capacity,
      // which then serves as the length.
      const void* end = std::memchr(field, 0, std::size_t(capacity));
      const std::size_t length = end ? std::size_t(static_cast<const BYTE*>(end) - field) : std::size_t(capacity);
      value = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(field), length));
      return {};
    }
  }
  return {false, "a time part above 99 cannot be stored"};
}

namespace {

template <typename T>
orva::Result StoreInteger(std::int64_t number, BYTE* field) {
  // Compared in 64 bits before narrowing: 300 is refused for a std::uint8_t, where a bare cast
  // would store 44. On failure the field is left untouched.
  if (number < std::int64_t(std::numeric_limits<T>::min()) || number > std::int64_t(std::numeric_limits<T>::max())) {
    return {false, "the value " + std::to_string(number) + " does not fit the field"};
  }
  WriteBlock<T>(field, T(number));
  return {};
}

}  // namespace

orva::Result DecodeField(const DVariable& variable, int index, const SqlValue& value, void* record) {
  BYTE* field = variable.GetFieldAdrInMappedRecord(record, index);
  const int type = variable.GetType();
  if (IsRealType(type)) {
    double real = std::numeric_limits<double>::quiet_NaN();
    // A whole number is accepted as well; beyond 2^53 its conversion to double may round. NULL
    // keeps the NaN set above.
    if (const double* number = std::get_if<double>(&value)) real = *number;
    else if (const std::int64_t* whole = std::get_if<std::int64_t>(&value)) real = double(*whole);
    else if (!std::holds_alternative<std::monostate>(value)) {
      return {false, "a real column holds text"};
    }
    if (type == eTypeDouble) WriteBlock<double>(field, real);
    else WriteBlock<float>(field, float(real));
    return {};
  }
  if (IsTextType(type) || type == eTypeGuid) {
    const std::string* text = std::get_if<std::string>(&value);
    if (!text) {
      return {false, "a text column holds no text"};
    }
    if (type == eTypeGuid) {
      GUID guid;
      if (!TextToGuid(text->c_str(), guid)) {
        return {false, "\"" + *text + "\" is not a GUID"};
      }
      std::memcpy(field, &guid, sizeof guid);
      return {};
    }
    // Measured after the conversion because the capacity counts ANSI bytes, and a letter outside
    // ASCII takes more bytes in UTF-8.
    const std::string ansi = Utf8ToAnsi(*text);
    // The rule of EncodeField: a text ends at its first zero byte or fills its whole field.
    const std::size_t room = std::size_t(variable.GetCapacity());
    // A text exactly as long as the field is accepted and gets no closing zero. One with a zero
    // inside is refused because EncodeField would stop at it and return less.
    if (ansi.size() > room || ansi.find('\0') != std::string::npos) {
      return {false, "the text is longer than the field"};
    }
    // Clears the whole field first, so that nothing of a longer earlier text remains behind the
    // new one.
    std::memset(field, 0, std::size_t(variable.GetCapacity()));
    std::memcpy(field, ansi.data(), ansi.size());
    return {};
  }
  const std::int64_t* whole = std::get_if<std::int64_t>(&value);
  if (!whole) {
    return {false, "an integer column holds no integer"};
  }
  const std::int64_t number = *whole;
  switch (type) {
    case eTypeInt8: return StoreInteger<std::int8_t>(number, field);
    case eTypeUInt8: case eTypeBool8: case eTypeChar: return StoreInteger<std::uint8_t>(number, field);
    case eTypeInt16: return StoreInteger<std::int16_t>(number, field);
    case eTypeUInt16: return StoreInteger<std::uint16_t>(number, field);
    case eTypeInt32: case eTypeInt32b: case eTypeDecimal32: return StoreInteger<std::int32_t>(number, field);
    case eTypeUInt32: case eTypeBoolInt: return StoreInteger<std::uint32_t>(number, field);
    case eTypeDate: {
      if (!IsDateColumnNumber(number)) break;
      WriteDateColumnNumber(number, field);
      return {};
    }
    case eTypeTime: {
      // 99999999 is 99 in each of the four parts, the largest number EncodeField can produce for a
      // time.
      if (number < 0 || number > 99999999) break;
      WriteTimeColumnNumber(number, field);
      return {};
    }
    // Left for the 64-bit types: every number fits, and an unsigned value gets its own bits back.
    default: WriteBlock<std::int64_t>(field, number); return {};
  }
  return {false, "the value " + std::to_string(number) + " is no date or time of the column's form"};
}

}  // namespace orva::sql
