// The filter list dialog on every storage, through a user's actions: the list filled and
// preselected, delete with its question, rename in place, choosing with a double click or OK,
// keep-selected mode; captions and buttons in both languages; a storage that cannot be read.
#include "filterlist/FilterListDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "dictionary/RelationsArray.h"
#include "resources/ResourceIds.h"
#include "storage/FilterRegistryStorage.h"
#include "storage/FilterXMLStorage.h"
#include "tests/filterlist/FilterListFixture.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/ScriptedModalDriver.h"

namespace orva::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The buttons that act on the selected filter. New is left out because it stays enabled when
// nothing is selected.
constexpr int kListButtons[] = {IDC_RENAME, IDC_EDIT, IDC_DELETE, IDC_DUPLICATE};

// Rename, Edit, Delete and Duplicate: all enabled, or all disabled.
void ExpectListButtons(UserInput& user, bool enabled) {
  // IsWindowEnabled returns a BOOL, where any nonzero value means enabled; comparing with FALSE
  // turns it into a real bool before it is compared with `enabled`.
  for (int id : kListButtons) EXPECT_EQ(IsWindowEnabled(user.Control(id)) != FALSE, enabled) << "button " << id;
}

// Each test runs once for each storage that ListStorages gives, and goes through the base class
// CFilterStorage, so an expectation here has to hold for all of them. Where they differ, the row
// says so, as emptyRename does.
class FilterListDlgTest : public testing::TestWithParam<StorageCase> {
 protected:
  FilterListDlgTest() : m_place(GetParam().kind) {}
  void SetUp() override { ORVA_REQUIRE_DATABASE(m_place); }

  CFilterStorage& Storage() { return *m_place.Storage(); }
  HWND List(UserInput& user) const { return user.Control(IDC_FILTERLIST); }

  // Members are built in this order and destroyed in reverse, so the language is in force before
  // the storage and the driver exist and until both are gone.
  EditorEnvironment m_language{kLangFrench};
  StorageUnderTest m_place;
  ScriptedModalDriver m_driver;
};

TEST_P(FilterListDlgTest, AnEmptyRubricOrAnUnopenedStorageGivesAnEmptyListWithOnlyNewEnabled) {
  // The filter is saved under another table, so the opened storage is not empty: the list has to
  // pick by rubric to come out empty. The check at the end shows that the Delete key, pressed with
  // nothing selected, left this filter alone.
  SaveFilters(Storage(), kSuppliers, {"Autre table"});
  const std::unique_ptr<CFilterStorage> unopened = m_place.Unopened();
  for (CFilterStorage* storage : {&Storage(), unopened.get()}) {
    CFilterListDlg dialog(&ClientsRubric(), storage, gDefaultRelationsArray, 0, 0);
    m_driver.Then([&](HWND, UserInput& user) {
      EXPECT_THAT(ListTexts(List(user)), IsEmpty());
      EXPECT_TRUE(IsWindowEnabled(user.Control(IDC_NEW)));
      ExpectListButtons(user, false);
      user.Key(VK_DELETE);
      user.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Zero stands for "no filter": OK still closes the dialog with IDOK when nothing is selected,
    // so a host has to look at the identifier as well as the result.
    EXPECT_EQ(dialog.GetSelected(), 0u);
  }
  EXPECT_THAT(m_place.Stored(kSuppliers), ElementsAre(testing::Field(&StoredFilter::name, "Autre table")));
}

// One row of the preselection table. Without a valid preselection, the list mode falls back to the
// first filter and the for-select mode selects none, so that a choice there is made by the user.
struct Preselection {
  const char* name;
  int forSelect;
  int preselected;  // position of the filter the host preselects, -1 none, 9 an identifier no filter has
  int selected;     // position selected after the filling, -1 none
};

TEST_P(FilterListDlgTest, TheListShowsTheStoredFiltersAndSelectsAsTheModeSays) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon", "Nice"});
  SaveFilters(Storage(), kSuppliers, {"Autre table"});
  const Preselection cases[] = {
      {"list, nothing preselected: the first", 0, -1, 0}, {"for-select, nothing preselected: none", 1, -1, -1},
      {"list, the second preselected", 0, 1, 1},           {"for-select, the third preselected", 1, 2, 2},
      {"list, a missing identifier: the first", 0, 9, 0},  {"for-select, a missing identifier: none", 1, 9, -1},
  };
  for (const Preselection& row : cases) {
    SCOPED_TRACE(row.name);
    CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, row.forSelect, 0);
    // -1 becomes 0, the value for no filter. 9 becomes the last identifier plus 1000, which none
    // of the three filters has. Other values are positions in `ids`. The check for 9 comes before
    // the indexing, since `ids` holds only three entries.
    const UINT preselected = row.preselected < 0 ? 0 : row.preselected == 9 ? ids.back() + 1000 : ids[row.preselected];
    // SetSelected returns the value it replaces, which is 0 in a new dialog.
    EXPECT_EQ(dialog.SetSelected(preselected), 0u);
    m_driver.Then([&](HWND, UserInput& user) {
      EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris", "Lyon", "Nice"));
      // The items carry the storage's identifiers, in the same order as the names. These are what
      // GetSelected returns, not positions in the list.
      EXPECT_EQ(ListIdentifiers(List(user)), ids);
      EXPECT_EQ(SelectedItem(List(user)), row.selected);
      user.Key(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancel also clears what the host preselected: in the row with the second filter, the value
    // goes from ids[1] to 0.
    EXPECT_EQ(dialog.GetSelected(), 0u) << "Cancel chooses no filter";
  }
}

// The same dialog object is run twice. The second run must replace the ids[1] left by the first
// with 0, so an earlier choice does not survive an OK without a selection.
TEST_P(FilterListDlgTest, OKChoosesTheSelectedFilterAndClickingBesideTheItemsChoosesNone) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  m_driver.Then([&](HWND, UserInput& user) {
    user.ClickListItem(IDC_FILTERLIST, 1);
    ExpectListButtons(user, true);
    user.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetSelected(), ids[1]);
  m_driver.Then([&](HWND, UserInput& user) {
    // The point lies below the two rows, in the empty part of the list, where a click removes the
    // selection.
    user.ClickAt(List(user), {5, 200});
    EXPECT_EQ(SelectedItem(List(user)), -1);
    ExpectListButtons(user, false);
    user.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetSelected(), 0u);
}

TEST_P(FilterListDlgTest, DeleteAsksThenRemovesTheFilterAndSelectsItsSuccessor) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon", "Nice"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  m_driver.Then([&](HWND, UserInput& user) {
    user.ClickListItem(IDC_FILTERLIST, 1);
    // The answer is queued before the click, because the click does not return until the question
    // is closed. Steps may add to the driver's queue while they run.
    m_driver.Answer(IDYES);
    user.Click(IDC_DELETE);
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris", "Nice"));
    // The selection keeps its position and not its filter: after Lyon at position 1 is deleted,
    // Nice moves up to 1 and is selected. Deleting Nice leaves nothing at position 1, so the
    // selection becomes -1 and does not fall back to Paris.
    EXPECT_EQ(SelectedItem(List(user)), 1) << "the successor takes the place";
    m_driver.Answer(IDYES);
    user.ClickListItem(IDC_FILTERLIST, 1);
    user.Key(VK_DELETE);
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris"));
    EXPECT_EQ(SelectedItem(List(user)), -1) << "the last item has no successor";
    ExpectListButtons(user, false);
    user.Key(VK_BACK);  // nothing selected: no question
    user.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Three deletions were asked for, but the last came with nothing selected, so only two questions
  // were shown.
  ASSERT_EQ(m_driver.Questions().size(), 2u);
  EXPECT_EQ(m_driver.Questions()[0].text, "Voulez-vous vraiment supprimer ce filtre ?");
  EXPECT_EQ(m_driver.Questions()[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_THAT(m_place.Stored(kClients), ElementsAre(StoredFilter{ids[0], "Paris"}));
}

TEST_P(FilterListDlgTest, NoToTheDeleteQuestionChangesNothing) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  m_driver.Then([&](HWND, UserInput& user) {
    user.ClickListItem(IDC_FILTERLIST, 0);
    m_driver.Answer(IDNO);
    // Backspace asks the same question as the Delete button, so the key and the button account for
    // the two questions counted below.
    user.Key(VK_BACK);
    m_driver.Answer(IDNO);
    user.Click(IDC_DELETE);
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris", "Lyon"));
    EXPECT_EQ(SelectedItem(List(user)), 0);
    user.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(m_driver.Questions().size(), 2u);
  EXPECT_THAT(m_place.Stored(kClients), ElementsAre(StoredFilter{ids[0], "Paris"}, StoredFilter{ids[1], "Lyon"}));
}

TEST_P(FilterListDlgTest, RenameByF2OrTheButtonStoresTheTypedNameAndEscapeKeepsTheOldOne) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  m_driver.Then([&](HWND window, UserInput& user) {
    user.ClickListItem(IDC_FILTERLIST, 0);
    // The button and F2 start the same label edit. The first two edits are stored; the third, on
    // the item already named "Lyon \xE9t\xE9", ends with Escape, so "Abandon" reaches neither the
    // list nor the storage.
    user.Key(VK_F2);
    user.EditLabel("Paris centre");
    user.ClickListItem(IDC_FILTERLIST, 1);
    user.Click(IDC_RENAME);
    user.EditLabel("Lyon \xE9t\xE9");
    user.Key(VK_F2);
    user.EditLabel("Abandon", LabelEditEnd::kCancel);
    EXPECT_FALSE(IsDialogEnded(window)) << "Enter and Escape end the label edit, not the dialog";
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris centre", "Lyon \xE9t\xE9"));
    user.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_THAT(m_place.Stored(kClients),
              ElementsAre(StoredFilter{ids[0], "Paris centre"}, StoredFilter{ids[1], "Lyon \xE9t\xE9"}));
}

TEST_P(FilterListDlgTest, RenameToAnEmptyTextKeepsTheOldTextOnScreenAndTheStorageDoesAsItsRuleSays) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  m_driver.Then([&](HWND, UserInput& user) {
    // No item is clicked first: in list mode with nothing preselected the first filter is already
    // selected, so F2 has a label to edit.
    user.Key(VK_F2);
    // While the label is being edited, this key belongs to the edit field and clears its text; it
    // does not ask to delete the filter, and no answer is queued for a question.
    user.Key(VK_DELETE);  // the whole label is selected
    user.EditLabel("");
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris"));
    user.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The stored tree is read back because the screen cannot tell the storages apart: the list shows
  // "Paris" in all three cases below.
  const std::unique_ptr<CCondition> stored = m_place.StoredTree(kClients, ids[0]);
  ASSERT_TRUE(stored);
  // The storages differ in what an empty name does. One keeps "Paris" and sets the automatic flag,
  // one stores the empty name with the flag off, and one stores the empty name with the flag on.
  // Code that handles a renamed filter has to cope with all three.
  switch (GetParam().emptyRename) {
    case EmptyRename::kKeepsNameSetsAutomatic:
      EXPECT_EQ(stored->GetName(), "Paris");
      EXPECT_TRUE(stored->m_automaticName);
      break;
    case EmptyRename::kStoresEmptyName:
      EXPECT_EQ(stored->GetName(), "");
      EXPECT_FALSE(stored->m_automaticName);
      break;
    case EmptyRename::kStoresEmptyNameSetsAutomatic:
      EXPECT_EQ(stored->GetName(), "");
      EXPECT_TRUE(stored->m_automaticName);
      break;
  }
}

TEST_P(FilterListDlgTest, ForSelectDoubleClickClosesWithTheFiltersIdentifier) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon", "Nice"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 1, 0);
  m_driver.Then([&](HWND window, UserInput& user) {
    // The double click does the work of OK here, so the step ends without clicking a button.
    user.DoubleClickListItem(IDC_FILTERLIST, 1);
    EXPECT_TRUE(IsDialogEnded(window));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetSelected(), ids[1]);
  EXPECT_EQ(dialog.GetSelectedCondition(), nullptr) << "not in keep-selected mode";
}

TEST_P(FilterListDlgTest, KeepSelectedOKKeepsThePreparedTreeOfTheChosenFilter) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  // The last two arguments turn on the for-select and the keep-selected mode. With both, OK loads
  // the chosen filter and the dialog holds its tree besides its identifier.
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 1, 1);
  m_driver.Then([&](HWND, UserInput& user) {
    user.DoubleClickListItem(IDC_FILTERLIST, 1);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetSelected(), ids[1]);
  ASSERT_NE(dialog.GetSelectedCondition(), nullptr);
  // The trees are compared by their descriptions, since the dialog's tree was loaded from the
  // storage and is a different object from the one built here.
  EXPECT_EQ(DescribeTree(*dialog.GetSelectedCondition()), DescribeTree(*MakeFilterTree("Lyon")));
  // Second run of the same dialog: the tree kept for Lyon must no longer be returned once OK is
  // given without a selection. A host should therefore read GetSelectedCondition after each run
  // and not rely on an earlier pointer.
  m_driver.Then([&](HWND, UserInput& user) {
    user.ClickAt(List(user), {5, 200});
    user.Click(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetSelected(), 0u);
  EXPECT_EQ(dialog.GetSelectedCondition(), nullptr) << "OK without a selection keeps no tree";
}

TEST_P(FilterListDlgTest, KeepSelectedWithAFilterThatCannotBeLoadedKeepsTheDialogOpen) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 1, 1);
  m_driver.Then([&](HWND window, UserInput& user) {
    user.ClickListItem(IDC_FILTERLIST, 1);
    // The filter goes from the storage while the list still shows it, so the item can be selected
    // but its tree can no longer be loaded. A failed ASSERT leaves only this lambda, not the whole
    // test.
    ASSERT_TRUE(Storage().DeleteFilter(kClients, ids[1])) << "another part of the host removes it";
    // OK and the double click are refused in the same way and without a message. Cancel remains
    // the way out, and leaves neither an identifier nor a tree.
    user.Click(IDOK);
    EXPECT_FALSE(IsDialogEnded(window));
    user.DoubleClickListItem(IDC_FILTERLIST, 1);
    EXPECT_FALSE(IsDialogEnded(window));
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetSelected(), 0u);
  EXPECT_EQ(dialog.GetSelectedCondition(), nullptr);
  EXPECT_THAT(m_driver.Questions(), IsEmpty()) << "no message";
}

INSTANTIATE_TEST_SUITE_P(Storages, FilterListDlgTest, testing::ValuesIn(ListStorages()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Captions, buttons and texts, in both languages ----------------------------------------

struct LanguageTexts {
  // The texts expected in one language. They are written out here and not read from the resources,
  // so a changed resource string makes the test fail.
  const char* name;
  LANGID language;
  // What the OK button reads in list mode, where it is the only closing button. In for-select mode
  // it reads "&OK" in both languages.
  const char* closeLabel;
  const char* rubricCaption;
  const char* templateCaption;
  const char* column;
  const char* deleteQuestion;
  const char* newTitle;
  const char* editTitle;
};

class FilterListDlgLanguageTest : public testing::TestWithParam<LanguageTexts> {
 protected:
  EditorEnvironment m_language{GetParam().language};
  ScriptedModalDriver m_driver;
};

TEST_P(FilterListDlgLanguageTest, CaptionsButtonsAndColumnFollowTheModeTheTitleAndTheRubric) {
  // No storage is passed: the list stays empty, and the captions, buttons and column do not depend
  // on one.
  CFilterListDlg list(&ClientsRubric(), nullptr, gDefaultRelationsArray, 0, 0);
  m_driver.Then([&](HWND window, UserInput& user) {
    EXPECT_EQ(WindowText(window), GetParam().rubricCaption);
    EXPECT_EQ(WindowText(user.Control(IDOK)), GetParam().closeLabel);
    EXPECT_FALSE(IsWindowVisible(user.Control(IDCANCEL))) << "one closing button";
    char heading[64] = {};
    // The mask asks for the text, width and alignment. For the text, the caller has to supply the
    // buffer and its size, here 64 characters. ASSERT is used on the message because the checks
    // after it read what it filled in.
    LVCOLUMN column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT, 0, 0, heading, int(sizeof heading), 0};
    ASSERT_TRUE(SendMessage(user.Control(IDC_FILTERLIST), LVM_GETCOLUMN, 0, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(heading, GetParam().column);
    EXPECT_EQ(column.cx, 250);
    EXPECT_EQ(column.fmt, LVCFMT_LEFT);
    // Enter presses the default button. That is the one labelled as closing the list, and it ends
    // the dialog with IDOK.
    user.Key(VK_RETURN);
  });
  EXPECT_EQ(list.DoModal(), IDOK) << "the closing button acts as OK";

  // Without a rubric there is no table name to fill in, so the caption is the shorter one without
  // it.
  CFilterListDlg choose(nullptr, nullptr, gDefaultRelationsArray, 1, 0);
  m_driver.Then([&](HWND window, UserInput& user) {
    EXPECT_EQ(WindowText(window), GetParam().templateCaption);
    EXPECT_EQ(WindowText(user.Control(IDOK)), "&OK");
    EXPECT_TRUE(IsWindowVisible(user.Control(IDCANCEL)));
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(choose.DoModal(), IDCANCEL);

  // A title set by the host wins over the caption made from the rubric, although a rubric is given
  // too.
  CFilterListDlg titled(&ClientsRubric(), nullptr, gDefaultRelationsArray, 1, 0);
  titled.SetTitle("Choisir le filtre des relances");
  CString title;
  titled.GetTitle(title);
  EXPECT_EQ(title, "Choisir le filtre des relances");
  m_driver.Then([&](HWND window, UserInput& user) {
    EXPECT_EQ(WindowText(window), "Choisir le filtre des relances");
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(titled.DoModal(), IDCANCEL);
}

// A host's module ahead of the library's may supply the caption's string: it stays text, and
// only its "%s" takes the table's name.
TEST_P(FilterListDlgLanguageTest, AHostsCaptionStringIsFilledInNeverUsedAsAFormat) {
  // The chain is rebuilt with the host's module before the library's, under the language being
  // tested. Both "%s" are filled in and the other marks stay as text, so "%n%s%x %s %d" becomes
  // "%nClients%x Clients %d".
  orva::ResourceModule host("list-caption-host");  // leaves the chain when it goes
  host.AddString(GetParam().language, IDS_FILTERLISTTITLE, "%n%s%x %s %d");
  orva::RemoveFromResourceChain(orva::LibraryModule());
  orva::AddToResourceChain(host);
  orva::AddToResourceChain(orva::LibraryModule());
  CFilterListDlg dialog(&ClientsRubric(), nullptr, gDefaultRelationsArray, 1, 0);
  m_driver.Then([&](HWND window, UserInput& user) {
    EXPECT_EQ(WindowText(window), "%nClients%x Clients %d");
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_P(FilterListDlgLanguageTest, TheDeleteQuestionAndTheEditorsTitlesAreInTheUsersLanguage) {
  StorageUnderTest place(StorageKind::kRegistry);
  SaveFilters(*place.Storage(), kClients, {"Paris"});
  CFilterListDlg dialog(&ClientsRubric(), place.Storage(), gDefaultRelationsArray, 0, 0);
  m_driver.Then([&](HWND, UserInput& user) {
    // Answering No keeps Paris in the list and selected, which the Edit click below needs: with
    // the filter gone, Edit would be disabled.
    m_driver.Answer(IDNO);
    user.Click(IDC_DELETE);
    user.Click(IDC_NEW);
    user.Click(IDC_EDIT);
    user.Click(IDOK);
  });
  // One step for each editor, in the order New then Edit. Both are queued after the list's own
  // step because the list opens first.
  m_driver.Then(CancelTheEditor());
  m_driver.Then(CancelTheEditor());
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(m_driver.Questions().size(), 1u);
  EXPECT_EQ(m_driver.Questions()[0].text, GetParam().deleteQuestion);
  // The delete question is not among the windows: the driver keeps message boxes in Questions and
  // dialogs in WindowsRun.
  EXPECT_THAT(m_driver.WindowsRun(), ElementsAre(GetParam().rubricCaption, GetParam().newTitle, GetParam().editTitle));
}

// The accented letters are written as single-byte escapes. A hex escape goes on for as long as hex
// digits follow, so it works here because the next letters, such as the "g" after \xFC, are not
// between a and f.
INSTANTIATE_TEST_SUITE_P(
    Languages, FilterListDlgLanguageTest,
    testing::Values(LanguageTexts{"French", kLangFrench, "&Fermer", "Filtres disponibles sur la table Clients",
                                  "Filtres disponibles", "Liste des filtres",
                                  "Voulez-vous vraiment supprimer ce filtre ?", "Nouveau filtre", "Modification du filtre"},
                    LanguageTexts{"SwissGerman", kLangSwissGerman, "&Schliessen", "Verf\xFCgbare Filter auf Tabelle Clients",
                                  "Verf\xFCgbare Filter", "Filterliste",
                                  "Wollen Sie diesen Filter wirklich l\xF6schen?", "Neuer Filter", "\xC4nderung des Filters"}),
    [](const auto& info) { return std::string(info.param.name); });

// No window is opened: the values can be set and read before DoModal. The dialog starts with
// for-select 0 and keep-selected 1, which the first two calls return; SetSelected(7) returns the
// initial 0 and SetSelected(0) then returns the 7.
TEST(FilterListDlgAcceleratorTest, SettersReturnThePreviousValue) {
  CFilterListDlg dialog(nullptr, nullptr, gDefaultRelationsArray, 0, 1);
  EXPECT_EQ(dialog.SetForSelect(1), 0);
  EXPECT_EQ(dialog.SetKeepSelected(0), 1);
  EXPECT_EQ(dialog.SetSelected(7), 0u);
  EXPECT_EQ(dialog.SetSelected(0), 7u);
  EXPECT_TRUE(dialog.GetUseDicoFlags());
  dialog.SetRubric(&ClientsRubric());
  EXPECT_EQ(dialog.GetRubric(), &ClientsRubric());
}


// ---- A storage that cannot be read -------------------------------------------------------------

struct UnreadableCase {
  // One kind of damage. `open` is a plain function pointer, so the damage is done inside the test,
  // once its private hive exists, and not when the table is built.
  const char* name;
  // Damages the place in `hive` and opens a storage of that kind on it (the open fails).
  std::unique_ptr<CFilterStorage> (*open)(const PrivateHive& hive);
  const char* reason;  // what the message says of the damage
  const char* where;   // the file named, relative to the hive's directory
};

// GoogleTest finds this function through the type's namespace and uses it to print the parameter,
// showing the row's name in place of the raw bytes of the struct.
void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

std::unique_ptr<CFilterStorage> OpenDamagedXml(const PrivateHive& hive) {
  std::string path = hive.Directory().File("filters.xml");
  // The stream is a temporary that is closed at the end of this statement, so the whole text is on
  // disk before Open reads it. Neither element is ever closed, which is what makes the XML not
  // well-formed.
  std::ofstream(path) << "<ORVAFilters><rubric name=\"CLIENTS\">";
  auto storage = std::make_unique<CFilterXMLStorage>();
  // The result is not looked at here; the test itself asserts that the storage is not open.
  storage->Open(path.data());
  return storage;
}

std::unique_ptr<CFilterStorage> OpenDamagedHive(const PrivateHive& hive) {
  // 4096 equal bytes take the place of the hive file. They have to be written before the storage
  // is created, since its constructor is the only call made on it here.
  std::ofstream(hive.HivePath(), std::ios::binary) << std::string(4096, '\x5A');
  return std::make_unique<CFilterRegistryStorage>("Gestion");
}

const UnreadableCase kUnreadableCases[] = {
    {"DamagedXmlFile", OpenDamagedXml, "it is not well-formed XML", "filters.xml"},
    {"DamagedHive", OpenDamagedHive, "the hive file is damaged or not a hive", "registry.db"},
};

HWND FilterListUnreadableTestList(UserInput& user) { return user.Control(IDC_FILTERLIST); }

// Each test gets a private hive directory of its own, where the damaged file is written. The path
// of that file then has to appear in the message.
class FilterListUnreadableTest : public testing::TestWithParam<UnreadableCase> {
 protected:
  EditorEnvironment m_language{kLangFrench};
  PrivateHive m_hive;
  ScriptedModalDriver m_driver;
};

// The reason comes in a message box before the empty list shows, and again when New is clicked,
// which opens no editor.
TEST_P(FilterListUnreadableTest, TheListSaysWhyAndNewIsRefusedWithTheSameReason) {
  const std::unique_ptr<CFilterStorage> storage = GetParam().open(m_hive);
  ASSERT_FALSE(storage->IsOpened());
  CFilterListDlg dialog(&ClientsRubric(), storage.get(), gDefaultRelationsArray, 0, 0);
  // Two message boxes are expected, so two answers are queued: one for the message before the list
  // shows and one for the click on New.
  m_driver.Answer(IDOK);
  m_driver.Answer(IDOK);
  std::size_t toldBeforeTheList = 0;
  m_driver.Then([&](HWND, UserInput& user) {
    // Counted before anything is clicked, so the 1 expected later is the message shown while the
    // dialog was opening. The click on New brings the total to 2.
    toldBeforeTheList = m_driver.Questions().size();
    EXPECT_THAT(ListTexts(FilterListUnreadableTestList(user)), IsEmpty());
    user.Click(IDC_NEW);
    user.Click(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_EQ(toldBeforeTheList, 1u);
  // Only the list itself was opened; an editor started by New would appear here as a second
  // caption.
  EXPECT_THAT(m_driver.WindowsRun(), ElementsAre("Filtres disponibles sur la table Clients"));
  ASSERT_EQ(m_driver.Questions().size(), 2u);
  const std::string expected =
      "Les filtres n'ont pas pu \xEAtre lus :\n" + m_hive.Directory().File(GetParam().where);
  // Both messages must begin with the same sentence and file path. The reason is looked for
  // anywhere in the text, which leaves the rest of the wording free.
  for (const auto& question : m_driver.Questions()) {
    EXPECT_THAT(question.text, testing::StartsWith(expected));
    EXPECT_THAT(question.text, testing::HasSubstr(GetParam().reason));
  }
}

INSTANTIATE_TEST_SUITE_P(Storages, FilterListUnreadableTest, testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
