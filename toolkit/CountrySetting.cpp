// The process-wide country code.
#include "toolkit/CountrySetting.h"

#include "toolkit/ApplicationVariables.h"

namespace orva {
namespace {

// Holds one country code for the process and fills it from the application variable when a query
// finds it empty; a code already held hides later changes.
CString& CountryCode() {
  static CString country;
  return country;
}

}  // namespace

const CString& GetCurrentCountryCode() {
  if (CountryCode().IsEmpty()) CountryCode() = GetApplicationVariable(kCountryVariable);
  return CountryCode();
}

void SetCurrentCountryCode(const CString& country) { CountryCode() = country; }

}  // namespace orva
