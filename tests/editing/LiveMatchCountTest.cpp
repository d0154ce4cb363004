// The live count of the filter editors, as a person sees it: after each kind of change made by
// mouse or keyboard the status label shows the number of records that Match accepts on the
// same records; a burst of keys asks once; an older answer never replaces a newer one; closing
// while a count runs leaves nothing behind; without a counter nothing shows and no thread
// starts; the texts in both languages with the regional thousands separator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dictionary/FieldText.h"
#include "dictionary/RecordFile.h"
#include "editing/ConditionDlg.h"
#include "editing/FilterDlg.h"
#include "editing/FilterPage.h"
#include "editing/RecordSetMatchCounter.h"
#include "editing/SimpleFilterDlg.h"
#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageQueue.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "platform/WindowObserver.h"
#include "tests/editing/FilterEditorFixture.h"
#include "tests/storage/ConditionTrees.h"

namespace orva::test {
namespace {

// Drives the filter dialogs with scripted input while they are modal and checks the status label
// against a count made separately with Match. A test queues a step, DoModal runs it, and the step
// edits the tree, lets posted messages through and reads the label back as text or as two numbers.
// Requests and answers reach the label through posted messages, so a step has to dispatch them
// before it reads. RecordingCounter does real counting and notes how often it was asked, while
// HeldCounter keeps the replies for the test to call. The sample records are shared by the real
// counter and by MatchCountOf, so both sides count the same data.
constexpr int kRecordCount = 3000;

// QUANTITY runs 0 .. 999 three times over; CITY takes three names in turn.
const CRecordSet& SampleRecords() {
  // Built on first use and not deleted, so references handed to counters stay good until the
  // process ends.
  static const CRecordSet* records = [] {
    auto* set = new CRecordSet(SampleOrders()->GetRecordSize());
    const DVariable* quantity = SampleOrders()->FindVariable("QUANTITY");
    const DVariable* city = SampleOrders()->FindVariable("CITY");
    const char* cities[] = {"Genève", "Lausanne", "Sion"};
    // 1000 and 3 share no factor, so the 3000 records hold each pair of quantity and city once.
    // Record 1000, for example, has quantity 0 again but "Lausanne", as 1000 % 3 is 1.
    for (int i = 0; i < kRecordCount; ++i) {
      void* record = set->AddRecord();
      const orva::Result quantityRead = ReadField(*quantity, 0, std::to_string(i % 1000), record);
      EXPECT_TRUE(quantityRead) << quantityRead.message;
      const orva::Result cityRead = ReadField(*city, 0, cities[i % 3], record);
      EXPECT_TRUE(cityRead) << cityRead.message;
    }
    return set;
  }();
  return *records;
}

// What Match says of `tree` on the sample records.
std::uint64_t MatchCountOf(const CCondition& tree) {
  // PreProcess has to run before Match, and it runs on a copy so that the caller's tree stays as
  // it was handed in.
  CCondition copy(tree);
  copy.PreProcess(SampleOrders(), gDefaultRelationsArray);
  std::uint64_t matching = 0;
  // The sum is a number of records as long as Match yields 0 or 1.
  for (int i = 0; i < SampleRecords().GetCount(); ++i) matching += std::uint64_t(copy.Match(SampleRecords().GetRecord(i)));
  return matching;
}

// Three dots mark both pending forms, the bare one and the one in brackets after an old count. An
// empty label counts as settled, and a new language needs the dots in its pending text too.
bool IsPending(const std::string& text) { return text.find("...") != std::string::npos; }

// Lets the dialog's loop deliver posted messages until the status label shows an answer.
std::string SettledCount(const UserInput& user) {
  // When the time runs out the pending text itself is returned, so a hanging count ends in a
  // failed comparison with a text and not in an endless loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    // Dispatching comes before reading: the editor asks for its count from a posted message, so a
    // label read straight after a change could still show the count from before it.
    DispatchPostedMessages();
    const std::string text = ShownText(user, IDC_MATCHCOUNT);
    if (!IsPending(text) || std::chrono::steady_clock::now() > deadline) return text;
    // Waiting in short slices keeps the loop from spinning while a worker counts, and still lets
    // the deadline be checked regularly.
    WaitForPostedMessage(std::chrono::milliseconds(50));
  }
}

// "2 700 sur 3 000 enregistrements" read back as its two numbers, separators dropped.
struct ShownNumbers {
  std::uint64_t matching = 0;
  std::uint64_t total = 0;
  // Stays false unless exactly two numbers were found, which tells a real "0 sur 0" from a text
  // without numbers.
  bool read = false;
};
// Collects runs of digits. In "3 000 sur 3 000 enregistrements" the space after the first 3 is
// followed by a digit and keeps the number open, giving 3000; the space before "sur" is not, and
// closes it.
ShownNumbers ReadNumbers(const std::string& text) {
  ShownNumbers numbers;
  std::vector<std::uint64_t> found;
  bool inNumber = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A space or apostrophe belongs to the number only between digits, as in "3'000". Two numbers
    // therefore need a word between them: "12 34" would read as 1234.
    const bool separator = (c == ' ' || c == '\'') && inNumber && i + 1 < text.size() && std::isdigit(text[i + 1]);
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (!inNumber) found.push_back(0);
      found.back() = found.back() * 10 + std::uint64_t(c - '0');
      inNumber = true;
    } else if (!separator) {
      inNumber = false;
    }
  }
  // "filtre incomplet" gives no number at all, so the result goes back with read still false.
  if (found.size() != 2) return numbers;
  return {found[0], found[1], true};
}

// Every text the status label takes, in order.
class LabelTexts : public WindowObserver {
 public:
  // Registers itself for its whole lifetime, so it must be created before the texts of interest
  // are set; the destructor takes it off the list before the object goes.
  LabelTexts() { AddWindowObserver(*this); }
  ~LabelTexts() override { RemoveWindowObserver(*this); }
  void OnWindowEvent(const WindowEvent& event) override {
    // The control id is the only filter, so a label with this id in any dialog open at the time is
    // recorded.
    if (event.change == WindowChange::kText && GetDlgCtrlID(event.window) == IDC_MATCHCOUNT)
      texts.push_back(AnsiToUtf8(WindowText(event.window).str()));
  }
  std::vector<std::string> texts;
};

// The real counter, with the trees it was asked about.
class RecordingCounter : public MatchCounter {
 public:
  // The request is noted before it is passed on. The number is a plain int, so requests must come
  // from the thread that reads it.
  void CountMatches(std::unique_ptr<CCondition> tree, MatchCountReply reply) override {
    ++requests;
    m_counter.CountMatches(std::move(tree), std::move(reply));
  }
  int requests = 0;

 private:
  RecordSetMatchCounter m_counter{SampleRecords(), *SampleOrders(), *gDefaultRelationsArray};
};

// A counter that answers only when the test says, in the order it says: it shows what the
// editor does with answers that come late or out of order, which no real counter does on cue.
class HeldCounter : public MatchCounter {
 public:
  // The tree is dropped and only the reply is kept, in order of asking. A reply can still be
  // called after its dialog has closed, because the vector owns it.
  void CountMatches(std::unique_ptr<CCondition>, MatchCountReply reply) override { replies.push_back(std::move(reply)); }
  std::vector<MatchCountReply> replies;
};

int ThreadsOfTheProcess() {
  int threads = 0;
  // Linux lists one directory per thread of the process here, and the iterator leaves out "." and
  // "..", so the entries are the threads.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++threads;
  return threads;
}

class LiveCountTest : public testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so a test has to close its dialogs within its
  // own body.
  void TearDown() override { EXPECT_EQ(CountWindows(), m_windowsBefore) << "a window outlived its test"; }

  // Runs the tree filter dialog on `start` (by default two every-record tests A and B joined
  // by "and") with `counter` (none when null) and `step`; the tree handed over after OK, null
  // after Cancel.
  std::unique_ptr<CCondition> RunFilterDlg(MatchCounter* counter, ScriptedModalDriver::Step step,
                                           CCondition* start = nullptr) {
    // Declared ahead of the dialog and therefore destroyed after it, so the pointer passed in
    // stays good for the dialog's whole life.
    const auto twoTests = MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")});
    CFilterDlg dialog(SampleOrders(), start ? start : twoTests.get());
    dialog.SetUseDicoFlags(false);
    // With a null counter the setter is not called at all, which gives the dialog as a host
    // without counting would use it.
    if (counter) dialog.SetMatchCounter(counter);
    // The step must be queued first, since DoModal returns only once the dialog ends. The step
    // itself has to end it, with OK or Cancel.
    m_driver.Then(std::move(step));
    if (dialog.DoModal() != IDOK) return nullptr;
    // The caller takes over the returned tree and frees it through the unique_ptr.
    return std::unique_ptr<CCondition>(dialog.GetCondition());
  }

  EditorEnvironment m_environment;
  ScriptedModalDriver m_driver;
  RecordingCounter m_counter;
  // Declared last, so it is taken after the environment and driver are set up, and windows they
  // may have made are not counted as leftovers.
  int m_windowsBefore = CountWindows();
};

// One kind of change on the tree filter dialog, from a tree of two every-record tests A and B
// joined by "and".
struct ChangeCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::function<void(UserInput&, const TreeReader&)> change;
};

void MakeAQuantityTest(UserInput& user, const TreeReader& tree, int child, const char* relation, const char* value) {
  // The click selects the test that the following edit applies to; child 0 is A and child 1 is B.
  user.ClickTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), child));
  EditTest(user, "Quantité", relation, value);
}

// A made "Quantité Est supérieur à 250" and B "Quantité Est inférieur à `below`".
void MakeTwoQuantityTests(UserInput& user, const TreeReader& tree, const char* below) {
  MakeAQuantityTest(user, tree, 0, "Est supérieur à", "250");
  // B is edited last and so is the selected test when a case goes on with F4 or the group button.
  MakeAQuantityTest(user, tree, 1, "Est inférieur à", below);
}

// The cases must end on a count other than 3000. In the first, A accepts 251 to 999, three times
// over, which is 2247 records, and B lets all of them through.
const ChangeCase kChangeCases[] = {
    {"TypingAValue", [](UserInput& user, const TreeReader& tree) { MakeAQuantityTest(user, tree, 0, "Est supérieur à", "250"); }},
    {"ChangingTheRelation",
     [](UserInput& user, const TreeReader& tree) {
       MakeAQuantityTest(user, tree, 0, "Est supérieur à", "250");
       // The source text is UTF-8 and the list is searched in ANSI, hence the conversion.
       user.ChooseLine(IDC_RELATION, Utf8ToAnsi("Est inférieur à").c_str());
     }},
    {"ChangingTheVariable",
     [](UserInput& user, const TreeReader& tree) {
       MakeAQuantityTest(user, tree, 0, "Est supérieur à", "250");
       user.ChooseLine(IDC_VARIABLE, Utf8ToAnsi("Ville").c_str());
       user.ChooseLine(IDC_RELATION, Utf8ToAnsi("Commence par").c_str());
       // Only "Sion" begins with "Si", and it stands in every third record, so 1000 records match.
       user.Type(IDC_PARAMEDIT, "Si");
     }},
    {"TogglingTheConjunctionWithF4",
     [](UserInput& user, const TreeReader& tree) {
       // Above 250 and below 100 exclude each other: "and" gives 0 records, while "or" gives 2247
       // + 300 = 2547.
       MakeTwoQuantityTests(user, tree, "100");
       user.Key(VK_F4);
     }},
    {"TogglingTheConjunctionByItsMark",
     [](UserInput& user, const TreeReader& tree) {
       MakeTwoQuantityTests(user, tree, "100");
       // The mouse's way to the same toggle: the icon in front of B is clicked, not its text.
       user.ClickTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 1), ItemPart::kIcon);
     }},
    {"DeletingATestWithTheKey",
     [](UserInput& user, const TreeReader& tree) {
       // With 800 the two ranges overlap in 251 to 799, which is 549 values or 1647 records. Once
       // A is deleted, B alone accepts 0 to 799, or 2400.
       MakeTwoQuantityTests(user, tree, "800");
       user.ClickTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 0));
       user.Key(VK_DELETE);
     }},
    {"AddingATestToAnOrGroup",
     [](UserInput& user, const TreeReader& tree) {
       MakeTwoQuantityTests(user, tree, "100");
       user.Key(VK_F4);
       user.Click(IDC_ADD);
       EditTest(user, "Quantité", "Est égal à", "10");
     }},
    {"MakingATestAGroup",
     [](UserInput& user, const TreeReader& tree) {
       // As 800 makes the ranges overlap, the tree matches some records but not all before B
       // becomes a group.
       MakeTwoQuantityTests(user, tree, "800");
       user.Click(IDC_ISCONJ);
     }},
    {"DraggingATestIntoAGroup",
     [](UserInput& user, const TreeReader& tree) {
       MakeTwoQuantityTests(user, tree, "100");
       user.Key(VK_F4);  // A or B
       user.Click(IDC_ADD);
       EditTest(user, "Quantité", "Est inférieur à", "500");  // A or B and C
       // Both positions are looked up before the drag moves anything: C is child 2 and A is child
       // 0.
       user.DragTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 2), tree.Child(tree.Root(), 0));  // A, C or B
     }},
};

class EachChange : public LiveCountTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(EachChange, ShowsTheCountMatchGivesForTheTreeTheUserBuilt) {
  ShownNumbers before;
  ShownNumbers shown;
  // The step runs inside RunFilterDlg, so the locals it captures by reference are filled by the
  // time the call returns.
  const std::unique_ptr<CCondition> result = RunFilterDlg(&m_counter, [&](HWND, UserInput& user) {
    // Settling here gives the starting count and keeps the opening request apart from those the
    // change causes.
    before = ReadNumbers(SettledCount(user));
    GetParam().change(user, TreeReader(user));
    shown = ReadNumbers(SettledCount(user));
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  ASSERT_TRUE(before.read && shown.read);
  EXPECT_EQ(before.matching, std::uint64_t(kRecordCount));
  EXPECT_EQ(shown.total, std::uint64_t(kRecordCount));
  // The expected number comes from the tree the dialog handed back, so a new case needs no
  // worked-out count in the table.
  EXPECT_EQ(shown.matching, MatchCountOf(*result));
  // If the input never reached the tree, label and result would agree on 3000 and the check above
  // would pass; this one catches that.
  EXPECT_NE(shown.matching, before.matching) << "the change should change the count";
}

// The generator puts the case's name in the test's name in place of an index.
INSTANTIATE_TEST_SUITE_P(MouseAndKeyboard, EachChange, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(LiveCountTest, TenCharactersTypedAskForOneCount) {
  RunFilterDlg(&m_counter, [&](HWND, UserInput& user) {
    MakeAQuantityTest(user, TreeReader(user), 0, "Est supérieur à", "1");
    SettledCount(user);
    // Taken after the set-up has settled, so the requests for choosing variable and relation are
    // left out.
    const int before = m_counter.requests;
    // No messages are dispatched between the keys here; the ten changes wait together for the next
    // SettledCount, which must turn them into one request.
    user.Type(IDC_PARAMEDIT, "1234567890");
    SettledCount(user);
    EXPECT_EQ(m_counter.requests, before + 1);
    user.Click(IDCANCEL);
  });
}

TEST_F(LiveCountTest, AChangeThatChangesNothingAsksNothing) {
  RunFilterDlg(&m_counter, [&](HWND, UserInput& user) {
    const TreeReader tree(user);
    SettledCount(user);
    const int before = m_counter.requests;
    user.ClickTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 1));
    user.Key(VK_F2);
    user.EditLabel("Renamed");
    // The dispatch matters more than the text: a request set off by selecting or renaming would be
    // made here, before the numbers are compared.
    SettledCount(user);
    EXPECT_EQ(m_counter.requests, before);
    user.Click(IDCANCEL);
  });
}

TEST_F(LiveCountTest, AQuickChangeFollowedByAnotherShowsOnlyTheLastCount) {
  LabelTexts label;
  const std::unique_ptr<CCondition> result = RunFilterDlg(&m_counter, [&](HWND, UserInput& user) {
    MakeAQuantityTest(user, TreeReader(user), 0, "Est supérieur à", "1");
    SettledCount(user);
    // Drops the texts of the opening and of the set-up, so that what remains belongs to the two
    // quick changes.
    label.texts.clear();
    user.Type(IDC_PARAMEDIT, "250");
    DispatchPostedMessages();  // the count of 250 is asked for
    user.Type(IDC_PARAMEDIT, "900");
    SettledCount(user);
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  std::vector<std::string> counts;
  for (const std::string& text : label.texts)
    if (!IsPending(text)) counts.push_back(text);
  // A count for 250 arriving after 900 was typed would be a second entry. On failure the message
  // lists the pending texts as well.
  ASSERT_EQ(counts.size(), 1u) << testing::PrintToString(label.texts);
  EXPECT_EQ(ReadNumbers(counts[0]).matching, MatchCountOf(*result));
}

TEST_F(LiveCountTest, AnAnswerThatComesLateNeverReplacesANewerCount) {
  HeldCounter counter;
  RunFilterDlg(&counter, [&](HWND, UserInput& user) {
    MakeAQuantityTest(user, TreeReader(user), 0, "Est supérieur à", "250");
    DispatchPostedMessages();
    user.Type(IDC_PARAMEDIT, "900");
    DispatchPostedMessages();
    // The opening of the dialog asks for a count too, so replies are picked from the end: the last
    // one is for 900, the one before it for 250.
    ASSERT_GE(counter.replies.size(), 2u);
    // The figures are made up by the test; the label has to show whatever the reply carries.
    counter.replies.back()({.complete = true, .matching = 300, .total = 3000});
    DispatchPostedMessages();
    EXPECT_EQ(ShownText(user, IDC_MATCHCOUNT), "300 sur 3 000 enregistrements");
    // The older request is answered after the newer one, with a complete and plausible count, so
    // only its age can be the ground for ignoring it.
    counter.replies[counter.replies.size() - 2]({.complete = true, .matching = 2250, .total = 3000});
    DispatchPostedMessages();
    EXPECT_EQ(ShownText(user, IDC_MATCHCOUNT), "300 sur 3 000 enregistrements");
    user.Click(IDCANCEL);
  });
}

TEST_F(LiveCountTest, WhileACountIsMadeThePreviousOneStaysMarkedAsPending) {
  HeldCounter counter;
  RunFilterDlg(&counter, [&](HWND, UserInput& user) {
    // The opening request is already out when the step starts, and with no earlier count to keep,
    // the label holds the pending text alone.
    EXPECT_EQ(ShownText(user, IDC_MATCHCOUNT), "Calcul en cours...");
    ASSERT_EQ(counter.replies.size(), 1u);
    counter.replies[0]({.complete = true, .matching = 3000, .total = 3000});
    DispatchPostedMessages();
    EXPECT_EQ(ShownText(user, IDC_MATCHCOUNT), "3 000 sur 3 000 enregistrements");
    MakeAQuantityTest(user, TreeReader(user), 0, "Est supérieur à", "250");
    DispatchPostedMessages();
    EXPECT_EQ(ShownText(user, IDC_MATCHCOUNT), "3 000 sur 3 000 enregistrements (calcul en cours...)");
    user.Click(IDCANCEL);
  });
}

TEST_F(LiveCountTest, ClosingWhileCountsRunLeavesNothingBehind) {
  RunFilterDlg(&m_counter, [&](HWND, UserInput& user) {
    MakeAQuantityTest(user, TreeReader(user), 0, "Est supérieur à", "250");
    DispatchPostedMessages();  // a count runs on the worker
    user.Click(IDCANCEL);
  });
  // Declared outside the dialog's run, so the stored reply survives the closing and can be called
  // afterwards.
  HeldCounter held;
  RunFilterDlg(&held, [](HWND, UserInput& user) { user.Click(IDCANCEL); });
  ASSERT_EQ(held.replies.size(), 1u);
  held.replies[0]({.complete = true, .matching = 1, .total = 2});  // for a dialog long gone
  // Gives a stray message time to arrive and then delivers it. Nothing is compared here: the test
  // passes if this does no harm and TearDown finds no window left.
  WaitForPostedMessage(std::chrono::milliseconds(200));
  DispatchPostedMessages();
}

TEST_F(LiveCountTest, WithoutACounterNoTextShowsNoThreadStartsAndTheDialogKeepsItsSize) {
  SIZE sizes[2] = {};
  for (bool withCounter : {false, true}) {
    RecordingCounter counter;
    // The counter exists in both rounds and is built before this line, so any thread of its own is
    // in the number and only one started by the dialog would show.
    const int threadsBefore = ThreadsOfTheProcess();
    RunFilterDlg(withCounter ? &counter : nullptr, [&](HWND window, UserInput& user) {
      EXPECT_EQ(IsShown(user, IDC_MATCHCOUNT), withCounter);
      MakeAQuantityTest(user, TreeReader(user), 0, "Est supérieur à", "250");
      if (withCounter) {
        EXPECT_TRUE(ReadNumbers(SettledCount(user)).read);
      } else {
        DispatchPostedMessages();
        EXPECT_EQ(ShownText(user, IDC_MATCHCOUNT), "");
        EXPECT_EQ(ThreadsOfTheProcess(), threadsBefore);
      }
      RECT client{};
      GetClientRect(window, &client);
      // The bool serves as index: 0 is the size without a counter, 1 the size with one.
      sizes[withCounter] = {client.right, client.bottom};
      user.Click(IDCANCEL);
    });
  }
  // Room for the label is made in height only, so the width has to stay the same.
  EXPECT_EQ(sizes[1].cx, sizes[0].cx);
  EXPECT_GT(sizes[1].cy, sizes[0].cy);
}

// A host module ahead of the library whose own condition template has no status label: the
// dialog shows no count and asks for none, and keeps the template's size.
TEST_F(LiveCountTest, AHostTemplateWithoutTheStatusLabelShowsNoCount) {
  // A copy, so that removing the label leaves the library's own template whole for other tests.
  DialogTemplate own = *FindResourceDialogTemplate(IDD_CONDITION);
  std::erase_if(own.items, [](const DialogItemTemplate& item) { return item.id == IDC_MATCHCOUNT; });
  own.caption = "Condition de l'hôte";
  ResourceModule host("host-with-its-own-condition-dialog");
  host.AddDialogTemplate(own);
  // The library is taken out and added again after the host, which puts the host first when the
  // template is looked up.
  RemoveFromResourceChain(LibraryModule());
  AddToResourceChain(host);
  AddToResourceChain(LibraryModule());
  const auto start = MakeTest("A", "", 0, kAllRecords);
  CConditionDlg dialog(start.get(), SampleOrders());
  dialog.SetMatchCounter(&m_counter);
  m_driver.Then([&](HWND window, UserInput& user) {
    EXPECT_EQ(user.Control(IDC_MATCHCOUNT), nullptr);
    EditTest(user, "Quantité", "Est inférieur à", "100");
    DispatchPostedMessages();
    RECT client{};
    GetClientRect(window, &client);
    // The template's size is in dialog units; MapDialogRect turns it into pixels for this dialog,
    // so it can be compared with the client area.
    RECT templateSize{0, 0, own.rect.cx, own.rect.cy};
    MapDialogRect(window, &templateSize);
    EXPECT_EQ(client.bottom, templateSize.bottom);
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The host is a local object and must leave the chain before it is destroyed; the library stays
  // in it.
  RemoveFromResourceChain(host);
  EXPECT_EQ(m_counter.requests, 0);
}

// The texts in each language, with its thousands separator.
struct LanguageCase {
  const char* name;
  LANGID language;
  // The text when all 3000 records match.
  const char* count;
  const char* incomplete;
  const char* failed;
};

const LanguageCase kLanguageCases[] = {
    {"French", kLangFrench, "3 000 sur 3 000 enregistrements", "filtre incomplet", "comptage impossible"},
    {"SwissGerman", kLangSwissGerman, "3'000 von 3'000 Datensätzen", "Filter unvollständig",
     "Zählung nicht möglich"},
};

class Languages : public LiveCountTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(Languages, CountAndIncompleteTreeAreSaidInTheLanguage) {
  // Set up on top of the fixture's environment and before the dialog is built, and gone again
  // before the fixture's own ends.
  const EditorEnvironment language(GetParam().language);
  // The second test names a variable the dictionary does not have, which makes the whole tree
  // incomplete. release() hands it over to the group.
  const auto start = MakeGroup("R", CCondition::eAnd, {Named("A"), MakeTest("N", "NO_SUCH", 0, kAllRecords).release()});
  RunFilterDlg(&m_counter, [&](HWND, UserInput& user) {
    const TreeReader tree(user);
    EXPECT_EQ(SettledCount(user), GetParam().incomplete);
    user.ClickTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 1));
    // Without that test only A is left, which accepts every record, so the label goes from the
    // incomplete text to 3000 of 3000.
    user.Key(VK_DELETE);
    EXPECT_EQ(SettledCount(user), GetParam().count);
    user.Click(IDCANCEL);
  }, start.get());
}

TEST_P(Languages, ACountTheRecordsCouldNotBeReadForIsSaidToHaveFailed) {
  const EditorEnvironment language(GetParam().language);
  HeldCounter counter;
  RunFilterDlg(&counter, [&](HWND, UserInput& user) {
    ASSERT_EQ(counter.replies.size(), 1u);
    // complete stays true so that the label cannot fall back on the incomplete text; counted alone
    // says that the count failed.
    counter.replies[0]({.complete = true, .counted = false});
    DispatchPostedMessages();
    EXPECT_EQ(ShownText(user, IDC_MATCHCOUNT), GetParam().failed);
    user.Click(IDCANCEL);
  });
}

INSTANTIATE_TEST_SUITE_P(FrenchAndGerman, Languages, testing::ValuesIn(kLanguageCases),
                         [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// The simple filter dialog counts its tree; its condition dialog counts that tree with the
// condition as it stands in its place, and the simple dialog follows after OK.
TEST_F(LiveCountTest, TheConditionDialogCountsTheWholeTreeWithTheConditionInItsPlace) {
  const auto start = MakeGroup("R", CCondition::eOr, {Named("A"), Named("B")});
  // The first child is A and the next one B, so this sets "or" on B itself.
  start->m_firstChild->m_next->m_conj = CCondition::eOr;
  CSimpleFilterDlg dialog(SampleOrders(), start.get());
  dialog.SetUseDicoFlags(false);
  dialog.SetMatchCounter(&m_counter);
  ShownNumbers inCondition;
  ShownNumbers afterwards;
  // Steps are used up in the order the dialogs open: this one serves the simple dialog, the next
  // one the condition dialog. Both have to be queued before DoModal.
  m_driver.Then([&](HWND, UserInput& user) {
    const TreeReader tree(user);
    EXPECT_EQ(ReadNumbers(SettledCount(user)).matching, std::uint64_t(kRecordCount));
    user.ClickTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 1));
    // The click opens the condition dialog and returns when that one is closed, so the second step
    // has run in full before the next line reads the count.
    user.Click(IDC_MODIFY);
    afterwards = ReadNumbers(SettledCount(user));
    user.Click(IDOK);
  });
  m_driver.Then([&](HWND, UserInput& user) {
    EditTest(user, "Quantité", "Est supérieur à", "250");
    inCondition = ReadNumbers(SettledCount(user));
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(dialog.GetCondition());
  ASSERT_TRUE(result);
  // B alone, then A or B with A an every-record test: the condition dialog's count is the tree's.
  EXPECT_EQ(inCondition.matching, MatchCountOf(*result));
  // A accepts every record, so "A or B" gives 3000 whatever B says. Counting B alone would give
  // 2247, which tells the two apart.
  EXPECT_EQ(afterwards.matching, MatchCountOf(*result));
}

TEST_F(LiveCountTest, AConditionDialogOnItsOwnCountsItsCondition) {
  const auto start = MakeTest("A", "", 0, kAllRecords);
  CConditionDlg dialog(start.get(), SampleOrders());
  dialog.SetUseDicoFlags(false);
  dialog.SetMatchCounter(&m_counter);
  ShownNumbers shown;
  m_driver.Then([&](HWND, UserInput& user) {
    EXPECT_EQ(ReadNumbers(SettledCount(user)).matching, std::uint64_t(kRecordCount));
    // Below 100 leaves 0 to 99, three times over, so 300 records.
    EditTest(user, "Quantité", "Est inférieur à", "100");
    shown = ReadNumbers(SettledCount(user));
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_TRUE(shown.read);
  EXPECT_EQ(shown.matching, MatchCountOf(*dialog.GetCondition()));
  // Guards against an edit that never took effect, where both sides would still agree on 3000.
  EXPECT_LT(shown.matching, std::uint64_t(kRecordCount));
}

TEST_F(LiveCountTest, ThePageShowsTheCountInsideItsSheet) {
  const auto start = MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")});
  CFilterPage page(SampleOrders(), start.get());
  page.SetUseDicoFlags(false);
  page.SetMatchCounter(&m_counter);
  CPropertySheet sheet("Filtres");
  sheet.AddPage(&page);
  ShownNumbers shown;
  m_driver.Then([&](HWND, UserInput& user) {
    MakeAQuantityTest(user, TreeReader(user), 0, "Est inférieur à", "100");
    shown = ReadNumbers(SettledCount(user));
    RECT label{};
    RECT pageRect{};
    // Label, page and tabs are all measured in screen coordinates, so their lower edges can be
    // compared directly: label within page, page within tabs.
    GetWindowRect(user.Control(IDC_MATCHCOUNT), &label);
    GetWindowRect(page.GetSafeHwnd(), &pageRect);
    EXPECT_TRUE(IsShown(user, IDC_MATCHCOUNT));
    EXPECT_LE(label.bottom, pageRect.bottom);
    RECT tabs{};
    GetWindowRect(user.Control(UserInput::kSheetTabsId), &tabs);
    EXPECT_LE(pageRect.bottom, tabs.bottom) << "the sheet holds the grown page";
    user.Click(IDOK);
  });
  ASSERT_EQ(sheet.DoModal(), IDOK);
  // The page object outlives its sheet's run, so the tree is fetched after OK, and the caller owns
  // it.
  const std::unique_ptr<CCondition> result(page.GetCondition());
  ASSERT_TRUE(result && shown.read);
  EXPECT_EQ(shown.matching, MatchCountOf(*result));
}

}  // namespace
}  // namespace orva::test
