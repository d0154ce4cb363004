// The dialogs' strings in both languages and the editors' accelerator table, found through
// the resource chain as the dialogs find them.
#include <gtest/gtest.h>

#include "platform/Encoding.h"
#include "platform/ModalLoop.h"
#include "platform/Resources.h"
#include "platform/WindowStyles.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {

// Looks up strings by id in French and in Swiss German and compares them with a table, first
// through the resource chain directly, then through the text a message box shows. The accelerator
// table is then loaded from the module the chain names, and its entries are read one by one. The
// lookups take no language argument, so each loop sets the user-interface language first. Expected
// texts are UTF-8 here and pass through Utf8ToAnsi before they are compared.
struct StringCase {
  const char* name;
  UINT id;
  const char* french;
  const char* german;
};

const StringCase kStrings[] = {
    {"ChangeType", 10506,
     "Si vous changez le type de cette condition, vous perdrez toutes les sous-conditions qu'elle contient. "
     "Désirez-vous vraiment continuer ?",
     "Wenn Sie die Art dieser Bediingung ändern, werden alle in ihr enthaltenen Unterkonditionen verloren "
     "gehen. Wollen Sie wirklich weitermachen?"},
    {"ConfirmDelete", 10507, "Voulez-vous vraiment supprimer ce filtre ?", "Wollen Sie diesen Filter wirklich löschen?"},
    {"FilterTitle", 10508, "Filtre sur la table %s", "Filter auf Tabelle %s"},
    {"FilterListTitle", 10509, "Filtres disponibles sur la table %s", "Verfügbare Filter auf Tabelle %s"},
    {"NewFilter", 10510, "Nouveau filtre", "Neuer Filter"},
    {"ModifyFilter", 10511, "Modification du filtre", "Änderung des Filters"},
    {"OkButton", 10512, "&OK", "&OK"},
    {"CloseButton", 10513, "&Fermer", "&Schliessen"},
    {"ListColumn", 10600, "Liste des filtres", "Filterliste"},
};

class ResourceChainFixture {
 protected:
  // The language is saved before a test body can change it, and the library joins the chain before
  // the first lookup.
  ResourceChainFixture() : m_savedLanguage(orva::GetUILanguage()) { orva::AddToResourceChain(orva::LibraryModule()); }
  ~ResourceChainFixture() {
    orva::RemoveFromResourceChain(orva::LibraryModule());
    orva::SetUILanguage(m_savedLanguage);
  }

 private:
  LANGID m_savedLanguage;
};

// As a base class, the fixture is undone by its destructor even when an ASSERT leaves the test
// body early.
class DialogStringsTest : public testing::TestWithParam<StringCase>, protected ResourceChainFixture {};

TEST_P(DialogStringsTest, EachLanguageHasItsText) {
  const StringCase& expected = GetParam();
  for (LANGID language : {kLangFrench, kLangSwissGerman}) {
    orva::SetUILanguage(language);
    const std::string* text = orva::FindResourceString(expected.id);
    // Fatal, because the next check dereferences the pointer; a missing text also ends the loop
    // over the languages.
    ASSERT_NE(text, nullptr) << language;
    EXPECT_EQ(*text, orva::Utf8ToAnsi(language == kLangFrench ? expected.french : expected.german));
  }
}

// The editors ask their questions by string id: the box shows the text of the current language.
TEST_P(DialogStringsTest, MessageBoxByIdAsksTheTextOfEachLanguage) {
  const StringCase& expected = GetParam();
  orva::test::ScriptedModalDriver driver;
  for (LANGID language : {kLangFrench, kLangSwissGerman}) {
    orva::SetUILanguage(language);
    // The answer is queued before the box opens, because AfxMessageBox returns only once the box
    // is answered.
    driver.Answer(IDYES);
    EXPECT_EQ(AfxMessageBox(expected.id, MB_YESNO | MB_ICONQUESTION), IDYES);
  }
  // The count is checked before the indexing below; question 0 is the French one and 1 the German,
  // in loop order.
  ASSERT_EQ(driver.Questions().size(), 2u);
  EXPECT_EQ(driver.Questions()[0].text, orva::Utf8ToAnsi(expected.french));
  EXPECT_EQ(driver.Questions()[1].text, orva::Utf8ToAnsi(expected.german));
}

INSTANTIATE_TEST_SUITE_P(Strings, DialogStringsTest, testing::ValuesIn(kStrings),
                         [](const testing::TestParamInfo<StringCase>& info) { return info.param.name; });

class FilterAcceleratorsTest : public testing::Test, protected ResourceChainFixture {};

TEST_F(FilterAcceleratorsTest, TableHoldsF2ForRenameAndF4ForTheConjunctionInBothLanguages) {
  for (LANGID language : {kLangFrench, kLangSwissGerman}) {
    orva::SetUILanguage(language);
    HINSTANCE module = orva::FindResourceHandle(10515, orva::ResourceType::kAccelerator);
    // The handle has to be the library's own, since LoadAccelerators is given this module rather
    // than the chain.
    ASSERT_EQ(module, orva::LibraryModule().Handle());
    HACCEL table = LoadAccelerators(module, 10515);
    const std::span<const ACCEL> entries = GetAcceleratorEntries(table);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY);
    EXPECT_EQ(entries[0].key, 0x71);  // F2
    EXPECT_EQ(entries[0].cmd, 1004);
    EXPECT_EQ(entries[1].fVirt, FVIRTKEY);
    EXPECT_EQ(entries[1].key, 0x73);  // F4
    EXPECT_EQ(entries[1].cmd, 1029);
  }
}

TEST_F(FilterAcceleratorsTest, UnknownTableOrModuleGivesNull) {
  EXPECT_EQ(LoadAccelerators(orva::LibraryModule().Handle(), 10516), nullptr);
  EXPECT_EQ(LoadAccelerators(nullptr, 10515), nullptr);
  EXPECT_TRUE(GetAcceleratorEntries(nullptr).empty());
  // The fixture's destructor removes the library again after this, so removal has to accept a
  // module already gone from the chain.
  orva::RemoveFromResourceChain(orva::LibraryModule());
  EXPECT_EQ(orva::FindResourceHandle(10515, orva::ResourceType::kAccelerator), nullptr);
}

}  // namespace
