// The application-variables dictionary: names without regard to case, missing versus empty.
#include "toolkit/ApplicationVariables.h"

#include <gtest/gtest.h>

namespace {

// Exercises the dictionary that the set, get, lookup and remove functions share. Its contents
// outlast a single test, so the fixture clears them before and after each one, and no test depends
// on another's values.
class ApplicationVariablesTest : public testing::Test {
 protected:
  void SetUp() override { orva::ClearApplicationVariables(); }
  void TearDown() override { orva::ClearApplicationVariables(); }
};

TEST_F(ApplicationVariablesTest, NamesCompareWithoutRegardToCase) {
  orva::SetApplicationVariable(orva::kAppShortNameVariable, "Compta");
  EXPECT_EQ(orva::GetApplicationVariable("app.shortname"), "Compta");
  orva::SetApplicationVariable("APP.SHORTNAME", "Paie");
  EXPECT_EQ(orva::GetApplicationVariable(orva::kAppShortNameVariable), "Paie");
}

TEST_F(ApplicationVariablesTest, MissingDiffersFromEmptyOnlyForLookup) {
  CString value("unchanged");
  // A failed lookup must leave the output alone. Get returns "" both for a missing name and for an
  // empty value, so only the lookup's result tells the two apart.
  EXPECT_FALSE(orva::LookupApplicationVariable(orva::kCountryVariable, value));
  EXPECT_EQ(value, "unchanged");
  EXPECT_EQ(orva::GetApplicationVariable(orva::kCountryVariable), "");
  orva::SetApplicationVariable(orva::kCountryVariable, "");
  EXPECT_TRUE(orva::LookupApplicationVariable(orva::kCountryVariable, value));
  EXPECT_EQ(value, "");
  orva::RemoveApplicationVariable("CDCOUNTRY");
  EXPECT_FALSE(orva::LookupApplicationVariable(orva::kCountryVariable, value));
}

}  // namespace
