// Get, Set and Format of the integer relations (8, 16, 32 and 64 bits, signed and unsigned):
// the block holds the value at its width, little-endian; texts are plain decimal digits.
#include <type_traits>

#include "relations/NumberText.h"
#include "relations/ParamBlock.h"
#include "relations/RelationFunctions.h"

namespace {

template <typename T>
CString IntegerBlockText(const BYTE* block) {
  const T value = orva::ReadBlock<T>(block);
  if constexpr (std::is_signed_v<T>) return orva::IntegerText(value);
  else return orva::UnsignedText(value);
}

template <typename T>
void FormatInteger(const BYTE* block, CString& text) {
  text = IntegerBlockText<T>(block);
}

}  // namespace

extern "C" {

void RelFormatInt8(const BYTE* block, DVariable*, void*, CString& text, long) { FormatInteger<std::int8_t>(block, text); }
void RelFormatInt16(const BYTE* block, DVariable*, void*, CString& text, long) { FormatInteger<std::int16_t>(block, text); }
void RelFormatInt(const BYTE* block, DVariable*, void*, CString& text, long) { FormatInteger<std::int32_t>(block, text); }
void RelFormatInt32(const BYTE* block, DVariable*, void*, CString& text, long) { FormatInteger<std::int32_t>(block, text); }
void RelFormatUInt8(const BYTE* block, DVariable*, void*, CString& text, long) { FormatInteger<std::uint8_t>(block, text); }
void RelFormatUInt16(const BYTE* block, DVariable*, void*, CString& text, long) { FormatInteger<std::uint16_t>(block, text); }
void RelFormatUInt32(const BYTE* block, DVariable*, void*, CString& text, long) { FormatInteger<std::uint32_t>(block, text); }
void RelFormatInt64(const BYTE* block, DVariable*, void*, CString& text, long) { FormatInteger<std::int64_t>(block, text); }
void RelFormatUInt64(const BYTE* block, DVariable*, void*, CString& text, long) { FormatInteger<std::uint64_t>(block, text); }

}  // extern "C"
