// The condition tree of the tree filter dialog, driven as a person does: Add on a test and on a
// group, Delete and Backspace, the conjunction marks, drops on every kind of target, label
// edits ended by Enter and by Escape, F2 and F4; and the working tree handed over on OK
// mirrors what the tree showed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "editing/FilterDlg.h"
#include "platform/Dialog.h"
#include "platform/ImageList.h"
#include "resources/ConditionImages.h"
#include "tests/editing/FilterEditorFixture.h"
#include "tests/storage/ConditionTrees.h"

namespace orva::test {
namespace {

using testing::ElementsAre;

// Opens CFilterDlg on a small condition tree, lets a scripted step work the tree control, and
// checks both what the control shows and the condition tree handed over. Run is the common path:
// it queues the step, shows the dialog modally, checks how it ended and returns the resulting tree
// as the caller's own. The starting tree stays with the test and must live until the dialog has
// closed. The parameterised suites repeat a sequence over keys, drop targets and ways to end a
// label edit; the one that shows a dialog twice builds it itself.
class FilterTreeTest : public testing::Test {
 protected:
  // Runs the dialog on `condition`; `step` acts on it and ends it. The working tree handed over
  // on OK, or null.
  std::unique_ptr<CCondition> Run(const CCondition* condition, ScriptedModalDriver::Step step,
                                  INT_PTR expected = IDOK) {
    // The constructor takes a non-const pointer, though the callers keep and free the starting
    // tree themselves. The tree returned below is freed on its own as well, so the two must be
    // different objects.
    CFilterDlg dialog(SampleOrders(), const_cast<CCondition*>(condition), gDefaultRelationsArray);
    m_driver.Then(std::move(step));
    // EXPECT and not ASSERT, as a fatal assertion needs a function that returns void.
    EXPECT_EQ(dialog.DoModal(), expected);
    return std::unique_ptr<CCondition>(dialog.GetCondition());
  }

  EditorEnvironment m_environment;
  ScriptedModalDriver m_driver;
};

TEST_F(FilterTreeTest, AddOnARootTestMakesAGroupOfTheFormerTestAndTheNewCondition) {
  const auto test = MakeTest("Premier", "", 0, kAllRecords);
  std::vector<std::string> shown;
  const auto result = Run(test.get(), [&](HWND, UserInput& user) {
    user.Click(IDC_ADD);
    const TreeReader tree(user);
    shown = tree.Outline();
    // The root was a lone test, so Add has to wrap it: a new group takes its place, the former
    // test becomes child 0 and the new condition child 1, which gets the selection.
    EXPECT_EQ(tree.Selected(), tree.Child(tree.Root(), 1));
    EXPECT_EQ(tree.Image(tree.Root()), orva::kFilterImage);
    // A first child has nothing before it to be joined to, so it shows a mark of its own; the new
    // second child starts as And.
    EXPECT_EQ(tree.Image(tree.Child(tree.Root(), 0)), orva::kFirstConjImage);
    EXPECT_EQ(tree.Image(tree.Child(tree.Root(), 1)), orva::kAndImage);
    user.Click(IDOK);
  });
  const std::string group = AnsiToUtf8(CCondition::DefaultConjString().str());
  EXPECT_THAT(shown, ElementsAre(group, "  Premier", "  <Tous>"));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->GetType(), CCondition::eGroup);
  EXPECT_EQ(ConditionOutline(*result), shown);
}

TEST_F(FilterTreeTest, AddOnATestInAGroupPutsTheNewConditionRightAfterIt) {
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")});
  const auto result = Run(tree.get(), [](HWND, UserInput& user) {
    const TreeReader reader(user);
    // A is selected and not B, because after B an insert behind the selection and one at the end
    // of the group would look alike.
    user.SelectTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    user.Click(IDC_ADD);
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  EXPECT_THAT(ConditionOutline(*result), ElementsAre("R", "  A", "  <Tous>", "  B"));
}

// The parameter is the key to press; 0 stands for a click on the Delete button.
class DeleteOnRoot : public FilterTreeTest, public testing::WithParamInterface<UINT> {};

TEST_P(DeleteOnRoot, DoesNothing) {
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A")});
  const auto result = Run(tree.get(), [](HWND, UserInput& user) {
    const TreeReader reader(user);
    EXPECT_EQ(reader.Selected(), reader.Root());
    // The tree has the focus since the dialog opened (a click on the selected label would
    // begin an edit).
    ASSERT_EQ(GetFocus(), reader.Window());
    if (GetParam()) {
      user.Key(GetParam());
    } else {
      user.Click(IDC_DELETE);
    }
    EXPECT_THAT(reader.Outline(), ElementsAre("R", "  A"));
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  EXPECT_THAT(ConditionOutline(*result), ElementsAre("R", "  A"));
}

INSTANTIATE_TEST_SUITE_P(ButtonDeleteAndBackspace, DeleteOnRoot, testing::Values(0u, VK_DELETE, VK_BACK));

class DeleteKey : public FilterTreeTest, public testing::WithParamInterface<UINT> {};

TEST_P(DeleteKey, OnAFirstChildMovesTheEmptyImageToTheNextOne) {
  const auto tree = MakeGroup("R", CCondition::eOr, {Named("A"), Named("B"), Named("C")});
  const auto result = Run(tree.get(), [](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    EXPECT_EQ(reader.Image(reader.Child(reader.Root(), 1)), orva::kOrImage);
    // Deletes A from [A, B, C], joined by Or. B loses its Or mark because it is now first, while C
    // keeps its own.
    user.Key(GetParam());
    EXPECT_THAT(reader.Outline(), ElementsAre("R", "  B", "  C"));
    EXPECT_EQ(reader.Image(reader.Child(reader.Root(), 0)), orva::kFirstConjImage);
    EXPECT_EQ(reader.Image(reader.Child(reader.Root(), 1)), orva::kOrImage);
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  EXPECT_THAT(ConditionOutline(*result), ElementsAre("R", "  B", "  C"));
}

TEST_P(DeleteKey, OnTheLastChildCollapsesItsGroup) {
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A"), MakeGroup("G", 0, {Named("B")}).release()});
  const auto result = Run(tree.get(), [](HWND, UserInput& user) {
    const TreeReader reader(user);
    const HTREEITEM group = reader.Child(reader.Root(), 1);
    user.ClickTreeItem(IDC_FILTERTREE, group, ItemPart::kButton);
    // G has to be open first, otherwise the check that it is collapsed afterwards would hold
    // without the delete doing anything.
    ASSERT_TRUE(reader.Expanded(group));
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(group));
    user.Key(GetParam());
    EXPECT_EQ(reader.ChildCount(group), 0);
    EXPECT_FALSE(reader.Expanded(group));
    // With B gone the selection falls back to its parent; the empty group stays in the tree and OK
    // accepts it.
    EXPECT_EQ(reader.Selected(), group);
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  EXPECT_THAT(ConditionOutline(*result), ElementsAre("R", "  A", "  G"));
}

INSTANTIATE_TEST_SUITE_P(DeleteAndBackspace, DeleteKey, testing::Values(VK_DELETE, VK_BACK));

TEST_F(FilterTreeTest, AClickOnTheMarkOfAFirstChildDoesNothingAndOnAnotherChildTogglesIt) {
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")});
  const auto result = Run(tree.get(), [](HWND, UserInput& user) {
    const TreeReader reader(user);
    const HTREEITEM first = reader.Child(reader.Root(), 0);
    const HTREEITEM second = reader.Child(reader.Root(), 1);
    user.ClickTreeItem(IDC_FILTERTREE, first, ItemPart::kIcon);
    EXPECT_EQ(reader.Image(first), orva::kFirstConjImage);
    // B goes from And to Or here; the next two clicks take it to And and back to Or, and the click
    // on the label leaves it there.
    user.ClickTreeItem(IDC_FILTERTREE, second, ItemPart::kIcon);
    EXPECT_EQ(reader.Image(second), orva::kOrImage);
    user.ClickTreeItem(IDC_FILTERTREE, second, ItemPart::kIcon);
    user.ClickTreeItem(IDC_FILTERTREE, second, ItemPart::kIcon);
    EXPECT_EQ(reader.Image(second), orva::kOrImage);
    user.ClickTreeItem(IDC_FILTERTREE, second, ItemPart::kLabel);
    EXPECT_EQ(reader.Image(second), orva::kOrImage);
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->m_firstChild->m_conj, CCondition::eAnd);
  EXPECT_EQ(result->m_firstChild->m_next->m_conj, CCondition::eOr);
}

TEST_F(FilterTreeTest, F4TogglesTheSelectedConditionsConjunctionExceptOnAFirstChild) {
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")});
  const auto result = Run(tree.get(), [](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    user.Key(VK_F4);
    EXPECT_EQ(reader.Image(reader.Child(reader.Root(), 0)), orva::kFirstConjImage);
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1));
    user.Key(VK_F4);
    EXPECT_EQ(reader.Image(reader.Child(reader.Root(), 1)), orva::kOrImage);
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  // The key pressed on A must leave the condition alone too, not just its image.
  EXPECT_EQ(result->m_firstChild->m_conj, CCondition::eAnd);
  EXPECT_EQ(result->m_firstChild->m_next->m_conj, CCondition::eOr);
}

// The tree every drop starts from: R [A, G (expanded) [B], H (collapsed) [C], D].
std::unique_ptr<CCondition> DropTree() {
  // The subgroups are released into R, which ends up owning the whole tree. Child positions are A
  // 0, G 1, H 2 and D 3, which the drop paths below use.
  return MakeGroup("R", CCondition::eAnd,
                   {Named("A"), MakeGroup("G", 0, {Named("B")}).release(), MakeGroup("H", 0, {Named("C")}).release(),
                    Named("D")});
}

struct DropCase {
  const char* name;
  // Paths of the dragged and the target item: child positions from the root.
  std::vector<int> dragged;
  // Both paths are resolved before the drag: {1, 0} is B, the first child of G, and {} is the root
  // itself.
  std::vector<int> target;
  std::vector<std::string> outline;
};

// An open group takes the dropped item as its first child; a closed group or a test gets it as its
// next sibling. Dragging {0} onto {2} puts A after H, so the order becomes G, H, A, D. {1, 0} onto
// {3} moves B up a level and leaves G empty. The last three cases must leave the tree alone; G
// moved under its own child B would be cut off from the root.
const DropCase kDropCases[] = {
    {"OnAnExpandedGroupGoesFirstInIt", {3}, {1}, {"R", "  A", "  G", "    D", "    B", "  H", "    C"}},
    {"OnACollapsedGroupGoesRightAfterIt", {0}, {2}, {"R", "  G", "    B", "  H", "    C", "  A", "  D"}},
    {"OnATestGoesRightAfterIt", {0}, {3}, {"R", "  G", "    B", "  H", "    C", "  D", "  A"}},
    {"OnTheExpandedRootGoesFirstInIt", {3}, {}, {"R", "  D", "  A", "  G", "    B", "  H", "    C"}},
    {"FromAGroupToTheRootLevel", {1, 0}, {3}, {"R", "  A", "  G", "  H", "    C", "  D", "  B"}},
    {"OnItselfChangesNothing", {0}, {0}, {"R", "  A", "  G", "    B", "  H", "    C", "  D"}},
    {"OfTheRootChangesNothing", {}, {3}, {"R", "  A", "  G", "    B", "  H", "    C", "  D"}},
    {"IntoItsOwnSubTreeChangesNothing", {1}, {1, 0}, {"R", "  A", "  G", "    B", "  H", "    C", "  D"}},
};

class Drop : public FilterTreeTest, public testing::WithParamInterface<DropCase> {};

HTREEITEM ItemAt(const TreeReader& reader, const std::vector<int>& path) {
  HTREEITEM item = reader.Root();
  for (int position : path) item = reader.Child(item, position);
  return item;
}

TEST_P(Drop, MovesTheConditionAsTheTreeShowsIt) {
  const auto tree = DropTree();
  std::vector<std::string> shown;
  const auto result = Run(tree.get(), [&](HWND, UserInput& user) {
    const TreeReader reader(user);
    // Opens G and leaves H closed, since the expected outlines depend on that state; the two
    // assertions confirm it before the drag.
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1), ItemPart::kButton);
    ASSERT_TRUE(reader.Expanded(reader.Child(reader.Root(), 1)));
    ASSERT_FALSE(reader.Expanded(reader.Child(reader.Root(), 2)));
    user.DragTreeItem(IDC_FILTERTREE, ItemAt(reader, GetParam().dragged), ItemAt(reader, GetParam().target));
    shown = reader.Outline();
    // The capture, the drag image and the drop highlight must be gone after refused drops as well
    // as accepted ones.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetDragImageState().list, nullptr);
    EXPECT_EQ(SendMessage(reader.Window(), TVM_GETNEXTITEM, TVGN_DROPHILITE), 0);
    user.Click(IDOK);
  });
  EXPECT_EQ(shown, GetParam().outline);
  ASSERT_TRUE(result);
  // Held against the same outline as the control, so a move made in one and not in the other
  // fails.
  EXPECT_EQ(ConditionOutline(*result), GetParam().outline);
}

INSTANTIATE_TEST_SUITE_P(Targets, Drop, testing::ValuesIn(kDropCases),
                         [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(FilterTreeTest, ADropMovesTheMarksWithThePositions) {
  const auto tree = DropTree();
  const auto result = Run(tree.get(), [](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.ClickTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 1), ItemPart::kButton);
    user.DragTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 3), reader.Child(reader.Root(), 1));
    const HTREEITEM group = reader.Child(reader.Root(), 1);
    // D lands in front of B in the open group G. The marks belong to the positions, so D shows the
    // first-child mark and B, no longer first, shows And.
    EXPECT_EQ(reader.Image(reader.Child(group, 0)), orva::kFirstConjImage);
    EXPECT_EQ(reader.Image(reader.Child(group, 1)), orva::kAndImage);
    EXPECT_EQ(reader.Text(reader.Selected()), "D");
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
}

TEST_F(FilterTreeTest, ADragReleasedOverNoItemChangesNothingAndReleasesTheDragImage) {
  const auto tree = DropTree();
  const auto result = Run(tree.get(), [](HWND dialog, UserInput& user) {
    const TreeReader reader(user);
    user.BeginDragTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    // The dialog takes the capture, not the tree, so the mouse messages of the drag go to the
    // dialog wherever the pointer is.
    EXPECT_EQ(GetCapture(), dialog);
    EXPECT_NE(GetDragImageState().list, nullptr);
    RECT client{};
    GetClientRect(reader.Window(), &client);
    // Two pixels above the lower edge. With G and H closed the tree shows five rows, R, A, G, H
    // and D, and this point is to lie under the last one.
    const POINT below{10, client.bottom - 2};
    user.MouseMove(reader.Window(), below);
    user.MouseUp(reader.Window(), below);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetDragImageState().list, nullptr);
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  EXPECT_THAT(ConditionOutline(*result), ElementsAre("R", "  A", "  G", "    B", "  H", "    C", "  D"));
}

// A key that ends the dialog while a drag runs ends the drag too: the window loses the capture.
// The dialog run again drags as before.
struct DragEndedByTheDialogCase {
  const char* name;
  UINT key;
  INT_PTR result;
};

const DragEndedByTheDialogCase kDragEndedByTheDialog[] = {
    {"Escape", VK_ESCAPE, IDCANCEL},
    {"Enter", VK_RETURN, IDOK},
};

class DragEndedByTheDialog : public FilterTreeTest, public testing::WithParamInterface<DragEndedByTheDialogCase> {};

TEST_P(DragEndedByTheDialog, ReleasesTheDragImageAndTheNextRunDragsAgain) {
  const auto tree = DropTree();
  // Run is not used because the same dialog object has to be shown twice, which reveals drag state
  // that survives the first run.
  CFilterDlg dialog(SampleOrders(), tree.get());
  m_driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.BeginDragTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0));
    // Moves over D so that a drop highlight is set; the key then closes the dialog in the middle
    // of the drag, with no button release.
    user.MouseMove(reader.Window(), user.TreeItemPoint(IDC_FILTERTREE, reader.Child(reader.Root(), 3)));
    ASSERT_NE(SendMessage(reader.Window(), TVM_GETNEXTITEM, TVGN_DROPHILITE), 0);
    user.Key(GetParam().key);
  });
  ASSERT_EQ(dialog.DoModal(), GetParam().result);
  EXPECT_EQ(GetDragImageState().list, nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  // Takes ownership of what the first run handed over, if anything, before SetCondition gives the
  // dialog its next tree.
  const std::unique_ptr<CCondition> taken(dialog.GetCondition());
  // Both cases start the second run from the test's own tree, so one expected outline fits Escape
  // and Enter.
  dialog.SetCondition(tree.get());

  m_driver.Then([](HWND, UserInput& user) {
    const TreeReader reader(user);
    user.DragTreeItem(IDC_FILTERTREE, reader.Child(reader.Root(), 0), reader.Child(reader.Root(), 3));
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(dialog.GetCondition());
  ASSERT_TRUE(result);
  EXPECT_THAT(ConditionOutline(*result), ElementsAre("R", "  G", "    B", "  H", "    C", "  D", "  A"));
}

INSTANTIATE_TEST_SUITE_P(Keys, DragEndedByTheDialog, testing::ValuesIn(kDragEndedByTheDialog),
                         [](const testing::TestParamInfo<DragEndedByTheDialogCase>& info) {
                           return std::string(info.param.name);
                         });

struct LabelEditCase {
  const char* name;
  // False starts the edit with the Rename button instead.
  bool byF2;
  LabelEditEnd end;
  const char* shown;
};

const LabelEditCase kLabelEditCases[] = {
    {"RenameButtonThenEnterKeepsTheText", false, LabelEditEnd::kKeep, "Nouveau nom"},
    {"RenameButtonThenEscapeDiscardsIt", false, LabelEditEnd::kCancel, "A"},
    {"F2ThenEnterKeepsTheText", true, LabelEditEnd::kKeep, "Nouveau nom"},
    {"F2ThenEscapeDiscardsIt", true, LabelEditEnd::kCancel, "A"},
};

class LabelEdit : public FilterTreeTest, public testing::WithParamInterface<LabelEditCase> {};

TEST_P(LabelEdit, EndsWithoutClosingTheDialogAndTheNextEditWorksToo) {
  const auto tree = MakeGroup("R", CCondition::eAnd, {Named("A"), Named("B")});
  const auto result = Run(tree.get(), [](HWND dialog, UserInput& user) {
    const TreeReader reader(user);
    // Round 0 edits A and round 1 edits B the same way, so a first edit that left something behind
    // would show in the second.
    for (int round = 0; round < 2; ++round) {
      const HTREEITEM item = reader.Child(reader.Root(), round);
      user.ClickTreeItem(IDC_FILTERTREE, item);
      if (GetParam().byF2) user.Key(VK_F2);
      else user.Click(IDC_RENAME);
      ASSERT_NE(SendMessage(reader.Window(), TVM_GETEDITCONTROL), 0);
      user.EditLabel("Nouveau nom", GetParam().end);
      // Enter and Escape are also the dialog's keys for OK and Cancel, so the label edit has to
      // consume them.
      EXPECT_FALSE(IsDialogEnded(dialog));
      EXPECT_EQ(SendMessage(reader.Window(), TVM_GETEDITCONTROL), 0);
    }
    // B follows the same rule as A: with kKeep both labels read Nouveau nom, with kCancel they
    // stay A and B.
    const std::string kept = GetParam().end == LabelEditEnd::kKeep ? "Nouveau nom" : "B";
    EXPECT_THAT(reader.Outline(), ElementsAre("R", std::string("  ") + GetParam().shown, "  " + kept));
    user.Click(IDOK);
  });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->m_firstChild->GetName().str(), GetParam().shown);
  // Named gives A a manual name, and neither a kept nor a discarded edit may turn it into an
  // automatic one.
  EXPECT_EQ(result->m_firstChild->m_automaticName, 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, LabelEdit, testing::ValuesIn(kLabelEditCases),
                         [](const testing::TestParamInfo<LabelEditCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
