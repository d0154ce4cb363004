// Get, Set, Format and Init of the text, character and string-object relations. A text block
// holds at most 79 bytes and a terminator; a string-object block holds its text the same way
// (a pointer to a string would not survive the storages, which write blocks byte for byte).
#include "relations/ParamBlock.h"
#include "relations/RelationFunctions.h"

extern "C" {

void RelFormatText(const BYTE* block, DVariable*, void*, CString& text, long) { text = orva::BlockText(block); }

void RelFormatCString(const BYTE* block, DVariable*, void*, CString& text, long) { text = orva::BlockText(block); }

void RelFormatChar(const BYTE* block, DVariable*, void*, CString& text, long) {
  text = block[0] ? CString(char(block[0])) : CString();
}

}  // extern "C"
