// The filter list's flows that open the tree filter editor, on every storage: New, Edit and
// Duplicate with the editor's titles, the lock taken before the load and given back in every
// case, Edit refused while another process holds the filter, a holder killed mid-edit, and a
// filter created, edited, renamed, duplicated and deleted, read back by a fresh storage object
// and by the orvafilter tool; the use-dictionary-flags option and the host's match counter
// reaching the editor.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "dictionary/RecordFile.h"
#include "dictionary/RelationsArray.h"
#include "editing/RecordSetMatchCounter.h"
#include "filterlist/FilterListDlg.h"
#include "platform/MessageQueue.h"
#include "platform/TreeView.h"
#include "resources/ResourceIds.h"
#include "tests/filterlist/FilterListFixture.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/RunOrvafilter.h"
#include "tests/support/ScriptedModalDriver.h"

namespace orva::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Expected description of a stored filter of which just the root's name changed: the fixture's
// tree for `stored` gets `name` at its root, while the parameters of its two tests still hold
// `stored`. Renamed("Lyon", "Lyon sud") gives a root "Lyon sud" over tests whose parameter is
// "Lyon", so comparing with it also catches a change to any other field that DescribeTree prints.
std::string Renamed(const char* stored, const char* name) {
  std::unique_ptr<CCondition> tree = MakeFilterTree(stored);
  tree->SetName(name, 0);
  return DescribeTree(*tree);
}

// A storage that logs the list's calls on the one it wraps, with their results, to show their
// order; it changes nothing of what the storage does.
class RecordingStorage : public CFilterStorage {
 public:
  // The opened state is copied once, here. Open and Close go to the wrapped storage and leave this
  // object's copy as it was, so wrap a storage that is already open.
  explicit RecordingStorage(CFilterStorage& storage) : m_storage(storage) { m_opened = storage.IsOpened(); }
  // One entry per logged call, such as "lock 5" or "load 5 failed". Public so that a test can
  // clear it between two steps and compare one flow at a time.
  std::vector<std::string> calls;

  int Open(void* const arg) override { return m_storage.Open(arg); }
  void Close() override { m_storage.Close(); }
  int SaveFilter(const CString& rubric, UINT& id, const CCondition* const condition) override {
    // The identifier is passed by reference and a new filter receives its own during the call. The
    // copy keeps what the list asked for, so saving a new filter is logged as "save 0".
    const UINT asked = id;
    const int saved = m_storage.SaveFilter(rubric, id, condition);
    Log("save " + std::to_string(asked), saved);
    return saved;
  }
  CCondition* LoadFilter(const CString& rubric, UINT& id, DRubric* rubricItem, CRelationsArray* relations) override {
    const UINT asked = id;
    // The tree is handed on as a plain pointer; the caller owns it, as with the wrapped storage.
    CCondition* tree = m_storage.LoadFilter(rubric, id, rubricItem, relations);
    Log("load " + std::to_string(asked), tree != nullptr);
    return tree;
  }
  int DeleteFilter(const CString& rubric, UINT id) override {
    const int deleted = m_storage.DeleteFilter(rubric, id);
    Log("delete " + std::to_string(id), deleted);
    return deleted;
  }
  // Renaming and enumerating are forwarded without a log entry, so the sequences that the tests
  // compare hold just locks, loads, saves, deletions and unlocks.
  int RenameFilter(const CString& rubric, UINT id, const CString& name) override {
    return m_storage.RenameFilter(rubric, id, name);
  }
  int LockFilter(UINT id) override {
    const int locked = m_storage.LockFilter(id);
    Log("lock " + std::to_string(id), locked);
    return locked;
  }
  void UnlockFilter(UINT id) override {
    m_storage.UnlockFilter(id);
    // Unlocking returns no result, so this entry never ends in "failed".
    calls.push_back("unlock " + std::to_string(id));
  }
  int EnumFilters(int index, const CString& rubric, CString& name, UINT& id) override {
    return m_storage.EnumFilters(index, rubric, name, id);
  }

 private:
  void Log(const std::string& call, bool succeeded) { calls.push_back(call + (succeeded ? "" : " failed")); }
  // Not owned: the wrapped storage must outlive this object.
  CFilterStorage& m_storage;
};

class FilterListEditTest : public testing::TestWithParam<StorageCase> {
 protected:
  FilterListEditTest() : m_place(GetParam().kind) {}
  // Checked before the test body runs, because Storage() dereferences a pointer that stays null
  // when the PostgreSQL database is unavailable.
  void SetUp() override { ORVA_REQUIRE_DATABASE(m_place); }

  CFilterStorage& Storage() { return *m_place.Storage(); }
  HWND List(UserInput& user) const { return user.Control(IDC_FILTERLIST); }
  // Whether another user could take the filter's lock now (and gives it back).
  bool FreeForAnotherUser(UINT id) {
    // Another() and not Fresh(): for the XML file, Fresh() closes and reopens the storage under
    // test, which the dialog is using while this is called.
    const std::unique_ptr<CFilterStorage> other = m_place.Another();
    // A second storage that could not be created counts as "not free", so a test that expects a
    // free lock fails instead of passing by accident.
    const bool locked = other && other->LockFilter(id);
    if (locked) other->UnlockFilter(id);
    return locked;
  }

  // Members are built in this order: the language is pinned before the storage opens and before
  // the driver exists, and they are destroyed in reverse.
  EditorEnvironment m_language{kLangFrench};
  StorageUnderTest m_place;
  ScriptedModalDriver m_driver;
};

TEST_P(FilterListEditTest, NewStoresTheEditedFilterUnderANewIdentifierAtTheEndOfTheList) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  std::vector<UINT> shown;
  // The driver gives its steps to the modal windows in the order in which these open. This one
  // runs in the list; the two queued below run in the editors that its clicks on New open. A click
  // returns once the nested editor has ended, which is why the list can be read on the next line.
  m_driver.Then([&](HWND, UserInput& user) {
    user.Click(IDC_NEW);
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris", "Nice"));
    EXPECT_EQ(SelectedItem(List(user)), 1);
    shown = ListIdentifiers(List(user));
    user.Click(IDC_NEW);
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris", "Nice")) << "a cancelled editor stores nothing";
    user.Click(IDOK);
  });
  m_driver.Then(NameTheFilter("Nice", Root::kMadeAGroup));
  m_driver.Then(CancelTheEditor());
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_THAT(m_driver.WindowsRun(),
              ElementsAre("Filtres disponibles sur la table Clients", "Nouveau filtre", "Nouveau filtre"));
  ASSERT_EQ(shown.size(), 2u);
  // Zero is the identifier that asks a storage for a new filter, so a stored filter must not carry
  // it.
  EXPECT_NE(shown[1], 0u);
  EXPECT_NE(shown[1], ids[0]);
  EXPECT_THAT(m_place.Stored(kClients), ElementsAre(StoredFilter{ids[0], "Paris"}, StoredFilter{shown[1], "Nice"}));
  const std::unique_ptr<CCondition> stored = m_place.StoredTree(kClients, shown[1]);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetType(), CCondition::eGroup);
}

// The editor starts a new filter from a test that names itself, so a filter kept as it opened
// is listed and stored under a name, not an empty one.
TEST_P(FilterListEditTest, TheEditorOpenedFromTheListShowsTheHostsCount) {
  // A record set without records makes the expected count fixed, 0 out of 0, whatever condition
  // the editor starts with.
  const CRecordSet noRecords(ClientsRubric().GetRecordSize());
  RecordSetMatchCounter counter(noRecords, ClientsRubric(), *gDefaultRelationsArray);
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  // The dialog gets a pointer to the counter. The counter is declared before the dialog and so is
  // destroyed after it.
  dialog.SetMatchCounter(&counter);
  std::string shown;
  m_driver.Then([](HWND, UserInput& user) {
    user.Click(IDC_NEW);
    user.Click(IDCANCEL);
  });
  m_driver.Then([&](HWND, UserInput& user) {
    // The count reaches the label through posted messages, so the step dispatches them itself
    // while it waits. It stops once the word appears, or after 500 rounds of 10 ms waits, about
    // five seconds; the last text read is then compared after the dialog has ended, so a timeout
    // shows up as a mismatch there.
    for (int round = 0; round < 500 && shown.find("enregistrements") == std::string::npos; ++round) {
      WaitForPostedMessage(std::chrono::milliseconds(10));
      DispatchPostedMessages();
      shown = WindowText(user.Control(IDC_MATCHCOUNT)).str();
    }
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(shown, "0 sur 0 enregistrements");
}

TEST_P(FilterListEditTest, NewStartsFromATestThatNamesItself) {
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  std::vector<std::string> texts;
  m_driver.Then([&](HWND, UserInput& user) {
    user.Click(IDC_NEW);
    texts = ListTexts(List(user));
    user.Click(IDOK);
  });
  // The editor is accepted untouched, so the name that gets stored is the one it opened with.
  m_driver.Then([](HWND, UserInput& user) { user.Click(IDOK); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FALSE(texts[0].empty());
  const std::vector<StoredFilter> stored = m_place.Stored(kClients);
  ASSERT_EQ(stored.size(), 1u);
  // The test does not fix the wording of the name; it requires that the list and the storage agree
  // on the same text, which was checked above not to be empty.
  EXPECT_EQ(stored[0].name, texts[0]);
}

TEST_P(FilterListEditTest, EditReplacesTheStoredTreeUnderItsIdentifierAndGivesTheLockBack) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  m_driver.Then([&](HWND window, UserInput& user) {
    // Selects the second filter, as Edit works on the selected line. The double click further down
    // opens a second editor, on "Paris", which the cancelling step ends.
    user.ClickListItem(IDC_FILTERLIST, 1);
    user.Click(IDC_EDIT);
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris", "Lyon sud"));
    EXPECT_EQ(SelectedItem(List(user)), 1);
    EXPECT_TRUE(FreeForAnotherUser(ids[1]));
    user.DoubleClickListItem(IDC_FILTERLIST, 0);
    EXPECT_FALSE(IsDialogEnded(window)) << "outside for-select mode a double click edits";
    EXPECT_TRUE(FreeForAnotherUser(ids[0])) << "a cancelled edit gives the lock back";
    user.Click(IDOK);
  });
  m_driver.Then([&](HWND, UserInput& user) {
    // The probe runs on every storage, but its result counts only where the case says that locks
    // are exclusive. If the probe does get the lock, it gives it back before the edit goes on.
    EXPECT_FALSE(FreeForAnotherUser(ids[1]) && GetParam().rowLocks) << "the filter is locked while it is edited";
    // A step is an ordinary function and can be called from another one. NameTheFilter ignores its
    // window argument, so null will do.
    NameTheFilter("Lyon sud")(nullptr, user);
  });
  m_driver.Then(CancelTheEditor());
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_THAT(m_driver.WindowsRun(), ElementsAre("Filtres disponibles sur la table Clients", "Modification du filtre",
                                                 "Modification du filtre"));
  EXPECT_THAT(m_place.Stored(kClients), ElementsAre(StoredFilter{ids[0], "Paris"}, StoredFilter{ids[1], "Lyon sud"}));
  const std::unique_ptr<CCondition> edited = m_place.StoredTree(kClients, ids[1]);
  ASSERT_TRUE(edited);
  EXPECT_EQ(DescribeTree(*edited), Renamed("Lyon", "Lyon sud"));
  // "Paris" was opened by the double click and cancelled, so its tree must still match the one
  // saved at the start.
  const std::unique_ptr<CCondition> untouched = m_place.StoredTree(kClients, ids[0]);
  ASSERT_TRUE(untouched);
  EXPECT_EQ(DescribeTree(*untouched), DescribeTree(*MakeFilterTree("Paris")));
}

TEST_P(FilterListEditTest, DuplicateAddsACopyUnderTheEditorsNameAndLeavesTheSourceUnchangedAndUnlocked) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  std::vector<UINT> shown;
  m_driver.Then([&](HWND, UserInput& user) {
    // Nothing is clicked before this: the copy made is that of "Paris", so the list opens with its
    // first filter selected.
    user.Click(IDC_DUPLICATE);
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris", "Lyon", "Paris bis"));
    EXPECT_EQ(SelectedItem(List(user)), 2);
    shown = ListIdentifiers(List(user));
    user.Click(IDOK);
  });
  m_driver.Then([&](HWND, UserInput& user) {
    // Three items: the group at the root and its two tests.
    EXPECT_EQ(SendMessage(user.Control(IDC_FILTERTREE), TVM_GETCOUNT, 0, 0), 3) << "the editor shows the source's tree";
    NameTheFilter("Paris bis")(nullptr, user);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_THAT(m_driver.WindowsRun(), ElementsAre("Filtres disponibles sur la table Clients", "Nouveau filtre"));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[2] != ids[0] && shown[2] != ids[1] && shown[2] != 0);
  EXPECT_THAT(m_place.Stored(kClients), ElementsAre(StoredFilter{ids[0], "Paris"}, StoredFilter{ids[1], "Lyon"},
                                                    StoredFilter{shown[2], "Paris bis"}));
  const std::unique_ptr<CCondition> copy = m_place.StoredTree(kClients, shown[2]);
  const std::unique_ptr<CCondition> source = m_place.StoredTree(kClients, ids[0]);
  ASSERT_TRUE(copy && source);
  // Only the root takes the new name. The copied tests keep the parameter "Paris", which tells a
  // copy of the source's tree from a tree built anew.
  EXPECT_EQ(DescribeTree(*copy), Renamed("Paris", "Paris bis"));
  EXPECT_EQ(DescribeTree(*source), DescribeTree(*MakeFilterTree("Paris")));
  EXPECT_TRUE(FreeForAnotherUser(ids[0]));
}

TEST_P(FilterListEditTest, EditAndDuplicateLockBeforeTheyLoadAndGiveTheLockBackInEveryCase) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  // The list works through the recorder, while the deletion made further down goes straight to
  // Storage() and so leaves no entry in the log.
  RecordingStorage recording(Storage());
  CFilterListDlg dialog(&ClientsRubric(), &recording, gDefaultRelationsArray, 0, 0);
  const std::string paris = std::to_string(ids[0]);
  const std::string lyon = std::to_string(ids[1]);
  m_driver.Then([&](HWND, UserInput& user) {
    user.Click(IDC_EDIT);
    // The order matters at both ends. A tree loaded before the lock could be changed by someone
    // else before the editor opens, and a lock given back before the save would let another user
    // load the old tree and later overwrite this one.
    EXPECT_THAT(recording.calls, ElementsAre("lock " + paris, "load " + paris, "save " + paris, "unlock " + paris));
    recording.calls.clear();
    user.Click(IDC_DUPLICATE);
    // Guards the indexing below. A failed ASSERT inside a step leaves that step only, not the
    // whole test.
    ASSERT_EQ(recording.calls.size(), 4u);
    EXPECT_EQ(recording.calls[0], "lock " + paris);
    EXPECT_EQ(recording.calls[1], "load " + paris);
    // The copy is saved as a new filter, hence 0, while the lock, load and unlock name the source.
    EXPECT_EQ(recording.calls[2], "save 0");
    EXPECT_EQ(recording.calls[3], "unlock " + paris);
    recording.calls.clear();
    // Another part of the host removes the filter while it is on screen: the lock taken for the
    // load is given back when the load finds nothing (a table's row lock refuses at once).
    ASSERT_TRUE(Storage().DeleteFilter(kClients, ids[1]));
    // The list has not been read again, so the line of the deleted "Lyon" is still at position 1
    // and can be selected.
    user.ClickListItem(IDC_FILTERLIST, 1);
    user.Click(IDC_EDIT);
    user.Click(IDC_DUPLICATE);
    const std::vector<std::string> refused = {"lock " + lyon + " failed"};
    const std::vector<std::string> givenBack = {"lock " + lyon, "load " + lyon + " failed", "unlock " + lyon};
    // Where a lock needs the filter, the flow ends at the refused lock, with no load and nothing
    // to unlock. Elsewhere the lock succeeds, the load fails and the lock is returned.
    const std::vector<std::string>& once = GetParam().locksNeedTheFilter ? refused : givenBack;
    std::vector<std::string> twice = once;
    // Edit and Duplicate must each leave the same sequence. With "Lyon" under identifier 2, a
    // table logs "lock 2 failed" twice, and the other storages log lock, failed load and unlock,
    // twice over.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(recording.calls, twice);
    user.Click(IDOK);
  });
  // Two editor steps for four clicks: the first Edit and the first Duplicate use them up, and the
  // clicks on the deleted filter must stop before an editor opens.
  m_driver.Then(NameTheFilter("Paris"));
  m_driver.Then(NameTheFilter("Paris bis"));
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// The case name becomes the end of the test name, where gtest accepts letters, digits and
// underscores, each name once. The tests of this class that are defined further down are
// instantiated by this line too.
INSTANTIATE_TEST_SUITE_P(Storages, FilterListEditTest, testing::ValuesIn(ListStorages()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Locks held by another process ------------------------------------------------------------

class FilterListLockTest : public FilterListEditTest {
 protected:
  // Forks a process that runs its own filter list over its own storage of the same place, edits
  // the first filter and stays in the editor; returns once the editor is open there.
  pid_t StartEditingElsewhere() {
    // The child writes one byte here once its editor is open. The parent waits for that byte, so
    // it needs no guess about how long the start takes.
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
      close(ready[0]);
      // The child needs a storage object of its own, as another program would have. For the XML
      // file, Fresh() first closes the child's copy of the storage under test, which writes the
      // filters saved so far where the new object can read them.
      const std::unique_ptr<CFilterStorage> storage = m_place.Fresh();
      ScriptedModalDriver driver;
      driver.Then([](HWND, UserInput& user) { user.Click(IDC_EDIT); });
      // Runs inside the child's editor, so the filter is locked by then. The child leaves through
      // _exit, which skips the exit handlers and the buffered output it inherited from the test
      // program.
      driver.Then([&](HWND, UserInput&) {
        const char editing = 'y';
        if (write(ready[1], &editing, 1) != 1) _exit(1);
        // pause() returns after a handled signal, hence the loop: the lock stays held until the
        // parent kills this process.
        for (;;) pause();
      });
      CFilterListDlg dialog(&ClientsRubric(), storage.get(), gDefaultRelationsArray, 0, 0);
      dialog.DoModal();
      _exit(2);  // the editor did not open: the parent sees the pipe close
    }
    // The parent must close its own write end. Otherwise the read below would never see the end of
    // the pipe, and would block for good if the child ended without writing.
    close(ready[1]);
    char editing = 0;
    // One byte means the editor is open; a read of 0 bytes means that the child ended first.
    const bool opened = read(ready[0], &editing, 1) == 1 && editing == 'y';
    close(ready[0]);
    // A child that failed has ended and is collected here. If fork itself failed, child is -1 and
    // the wait is skipped, since waitpid(-1) would wait for any child; the -1 is then returned
    // below.
    if (!opened && child > 0) {
      waitpid(child, nullptr, 0);
      return -1;
    }
    // The caller gets a live process that keeps its lock, and has to kill it and wait for it.
    return child;
  }
};

// Edit, Duplicate, a double click, Delete and Rename of the filter that the other process edits
// are each refused with the message that says so; once that process is gone, Edit works.
TEST_P(FilterListLockTest, EveryChangeIsRefusedWithAMessageWhileAnotherProcessEditsAndFreeOnceItIsKilled) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Paris", "Lyon"});
  // The filters must be saved before this call, because the child edits the first one it finds.
  const pid_t editor = StartEditingElsewhere();
  ASSERT_GT(editor, 0) << "the other process could not open the editor";
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  constexpr int kRefusals = 5;
  // One answer for each of the five attempts: Edit, Duplicate, double click, Delete and F2. They
  // are queued beforehand because the messages appear while the list's step is still running.
  for (int i = 0; i < kRefusals; ++i) m_driver.Answer(IDOK);
  m_driver.Then([&](HWND, UserInput& user) {
    user.Click(IDC_EDIT);
    user.Click(IDC_DUPLICATE);
    user.DoubleClickListItem(IDC_FILTERLIST, 0);
    user.Click(IDC_DELETE);
    // No label text follows, as the refusal comes on F2 itself.
    user.Key(VK_F2);
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Paris", "Lyon")) << "a filter being edited is not deleted";
    // SIGKILL cannot be caught, so the child has no chance to unlock: the lock has to disappear
    // with its process.
    kill(editor, SIGKILL);
    waitpid(editor, nullptr, 0);
    // The server notices the closed connection on its own schedule: wait for it, within reason.
    bool freed = false;
    for (int attempt = 0; attempt < 200 && !(freed = FreeForAnotherUser(ids[0])); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Up to 200 attempts, 50 ms apart, have been made by now, about ten seconds in all.
    EXPECT_TRUE(freed);
    user.Click(IDC_EDIT);
    user.Click(IDOK);
  });
  m_driver.Then(NameTheFilter("Paris centre"));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_THAT(m_driver.WindowsRun(), ElementsAre("Filtres disponibles sur la table Clients", "Modification du filtre"))
      << "no editor opened while the other process held the filter";
  std::vector<std::string> told;
  for (const auto& question : m_driver.Questions()) told.push_back(question.text);
  EXPECT_EQ(told, std::vector<std::string>(kRefusals, "Ce filtre est en cours de modification par un autre utilisateur."));
  EXPECT_THAT(m_place.Stored(kClients),
              UnorderedElementsAre(StoredFilter{ids[0], "Paris centre"}, StoredFilter{ids[1], "Lyon"}));
}

TEST_P(FilterListLockTest, TheRefusalSpeaksTheDialogsLanguage) {
  // Set before the fork and before the dialog is built, on top of the French that the fixture
  // pins.
  const EditorEnvironment german(kLangSwissGerman);
  SaveFilters(Storage(), kClients, {"Paris"});
  const pid_t editor = StartEditingElsewhere();
  ASSERT_GT(editor, 0) << "the other process could not open the editor";
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  m_driver.Answer(IDOK);
  m_driver.Then([&](HWND, UserInput& user) {
    user.Click(IDC_DELETE);
    user.Click(IDCANCEL);
  });
  dialog.DoModal();
  // The other process is kept alive until the dialog has ended, so that the lock is held during
  // the whole run of the list.
  kill(editor, SIGKILL);
  waitpid(editor, nullptr, 0);
  ASSERT_EQ(m_driver.Questions().size(), 1u);
  EXPECT_EQ(m_driver.Questions()[0].text, "Dieser Filter wird gerade von einem anderen Benutzer bearbeitet.");
}

// Runs just the tests written for FilterListLockTest; those of its base class are not repeated.
INSTANTIATE_TEST_SUITE_P(Storages, FilterListLockTest, testing::ValuesIn(LockingStorages()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The whole life of a filter, read back -------------------------------------------------------

TEST_P(FilterListEditTest, AFilterCreatedEditedRenamedDuplicatedAndDeletedIsStoredExactlySo) {
  const std::vector<UINT> ids = SaveFilters(Storage(), kClients, {"Lyon"});
  CFilterListDlg dialog(&ClientsRubric(), &Storage(), gDefaultRelationsArray, 0, 0);
  UINT created = 0;
  UINT duplicate = 0;
  // The steps rely on the selection that each one leaves behind. The created filter is "Clients
  // parisiens", then "Clients de Paris" after the edit, then "Parisiens" after F2; its copy
  // becomes "Parisiens bis".
  m_driver.Then([&](HWND, UserInput& user) {
    user.Click(IDC_NEW);
    created = ListIdentifiers(List(user)).back();
    user.Click(IDC_EDIT);
    user.Key(VK_F2);
    user.EditLabel("Parisiens");
    user.Click(IDC_DUPLICATE);
    duplicate = ListIdentifiers(List(user)).back();
    // Duplicate leaves the copy selected at position 2. Position 1, after "Lyon", is the created
    // filter, the one to delete.
    user.ClickListItem(IDC_FILTERLIST, 1);
    m_driver.Answer(IDYES);
    user.Click(IDC_DELETE);
    EXPECT_THAT(ListTexts(List(user)), ElementsAre("Lyon", "Parisiens bis"));
    user.Click(IDOK);
  });
  m_driver.Then([](HWND, UserInput& user) {
    // The root becomes a group and gets one condition. That condition has to survive the edit, the
    // rename and the duplication to be counted in the copy at the end.
    user.Click(IDC_ISCONJ);
    user.Click(IDC_ADD);
    NameTheFilter("Clients parisiens")(nullptr, user);
  });
  m_driver.Then(NameTheFilter("Clients de Paris"));
  m_driver.Then(NameTheFilter("Parisiens bis"));
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_NE(duplicate, created);
  EXPECT_THAT(m_place.Stored(kClients), ElementsAre(StoredFilter{ids[0], "Lyon"}, StoredFilter{duplicate, "Parisiens bis"}));
  const std::unique_ptr<CCondition> stored = m_place.StoredTree(kClients, duplicate);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetType(), CCondition::eGroup);
  EXPECT_EQ(stored->GetConjConditionCount(), 1) << "the condition added when the filter was created";
  EXPECT_FALSE(m_place.StoredTree(kClients, created)) << "deleted";

  // Empty for PostgreSQL, where the test ends here. For the XML file, the reads above have already
  // had the storage closed and so the file written, which the tool depends on.
  const std::string tool = m_place.ToolName();
  if (tool.empty()) return;
  const ToolRun list = RunOrvafilter({"filters", "list", "--storage", tool, "--rubric", "CLIENTS"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, std::to_string(ids[0]) + "\tLyon\n" + std::to_string(duplicate) + "\tParisiens bis\n");
  const ToolRun show =
      RunOrvafilter({"filters", "show", "--storage", tool, "--rubric", "CLIENTS", "--id", std::to_string(duplicate)});
  EXPECT_EQ(show.exitCode, 0) << show.err;
  EXPECT_THAT(show.out, testing::StartsWith("Parisiens bis | (group)\n"));
  // One line for the group and one for its condition.
  EXPECT_EQ(std::count(show.out.begin(), show.out.end(), '\n'), 2) << show.out;
}

// ---- Options handed to the editor -----------------------------------------------------------

// The variable picker's lines, as the editor shows them.
std::vector<std::string> PickerLines(UserInput& user) {
  std::vector<std::string> lines;
  const HWND picker = user.Control(IDC_VARIABLE);
  const int count = int(SendMessage(picker, CB_GETCOUNT, 0, 0));
  for (int line = 0; line < count; ++line) {
    // CB_GETLBTEXT is told no buffer size, so a line has to fit in 255 characters and the
    // terminator.
    char text[256] = {};
    SendMessage(picker, CB_GETLBTEXT, WPARAM(line), reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

TEST(FilterListUseDicoFlagsTest, TheListsOptionDecidesWhichVariablesTheEditorOffers) {
  // Not run per storage: what is tested is an option passed from the list to the editor, so one
  // storage is enough.
  EditorEnvironment language(kLangFrench);
  StorageUnderTest place(StorageKind::kRegistry);
  SaveFilters(*place.Storage(), kClients, {"Paris"});
  ScriptedModalDriver driver;
  // Indexed by the option itself: 1 holds the lines offered with the flags, 0 those without.
  std::vector<std::string> offered[2];
  for (bool useDicoFlags : {true, false}) {
    CFilterListDlg dialog(&ClientsRubric(), place.Storage(), gDefaultRelationsArray, 0, 0);
    dialog.SetUseDicoFlags(useDicoFlags);
    driver.Then([](HWND, UserInput& user) {
      user.Click(IDC_EDIT);
      user.Click(IDOK);
    });
    driver.Then([&](HWND, UserInput& user) {
      const HWND tree = user.Control(IDC_FILTERTREE);
      const auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
      // Selects the root's first child, the test on "VILLE". The root is a group, and the
      // variables are read with a test selected.
      user.SelectTreeItem(IDC_FILTERTREE, reinterpret_cast<HTREEITEM>(SendMessage(
                                              tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root))));
      offered[useDicoFlags] = PickerLines(user);
      user.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
  // "Ville" alone is marked for the global macros, which the dictionary's flags ask for.
  EXPECT_THAT(offered[true], ElementsAre("Ville", "<Toutes les variables>"));
  // Without the flags both variables are offered, "Age" first although the rubric adds "VILLE"
  // before it.
  EXPECT_THAT(offered[false], ElementsAre("Age", "Ville", "<Toutes les variables>"));
}

}  // namespace
}  // namespace orva::test
