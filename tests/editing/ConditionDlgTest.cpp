// The condition dialog as a person uses it: a test built field by field for every kind of value
// and evaluated on records, the value control that each relation puts in place (kept or prepared
// again), the index of an array and the automatic name that follows it, the name box, the
// question before a group loses its sub-conditions, OK without a relation, both languages.
#include "editing/ConditionDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "relations/LibraryStrings.h"
#include "relations/ParamBlock.h"
#include "tests/editing/EditingFixture.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {

using orva::test::Ansi;
using orva::UserInput;
using orva::test::EditingTest;
using orva::test::ScriptedModalDriver;
using orva::test::SelectedLine;
using orva::test::WindowText;
using testing::ElementsAre;

// Drives a real modal dialog from scripted steps and checks both what its controls show and the
// condition it leaves behind. A step is queued on the driver first; DoModal then runs it, and the
// step acts through UserInput, reads the controls by their IDs and ends the dialog with OK or
// Cancel. Most tests go through Run, which returns a copy of the edited condition; those that need
// the dialog object, a missing rubric or the caller's own condition call DoModal themselves. Three
// tables feed parameterized suites for value kinds, stored conditions and the change from group to
// test.
std::string Text(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)).str(); }
UINT Checked(HWND dialog, int id) { return UINT(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK)); }
// Literals with accents are UTF-8 here, while the dialog's texts are compared as ANSI. Plain ASCII
// literals such as "Client" are the same in both and are passed without conversion.
std::string A(const char* utf8) { return Ansi(utf8).str(); }

// Starting point for tests that expect the dialog to compose the name itself: the empty name goes
// in with the automatic flag set to 1.
CCondition AutomaticTest() {
  CCondition condition;
  condition.SetName("", 1);
  return condition;
}

class ConditionDlgTest : public EditingTest {
 protected:
  // Runs the dialog on a copy of `start`; the step acts as the user and ends the dialog. The
  // edited condition, when it ended with OK.
  CCondition Run(CCondition start, ScriptedModalDriver::Step step, CRelationsArray* relations = nullptr,
                 INT_PTR expected = IDOK) {
    // Must be queued before DoModal, which returns only once the dialog has ended. The step has to
    // click OK or Cancel itself, and the button must agree with `expected`.
    m_driver.Then(std::move(step));
    CConditionDlg dialog(&start, m_rubric.get(),
                         relations ? relations : gDefaultRelationsArray);
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and this
    // one returns a condition.
    EXPECT_EQ(dialog.DoModal(), expected);
    // Returned by value, since the dialog and its condition are gone when Run ends. After Cancel
    // this is still the dialog's working condition, not the caller's.
    return *dialog.GetCondition();
  }

  ScriptedModalDriver m_driver;
};

// ---- Every kind of value, typed, stored and evaluated ------------------------------------------

enum class Entry { kType, kChoose };

// One value kind from input to record. `variable` is the line shown in the picker and `ddfName`
// the name stored in the condition, for example "Payé" and PAYE. indexSteps is also the expected
// array index, as a new test starts at 0.
struct ValueKindCase {
  const char* name;
  LANGID language;
  const char* variable;  // header, UTF-8
  const char* relation;  // UTF-8
  int indexSteps;        // clicks on the index's up arrow
  int valueControl;
  Entry entry;
  const char* value;  // UTF-8
  const char* ddfName;
  const char* matching;  // field text of a record that satisfies the test
  const char* failing;   // and of one that does not
  const char* expectedName;
};

// Several record pairs sit on the edge of the relation: "Est supérieur à" 100 accepts 100 and
// rejects 99, while "Est après" 12:30:00 rejects 12:30:00 itself. Typed values and names follow
// the language (12,5 and 15/03/2024); record texts use a point and year-month-day in both
// languages.
const ValueKindCase kValueKinds[] = {
    {"ListOfChoices", kLangFrench, "Payé", "Est", 0, IDC_PARAMCOMBOLIST, Entry::kChoose, "Vrai", "PAYE", "1", "0",
     "Payé Est Vrai"},
    {"ListOfChoicesGerman", kLangSwissGerman, "Payé", "Ist nicht", 0, IDC_PARAMCOMBOLIST, Entry::kChoose, "Richtig",
     "PAYE", "0", "1", "Payé Ist nicht Richtig"},
    {"ListFormat", kLangFrench, "État", "Est égal à", 0, IDC_PARAMCOMBOLIST, Entry::kChoose, "Close", "ETAT", "2", "1",
     "État Est égal à Close"},
    {"EditableList", kLangFrench, "Ville", "Est dans la liste", 0, IDC_PARAMCOMBOEDIT, Entry::kType, "Genève",
     "VILLE", "Genève", "Lyon", "Ville Est dans la liste Genève"},
    {"EditableListLine", kLangSwissGerman, "Ville", "Ist in der Liste", 0, IDC_PARAMCOMBOEDIT, Entry::kChoose, "Paris",
     "VILLE", "Paris", "Lyon", "Ville Ist in der Liste Paris"},
    {"Text", kLangFrench, "Client", "Commence par", 0, IDC_PARAMEDIT, Entry::kType, "Du", "CLIENT", "Dupont", "Martin",
     "Client Commence par Du"},
    {"ArrayElement", kLangFrench, "Montant", "Est supérieur à", 2, IDC_PARAMEDIT, Entry::kType, "100", "MONTANT", "100",
     "99", "Montant[2] Est supérieur à 100"},
    {"ArrayElementGerman", kLangSwissGerman, "Montant", "Ist gleich oder grösser als", 2, IDC_PARAMEDIT, Entry::kType,
     "100", "MONTANT", "150", "50", "Montant[2] Ist gleich oder grösser als 100"},
    {"Real", kLangFrench, "Prix", "Est strict. inf. à", 0, IDC_PARAMEDIT, Entry::kType, "12,5", "PRIX", "12", "12.5",
     "Prix Est strict. inf. à 12,50"},
    {"Date", kLangFrench, "Livraison", "Est avant", 0, IDC_PARAMEDIT, Entry::kType, "15/03/2024", "LIVRAISON",
     "2024-03-14", "2024-03-15", "Livraison Est avant 15/03/2024"},
    {"DateGerman", kLangSwissGerman, "Livraison", "Ist ab", 0, IDC_PARAMEDIT, Entry::kType, "15.03.2024", "LIVRAISON",
     "2024-03-15", "2024-03-14", "Livraison Ist ab 15.03.2024"},
    {"Time", kLangFrench, "Heure", "Est après", 0, IDC_PARAMEDIT, Entry::kType, "12:30:00", "HEURE", "12:30:01",
     "12:30:00", "Heure Est après 12:30:00"},
};

class ValueKindTest : public ConditionDlgTest, public testing::WithParamInterface<ValueKindCase> {};

TEST_P(ValueKindTest, TypedInTheDialogStoredInTheBlockAndMatchedOnRecords) {
  const ValueKindCase& c = GetParam();
  UseLanguage(c.language);
  // Used by the dialog and again by PreProcess below. The relation is stored as a row number, so
  // both must see the same catalogue, and it has to outlive Run.
  const auto catalogue = orva::test::MakeHostCatalogue();
  CCondition edited = Run(
      AutomaticTest(),
      [&](HWND dialog, UserInput& user) {
        // The order matters: the variable decides which relations are offered, and the relation
        // decides which value control is there to be filled.
        user.ChooseLine(IDC_VARIABLE, A(c.variable).c_str());
        user.ChooseLine(IDC_RELATION, A(c.relation).c_str());
        for (int step = 0; step < c.indexSteps; ++step) user.Step(IDC_INDEXSPIN, orva::StepArrow::kUp);
        EXPECT_THAT(orva::test::VisibleValueControls(dialog), ElementsAre(c.valueControl));
        if (c.entry == Entry::kType) user.Type(c.valueControl, A(c.value).c_str());
        else user.ChooseLine(c.valueControl, A(c.value).c_str());
        // Moves the focus out of the value control, so that the automatic name takes in the value
        // just entered before it is read.
        user.Click(IDC_NAME);
        EXPECT_EQ(Text(dialog, IDC_NAME), A(c.expectedName));
        user.Click(IDOK);
      },
      catalogue.get());

  EXPECT_EQ(edited.GetName(), Ansi(c.expectedName));
  EXPECT_EQ(edited.GetVariable(), c.ddfName);
  EXPECT_EQ(edited.m_arrayIndex, c.indexSteps);
  // Prepares the condition for the rubric and catalogue before Match is given raw record bytes.
  edited.PreProcess(m_rubric.get(), catalogue.get());
  // The value goes into the element the dialog was stepped to. For "Montant[2]" that is element 2,
  // so a condition that read another element would not find the 100 or 150 meant for it.
  const auto matching = orva::test::MakeRecord(*m_rubric, {{c.ddfName, c.indexSteps, c.matching}});
  const auto failing = orva::test::MakeRecord(*m_rubric, {{c.ddfName, c.indexSteps, c.failing}});
  EXPECT_EQ(edited.Match(matching.data()), 1);
  EXPECT_EQ(edited.Match(failing.data()), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ValueKindTest, testing::ValuesIn(kValueKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter in the value box presses OK without moving the focus; the box loses it as the dialog
// ends, and the name follows the value typed.
TEST_F(ConditionDlgTest, EnterInTheValueBoxStoresTheNameOfTheValueTyped) {
  const CCondition edited = Run(AutomaticTest(), [&](HWND, UserInput& user) {
    user.ChooseLine(IDC_VARIABLE, "Client");
    user.ChooseLine(IDC_RELATION, A("Est égal à").c_str());
    user.Type(IDC_PARAMEDIT, "Martin");
    user.Key(VK_RETURN);
  });
  // The name must include "Martin" although no step left the value box before Enter; a name
  // refreshed just on a click elsewhere would lack it.
  EXPECT_EQ(edited.GetName(), Ansi("Client Est égal à Martin"));
  EXPECT_EQ(orva::BlockText(edited.m_param), "Martin");
}

// ---- What the dialog shows for a stored condition ----------------------------------------------

CCondition StoredTest(const char* variable, WORD relation, int index = 0, const char* text = nullptr) {
  // Sets the fields as a stored condition would hold them, with the variable by its stored name
  // and the relation as a row number. Neither is checked here, which lets cases use GONE or row
  // 500. Numeric values are written into m_param by the caller; `text` serves text values alone.
  CCondition condition = AutomaticTest();
  condition.SetVariable(variable);
  condition.m_relation = relation;
  condition.m_arrayIndex = index;
  if (text) orva::WriteBlockText(condition.m_param, text);
  return condition;
}

// `make` is a plain function pointer, so the lambdas must capture nothing. Each condition is built
// when its test runs and not when the table is initialised.
struct ShownCase {
  const char* name;
  CCondition (*make)();
  const char* variable;  // selected line of the picker, UTF-8
  const char* relation;
  const char* index;
  bool indexEnabled;
  int valueControl;
  const char* value;
};

// The lists and the value control are decided separately. For GONE with row 13 neither list has a
// selection, yet row 13 still brings up the edit box with "0"; for CLIENT with row 4 the relation
// list falls back to its first line while no value control is offered.
const ShownCase kShown[] = {
    {"EveryVariable", [] { return StoredTest("", 2); }, "<Toutes les variables>", "<Aucun>", "0", false,
     IDC_PARAMNONE, ""},
    {"ArrayElementWithItsValue",
     [] {
       CCondition c = StoredTest("MONTANT", 13, 3);
       const LONG value = 100;
       // The block is an array of bytes, so the LONG is copied in byte by byte instead of being
       // written through a cast pointer.
       std::memcpy(c.m_param, &value, sizeof value);
       return c;
     },
     "Montant", "Est supérieur à", "3", true, IDC_PARAMEDIT, "100"},
    {"ChoiceInTheList",
     [] {
       CCondition c = StoredTest("PAYE", 65);
       // A choice is held as its value in the block: 1 is shown as "Vrai".
       c.m_param[0] = 1;
       return c;
     },
     "Payé", "Est", "0", false, IDC_PARAMCOMBOLIST, "Vrai"},
    // The stored relation chooses the value control: a placeholder row has none.
    {"InvalidRelationTakesTheFirstLine", [] { return StoredTest("CLIENT", 4); }, "Client", "Commence par", "0", false,
     IDC_PARAMNONE, ""},
        // The stored relation still chooses the value control, though the list offers none.
    {"RelationBeyondTheCatalogue", [] { return StoredTest("CLIENT", 500); }, "Client", "Commence par", "0", false,
     IDC_PARAMNONE, ""},
    {"VariableMissingFromTheRubric", [] { return StoredTest("GONE", 13); }, "", "", "0", false, IDC_PARAMEDIT, "0"},
    {"Group",
     [] {
       // The variable and relation stay stored in a group, but the row must show blank lists.
       CCondition c = StoredTest("CLIENT", 35);
       c.SetType(CCondition::eGroup);
       return c;
     },
     "", "", "0", false, IDC_PARAMNONE, ""},
};

class ShownTest : public ConditionDlgTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(ShownTest, TheRowShowsTheStoredTest) {
  const ShownCase& c = GetParam();
  Run(c.make(), [&](HWND dialog, UserInput& user) {
    EXPECT_EQ(SelectedLine(GetDlgItem(dialog, IDC_VARIABLE)), A(c.variable));
    EXPECT_EQ(SelectedLine(GetDlgItem(dialog, IDC_RELATION)), A(c.relation));
    EXPECT_EQ(Text(dialog, IDC_INDEX), c.index);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, IDC_INDEX)), c.indexEnabled);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, IDC_INDEXSPIN)), c.indexEnabled);
    // ElementsAre with a single ID also proves that no second value control is visible.
    // IDC_PARAMNONE counts as one, so a row without a value still has exactly one entry.
    EXPECT_THAT(orva::test::VisibleValueControls(dialog), ElementsAre(c.valueControl));
    EXPECT_EQ(Text(dialog, c.valueControl), A(c.value));
    user.Click(IDCANCEL);
  }, nullptr, IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(Stored, ShownTest, testing::ValuesIn(kShown),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConditionDlgTest, AGroupDisablesTheRowAndATestEnablesIt) {
  CCondition group = StoredTest("CLIENT", 35);
  group.SetType(CCondition::eGroup);
  Run(group, [&](HWND dialog, UserInput& user) {
    EXPECT_EQ(Checked(dialog, IDC_ISCONJ), BST_CHECKED);
    // The index box and its arrows are left out on purpose: Client is not an array, so they stay
    // disabled even after the change to a test.
    for (int id : {IDC_VARIABLE, IDC_RELATION, IDC_VARIABLELABEL, IDC_INDEXLABEL, IDC_RELATIONLABEL, IDC_PARAMLABEL})
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    EXPECT_EQ(Text(dialog, IDC_NAME), "<Groupe>");
    user.Click(IDC_ISTEST);
    for (int id : {IDC_VARIABLE, IDC_RELATION, IDC_VARIABLELABEL, IDC_INDEXLABEL, IDC_RELATIONLABEL, IDC_PARAMLABEL})
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    EXPECT_EQ(SelectedLine(GetDlgItem(dialog, IDC_VARIABLE)), "Client");
    // The stored variable and relation come back, so the name is composed again in place of
    // "<Groupe>". It ends after the relation because no value was stored.
    EXPECT_EQ(Text(dialog, IDC_NAME), A("Client Est égal à"));
    user.Click(IDCANCEL);
  }, nullptr, IDCANCEL);
}

// ---- The value control: kept, prepared again, never two at once ---------------------------------

TEST_F(ConditionDlgTest, ARelationWithTheSameInitKeepsTheValueTypedAndAnotherInitPreparesTheControl) {
  const auto catalogue = orva::test::MakeHostCatalogue();
  const CCondition edited = Run(
      AutomaticTest(),
      [&](HWND dialog, UserInput& user) {
        user.ChooseLine(IDC_VARIABLE, "Client");
        // Choosing the variable also selects a relation and prepares its control, hence one Init
        // before anything is typed. The counts are absolute, so they must be at zero when the test
        // starts.
        EXPECT_EQ(orva::test::TextInitCount(), 1);
        user.Type(IDC_PARAMEDIT, "Du");
        for (const char* relation : {"Est égal à", "Contient", "Est différent de"}) {
          user.ChooseLine(IDC_RELATION, A(relation).c_str());
          EXPECT_EQ(Text(dialog, IDC_PARAMEDIT), "Du") << relation;
        }
        // Three changes of relation and still one Init: they share it, and running it again would
        // have wiped "Du".
        EXPECT_EQ(orva::test::TextInitCount(), 1);

        user.ChooseLine(IDC_RELATION, "Est dans la liste");
        EXPECT_EQ(orva::test::CityInitCount(), 1);
        EXPECT_THAT(orva::test::Lines(GetDlgItem(dialog, IDC_PARAMCOMBOEDIT)), ElementsAre("Lyon", "Paris"));
        user.ChooseLine(IDC_RELATION, A("Est égal à").c_str());
        // Passing through the city list broke the run of equal Inits, so the text box is prepared
        // a second time and comes back empty, without "Du".
        EXPECT_EQ(orva::test::TextInitCount(), 2);
        EXPECT_EQ(Text(dialog, IDC_PARAMEDIT), "");
        user.Type(IDC_PARAMEDIT, "Durand");
        user.Click(IDOK);
      },
      catalogue.get());
  EXPECT_EQ(edited.m_relation, 35);
  EXPECT_EQ(orva::BlockText(edited.m_param), "Durand");
}

// "Est au" and "Date de" both offer a drop-down list, filled by two different Inits.
TEST_F(ConditionDlgTest, TheRelativeDateListReplacesTheQuarterList) {
  const CCondition edited = Run(AutomaticTest(), [&](HWND dialog, UserInput& user) {
    user.ChooseLine(IDC_VARIABLE, "Livraison");
    user.ChooseLine(IDC_RELATION, "Est au");
    EXPECT_EQ(orva::test::Lines(GetDlgItem(dialog, IDC_PARAMCOMBOLIST)).size(), 4u);
    // Picks a line other than the first, so that the check on the next list can tell a fresh
    // selection from one left over from the quarters.
    user.ChooseLine(IDC_PARAMCOMBOLIST, 3);
    user.ChooseLine(IDC_RELATION, "Date de");
    const auto lines = orva::test::Lines(GetDlgItem(dialog, IDC_PARAMCOMBOLIST));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], orva::LibraryString(orva::IDS_FROMTODAY_FIRST).str());
    EXPECT_EQ(SelectedLine(GetDlgItem(dialog, IDC_PARAMCOMBOLIST)), lines[0]);
    user.ChooseLine(IDC_PARAMCOMBOLIST, 5);
    user.Click(IDOK);
  });
  EXPECT_EQ(edited.m_relation, 129);
  // The block holds the number of the chosen line, counted from 0, as a LONG.
  EXPECT_EQ(orva::ReadBlock<LONG>(edited.m_param), 5);
}

// Another variable of the same kind prepares the box again: its length follows the new variable.
TEST_F(ConditionDlgTest, AnotherVariableLimitsTheTextToItsOwnCapacity) {
  Run(AutomaticTest(), [&](HWND dialog, UserInput& user) {
    user.ChooseLine(IDC_VARIABLE, "Client");
    user.Type(IDC_PARAMEDIT, "Dupont et Fils");
    EXPECT_EQ(Text(dialog, IDC_PARAMEDIT), "Dupont et Fils");
    user.ChooseLine(IDC_VARIABLE, "Ville");
    user.Type(IDC_PARAMEDIT, "Dupont et Fils");
    // The text has 14 characters and Ville takes 10, so the box stops after the second space.
    // Client accepted all 14 just before.
    EXPECT_EQ(Text(dialog, IDC_PARAMEDIT), "Dupont et ");
    user.Click(IDCANCEL);
  }, nullptr, IDCANCEL);
}

TEST_F(ConditionDlgTest, ExactlyOneValueControlIsVisibleWhateverIsChosen) {
  Run(AutomaticTest(), [&](HWND dialog, UserInput& user) {
    EXPECT_EQ(orva::test::VisibleValueControls(dialog).size(), 1u);
    const auto variables = orva::test::Lines(GetDlgItem(dialog, IDC_VARIABLE));
    for (const std::string& variable : variables) {
      user.ChooseLine(IDC_VARIABLE, variable.c_str());
      // Read again for each variable, because choosing one replaces the relations on offer.
      const auto relations = orva::test::Lines(GetDlgItem(dialog, IDC_RELATION));
      EXPECT_FALSE(relations.empty()) << variable;
      for (const std::string& relation : relations) {
        user.ChooseLine(IDC_RELATION, relation.c_str());
        EXPECT_EQ(orva::test::VisibleValueControls(dialog).size(), 1u) << variable << " " << relation;
      }
    }
    user.Click(IDC_ISCONJ);
    // A group has no value, but the empty placeholder control takes the place, so the count of one
    // holds here too.
    EXPECT_THAT(orva::test::VisibleValueControls(dialog), ElementsAre(IDC_PARAMNONE));
    user.Click(IDC_ISTEST);
    EXPECT_EQ(orva::test::VisibleValueControls(dialog).size(), 1u);
    user.Click(IDCANCEL);
  }, nullptr, IDCANCEL);
}

// A kind the editors do not know keeps the control in place; the next kind replaces that one.
TEST_F(ConditionDlgTest, AControlOfTheHostsOwnKindLeavesOneControlVisible) {
  const auto catalogue = orva::test::MakeHostCatalogue();
  Run(
      AutomaticTest(),
      [&](HWND dialog, UserInput& user) {
        user.ChooseLine(IDC_VARIABLE, "Client");
        user.Type(IDC_PARAMEDIT, "Du");
        user.ChooseLine(IDC_RELATION, A("Ressemble à").c_str());
        EXPECT_THAT(orva::test::VisibleValueControls(dialog), ElementsAre(IDC_PARAMEDIT));
        // The unknown kind must neither hide the edit box nor clear what was typed in it.
        EXPECT_EQ(Text(dialog, IDC_PARAMEDIT), "Du");
        user.ChooseLine(IDC_RELATION, "Est dans la liste");
        EXPECT_THAT(orva::test::VisibleValueControls(dialog), ElementsAre(IDC_PARAMCOMBOEDIT));
        user.Click(IDCANCEL);
      },
      catalogue.get(), IDCANCEL);
}

TEST_F(ConditionDlgTest, WithoutARubricOnlyTheEveryVariableEntryIsOffered) {
  // Queued directly instead of through Run, which would hand the dialog the fixture's rubric.
  m_driver.Then([](HWND dialog, UserInput& user) {
    EXPECT_THAT(orva::test::Lines(GetDlgItem(dialog, IDC_VARIABLE)), ElementsAre("<Toutes les variables>"));
    EXPECT_THAT(orva::test::Lines(GetDlgItem(dialog, IDC_RELATION)), ElementsAre("<Aucun>", "<Tous>"));
    user.ChooseLine(IDC_RELATION, "<Aucun>");
    user.Click(IDOK);
  });
  CCondition start = AutomaticTest();
  CConditionDlg dialog(&start);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // "<Aucun>" is row 2 of the catalogue, although it is the first line of the list: the stored
  // relation is the row number and not the line position.
  EXPECT_EQ(dialog.GetCondition()->m_relation, 2);
  EXPECT_EQ(dialog.GetCondition()->GetName(), "<Aucun>");
}

// ---- The index of an array ---------------------------------------------------------------------

TEST_F(ConditionDlgTest, TheAutomaticNameFollowsTheUpDownControlWithinTheArray) {
  CCondition start = StoredTest("MONTANT", 13);
  const LONG hundred = 100;
  std::memcpy(start.m_param, &hundred, sizeof hundred);
  const CCondition edited = Run(start, [&](HWND dialog, UserInput& user) {
    EXPECT_EQ(Text(dialog, IDC_NAME), A("Montant[0] Est supérieur à 100"));
    const char* const expected[] = {"Montant[1] Est supérieur à 100", "Montant[2] Est supérieur à 100"};
    for (const char* name : expected) {
      user.Step(IDC_INDEXSPIN, orva::StepArrow::kUp);
      // Read straight after the click on the arrow, with no change of focus in between, so the
      // name must follow the arrows themselves.
      EXPECT_EQ(Text(dialog, IDC_NAME), A(name));
    }
    user.Step(IDC_INDEXSPIN, orva::StepArrow::kDown);
    EXPECT_EQ(Text(dialog, IDC_INDEX), "1");
    // From 1, six steps up would reach 7; the index must stop at 4, the last of five elements, and
    // not wrap round to 0.
    for (int step = 0; step < 6; ++step) user.Step(IDC_INDEXSPIN, orva::StepArrow::kUp);
    EXPECT_EQ(Text(dialog, IDC_INDEX), "4");
    EXPECT_EQ(Text(dialog, IDC_NAME), A("Montant[4] Est supérieur à 100"));
    user.Click(IDOK);
  });
  EXPECT_EQ(edited.m_arrayIndex, 4);
}

TEST_F(ConditionDlgTest, AnIndexTypedBeyondTheArrayIsStoredAsItsLastElement) {
  const CCondition edited = Run(StoredTest("MONTANT", 13), [&](HWND dialog, UserInput& user) {
    user.Type(IDC_INDEX, "9");
    // Leaving the index box is what brings the typed 9 down to 4, in the name as well as in the
    // stored index.
    user.Click(IDC_PARAMEDIT);
    EXPECT_EQ(Text(dialog, IDC_NAME), A("Montant[4] Est supérieur à 0"));
    user.Click(IDOK);
  });
  EXPECT_EQ(edited.m_arrayIndex, 4);
  EXPECT_EQ(edited.GetName(), Ansi("Montant[4] Est supérieur à 0"));
}

TEST_F(ConditionDlgTest, AScalarVariableShowsIndexZeroDisabled) {
  Run(StoredTest("MONTANT", 13, 2), [&](HWND dialog, UserInput& user) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_INDEX)));
    user.ChooseLine(IDC_VARIABLE, "Client");
    // The stored index was 2. It must drop to 0 with the change of variable, or the scalar would
    // keep an element number it does not have.
    EXPECT_EQ(Text(dialog, IDC_INDEX), "0");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_INDEX)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_INDEXSPIN)));
    user.Click(IDCANCEL);
  }, nullptr, IDCANCEL);
}

// ---- The name box ------------------------------------------------------------------------------

TEST_F(ConditionDlgTest, TheNameBoxKeepsAManualNameAndAnEmptyBoxBringsTheAutomaticOneBack) {
  const CCondition edited = Run(StoredTest("CLIENT", 35, 0, "Dupont"), [&](HWND dialog, UserInput& user) {
    const std::string automatic = A("Client Est égal à Dupont");
    EXPECT_EQ(Text(dialog, IDC_NAME), automatic);
    // Typing the very text already shown must not turn it into a manual name; the change to
    // "Durand" below proves that it still follows the value.
    user.Type(IDC_NAME, automatic.c_str());
    user.Type(IDC_PARAMEDIT, "Durand");
    user.Click(IDC_NAME);
    EXPECT_EQ(Text(dialog, IDC_NAME), A("Client Est égal à Durand")) << "a name equal to the automatic one stays automatic";

    user.Type(IDC_NAME, "Clients D");
    user.Type(IDC_PARAMEDIT, "Dumas");
    user.Click(IDC_NAME);
    // A differing name is manual from then on, so the change to "Dumas" leaves it alone.
    EXPECT_EQ(Text(dialog, IDC_NAME), "Clients D");

    user.Type(IDC_NAME, "");
    // Makes sure the box is empty before the focus leaves it; the empty box is the signal to
    // return to the automatic name.
    user.Key(VK_DELETE);
    user.Click(IDC_PARAMEDIT);
    EXPECT_EQ(Text(dialog, IDC_NAME), A("Client Est égal à Dumas"));
    user.Type(IDC_NAME, "Les Dumas");
    user.Click(IDOK);
  });
  EXPECT_EQ(edited.GetName(), "Les Dumas");
  // "Les Dumas" differs from the composed name, so the flag must be cleared. OK is clicked
  // straight after typing, without visiting another field first.
  EXPECT_EQ(edited.m_automaticName, 0);
  EXPECT_EQ(orva::BlockText(edited.m_param), "Dumas");
}

// ---- Test and group ----------------------------------------------------------------------------

struct TypeChangeCase {
  // answer has two uses: the button the driver presses, and, when 0, the sign that no question may
  // appear.
  const char* name;
  LANGID language;
  int children;
  int answer;  // 0: no question expected
  bool becomesTest;
};

const TypeChangeCase kTypeChanges[] = {
    {"AnsweredNoKeepsTheGroup", kLangFrench, 2, IDNO, false},
    {"AnsweredYesDropsTheSubConditions", kLangSwissGerman, 2, IDYES, true},
    {"AnEmptyGroupIsNotAsked", kLangFrench, 0, 0, true},
};

class TypeChangeTest : public ConditionDlgTest, public testing::WithParamInterface<TypeChangeCase> {};

TEST_P(TypeChangeTest, AGroupBecomesATestOnlyAfterTheQuestion) {
  const TypeChangeCase& c = GetParam();
  UseLanguage(c.language);
  CCondition group = StoredTest("CLIENT", 35, 0, "Dupont");
  group.SetType(CCondition::eGroup);
  // The children are handed over as raw pointers and not deleted here. Run takes the group by
  // value, so its children must be copied along for the counts below to hold.
  for (int child = 0; child < c.children; ++child) group.AddConjCondition(new CCondition);
  // Queued before Run, because the question comes up while the dialog's own step is still being
  // carried out.
  if (c.answer) m_driver.Answer(c.answer);

  const CCondition edited = Run(group, [&](HWND dialog, UserInput& user) {
    user.Click(IDC_ISTEST);
    // The buttons are read after the answer: with No, the click on "test" must be undone and the
    // group button checked again.
    EXPECT_EQ(Checked(dialog, IDC_ISTEST), c.becomesTest ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(Checked(dialog, IDC_ISCONJ), c.becomesTest ? BST_UNCHECKED : BST_CHECKED);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, IDC_VARIABLE)), c.becomesTest);
    user.Click(IDOK);
  });

  if (c.answer) {
    ASSERT_EQ(m_driver.Questions().size(), 1u);
    EXPECT_EQ(m_driver.Questions()[0].text, orva::LibraryString(IDS_CHANGETYPE).str());
    EXPECT_EQ(m_driver.Questions()[0].type, MB_YESNO | MB_ICONQUESTION);
  } else {
    EXPECT_TRUE(m_driver.Questions().empty());
  }
  EXPECT_EQ(edited.GetType(), c.becomesTest ? CCondition::eTest : CCondition::eGroup);
  // Yes drops both sub-conditions and No keeps the two; the empty group has 0 either way.
  EXPECT_EQ(edited.GetConjConditionCount(), c.becomesTest ? 0 : c.children);
  if (c.becomesTest) {
    // The group kept its test fields, so the same stored relation gives a full name again, worded
    // in the current language.
    EXPECT_EQ(edited.GetName(), Ansi(c.language == kLangFrench ? "Client Est égal à Dupont" : "Client Ist gleich Dupont"));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, TypeChangeTest, testing::ValuesIn(kTypeChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConditionDlgTest, ATestTurnedIntoAGroupKeepsItsTestFields) {
  const CCondition edited = Run(StoredTest("CLIENT", 41, 0, "Du"), [&](HWND dialog, UserInput& user) {
    // No answer is queued: unlike the opposite change, this one loses nothing, as the checks on
    // variable, relation and value show.
    user.Click(IDC_ISCONJ);
    EXPECT_EQ(Text(dialog, IDC_NAME), "<Groupe>");
    user.Click(IDOK);
  });
  EXPECT_EQ(edited.GetType(), CCondition::eGroup);
  EXPECT_EQ(edited.GetName(), "<Groupe>");
  EXPECT_EQ(edited.GetVariable(), "CLIENT");
  EXPECT_EQ(edited.m_relation, 41);
  EXPECT_EQ(orva::BlockText(edited.m_param), "Du");
}

// ---- OK ----------------------------------------------------------------------------------------

TEST_F(ConditionDlgTest, OkWithoutARelationStoresTheEveryRecordRelation) {
  const CCondition edited = Run(StoredTest("GONE", 13, 3), [&](HWND dialog, UserInput& user) {
    // With GONE no variable is selected and the relation list is empty, so OK has no line to read.
    // It then stores relation 1 and an empty variable name in place of 13 and GONE.
    EXPECT_EQ(SendMessage(GetDlgItem(dialog, IDC_RELATION), CB_GETCOUNT), 0);
    user.Click(IDOK);
  });
  EXPECT_EQ(edited.m_relation, 1);
  EXPECT_EQ(edited.GetVariable(), "");
  EXPECT_EQ(edited.m_arrayIndex, 3) << "no variable was selected: the index stays";
}

// An empty choice list reads no value: OK keeps the block as it was, a host's SaveTest clears it.
TEST_F(ConditionDlgTest, AValueThatCannotBeReadIsKeptByOkAndClearedBySaveTest) {
  CCondition start = StoredTest("VIDE", 51);
  // A value other than zero, so that a block left alone can be told from a block that was cleared.
  orva::WriteBlock<LONG>(start.m_param, 7);
  // The same dialog object is run twice. The second run starts from the condition that the first
  // one left, with the 7 still in its block.
  CConditionDlg dialog(&start, m_rubric.get());
  m_driver.Then([&](HWND dialogWindow, UserInput& user) {
    EXPECT_EQ(SelectedLine(GetDlgItem(dialogWindow, IDC_RELATION)), A("Est égal à"));
    EXPECT_EQ(SendMessage(GetDlgItem(dialogWindow, IDC_PARAMCOMBOLIST), CB_GETCOUNT), 0);
    // With no value to read, the dialog reports 0 to a host that asks whether it may move to
    // another condition.
    EXPECT_EQ(dialog.CanChangeSelection(), 0);
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(orva::ReadBlock<LONG>(dialog.GetCondition()->m_param), 7);

  m_driver.Then([&](HWND, UserInput& user) {
    EXPECT_EQ(dialog.SaveTest(), 1);
    // Cancel does not undo SaveTest: the cleared block is already in the dialog's condition, which
    // is what is inspected below.
    user.Click(IDCANCEL);
  });
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  const BYTE zeros[kParamBlockSize] = {};
  // Compares the whole block, not just the LONG, so no old bytes may remain after the first four.
  EXPECT_EQ(std::memcmp(dialog.GetCondition()->m_param, zeros, sizeof zeros), 0);
}

// A host may hand the dialog its own copy, or a part of it, to start again from.
TEST_F(ConditionDlgTest, SetConditionTakesACopyOfTheDialogsOwnCondition) {
  CCondition group = StoredTest("CLIENT", 35, 0, "Dupont");
  group.SetType(CCondition::eGroup);
  group.AddConjCondition(new CCondition(StoredTest("MONTANT", 13)));
  CConditionDlg dialog(&group, m_rubric.get());
  // Source and target are the same object, so the copy has to be complete before the old condition
  // is released.
  dialog.SetCondition(dialog.GetCondition());
  EXPECT_EQ(dialog.GetCondition()->GetConjConditionCount(), 1);
  // The child belongs to the group that is being replaced. Releasing the group first would leave
  // the pointer dangling before MONTANT is read from it.
  dialog.SetCondition(dialog.GetCondition()->m_firstChild);
  EXPECT_EQ(dialog.GetCondition()->GetVariable(), "MONTANT");
  EXPECT_EQ(dialog.GetCondition()->GetConjConditionCount(), 0);
}

// Without a condition the dialog edits a new every-record test, whose name follows its fields.
TEST_F(ConditionDlgTest, WithoutAConditionANewTestNamesItselfFromItsFields) {
  m_driver.Then([](HWND dialog, UserInput& user) {
    // The name of a new test before any choice; it must give way to the composed one as soon as
    // fields are filled in.
    EXPECT_EQ(Text(dialog, IDC_NAME), "<Tous>");
    user.ChooseLine(IDC_VARIABLE, "Client");
    user.ChooseLine(IDC_RELATION, A("Est égal à").c_str());
    user.Type(IDC_PARAMEDIT, "Martin");
    user.Click(IDOK);
  });
  CConditionDlg dialog(nullptr, m_rubric.get());
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetCondition()->GetName(), Ansi("Client Est égal à Martin"));
  EXPECT_EQ(dialog.GetCondition()->m_automaticName, 1);
}

TEST_F(ConditionDlgTest, CancelLeavesTheCallersConditionAlone) {
  CCondition start = StoredTest("CLIENT", 35, 0, "Dupont");
  m_driver.Then([](HWND, UserInput& user) {
    user.Type(IDC_PARAMEDIT, "Durand");
    // Changes the type as well as the value, so both must be shown to stay within the dialog's own
    // copy.
    user.Click(IDC_ISCONJ);
    user.Click(IDCANCEL);
  });
  // Built here rather than by Run, which passes a copy: the checks below need the very object
  // whose address the dialog received.
  CConditionDlg dialog(&start, m_rubric.get());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(start.GetType(), CCondition::eTest);
  EXPECT_EQ(orva::BlockText(start.m_param), "Dupont");
}

}  // namespace
