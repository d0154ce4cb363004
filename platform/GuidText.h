// GUIDs in registry form, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", as the OLE conversions
// write and read them. Used by the GUID relations, the storages and the record mapping.
#pragma once

#include <string_view>

#include "platform/CString.h"
#include "platform/Win32Types.h"

namespace orva {

constexpr int kGuidTextLength = 38;

// Upper-case registry form with braces, 38 characters.
ORVA_EXPORT CString GuidToText(const GUID& guid);

// Reads exactly the registry form: braces, hyphens at their places, 32 hexadecimal digits of
// either case, nothing before or after. On failure returns false and sets `guid` to zeros.
ORVA_EXPORT bool TextToGuid(const char* text, GUID& guid);
// Whether `text` is exactly the registry form that TextToGuid reads, without reading it.
ORVA_EXPORT bool IsGuidText(std::string_view text);

}  // namespace orva
