// String resources through the chain: the first module that holds an id wins, a string missing
// in German falls back to French, Win32's LoadString reads one module and cuts to its buffer,
// and the language a process starts in follows its locale variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/CString.h"
#include "platform/Resources.h"

namespace {

// The ids give one overlap and one entry exclusive to each module, so the loaded text alone shows
// which module answered: for kBoth, "Gastgeber" can only come from the host and "Zweites" only
// from the second.
constexpr UINT kBoth = 61001;        // in both test modules
constexpr UINT kFrenchOnly = 61002;  // host module, no German text
constexpr UINT kLibraryOnly = 61003; // second module only

// Modules live until the process ends, so the test's own are static too.
orva::ResourceModule& HostModule() {
  static orva::ResourceModule module("resources-test-host");
  static const orva::LocalizedString strings[] = {{kBoth, "Hôte", "Gastgeber"}, {kFrenchOnly, "Seulement en français", nullptr}};
  // Running AddStrings inside a static initialiser registers the strings once, however often tests
  // call this function to reach the module.
  static const bool added = (module.AddStrings(strings), true);
  (void)added;
  return module;
}

orva::ResourceModule& SecondModule() {
  static orva::ResourceModule module("resources-test-second");
  static const orva::LocalizedString strings[] = {{kBoth, "Second", "Zweites"}, {kLibraryOnly, "Du second", "Vom zweiten"}};
  static const bool added = (module.AddStrings(strings), true);
  (void)added;
  return module;
}

class ResourceChainTest : public testing::Test {
 protected:
  // The host goes in first, so it answers for kBoth. The language is saved here because tests
  // change it for the whole process.
  ResourceChainTest() : m_language(orva::GetUILanguage()) {
    orva::AddToResourceChain(HostModule());
    orva::AddToResourceChain(SecondModule());
  }
  // One test has already taken the host out when this runs, so removal must accept a module that
  // is no longer chained.
  ~ResourceChainTest() override {
    orva::RemoveFromResourceChain(HostModule());
    orva::RemoveFromResourceChain(SecondModule());
    orva::SetUILanguage(m_language);
  }

  static CString Load(UINT id) {
    // The text starts non-empty so that a load which left it untouched shows up as "stale".
    CString text = "stale";
    text.LoadString(id);
    return text;
  }

 private:
  LANGID m_language;
};

// A host that unloads a module of its own: later lookups pass over it instead of reading it.
TEST_F(ResourceChainTest, ADestroyedModuleLeavesTheChain) {
  constexpr UINT kShortLived = 61004;
  HINSTANCE handle = nullptr;
  {
    orva::ResourceModule module("resources-test-short-lived");
    const orva::LocalizedString strings[] = {{kShortLived, "Éphémère", nullptr}, {kBoth, "Premier", nullptr}};
    module.AddStrings(strings);
    orva::ResourceModule* const modules[] = {&module, &HostModule(), &SecondModule()};
    // The fixture has already chained the other two, and adding a chained module again keeps its
    // old place. Taking all three out first lets the short-lived one lead; otherwise the host
    // would answer for kBoth.
    for (orva::ResourceModule* each : modules) orva::RemoveFromResourceChain(*each);
    for (orva::ResourceModule* each : modules) orva::AddToResourceChain(*each);
    // The handle is copied while the module lives, because the lookup after the block may no
    // longer touch the object.
    handle = module.Handle();
    ASSERT_EQ(Load(kShortLived), "\xC9ph\xE9m\xE8re");
    ASSERT_EQ(Load(kBoth), "Premier");
  }
  // Nothing removed the module explicitly: its destructor ran at the closing brace, and lookups by
  // handle and by id must both miss it now.
  EXPECT_EQ(orva::ModuleFromHandle(handle), nullptr);
  EXPECT_EQ(orva::FindResourceString(kShortLived), nullptr);
  EXPECT_EQ(orva::FindResourceHandle(kShortLived, orva::ResourceType::kString), nullptr);
  EXPECT_EQ(Load(kBoth), "H\xF4te");
}

TEST_F(ResourceChainTest, LoadStringTakesTheFirstModuleInTheCurrentLanguage) {
  orva::SetUILanguage(kLangFrench);
  EXPECT_EQ(Load(kBoth), "H\xF4te");  // Windows-1252 inside the library
  EXPECT_EQ(Load(kLibraryOnly), "Du second");
  orva::SetUILanguage(kLangSwissGerman);
  EXPECT_EQ(Load(kBoth), "Gastgeber");
  EXPECT_EQ(Load(kLibraryOnly), "Vom zweiten");
  // The German text is null, so the French one is used. The literal is split because a hex escape
  // swallows every hex digit after it, and the "a" of "ais" is one.
  EXPECT_EQ(Load(kFrenchOnly), "Seulement en fran\xE7" "ais");
}

TEST_F(ResourceChainTest, UnknownIdLoadsNothing) {
  CString text = "stale";
  EXPECT_FALSE(text.LoadString(61999));
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ResourceChainTest, RemovingAModuleUncoversTheNextAndAddingTwiceKeepsOnePlace) {
  orva::SetUILanguage(kLangFrench);
  // The fixture has already added the host. If this made a second entry, the single removal below
  // would leave one behind and kBoth would still load the host's text.
  orva::AddToResourceChain(HostModule());
  orva::RemoveFromResourceChain(HostModule());
  EXPECT_EQ(Load(kBoth), "Second");
  CString text;
  EXPECT_FALSE(text.LoadString(kFrenchOnly));
  EXPECT_EQ(orva::FindResourceHandle(kBoth, orva::ResourceType::kString), SecondModule().Handle());
}

TEST_F(ResourceChainTest, Win32LoadStringReadsOneModuleAndCutsToTheBuffer) {
  orva::SetUILanguage(kLangFrench);
  char buffer[7] = "xxxxxx";
  // The size of 4 includes the terminator, so three characters of "Second" fit, and the result
  // counts only those three.
  EXPECT_EQ(LoadString(SecondModule().Handle(), kBoth, buffer, 4), 3);
  EXPECT_STREQ(buffer, "Sec");
  // The host is chained and holds this id, so a result of 0 shows that the chain is not searched.
  // The buffer still held "Sec", so the empty text shows that a miss writes a terminator.
  EXPECT_EQ(LoadString(SecondModule().Handle(), kFrenchOnly, buffer, int(sizeof buffer)), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(LoadString(nullptr, kBoth, buffer, int(sizeof buffer)), 0);
}

// This is a plain TEST because the fixture would chain the second module itself and hide what
// CDynLinkLibrary does.
TEST(ExtensionModule, DynLinkLibraryChainsTheModuleForItsLifetime) {
  orva::ResourceModule& module = SecondModule();
  AFX_EXTENSION_MODULE state;
  ASSERT_TRUE(AfxInitExtensionModule(state, module.Handle()));
  {
    CDynLinkLibrary library(state);
    EXPECT_TRUE(orva::IsInResourceChain(module));
  }
  EXPECT_FALSE(orva::IsInResourceChain(module));
  AFX_EXTENSION_MODULE unknown;
  // The address of a local object serves as a handle that belongs to no module.
  EXPECT_FALSE(AfxInitExtensionModule(unknown, reinterpret_cast<HMODULE>(&unknown)));
}

// In the three variable fields nullptr means unset, while "" means set but empty.
struct EnvironmentCase {
  const char* name;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  LANGID expected;
};

class UILanguageFromEnvironment : public testing::TestWithParam<EnvironmentCase> {
 protected:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  UILanguageFromEnvironment() {
    for (const char* variable : kVariables)
      if (const char* value = std::getenv(variable)) m_saved[variable] = value;
  }
  // A variable that was unset at the start has no map entry and is unset again, so it does not
  // come back as an empty one.
  ~UILanguageFromEnvironment() override {
    for (const char* variable : kVariables) {
      const auto saved = m_saved.find(variable);
      if (saved == m_saved.end()) unsetenv(variable);
      else setenv(variable, saved->second.c_str(), 1);
    }
  }
  static void Set(const char* variable, const char* value) {
    if (value) setenv(variable, value, 1);
    else unsetenv(variable);
  }

 private:
  std::map<std::string, std::string> m_saved;
};

TEST_P(UILanguageFromEnvironment, FollowsTheFirstSetLocaleVariable) {
  const EnvironmentCase& row = GetParam();
  Set("LC_ALL", row.lcAll);
  Set("LC_MESSAGES", row.lcMessages);
  Set("LANG", row.lang);
  EXPECT_EQ(orva::UILanguageFromEnvironment(), row.expected);
}

// LC_ALL outranks LC_MESSAGES, which outranks LANG. An empty value is passed over, but "C" ends
// the search: with LC_ALL "C" and LANG "de_CH.UTF-8" the result is French.
const EnvironmentCase kEnvironmentCases[] = {
    {"nothing_set", nullptr, nullptr, nullptr, kLangFrench},
    {"lang_german", nullptr, nullptr, "de_CH.UTF-8", kLangSwissGerman},
    {"lang_french", nullptr, nullptr, "fr_CH.UTF-8", kLangFrench},
    {"lang_other", nullptr, nullptr, "en_US.UTF-8", kLangFrench},
    {"messages_before_lang", nullptr, "de_DE.UTF-8", "fr_CH.UTF-8", kLangSwissGerman},
    {"all_before_messages", "fr_FR.UTF-8", "de_CH.UTF-8", "de_CH.UTF-8", kLangFrench},
    {"empty_all_is_unset", "", nullptr, "de_CH.UTF-8", kLangSwissGerman},
    {"c_locale", "C", nullptr, "de_CH.UTF-8", kLangFrench},
};
// The row's name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Variables, UILanguageFromEnvironment, testing::ValuesIn(kEnvironmentCases),
                         [](const testing::TestParamInfo<EnvironmentCase>& info) { return std::string(info.param.name); });

}  // namespace
