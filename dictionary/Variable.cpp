// Dictionary variables.
#include "dictionary/Variable.h"

// Stores layout and list text as given, without checking ranges; the precision comes straight from
// that layout.
DVariable::DVariable(CString ddfName, CString header, const VariableLayout& layout, CString stringTable)
    : DDicoBase(std::move(ddfName), std::move(header)), m_layout(layout), m_stringTable(std::move(stringTable)) {}

BYTE DVariable::GetPrecision(void* /*context*/, int /*flags*/) const { return m_layout.precision; }
