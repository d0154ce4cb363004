// The simple filter dialog as a person uses it: a condition edited in the condition dialog
// through Modify... or a double click, the names the items show afterwards, a group turned into
// a test or a test into a group, the mark that a double click toggles, captions, and OK.
#include "editing/SimpleFilterDlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "relations/LibraryStrings.h"
#include "relations/ParamBlock.h"
#include "resources/ConditionImages.h"
#include "resources/ResourceIds.h"
#include "tests/editing/EditingFixture.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {

using orva::UserInput;
using orva::test::Ansi;
using orva::test::EditingTest;
using orva::test::ScriptedModalDriver;
using orva::test::TreeReader;
using testing::ElementsAre;

// An automatically named test, named as a stored filter carries it.
CCondition* NamedTest(DRubric* rubric, const char* variable, WORD relation, const char* text) {
  // The variable, relation and value are set before FormatAutomaticName, because the name is built
  // from them: "CLIENT", 35 and "Dupont" show in the tree as "Client Est égal à Dupont". SetName
  // with an empty text and 1 marks the name as automatic beforehand.
  auto* condition = new CCondition;
  condition->SetName("", 1);
  condition->SetVariable(variable);
  condition->m_relation = relation;
  orva::WriteBlockText(condition->m_param, text);
  condition->FormatAutomaticName(rubric, gDefaultRelationsArray);
  return condition;
}

// Steps are queued on m_driver before Run is called, because DoModal does not return until the
// dialog ends. They are used in the order the windows open: the first step drives the filter
// dialog, and the next one drives the condition dialog which that step opens.
class SimpleFilterDlgTest : public EditingTest {
 protected:
  // Runs the dialog on `start` with the queued steps; the tree it hands over after OK (owned).
  std::unique_ptr<CCondition> Run(CCondition start, INT_PTR expected = IDOK) {
    // `start` is this call's own copy and goes away with the dialog on return. The callers go on
    // using the tree from GetCondition after that, and the unique_ptr deletes it. After Cancel the
    // pointer is null.
    CSimpleFilterDlg dialog(m_rubric.get(), &start);
    EXPECT_EQ(dialog.DoModal(), expected);
    return std::unique_ptr<CCondition>(dialog.GetCondition());
  }

  // A group of two tests on the client: "Dupont" and "Durand", joined by "and".
  CCondition TwoClients() const {
    // The group is named before it has children and shows as "<Groupe>". No join is set on either
    // test: "and" is what a new condition starts with, as the mark test below confirms with
    // kAndImage.
    CCondition group;
    group.SetType(CCondition::eGroup);
    group.SetName("", 1);
    group.FormatAutomaticName(m_rubric.get(), gDefaultRelationsArray);
    group.AddConjCondition(NamedTest(m_rubric.get(), "CLIENT", 35, "Dupont"));
    group.AddConjCondition(NamedTest(m_rubric.get(), "CLIENT", 35, "Durand"));
    return group;
  }

  ScriptedModalDriver m_driver;
};

// The caption's string can come from a host's module ahead of the library's: whatever it holds
// stays text, and only its "%s" takes the table's name.
TEST_F(SimpleFilterDlgTest, AHostsCaptionStringIsFilledInNeverUsedAsAFormat) {
  // The library's module is taken out of the chain and added again after the host's, so that the
  // host's string is found first. Both "%s" become the table's name, while "%n", "%x" and "%d"
  // stay as typed: "%n%s%x %s %d" gives "%nCommandes%x Commandes %d".
  orva::ResourceModule host("caption-host");  // leaves the chain when it goes
  host.AddString(kLangFrench, IDS_FILTERTITLE, "%n%s%x %s %d");
  orva::RemoveFromResourceChain(orva::LibraryModule());
  orva::AddToResourceChain(host);
  orva::AddToResourceChain(orva::LibraryModule());
  m_driver.Then([](HWND, UserInput& user) { user.Click(IDCANCEL); });
  Run(TwoClients(), IDCANCEL);
  EXPECT_EQ(m_driver.WindowsRun(), (std::vector<std::string>{"%nCommandes%x Commandes %d"}));
}

TEST_F(SimpleFilterDlgTest, ModifyEditsTheSelectedTestInTheConditionDialog) {
  // This step stays inside Click(IDC_MODIFY) while the second step fills in and closes the
  // condition dialog. When the click returns, the outline already carries the edited name.
  m_driver.Then([](HWND, UserInput& user) {
    TreeReader tree(user);
    EXPECT_THAT(tree.Outline(), ElementsAre("<Groupe>", "  Client Est égal à Dupont", "  Client Est égal à Durand"));
    user.SelectTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 1));
    user.Click(IDC_MODIFY);
    EXPECT_THAT(tree.Outline(), ElementsAre("<Groupe>", "  Client Est égal à Dupont", "  Montant[3] Est supérieur à 500"));
    user.Click(IDOK);
  });
  m_driver.Then([](HWND, UserInput& user) {
    EXPECT_EQ(orva::test::ShownText(user, IDC_NAME), "Client Est égal à Durand");
    user.ChooseLine(IDC_VARIABLE, "Montant");
    user.ChooseLine(IDC_RELATION, Ansi("Est supérieur à"));
    // The index starts at 0, so three steps up make it 3, which the automatic name then shows as
    // "Montant[3]".
    for (int step = 0; step < 3; ++step) user.Step(IDC_INDEXSPIN, orva::StepArrow::kUp);
    user.Type(IDC_PARAMEDIT, "500");
    user.Click(IDOK);
  });
  const auto edited = Run(TwoClients());
  ASSERT_TRUE(edited);
  EXPECT_EQ(m_driver.WindowsRun(), (std::vector<std::string>{"Filtre sur la table Commandes", "Condition"}));

  CCondition& group = *edited;
  // The second test moves from "and" to "or", which changes the tree after the dialog has handed
  // it over. PreProcess therefore runs again below, before the first Match.
  group.m_firstChild->m_next->SetToNextConj();  // "or": either test is enough
  // Each record settles one side of the "or". Martin with 600 fails the client test but passes 600
  // > 500; Dupont with 100 passes only the client test. Durand with 100 fails both, which also
  // shows that the former Durand test is gone. The amounts sit at index 3 because the edited test
  // reads that element.
  const auto amount = orva::test::MakeRecord(*m_rubric, {{"CLIENT", 0, "Martin"}, {"MONTANT", 3, "600"}});
  const auto client = orva::test::MakeRecord(*m_rubric, {{"CLIENT", 0, "Dupont"}, {"MONTANT", 3, "100"}});
  const auto neither = orva::test::MakeRecord(*m_rubric, {{"CLIENT", 0, "Durand"}, {"MONTANT", 3, "100"}});
  group.PreProcess(m_rubric.get(), gDefaultRelationsArray);
  EXPECT_EQ(group.Match(amount.data()), 1);
  EXPECT_EQ(group.Match(client.data()), 1);
  EXPECT_EQ(group.Match(neither.data()), 0);
}

// A name typed in the condition dialog is stored and shown, though it is not automatic.
TEST_F(SimpleFilterDlgTest, TheItemShowsAManualNameTypedInTheConditionDialog) {
  // The item is read right after Modify returns, before OK, so the new name has to reach the tree
  // as soon as the condition dialog closes.
  m_driver.Then([](HWND, UserInput& user) {
    TreeReader tree(user);
    user.SelectTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 0));
    user.Click(IDC_MODIFY);
    EXPECT_EQ(tree.Text(tree.Child(tree.Root(), 0)), "Les Dupont");
    user.Click(IDOK);
  });
  m_driver.Then([](HWND, UserInput& user) {
    user.Type(IDC_NAME, "Les Dupont");
    user.Click(IDOK);
  });
  const auto edited = Run(TwoClients());
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->m_firstChild->GetName(), "Les Dupont");
  // TwoClients gave this test an automatic name; typing in the name field is what clears the flag.
  EXPECT_EQ(edited->m_firstChild->m_automaticName, 0);
}

// One way through the change from group to test: the answer to the question it raises, the button
// that ends the condition dialog, and the tree expected afterwards.
struct SimpleTypeChangeCase {
  const char* name;
  int answer;
  INT_PTR conditionDialogEnd;
  std::vector<std::string> outline;
  // Also decides the expected type: 0 means the root has become a test, any other count that it is
  // still a group.
  int children;
};

// The last row answers Yes and then cancels the condition dialog: agreeing to lose the
// sub-conditions must not touch the tree until that dialog is closed with OK.
const SimpleTypeChangeCase kSimpleTypeChanges[] = {
    {"YesMakesATestWithoutSubConditions", IDYES, IDOK, {"Client Est égal à"}, 0},
    {"NoKeepsTheGroup", IDNO, IDOK, {"<Groupe>", "  Client Est égal à Dupont", "  Client Est égal à Durand"}, 2},
    {"CancelKeepsEverything", IDYES, IDCANCEL, {"<Groupe>", "  Client Est égal à Dupont", "  Client Est égal à Durand"},
     2},
};

class SimpleTypeChangeTest : public SimpleFilterDlgTest, public testing::WithParamInterface<SimpleTypeChangeCase> {};

TEST_P(SimpleTypeChangeTest, AGroupTurnedIntoATestInTheConditionDialog) {
  const SimpleTypeChangeCase& c = GetParam();
  m_driver.Then([&](HWND, UserInput& user) {
    TreeReader tree(user);
    // The root is a group with children, so this double click must open the condition dialog
    // rather than fold the branch.
    user.DoubleClickTreeItem(IDC_FILTERTREE, tree.Root());
    EXPECT_THAT(tree.Outline(), testing::ElementsAreArray(c.outline));
    user.Click(IDOK);
  });
  m_driver.Answer(c.answer);
  m_driver.Then([&](HWND, UserInput& user) {
    // The same input runs for all three rows. After No, the variable and relation chosen here must
    // not show in the group's name, which stays "<Groupe>".
    user.Click(IDC_ISTEST);
    user.ChooseLine(IDC_VARIABLE, "Client");
    user.ChooseLine(IDC_RELATION, Ansi("Est égal à"));
    user.Click(c.conditionDialogEnd);
  });
  const auto edited = Run(TwoClients());
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->GetConjConditionCount(), c.children);
  EXPECT_EQ(edited->GetType(), c.children ? CCondition::eGroup : CCondition::eTest);
}

// The row's name becomes the end of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, SimpleTypeChangeTest, testing::ValuesIn(kSimpleTypeChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// The type changes and the automatic name follows it to "<Groupe>", but the variable and the value
// stay in the condition. A group can therefore carry fields left from its time as a test, so their
// presence does not tell the type.
TEST_F(SimpleFilterDlgTest, ATestTurnedIntoAGroupKeepsItsFieldsAndHasNoSubConditions) {
  m_driver.Then([](HWND, UserInput& user) {
    TreeReader tree(user);
    user.SelectTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 0));
    user.Click(IDC_MODIFY);
    EXPECT_THAT(tree.Outline(), ElementsAre("<Groupe>", "  <Groupe>", "  Client Est égal à Durand"));
    user.Click(IDOK);
  });
  m_driver.Then([](HWND, UserInput& user) {
    user.Click(IDC_ISCONJ);
    user.Click(IDOK);
  });
  const auto edited = Run(TwoClients());
  ASSERT_TRUE(edited);
  const CCondition& former = *edited->m_firstChild;
  EXPECT_EQ(former.GetType(), CCondition::eGroup);
  EXPECT_EQ(former.m_firstChild, nullptr);
  EXPECT_EQ(former.GetVariable(), "CLIENT");
  EXPECT_EQ(orva::BlockText(former.m_param), "Dupont");
}

// The first click of a double click on the mark toggles it; no condition dialog opens.
TEST_F(SimpleFilterDlgTest, ADoubleClickOnTheMarkTogglesItAndOpensNothing) {
  // The mark goes from "and" to "or" with the double click, back to "and" with the first F4 and to
  // "or" with the second, which is the eOr read at the end. If both clicks of the double click
  // toggled, the mark would be back at "and" after it.
  m_driver.Then([](HWND, UserInput& user) {
    TreeReader tree(user);
    const HTREEITEM second = tree.Child(tree.Root(), 1);
    EXPECT_EQ(tree.Image(second), orva::kAndImage);
    user.DoubleClickTreeItem(IDC_FILTERTREE, second, orva::ItemPart::kIcon);
    EXPECT_EQ(tree.Image(second), orva::kOrImage);
    user.SelectTreeItem(IDC_FILTERTREE, second);
    user.Key(VK_F4);
    EXPECT_EQ(tree.Image(second), orva::kAndImage);
    user.Key(VK_F4);
    EXPECT_TRUE(tree.Expanded(tree.Root()));
    user.DoubleClickTreeItem(IDC_FILTERTREE, tree.Root());
    EXPECT_TRUE(tree.Expanded(tree.Root())) << "the double click opened the dialog instead of collapsing";
    user.Click(IDOK);
  });
  // Serves the condition dialog opened by the double click on the root. With the filter dialog
  // that makes two windows; one opened from the mark would be a third.
  m_driver.Then([](HWND, UserInput& user) { user.Click(IDCANCEL); });
  const auto edited = Run(TwoClients());
  ASSERT_TRUE(edited);
  EXPECT_EQ(m_driver.WindowsRun().size(), 2u);
  EXPECT_EQ(edited->m_firstChild->m_next->m_conj, CCondition::eOr);
}

TEST_F(SimpleFilterDlgTest, TheSelectedItemEnablesTheButtonsAndTheRootCannotBeDeleted) {
  m_driver.Then([](HWND, UserInput& user) {
    TreeReader tree(user);
    // Nothing has been selected by the step yet: the buttons already stand as they do for the
    // root, with Delete disabled.
    for (int id : {IDC_ADD, IDC_RENAME, IDC_MODIFY}) EXPECT_TRUE(orva::test::IsEnabled(user, id)) << id;
    EXPECT_FALSE(orva::test::IsEnabled(user, IDC_DELETE));
    user.SelectTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 0));
    EXPECT_TRUE(orva::test::IsEnabled(user, IDC_DELETE));
    user.Click(IDC_DELETE);
    EXPECT_THAT(tree.Outline(), ElementsAre("<Groupe>", "  Client Est égal à Durand"));
    user.Click(IDOK);
  });
  const auto edited = Run(TwoClients());
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->GetConjConditionCount(), 1);
}

// OK closes even on a test without a relation: nothing of its fields is read here.
TEST_F(SimpleFilterDlgTest, OkAlwaysClosesAndHandsTheTreeOverPreProcessed) {
  m_driver.Then([](HWND, UserInput& user) {
    TreeReader tree(user);
    // With a test selected, Add puts the new condition beside it and not below it, so the root's
    // count goes from 2 to 3.
    user.SelectTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 1));
    user.Click(IDC_ADD);
    EXPECT_EQ(tree.ChildCount(tree.Root()), 3);
    user.Click(IDOK);
  });
  auto edited = Run(TwoClients());
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->GetConjConditionCount(), 3);
  const auto dupont = orva::test::MakeRecord(*m_rubric, {{"CLIENT", 0, "Dupont"}});
  // Match is called without PreProcess here, relying on the dialog having done it on OK. The tests
  // are joined by "and": Dupont passes the first and fails the second, so the result is 0.
  EXPECT_EQ(edited->Match(dupont.data()), 0) << "pre-processed: Dupont is not Durand";
}

// The condition Add makes is the every-record test, named so at once, as the tree filter
// editor's fields show it: not a nameless test that no record passes.
TEST_F(SimpleFilterDlgTest, AddMakesAnEveryRecordTestThatShowsItsName) {
  m_driver.Then([](HWND, UserInput& user) {
    TreeReader tree(user);
    user.SelectTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 1));
    user.Click(IDC_ADD);
    EXPECT_EQ(tree.Text(tree.Selected()), "<Tous>");
    // The items are Dupont, Durand and the new test. Deleting position 1 and then position 0
    // leaves the new test alone, so the match on Martin below can only come from it.
    user.SelectTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 1));
    user.Click(IDC_DELETE);
    user.SelectTreeItem(IDC_FILTERTREE, tree.Child(tree.Root(), 0));
    user.Click(IDC_DELETE);
    EXPECT_THAT(tree.Outline(), ElementsAre("<Groupe>", "  <Tous>"));
    user.Click(IDOK);
  });
  const auto edited = Run(TwoClients());
  ASSERT_TRUE(edited);
  const auto anyone = orva::test::MakeRecord(*m_rubric, {{"CLIENT", 0, "Martin"}});
  EXPECT_EQ(edited->Match(anyone.data()), 1);
}

TEST_F(SimpleFilterDlgTest, CancelHandsNothingOver) {
  // GetCondition yields null after Cancel, so the pointer Run returns is empty and the caller's
  // own condition remains the valid one.
  m_driver.Then([](HWND, UserInput& user) { user.Click(IDCANCEL); });
  EXPECT_FALSE(Run(TwoClients(), IDCANCEL));
}

class SimpleCaptionTest : public SimpleFilterDlgTest,
                          public testing::WithParamInterface<orva::test::FilterCaptionCase> {};

TEST_P(SimpleCaptionTest, TheCaptionIsTheTitleElseTheRubricElseTheTemplates) {
  const orva::test::FilterCaptionCase& c = GetParam();
  // The language is set before the dialog is built, so that the caption is composed from that
  // language's strings.
  UseLanguage(c.language);
  m_driver.Then([](HWND, UserInput& user) { user.Click(IDCANCEL); });
  CCondition condition;
  // The dialog is built here and not through Run, because some rows need a null rubric and the
  // title has to be set before DoModal.
  CSimpleFilterDlg dialog(c.withRubric ? m_rubric.get() : nullptr, &condition);
  CString title(c.title);
  dialog.SetTitle(title);
  CString copied;
  dialog.GetTitle(copied);
  EXPECT_EQ(copied, c.title);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_THAT(m_driver.WindowsRun(), ElementsAre(Ansi(c.caption).str()));
}

INSTANTIATE_TEST_SUITE_P(Captions, SimpleCaptionTest, testing::ValuesIn(orva::test::kFilterCaptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
