// The table of value type layouts.
#include "dictionary/ValueTypeInfo.h"

#include <array>

#include "dictionary/Relation.h"

namespace orva {
namespace {

// Maps a value type code to its element size and message name by scanning a constant table; the
// result points into static storage, so it stays valid and is not freed.
constexpr ValueTypeInfo kValueTypes[] = {
    {eTypeText, 0, "text"},
    {eTypeInt32, 4, "int32"},
    {eTypeDouble, 8, "double"},
    {eTypeDate, 4, "date"},
    {eTypeTime, 4, "time"},
    {eTypeBoolInt, 4, "boolean (32 bits)"},
    {eTypeFixedText, 0, "fixed-width text"},
    {eTypeText2, 0, "text"},
    {eTypeDecimal32, 4, "decimal (x 1000, 32 bits)"},
    {eTypeInt8, 1, "int8"},
    {eTypeUInt8, 1, "uint8"},
    {eTypeInt16, 2, "int16"},
    {eTypeUInt16, 2, "uint16"},
    {eTypeUInt32, 4, "uint32"},
    {eTypeBool8, 1, "boolean (8 bits)"},
    {eTypeDecimal64, 8, "decimal (x 10000000, 64 bits)"},
    {eTypeChar, 1, "character"},
    {eTypeInt32b, 4, "int32"},
    {eTypeFloat, 4, "float"},
    {eTypeStringObject, 0, "string object"},
    {eTypeInt64, 8, "int64"},
    {eTypeUInt64, 8, "uint64"},
    {eTypeTimeStamp, 8, "time stamp"},
    {eTypeCurrency, 8, "currency (x 10000, 64 bits)"},
    {eTypeGuid, 16, "GUID"},
};

}  // namespace

const ValueTypeInfo* FindValueType(int type) {
  // Looked up per cell of a record file: an index by type code (a signed byte), built once.
  static constexpr int kLowestCode = -128, kCodes = 256;
  static const std::array<const ValueTypeInfo*, kCodes> kByCode = [] {
    std::array<const ValueTypeInfo*, kCodes> byCode{};
    for (const ValueTypeInfo& info : kValueTypes)
      if (!byCode[std::size_t(info.type - kLowestCode)]) byCode[std::size_t(info.type - kLowestCode)] = &info;
    return byCode;
  }();
  if (type < kLowestCode || type >= kLowestCode + kCodes) return nullptr;  // no code of the table
  return kByCode[std::size_t(type - kLowestCode)];
}

}  // namespace orva
