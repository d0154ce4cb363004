// Strings with a value put in: every "%s" of a string becomes a text, and nothing else of the
// string changes. Used instead of a printf format for every string loaded from the resource
// chain, which a host's module can supply: a "%n" or a second "%s" in it stays text.
#pragma once

#include "platform/CString.h"
#include "platform/Export.h"
#include "platform/Win32Types.h"

// `pattern` with each "%s" replaced by `value` (the value itself is not searched again).
ORVA_EXPORT CString SubstituteText(const CString& pattern, const CString& value);

// The string `id` of the resource chain, in the user-interface language, with each "%s"
// replaced by `value`; empty when no module holds the string.
ORVA_EXPORT CString LoadStringWith(UINT id, const CString& value);
