// libFuzzer target of the CSV record files: the input is the file, over a rubric of every value
// type (with an array and texts of each kind). What reads is written to a file and read again:
// both record sets must be equal byte for byte (a NaN may come back as another NaN).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "dictionary/RecordFile.h"
#include "dictionary/Relation.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Turns the input into records twice and compares the results: ReadRecordsCsv parses the bytes,
// SaveRecordFile writes what came out, and LoadRecordFile reads that file into a second set. An
// input the parser refuses ends the run before anything is written. The column table below feeds
// FuzzRubric, and its one rubric serves both record sets and the field-by-field comparison in
// SameRecord.
struct SColumn {
  const char* name;
  signed char type;
  int capacity;
  WORD count;
};

const SColumn kColumns[] = {
    {"TEXT", eTypeText, 12, 1},       {"FIXED", eTypeFixedText, 4, 1},  {"TEXT2", eTypeText2, 3, 1},
    {"OBJECT", eTypeStringObject, 6, 1}, {"CHAR", eTypeChar, 1, 1},    {"INT", eTypeInt32, 4, 1},
    {"INT8", eTypeInt8, 1, 1},        {"UINT8", eTypeUInt8, 1, 1},      {"INT16", eTypeInt16, 2, 3},
    {"UINT16", eTypeUInt16, 2, 1},    {"UINT32", eTypeUInt32, 4, 1},    {"INTB", eTypeInt32b, 4, 1},
    {"INT64", eTypeInt64, 8, 1},      {"UINT64", eTypeUInt64, 8, 1},    {"DOUBLE", eTypeDouble, 8, 1},
    {"FLOAT", eTypeFloat, 4, 1},      {"DEC32", eTypeDecimal32, 4, 1},  {"DEC64", eTypeDecimal64, 8, 1},
    {"MONEY", eTypeCurrency, 8, 1},   {"BOOL", eTypeBoolInt, 4, 1},     {"BOOL8", eTypeBool8, 1, 1},
    {"DATE", eTypeDate, 4, 1},        {"TIME", eTypeTime, 4, 1},        {"STAMP", eTypeTimeStamp, 8, 1},
    {"GUID", eTypeGuid, 16, 1},
};

const DRubric& FuzzRubric() {
  // Built on the first call and kept for the life of the process, so later runs reuse the same
  // rubric.
  static const auto rubric = [] {
    auto made = std::make_unique<DRubric>("ALL", "All");
    int offset = 0;
    for (const SColumn& column : kColumns) {
      made->AddVariable(std::make_unique<DVariable>(
          column.name, column.name, VariableLayout{column.type, column.capacity, column.count, offset, 2}));
      // Fields lie end to end without padding: TEXT takes bytes 0 to 11, FIXED starts at 12, TEXT2
      // at 16, OBJECT at 19, and INT lands on the unaligned offset 26. An array advances by all
      // its elements, 2 * 3 = 6 bytes for INT16.
      offset += column.capacity * column.count;
    }
    return made;
  }();
  return *rubric;
}

bool BothNaN(const DVariable& variable, const BYTE* a, const BYTE* b) {
  if (variable.GetType() == eTypeDouble) {
    double x, y;
    // Copied out because a field's address need not be aligned for its type.
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return std::isnan(x) && std::isnan(y);
  }
  if (variable.GetType() == eTypeFloat) {
    float x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return std::isnan(x) && std::isnan(y);
  }
  return false;
}

bool SameRecord(const DRubric& rubric, const void* a, const void* b) {
  for (int position = 0; position < rubric.GetVariableCount(); ++position) {
    const DVariable& variable = *rubric.GetVariable(position);
    for (int index = 0; index < variable.GetElementCount(); ++index) {
      const BYTE* fieldA = variable.GetFieldAdrInMappedRecord(a, index);
      const BYTE* fieldB = variable.GetFieldAdrInMappedRecord(b, index);
      if (std::memcmp(fieldA, fieldB, std::size_t(variable.GetCapacity())) != 0 && !BothNaN(variable, fieldA, fieldB))
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const DRubric& rubric = FuzzRubric();
  CRecordSet records(rubric.GetRecordSize());
  const std::string_view csv(reinterpret_cast<const char*>(data), size);
  if (!ReadRecordsCsv(csv, "input.csv", rubric, records)) {
    if (records.GetCount() != 0) abort();  // a failed read leaves the set as it was
    return 0;
  }
  const std::string path = orva::fuzz::WorkDirectory() + "/records.csv";
  if (!SaveRecordFile(path, rubric, records)) abort();
  CRecordSet again(rubric.GetRecordSize());
  // The counts must agree before the loop below, which uses one index for both sets.
  if (!LoadRecordFile(path, rubric, again) || again.GetCount() != records.GetCount()) abort();
  for (int i = 0; i < records.GetCount(); ++i)
    if (!SameRecord(rubric, records.GetRecord(i), again.GetRecord(i))) abort();
  return 0;
}
