// The toolkit's process-wide country code: which country's dictionary items apply. It is read
// from the application variable "cdCountry" when it is still empty, and kept from then on.
// User-interface thread only.
#pragma once

#include "platform/CString.h"

namespace orva {

const CString& GetCurrentCountryCode();
// Sets the code; an empty code is read again from "cdCountry" at the next query.
void SetCurrentCountryCode(const CString& country);

}  // namespace orva
