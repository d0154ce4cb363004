// Get, Set and Format of the real-number relations: IEEE doubles and floats, little-endian in
// the block. Display uses the variable's decimals and the regional separator; the edit text is
// the shortest one that reads back to the same number.
#include "dictionary/Variable.h"
#include "platform/RegionalSettings.h"
#include "relations/NumberText.h"
#include "relations/ParamBlock.h"
#include "relations/ParamControl.h"
#include "relations/RelationFunctions.h"

namespace {

constexpr int kDecimalsWithoutVariable = 2;

void FormatReal(double value, const DVariable* variable, CString& text) {
  const int decimals = variable ? variable->GetPrecision(nullptr, 0) : kDecimalsWithoutVariable;
  text = orva::RealDisplayText(value, decimals, orva::GetRegionalSettings().decimalSeparator);
}

template <auto Read>
auto ReadControlReal(const CWnd* control) {
  return Read(orva::ControlText(control), orva::GetRegionalSettings().thousandsSeparator);
}

}  // namespace

extern "C" {

void RelFormatDouble(const BYTE* block, DVariable* variable, void*, CString& text, long) {
  FormatReal(orva::ReadBlock<double>(block), variable, text);
}

void RelFormatFloat(const BYTE* block, DVariable* variable, void*, CString& text, long) {
  FormatReal(orva::ReadBlock<float>(block), variable, text);
}


int RelGetDouble(const CWnd* control, BYTE* block, DVariable*, long) {
  orva::WriteBlock(block, ReadControlReal<orva::ReadRealText>(control));
  return 1;
}

int RelGetFloat(const CWnd* control, BYTE* block, DVariable*, long) {
  orva::WriteBlock(block, ReadControlReal<orva::ReadFloatText>(control));
  return 1;
}

void RelSetDouble(CWnd* control, const BYTE* block, long) {
  orva::SetControlText(control, orva::RealEditText(orva::ReadBlock<double>(block)));
}

void RelSetFloat(CWnd* control, const BYTE* block, long) {
  orva::SetControlText(control, orva::FloatEditText(orva::ReadBlock<float>(block)));
}

}  // extern "C"
