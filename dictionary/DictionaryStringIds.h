// Ids of the dictionary layer's own strings in the library's string table (range 20000-20099).
// The texts live in resources/DictionaryStrings.cpp.
#pragma once

#include "platform/Win32Types.h"

constexpr UINT IDS_DICO_DEFAULTCONJ = 20000;     // display text of a group
constexpr UINT IDS_DICO_DEFAULTALLVARS = 20001;  // display text of the every-variable choice
