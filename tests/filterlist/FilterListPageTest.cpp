// The filter list page in a property sheet, on every storage, through a user's actions: the
// use-filter check box, the page's modified state against the choice last validated, Cancel
// becoming Close after each kind of change written to the storage, dynamic creation.
#include "filterlist/FilterListPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "resources/ResourceIds.h"
#include "tests/filterlist/FilterListFixture.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/ScriptedModalDriver.h"

namespace orva::test {
namespace {

using testing::ElementsAre;

// What the sheet shows of the page's state at one moment.
struct PageState {
  // Kept beside boxChecked because the two vary separately: with filters in the list but none
  // chosen, the box is enabled and unchecked.
  bool boxEnabled;
  bool boxChecked;
  bool modified;  // the sheet's Apply button is enabled
  // Equality lets a test compare all three flags in one EXPECT_EQ; googletest finds PrintTo by
  // argument-dependent lookup and prints the flags in words when they differ.
  friend bool operator==(const PageState&, const PageState&) = default;
  friend void PrintTo(const PageState& state, std::ostream* out) {
    *out << "box " << (state.boxEnabled ? "enabled" : "disabled") << ", " << (state.boxChecked ? "checked" : "unchecked")
         << ", page " << (state.modified ? "modified" : "not modified");
  }
};

// The box is looked up through the user's current dialog, but Apply belongs to the sheet, so its
// window must be passed in. The result is a snapshot: call again after each action.
PageState StateOf(HWND sheet, UserInput& user) {
  const HWND box = user.Control(IDC_USEFILTER);
  return {IsWindowEnabled(box) != FALSE, SendMessage(box, BM_GETCHECK, 0, 0) == BST_CHECKED,
          IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)) != FALSE};
}

// Read from the sheet's own IDCANCEL button: the button keeps its identifier when its text
// changes, so clicking IDCANCEL works under either label.
std::string CancelLabel(HWND sheet) { return WindowText(GetDlgItem(sheet, IDCANCEL)).str(); }

// One storage kind per instance. Members are built in declaration order, so the language is in
// force before the storage and the driver exist, and is given up after both.
class FilterListPageTest : public testing::TestWithParam<StorageCase> {
 protected:
  FilterListPageTest() : m_place(GetParam().kind) {}
  void SetUp() override { ORVA_REQUIRE_DATABASE(m_place); }

  // Borrowed from m_place: a page given this address must not be used after the fixture is gone.
  CFilterStorage& Storage() { return *m_place.Storage(); }
  // Runs a sheet holding `page` with `step`; the sheet's end code.
  INT_PTR RunSheet(CFilterListPage& page, ScriptedModalDriver::Step step) {
    // The \xE9 escapes are the single byte for "é" in the Windows-1252 code page. Each ends by
    // itself, since the "t" and "s" that follow are not hexadecimal digits.
    CPropertySheet sheet("Propri\xE9t\xE9s");
    sheet.AddPage(&page);
    // Queued before DoModal, which does not return until the sheet has ended. The page is the
    // caller's, so its choice can still be read after the sheet is destroyed.
    m_driver.Then(std::move(step));
    return sheet.DoModal();
  }

  EditorEnvironment m_language{kLangFrench};
  StorageUnderTest m_place;
  ScriptedModalDriver m_driver;
};

// Two sheets in turn on the same storage: the first while it holds no filter, the second after two
// are saved and then deleted through the page.
TEST_P(FilterListPageTest, AnEmptyListLeavesTheBoxDisabledAndDeletingTheLastFilterDisablesIt) {
  CFilterListPage empty(&ClientsRubric(), &Storage());
  RunSheet(empty, [&](HWND sheet, UserInput& user) {
    EXPECT_EQ(StateOf(sheet, user), (PageState{false, false, false}));
    // A click on the disabled box must leave all three flags as they were.
    user.Click(IDC_USEFILTER);
    EXPECT_EQ(StateOf(sheet, user), (PageState{false, false, false}));
    user.Click(IDOK);
  });
  // Identifier 0 stands for no filter, here even after OK.
  EXPECT_EQ(empty.GetSelected(), 0u);

  SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  CFilterListPage page(&ClientsRubric(), &Storage());
  RunSheet(page, [&](HWND sheet, UserInput& user) {
    EXPECT_EQ(StateOf(sheet, user), (PageState{true, false, false})) << "no filter chosen at first";
    user.ClickListItem(IDC_FILTERLIST, 0);
    // The answer is queued before the click, because the click returns only after the confirmation
    // has been closed.
    m_driver.Answer(IDYES);
    user.Click(IDC_DELETE);
    // Paris is gone and Lyon takes its place as the choice. The page opened with no filter chosen,
    // so any choice counts as a modification.
    EXPECT_EQ(StateOf(sheet, user), (PageState{true, true, true})) << "the successor is chosen";
    m_driver.Answer(IDYES);
    user.Click(IDC_DELETE);
    // The choice is none again, as when the page opened, so Apply is disabled although two
    // deletions were written. The modified state follows the choice, not the storage.
    EXPECT_EQ(StateOf(sheet, user), (PageState{false, false, false})) << "no filter left, none chosen";
    user.Click(IDCANCEL);
  });
  // Cancel does not bring the filters back: each deletion was written when it was confirmed.
  EXPECT_THAT(m_place.Stored(kClients), testing::IsEmpty());
}

// Three clicks go from none to item 0, back to none, and to item 0 again, so OK validates ids[0].
TEST_P(FilterListPageTest, ClickingTheBoxChoosesTheFirstVisibleFilterOrNone) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  CFilterListPage page(&ClientsRubric(), &Storage());
  EXPECT_EQ(RunSheet(page,
                     [&](HWND sheet, UserInput& user) {
                       user.Click(IDC_USEFILTER);
                       EXPECT_EQ(SelectedItem(user.Control(IDC_FILTERLIST)), 0);
                       EXPECT_EQ(StateOf(sheet, user), (PageState{true, true, true}));
                       user.Click(IDC_USEFILTER);
                       EXPECT_EQ(SelectedItem(user.Control(IDC_FILTERLIST)), -1);
                       // Unchecking returns to the choice the page opened with, which is why Apply
                       // is disabled again.
                       EXPECT_EQ(StateOf(sheet, user), (PageState{true, false, false}));
                       user.Click(IDC_USEFILTER);
                       user.Click(IDOK);
                     }),
            IDOK);
  EXPECT_EQ(page.GetSelected(), ids[0]);
}

TEST_P(FilterListPageTest, ThePageIsModifiedExactlyWhenTheChoiceDiffersFromTheValidatedOne) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon", "Nice"});
  CFilterListPage page(&ClientsRubric(), &Storage());
  // Set before the sheet opens, this is both the filter shown as chosen and the one later choices
  // are compared with.
  page.SetSelected(ids[1]);
  EXPECT_EQ(RunSheet(page,
                     [&](HWND sheet, UserInput& user) {
                       EXPECT_EQ(SelectedItem(user.Control(IDC_FILTERLIST)), 1);
                       EXPECT_EQ(StateOf(sheet, user), (PageState{true, true, false}));
                       user.ClickListItem(IDC_FILTERLIST, 2);
                       EXPECT_EQ(StateOf(sheet, user), (PageState{true, true, true}));
                       user.ClickListItem(IDC_FILTERLIST, 1);
                       EXPECT_EQ(StateOf(sheet, user), (PageState{true, true, false})) << "the host's choice again";
                       user.Click(IDC_USEFILTER);
                       EXPECT_EQ(StateOf(sheet, user), (PageState{true, false, true})) << "no filter instead of the host's";
                       user.ClickListItem(IDC_FILTERLIST, 2);
                       // Apply moves the reference from ids[1] to ids[2]. The two clicks after it
                       // show the reversal: item 1, unmodified before, now modifies the page, and
                       // item 2 no longer does.
                       user.Click(ID_APPLY_NOW);
                       EXPECT_EQ(page.GetSelected(), ids[2]) << "Apply validates the choice";
                       user.ClickListItem(IDC_FILTERLIST, 1);
                       EXPECT_EQ(StateOf(sheet, user).modified, true);
                       user.ClickListItem(IDC_FILTERLIST, 2);
                       EXPECT_EQ(StateOf(sheet, user).modified, false) << "the choice last validated";
                       user.Click(IDOK);
                     }),
            IDOK);
  EXPECT_EQ(page.GetSelected(), ids[2]);
  // The same page object is shown in a second sheet. It enters with ids[2] chosen, and Cancel
  // leaves 0, not the earlier choice.
  EXPECT_EQ(RunSheet(page, [&](HWND, UserInput& user) { user.Click(IDCANCEL); }), IDCANCEL);
  EXPECT_EQ(page.GetSelected(), 0u) << "Cancel chooses no filter";
}

// One kind of change on the page (or an action that changes nothing), and whether the storage
// changed, which turns the sheet's Cancel into Close.
struct PageChange {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  // Runs with the sheet open and the first filter, Paris, just clicked. The driver is passed so
  // that an action can queue the answer or editor step its own click will need.
  std::function<void(ScriptedModalDriver&, UserInput&)> act;
  bool storageChanged;
};

// A row marked true must leave a number of filters other than two, or a first name other than
// Paris, since the test looks at nothing else in the storage. An edit passes even where saving
// moves the filter to the end: Lyon is then first.
const PageChange kChanges[] = {
    {"DeleteButton",
     [](ScriptedModalDriver& driver, UserInput& user) {
       driver.Answer(IDYES);
       user.Click(IDC_DELETE);
     },
     true},
    {"DeleteKey",
     [](ScriptedModalDriver& driver, UserInput& user) {
       driver.Answer(IDYES);
       user.Key(VK_DELETE);
     },
     true},
    {"BackspaceKey",
     [](ScriptedModalDriver& driver, UserInput& user) {
       driver.Answer(IDYES);
       user.Key(VK_BACK);
     },
     true},
    {"DeleteRefused",
     [](ScriptedModalDriver& driver, UserInput& user) {
       // The question is asked but refused, so the filter stays and Cancel keeps its label.
       driver.Answer(IDNO);
       user.Key(VK_DELETE);
     },
     false},
    {"RenameByF2",
     [](ScriptedModalDriver&, UserInput& user) {
       user.Key(VK_F2);
       user.EditLabel("Paris centre");
     },
     true},
    {"RenameButton",
     [](ScriptedModalDriver&, UserInput& user) {
       user.Click(IDC_RENAME);
       user.EditLabel("Paris centre");
     },
     true},
    {"RenameCancelled",
     [](ScriptedModalDriver&, UserInput& user) {
       user.Key(VK_F2);
       // The new text is typed and then abandoned; only a label edit that is accepted reaches the
       // storage.
       user.EditLabel("Paris centre", LabelEditEnd::kCancel);
     },
     false},
    {"SelectionOnly", [](ScriptedModalDriver&, UserInput& user) { user.ClickListItem(IDC_FILTERLIST, 1); }, false},
    {"NewButton",
     [](ScriptedModalDriver& driver, UserInput& user) {
       // A new filter has its root made a group before it is named; the rows that duplicate or
       // edit Paris keep the root they find.
       driver.Then(NameTheFilter("Nice", Root::kMadeAGroup));
       user.Click(IDC_NEW);
     },
     true},
    {"NewCancelled",
     [](ScriptedModalDriver& driver, UserInput& user) {
       driver.Then(CancelTheEditor());
       user.Click(IDC_NEW);
     },
     false},
    {"DuplicateButton",
     [](ScriptedModalDriver& driver, UserInput& user) {
       driver.Then(NameTheFilter("Paris bis"));
       user.Click(IDC_DUPLICATE);
     },
     true},
    {"EditButton",
     [](ScriptedModalDriver& driver, UserInput& user) {
       driver.Then(NameTheFilter("Paris centre"));
       user.Click(IDC_EDIT);
     },
     true},
    {"EditCancelled",
     [](ScriptedModalDriver& driver, UserInput& user) {
       driver.Then(CancelTheEditor());
       user.Click(IDC_EDIT);
     },
     false},
    {"DoubleClick",
     [](ScriptedModalDriver& driver, UserInput& user) {
       driver.Then(NameTheFilter("Paris centre"));
       user.DoubleClickListItem(IDC_FILTERLIST, 0);
     },
     true},
};

// Combine yields a tuple, storage first and change second, so each change runs on each storage.
class FilterListPageChangeTest : public testing::TestWithParam<std::tuple<StorageCase, PageChange>> {
 protected:
  FilterListPageChangeTest() : m_place(std::get<0>(GetParam()).kind) {}
  void SetUp() override { ORVA_REQUIRE_DATABASE(m_place); }

  EditorEnvironment m_language{kLangFrench};
  StorageUnderTest m_place;
  ScriptedModalDriver m_driver;
};

// The label is read before and after the action in the same open sheet, then the storage is
// compared with the same expectation, so label and storage cannot disagree unnoticed.
TEST_P(FilterListPageChangeTest, CancelBecomesCloseOnceAChangeIsWrittenToTheStorage) {
  const PageChange& change = std::get<1>(GetParam());
  SaveFilters(*m_place.Storage(), kClients, {"Paris", "Lyon"});
  CFilterListPage page(&ClientsRubric(), m_place.Storage());
  CPropertySheet sheet("Propri\xE9t\xE9s");
  sheet.AddPage(&page);
  m_driver.Then([&](HWND window, UserInput& user) {
    user.ClickListItem(IDC_FILTERLIST, 0);
    EXPECT_EQ(CancelLabel(window), "Annuler");
    change.act(m_driver, user);
    // Keys such as those ending a label edit must not have closed the sheet too; the label read
    // next needs the window alive.
    EXPECT_FALSE(IsDialogEnded(window));
    EXPECT_EQ(CancelLabel(window), change.storageChanged ? "Fermer" : "Annuler");
    user.Click(IDCANCEL);
  });
  // The button still ends the sheet with IDCANCEL when it reads "Fermer".
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // Element 0 is read only when the size is exactly 2, so a storage left empty is never indexed.
  // After a deletion the size is 1 and the first half decides.
  EXPECT_EQ(m_place.Stored(kClients).size() != 2 || m_place.Stored(kClients)[0].name != "Paris", change.storageChanged);
}

// Also covers the tests of this suite defined further down: googletest joins tests and
// instantiations when it registers them, whatever their order in the source.
INSTANTIATE_TEST_SUITE_P(Storages, FilterListPageTest, testing::ValuesIn(ListStorages()),
                         [](const auto& info) { return std::string(info.param.name); });
// Names join both parts, the storage's and the change's, as in a suffix "_DeleteButton", so a
// failure shows which pair it was.
INSTANTIATE_TEST_SUITE_P(Changes, FilterListPageChangeTest,
                         testing::Combine(testing::ValuesIn(ListStorages()), testing::ValuesIn(kChanges)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// Edit and a double click alike: the page is modified after an edit even where the choice is
// the validated one, until the next OK.
TEST_P(FilterListPageTest, AnEditByTheButtonOrADoubleClickMarksThePageModified) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  using Open = void (*)(UserInput&, int item);
  // Lambdas without captures convert to the plain function pointer. The item matters to the double
  // click only, as the button acts on the filter already chosen.
  const std::pair<const char*, Open> openings[] = {
      {"Edit button", [](UserInput& user, int) { user.Click(IDC_EDIT); }},
      {"double click", [](UserInput& user, int item) { user.DoubleClickListItem(IDC_FILTERLIST, item); }},
  };
  // The second pass works on the storage the first one left, with a new page so that no earlier
  // edit counts. The function pointer is copied into the step under its own name, as structured
  // bindings could not be captured directly before C++20.
  for (const auto& [name, open] : openings) {
    SCOPED_TRACE(name);
    CFilterListPage page(&ClientsRubric(), &Storage());
    page.SetSelected(ids[0]);
    EXPECT_EQ(RunSheet(page,
                       [&, open = open](HWND sheet, UserInput& user) {
                         // A filter saved again moves to the end of an XML file's rubric.
                         const std::vector<UINT> shown = ListIdentifiers(user.Control(IDC_FILTERLIST));
                         // The position is searched by identifier: with an XML file it is 0 on the
                         // first pass and 1 on the second, Paris having been saved again after
                         // Lyon.
                         const int paris = int(std::find(shown.begin(), shown.end(), ids[0]) - shown.begin());
                         EXPECT_EQ(StateOf(sheet, user), (PageState{true, true, false}));
                         // Saved under its old name, so the modified state comes from the edit
                         // itself and not from a different name or choice.
                         m_driver.Then(NameTheFilter("Paris"));
                         open(user, paris);
                         EXPECT_EQ(StateOf(sheet, user), (PageState{true, true, true}));
                         EXPECT_EQ(CancelLabel(sheet), "Fermer");
                         // With exactly two filters, 1 - paris is the other one: 0 gives 1 and 1
                         // gives 0. Leaving and returning would clear the modified state if the
                         // choice alone decided it.
                         user.ClickListItem(IDC_FILTERLIST, 1 - paris);
                         user.ClickListItem(IDC_FILTERLIST, paris);
                         EXPECT_EQ(StateOf(sheet, user), (PageState{true, true, true})) << "edited since the last OK";
                         user.Click(IDOK);
                       }),
              IDOK);
    EXPECT_EQ(page.GetSelected(), ids[0]);
  }
}

TEST_P(FilterListPageTest, TheFirstFilterCreatedEnablesTheBoxAndIsChosen) {
  CFilterListPage page(&ClientsRubric(), &Storage());
  // Declared outside the step because the identifier is known only once the filter is stored, and
  // is needed after the sheet has closed.
  UINT created = 0;
  EXPECT_EQ(RunSheet(page,
                     [&](HWND sheet, UserInput& user) {
                       EXPECT_EQ(StateOf(sheet, user), (PageState{false, false, false}));
                       m_driver.Then(NameTheFilter("Nice", Root::kMadeAGroup));
                       user.Click(IDC_NEW);
                       EXPECT_EQ(StateOf(sheet, user), (PageState{true, true, true}));
                       // at() throws on an empty list instead of reading past its end.
                       created = ListIdentifiers(user.Control(IDC_FILTERLIST)).at(0);
                       user.Click(IDOK);
                     }),
            IDOK);
  EXPECT_EQ(page.GetSelected(), created);
  EXPECT_THAT(m_place.Stored(kClients), ElementsAre(StoredFilter{created, "Nice"}));
}

struct PageTexts {
  const char* name;
  LANGID language;
  // Caption and box text are compared whole; the box's includes the "&", so a changed mnemonic
  // letter fails the test as well.
  const char* caption;
  const char* box;
};

class FilterListPageLanguageTest : public testing::TestWithParam<PageTexts> {
 protected:
  EditorEnvironment m_language{GetParam().language};
  // A member, so it exists before the registry storage made in the test body and outlives it.
  PrivateHive m_hive;
  ScriptedModalDriver m_driver;
};

TEST_P(FilterListPageLanguageTest, ADynamicallyCreatedPageWorksOnceTheHostHasSetRubricAndStorage) {
  StorageUnderTest place(StorageKind::kRegistry);
  const std::vector<UINT> ids = SaveFilters(*place.Storage(), kClients, {"Paris"});
  // The pointer owns the page as a CObject, and `page` below only borrows it. The sheet is
  // declared later and so destroyed first, while the page still exists.
  const std::unique_ptr<CObject> made(RUNTIME_CLASS(CFilterListPage)->CreateObject());
  auto* page = dynamic_cast<CFilterListPage*>(made.get());
  ASSERT_NE(page, nullptr);
  // A page made this way has neither rubric nor storage; both are set before the sheet opens,
  // since the list shown in it comes from them.
  EXPECT_EQ(page->GetRubric(), nullptr);
  EXPECT_EQ(page->GetStorage(), nullptr);
  EXPECT_EQ(page->GetRelationsArray(), gDefaultRelationsArray);
  EXPECT_EQ(page->GetForSelect(), 0);
  EXPECT_EQ(page->GetKeepSelected(), 0);
  page->SetRubric(&ClientsRubric());
  page->SetStorage(place.Storage());
  CPropertySheet sheet("Propri\xE9t\xE9s");
  sheet.AddPage(page);
  m_driver.Then([&](HWND, UserInput& user) {
    EXPECT_EQ(WindowText(user.Control(IDC_USEFILTER)), GetParam().box);
    EXPECT_THAT(ListTexts(user.Control(IDC_FILTERLIST)), ElementsAre("Paris"));
    user.ClickListItem(IDC_FILTERLIST, 0);
    user.Key(VK_F2);
    user.EditLabel("Paris centre");
    user.Click(IDOK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(page->GetCaption(), GetParam().caption);
  EXPECT_EQ(page->GetSelected(), ids[0]);
  // The rename keeps the identifier, so the choice returned by the page still designates the
  // stored filter.
  EXPECT_THAT(place.Stored(kClients), ElementsAre(StoredFilter{ids[0], "Paris centre"}));
}

INSTANTIATE_TEST_SUITE_P(Languages, FilterListPageLanguageTest,
                         testing::Values(PageTexts{"French", kLangFrench, "Filtres", "&Utiliser un filtre"},
                                         PageTexts{"SwissGerman", kLangSwissGerman, "Filter", "Einen F&ilter benutzen"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
