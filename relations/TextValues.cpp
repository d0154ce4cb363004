// Get, Set, Format and Init of the text, character and string-object relations. A text block
// holds at most 79 bytes and a terminator; a string-object block holds its text the same way
// (a pointer to a string would not survive the storages, which write blocks byte for byte).
#include <algorithm>

#include "dictionary/Variable.h"
#include "relations/ParamBlock.h"
#include "relations/ParamControl.h"
#include "relations/RelationFunctions.h"

namespace {

int GetBlockText(const CWnd* control, BYTE* block) {
  orva::WriteBlockText(block, orva::ControlText(control));
  return 1;
}

void SetBlockText(CWnd* control, const BYTE* block) { orva::SetControlText(control, orva::BlockText(block)); }

// The block's character as a one-character text; the zero byte shows nothing.
CString CharText(const BYTE* block) { return block[0] ? CString(char(block[0])) : CString(); }

}  // namespace

extern "C" {

int RelGetText(const CWnd* control, BYTE* block, DVariable*, long) { return GetBlockText(control, block); }
int RelGetComboText(const CWnd*, BYTE*, DVariable*, long) __attribute__((alias("RelGetText")));
int RelGetCString(const CWnd* control, BYTE* block, DVariable*, long) { return GetBlockText(control, block); }

void RelSetText(CWnd* control, const BYTE* block, long) { SetBlockText(control, block); }
void RelSetComboText(CWnd*, const BYTE*, long) __attribute__((alias("RelSetText")));
void RelSetCString(CWnd* control, const BYTE* block, long) { SetBlockText(control, block); }

int RelGetChar(const CWnd* control, BYTE* block, DVariable*, long) {
  const CString text = orva::ControlText(control);
  block[0] = text.IsEmpty() ? 0 : BYTE(text[0]);
  return 1;
}

void RelSetChar(CWnd* control, const BYTE* block, long) { orva::SetControlText(control, CharText(block)); }

// The edit box takes what the field holds (its capacity, less the terminator but for type 7),
// never more than the block keeps, and at least one character.
void RelTextInit(DRubric*, DVariable* variable, int, const CWnd* control, const BYTE*, void*, long) {
  orva::ControlAs<CEdit> edit(control);
  if (!variable || !edit) return;
  const int capacity = variable->GetCapacity();
  const int fieldLimit = variable->GetType() == eTypeFixedText ? capacity : capacity - 1;
  edit->LimitText(std::clamp(fieldLimit, 1, orva::kBlockTextMax));
}

void RelFormatText(const BYTE* block, DVariable*, void*, CString& text, long) { text = orva::BlockText(block); }

void RelFormatCString(const BYTE* block, DVariable*, void*, CString& text, long) { text = orva::BlockText(block); }

void RelFormatChar(const BYTE* block, DVariable*, void*, CString& text, long) { text = CharText(block); }

}  // extern "C"
