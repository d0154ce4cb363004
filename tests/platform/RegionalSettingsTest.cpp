// Regional settings: the language defaults, the override, and the reading of real POSIX
// locales (compiled into a private directory so the test does not depend on the machine's).
#include "platform/RegionalSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/Resources.h"
#include "toolkit/FileLock.h"

// The C library keeps a copy of LOCPATH for every locale it loads from there and never frees
// it; that is not ours to fix, so the leak checker is told about it.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

// Pins LC_ALL, LC_TIME, LC_NUMERIC, LANG and LOCPATH for one test and restores them after.
class LocaleEnvironment {
 public:
  LocaleEnvironment() {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      const char* value = std::getenv(kVariables[i]);
      m_saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(kVariables[i]);
    }
  }
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (m_saved[i]) setenv(kVariables[i], m_saved[i]->c_str(), 1);
      else unsetenv(kVariables[i]);
    }
  }
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

 private:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG", "LOCPATH"};
  std::optional<std::string> m_saved[std::size(kVariables)];
};

// The test locales, compiled once per build tree into a directory of their own (several test
// processes may race to make it; each compiles into a private directory and renames it).
std::filesystem::path TestLocales() {
  const std::filesystem::path locales = std::filesystem::path(ORVA_BINARY_DIR) / "test-locales";
  if (std::filesystem::exists(locales / "en_US.UTF-8")) return locales;
  // Tests that run at once wait for the first one's compilation instead of each compiling them.
  const orva::CFileLock compiling(locales.string());
  if (std::filesystem::exists(locales / "en_US.UTF-8")) return locales;
  const std::filesystem::path scratch = locales.string() + "." + std::to_string(getpid());
  std::filesystem::create_directories(scratch);
  bool compiled = true;
  for (const char* name : {"fr_FR", "de_CH", "en_US"}) {
    const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 " +
                                (scratch / (std::string(name) + ".UTF-8")).string() + " >/dev/null 2>&1";
    compiled = compiled && std::system(command.c_str()) == 0;
  }
  std::error_code error;
  if (compiled) std::filesystem::rename(scratch, locales, error);
  std::filesystem::remove_all(scratch, error);
  return std::filesystem::exists(locales / "en_US.UTF-8") ? locales : std::filesystem::path();
}

class RegionalSettingsTest : public testing::Test {
 protected:
  void SetUp() override { m_language = orva::GetUILanguage(); }
  void TearDown() override {
    orva::SetUILanguage(m_language);
    orva::ResetRegionalSettings();
  }
  // Skips the test when the locales cannot be compiled on this machine.
  bool UseLocales() {
    const std::filesystem::path locales = TestLocales();
    if (locales.empty()) return false;
    setenv("LOCPATH", locales.c_str(), 1);
    return true;
  }
  LocaleEnvironment m_environment;
  LANGID m_language = kLangFrench;
};

void ExpectSettings(const orva::RegionalSettings& settings, const char* date, orva::DateOrder order,
                    const char* dateSeparator, const char* time, const char* decimal, const char* thousands) {
  EXPECT_EQ(settings.shortDatePattern, date);
  EXPECT_EQ(settings.dateOrder, order);
  EXPECT_EQ(settings.dateSeparator, dateSeparator);
  EXPECT_EQ(settings.timePattern, time);
  EXPECT_EQ(settings.decimalSeparator, decimal);
  EXPECT_EQ(settings.thousandsSeparator, thousands);
}

TEST_F(RegionalSettingsTest, WithoutARealLocaleTheUILanguageDecides) {
  setenv("LANG", "C.UTF-8", 1);
  orva::SetUILanguage(kLangFrench);
  ExpectSettings(orva::GetRegionalSettings(), "dd/MM/yyyy", orva::DateOrder::kDayMonthYear, "/", "HH:mm:ss", ",", " ");
  orva::SetUILanguage(kLangSwissGerman);
  ExpectSettings(orva::GetRegionalSettings(), "dd.MM.yyyy", orva::DateOrder::kDayMonthYear, ".", "HH:mm:ss", ".", "'");
}

TEST_F(RegionalSettingsTest, UnknownLocaleNameFallsBackToTheLanguage) {
  setenv("LC_ALL", "xx_YY.UTF-8", 1);
  orva::SetUILanguage(kLangSwissGerman);
  EXPECT_EQ(orva::GetRegionalSettings().shortDatePattern, "dd.MM.yyyy");
}

TEST_F(RegionalSettingsTest, OverrideHoldsUntilReset) {
  orva::SetUILanguage(kLangFrench);
  orva::RegionalSettings pinned = orva::RegionalSettingsForLanguage(kLangSwissGerman);
  pinned.decimalSeparator = "#";
  orva::SetRegionalSettings(pinned);
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(orva::GetRegionalSettings().decimalSeparator, "#");
  orva::ResetRegionalSettings();
  EXPECT_EQ(orva::GetRegionalSettings().decimalSeparator, ",");
}

struct LocaleCase {
  const char* name;
  const char* locale;
  const char* date;
  orva::DateOrder order;
  const char* dateSeparator;
  const char* time;
  const char* decimal;
  const char* thousands;
  friend void PrintTo(const LocaleCase& row, std::ostream* out) { *out << row.name; }
};

class RealLocale : public RegionalSettingsTest, public testing::WithParamInterface<LocaleCase> {};

TEST_P(RealLocale, PatternsComeFromTheLocaleWithFourDigitYears) {
  if (!UseLocales()) GTEST_SKIP() << "localedef could not compile the test locales";
  setenv("LANG", GetParam().locale, 1);
  orva::SetUILanguage(kLangSwissGerman);
  const LocaleCase& row = GetParam();
  ExpectSettings(orva::GetRegionalSettings(), row.date, row.order, row.dateSeparator, row.time, row.decimal, row.thousands);
}

INSTANTIATE_TEST_SUITE_P(
    RegionalSettings, RealLocale,
    testing::Values(
        LocaleCase{"French", "fr_FR.UTF-8", "dd/MM/yyyy", orva::DateOrder::kDayMonthYear, "/", "HH:mm:ss", ",", " "},
        LocaleCase{"SwissGerman", "de_CH.UTF-8", "dd.MM.yyyy", orva::DateOrder::kDayMonthYear, ".", "HH:mm:ss", ".", "'"},
        LocaleCase{"AmericanTwelveHourClock", "en_US.UTF-8", "MM/dd/yyyy", orva::DateOrder::kMonthDayYear, "/",
                   "hh:mm:ss tt", ".", ","}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return info.param.name; });

TEST_F(RegionalSettingsTest, CategoriesAreReadSeparately) {
  if (!UseLocales()) GTEST_SKIP() << "localedef could not compile the test locales";
  setenv("LC_TIME", "en_US.UTF-8", 1);
  setenv("LC_NUMERIC", "fr_FR.UTF-8", 1);
  orva::SetUILanguage(kLangSwissGerman);
  ExpectSettings(orva::GetRegionalSettings(), "MM/dd/yyyy", orva::DateOrder::kMonthDayYear, "/", "hh:mm:ss tt", ",", " ");
  setenv("LC_ALL", "de_CH.UTF-8", 1);
  EXPECT_EQ(orva::GetRegionalSettings().shortDatePattern, "dd.MM.yyyy") << "LC_ALL comes first";
}

}  // namespace
