// Get, Set and Format of the fixed-point relations: 32-bit decimals (thousandths), 64-bit
// decimals (ten-millionths) and currency (ten-thousandths), little-endian in the block.
#include "relations/NumberText.h"
#include "relations/ParamBlock.h"
#include "relations/ParamControl.h"
#include "relations/RelationFunctions.h"

namespace {

constexpr LONGLONG kDecimal32Scale = 1000;
constexpr LONGLONG kDecimal64Scale = 10000000;

}  // namespace

extern "C" {

void RelFormatDecimal32(const BYTE* block, DVariable*, void*, CString& text, long) {
  text = orva::DecimalDisplayText(orva::ReadBlock<LONG>(block), kDecimal32Scale);
}

void RelFormatDecimal64(const BYTE* block, DVariable*, void*, CString& text, long) {
  text = orva::DecimalDisplayText(orva::ReadBlock<LONGLONG>(block), kDecimal64Scale);
}

void RelFormatCurrency(const BYTE* block, DVariable*, void*, CString& text, long) {
  text = orva::CurrencyText(orva::ReadBlock<LONGLONG>(block));
}


int RelGetDecimal32(const CWnd* control, BYTE* block, DVariable*, long) {
  orva::WriteBlock(block, orva::ReadDecimal32Text(orva::ControlText(control)));
  return 1;
}

int RelGetDecimal64(const CWnd* control, BYTE* block, DVariable*, long) {
  orva::WriteBlock(block, orva::ReadDecimal64Text(orva::ControlText(control)));
  return 1;
}

int RelGetCurrency(const CWnd* control, BYTE* block, DVariable*, long) {
  orva::WriteBlock(block, orva::ReadCurrencyText(orva::ControlText(control)));
  return 1;
}

// The edit texts keep every decimal (the display's two would change the value when read back).
void RelSetDecimal32(CWnd* control, const BYTE* block, long) {
  orva::SetControlText(control, orva::DecimalEditText(orva::ReadBlock<LONG>(block), kDecimal32Scale));
}

void RelSetDecimal64(CWnd* control, const BYTE* block, long) {
  orva::SetControlText(control, orva::DecimalEditText(orva::ReadBlock<LONGLONG>(block), kDecimal64Scale));
}

void RelSetCurrency(CWnd* control, const BYTE* block, long) {
  orva::SetControlText(control, orva::CurrencyText(orva::ReadBlock<LONGLONG>(block)));
}

}  // extern "C"
