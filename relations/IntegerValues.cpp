// Get, Set and Format of the integer relations (8, 16, 32 and 64 bits, signed and unsigned):
// the block holds the value at its width, little-endian; texts are plain decimal digits.
#include <type_traits>

#include "relations/NumberText.h"
#include "relations/ParamBlock.h"
#include "relations/ParamControl.h"
#include "relations/RelationFunctions.h"

namespace {

// The same bytes give different texts by type: a block starting with FF is "-1" as int8 and "255"
// as uint8.
template <typename T>
CString IntegerBlockText(const BYTE* block) {
  const T value = orva::ReadBlock<T>(block);
  // Signed types widen with their sign, unsigned types with zeros. Sending both through
  // IntegerText would show a uint64 of 2^63 or more as negative.
  if constexpr (std::is_signed_v<T>) return orva::IntegerText(value);
  else return orva::UnsignedText(value);
}

// The C runtime reading of the integer's kind, truncated to its width.
template <typename T>
T ReadInteger(const char* text) {
  // The 64-bit types are picked first; the narrower ones share the 32-bit readings and keep only
  // the low bits. "300" read as int8 is 0x12C, which leaves 44; "99999999999" read as int16
  // saturates at 2147483647 first and then leaves -1.
  if constexpr (sizeof(T) == 8 && std::is_signed_v<T>) return orva::ReadSignedText64(text);
  else if constexpr (sizeof(T) == 8) return orva::ReadUnsignedText64(text);
  else if constexpr (std::is_signed_v<T>) return static_cast<T>(orva::ReadSignedText32(text));
  else return static_cast<T>(orva::ReadUnsignedText32(text));
}

// Reports success for every text, because the readings cannot fail: an empty text, or a null
// control, stores 0.
template <typename T>
int GetInteger(const CWnd* control, BYTE* block) {
  // The type written is deduced from ReadInteger's result, so exactly sizeof(T) bytes change and
  // the rest of the block keeps its contents.
  orva::WriteBlock(block, ReadInteger<T>(orva::ControlText(control)));
  return 1;
}

// The text set here reads back through GetInteger<T> to the same value, since every value of T
// lies within the range of the reading chosen for it.
template <typename T>
void SetInteger(CWnd* control, const BYTE* block) {
  orva::SetControlText(control, IntegerBlockText<T>(block));
}

}  // namespace

extern "C" {

// The Format functions replace the whole text and use neither the variable nor the other
// arguments, so no grouping or regional setting applies.
void RelFormatInt8(const BYTE* block, DVariable*, void*, CString& text, long) { text = IntegerBlockText<std::int8_t>(block); }
void RelFormatInt16(const BYTE* block, DVariable*, void*, CString& text, long) { text = IntegerBlockText<std::int16_t>(block); }
void RelFormatInt(const BYTE* block, DVariable*, void*, CString& text, long) { text = IntegerBlockText<std::int32_t>(block); }
void RelFormatInt32(const BYTE* block, DVariable*, void*, CString& text, long) { text = IntegerBlockText<std::int32_t>(block); }
void RelFormatUInt8(const BYTE* block, DVariable*, void*, CString& text, long) { text = IntegerBlockText<std::uint8_t>(block); }
void RelFormatUInt16(const BYTE* block, DVariable*, void*, CString& text, long) { text = IntegerBlockText<std::uint16_t>(block); }
void RelFormatUInt32(const BYTE* block, DVariable*, void*, CString& text, long) { text = IntegerBlockText<std::uint32_t>(block); }
void RelFormatInt64(const BYTE* block, DVariable*, void*, CString& text, long) { text = IntegerBlockText<std::int64_t>(block); }
void RelFormatUInt64(const BYTE* block, DVariable*, void*, CString& text, long) { text = IntegerBlockText<std::uint64_t>(block); }


int RelGetInt8(const CWnd* control, BYTE* block, DVariable*, long) { return GetInteger<std::int8_t>(control, block); }
int RelGetInt16(const CWnd* control, BYTE* block, DVariable*, long) { return GetInteger<std::int16_t>(control, block); }
int RelGetInt(const CWnd* control, BYTE* block, DVariable*, long) { return GetInteger<std::int32_t>(control, block); }
// A second symbol for the same function, so both names share one address. The alias attribute
// needs its target defined in this translation unit under its unmangled name, which extern "C"
// provides.
int RelGetInt32(const CWnd*, BYTE*, DVariable*, long) __attribute__((alias("RelGetInt")));
int RelGetUInt8(const CWnd* control, BYTE* block, DVariable*, long) { return GetInteger<std::uint8_t>(control, block); }
int RelGetUInt16(const CWnd* control, BYTE* block, DVariable*, long) { return GetInteger<std::uint16_t>(control, block); }
int RelGetUInt32(const CWnd* control, BYTE* block, DVariable*, long) { return GetInteger<std::uint32_t>(control, block); }
int RelGetInt64(const CWnd* control, BYTE* block, DVariable*, long) { return GetInteger<std::int64_t>(control, block); }
int RelGetUInt64(const CWnd* control, BYTE* block, DVariable*, long) { return GetInteger<std::uint64_t>(control, block); }

void RelSetInt8(CWnd* control, const BYTE* block, long) { SetInteger<std::int8_t>(control, block); }
void RelSetInt16(CWnd* control, const BYTE* block, long) { SetInteger<std::int16_t>(control, block); }
void RelSetInt(CWnd* control, const BYTE* block, long) { SetInteger<std::int32_t>(control, block); }
// A change to RelSetInt changes this name too.
void RelSetInt32(CWnd*, const BYTE*, long) __attribute__((alias("RelSetInt")));
void RelSetUInt8(CWnd* control, const BYTE* block, long) { SetInteger<std::uint8_t>(control, block); }
void RelSetUInt16(CWnd* control, const BYTE* block, long) { SetInteger<std::uint16_t>(control, block); }
void RelSetUInt32(CWnd* control, const BYTE* block, long) { SetInteger<std::uint32_t>(control, block); }
void RelSetInt64(CWnd* control, const BYTE* block, long) { SetInteger<std::int64_t>(control, block); }
void RelSetUInt64(CWnd* control, const BYTE* block, long) { SetInteger<std::uint64_t>(control, block); }

}  // extern "C"
