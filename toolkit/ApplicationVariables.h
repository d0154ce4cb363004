// The toolkit's application-variables dictionary: process-wide named texts that a host
// publishes ("App.ShortName", "cdCountry") and the library reads. Names compare without
// regard to ASCII case. User-interface thread only.
#pragma once

#include "platform/CString.h"

namespace orva {

constexpr const char* kAppShortNameVariable = "App.ShortName";
constexpr const char* kCountryVariable = "cdCountry";

// The value of `name`; empty text when the host published none.
ORVA_EXPORT CString GetApplicationVariable(const char* name);
// True and the value when the variable exists (it may be empty).
ORVA_EXPORT bool LookupApplicationVariable(const char* name, CString& value);
ORVA_EXPORT void SetApplicationVariable(const char* name, const CString& value);
ORVA_EXPORT void RemoveApplicationVariable(const char* name);
// Forgets every variable (tests start from an empty dictionary).
ORVA_EXPORT void ClearApplicationVariables();

}  // namespace orva
