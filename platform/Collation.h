// The order of sorted lists (combo boxes, list boxes): Windows compares lines as words, without
// regard to case, an accented letter sorting with its base letter (accents decide only between
// otherwise equal lines), and punctuation before digits before letters.
#pragma once

#include "platform/Export.h"

namespace orva {

// Negative, zero or positive; zero means the lines are equal for sorting: they differ at most
// in letter case, or in a sharp s or ligature against its letters written out ("Straße" and
// "Strasse"). Texts are Windows-1252. Only list order uses it; the text tests fold a to z alone.
ORVA_EXPORT int CompareListText(const char* a, const char* b);

// True when `text` begins with `prefix`, without regard to letter case (Windows-1252 folding).
ORVA_EXPORT bool StartsWithNoCase(const char* text, const char* prefix);

}  // namespace orva
