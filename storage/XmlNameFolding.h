// The XML storage's case folding, per byte: "a"-"z" and the accented lower-case letters of
// Windows-1252 fold to upper case; 0xED, 0xF0, 0xF7 and 0xFE (and every other byte) stay as
// they are. Rubric names and "conj" compare under it.
#pragma once

#include <string>

#include "platform/CString.h"

namespace orva {

// `text` with every byte folded.
std::string FoldXmlName(const CString& text);

// Whether `a` and `b` are equal once folded; texts of different lengths differ.
bool EqualsFolded(const CString& a, const CString& b);

}  // namespace orva
