// What a screen reader reads of the view, through Qt's own accessibility queries: every control
// of every dialog template in both languages with the role, name, states and value that the
// template and the layer give it, the items of trees, lists and tab strips, and what they
// state after the focus, a check, a line or a caption changes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include "apps/demo/DemoSample.h"
#include "editing/ConditionDlg.h"
#include "editing/FilterDlg.h"
#include "editing/FilterPage.h"
#include "filterlist/FilterListDlg.h"
#include "filterlist/FilterListPage.h"
#include "platform/Button.h"
#include "platform/Dialog.h"
#include "platform/PropertySheet.h"
#include "platform/Resources.h"
#include "platform/TreeView.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/qt/QtView.h"
#include "resources/ResourceIds.h"
#include "storage/FilterXMLStorage.h"
#include "tests/qt/AccessibleExpectations.h"
#include "tests/qt/ViewTestHelpers.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {
namespace {

// The buffer starts zeroed and its full size is passed on, so a window without text gives an empty
// string and a text longer than 511 characters comes back cut.
std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowText(window, text, int(sizeof text));
  return text;
}

// Holds no gtest base of its own, so that each test class can join it to a TestWithParam of a
// different parameter type. The deriving classes call Open after setting the language and before
// making a window, and Close last.
class AccessibleFixture {
 protected:
  void Open() {
    m_view = std::make_unique<qt::CQtView>();
  }
  // The view goes first, then the language returns to French, for it is set through a free
  // function and would otherwise carry over from a Swiss German case into the next test.
  void Close() {
    m_view.reset();
    SetUILanguage(kLangFrench);
  }
  // Gives null when the view has no widget for the window. Qt keeps the interface it returns and
  // hands out the same one for the same widget, so callers must not delete it, and the tests can
  // compare these pointers.
  QAccessibleInterface* Interface(HWND window) const {
    QWidget* widget = m_view->WidgetOf(window);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  }
  std::unique_ptr<qt::CQtView> m_view;
};

// One run of the template tests: which template, and the language it is looked up in.
struct STemplateCase {
  UINT id;
  LANGID language;
};

// Builds each template with a plain CDialog, not with the library's own dialog classes, so that no
// set-up code of theirs alters a control before it is compared with its template.
class AccessibleTemplateTest : public testing::TestWithParam<STemplateCase>, public AccessibleFixture {
 protected:
  void SetUp() override {
    // The lookup below takes an id alone, so the language has to be set before it and before the
    // dialog is created.
    SetUILanguage(GetParam().language);
    Open();
    m_template = FindResourceDialogTemplate(GetParam().id);
    // A fatal failure here makes gtest skip the test body, but TearDown still runs.
    ASSERT_NE(m_template, nullptr);
    // A page template is made inside a dialog, as a sheet holds its pages.
    if (m_template->style & WS_CHILD) {
      // The host has to exist before the page, since it is passed as the page's parent.
      ASSERT_TRUE(m_host.Create(IDD_CONDITION));
      ASSERT_TRUE(m_dialog.Create(GetParam().id, &m_host));
    } else {
      ASSERT_TRUE(m_dialog.Create(GetParam().id));
    }
  }
  // Undoes SetUp backwards: the page before the host that is its parent, and both before the view
  // that shows them. The host has a handle only when the template was a child one, hence the
  // check.
  void TearDown() override {
    m_dialog.DestroyWindow();
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    Close();
  }
  // Collects the direct children in sibling order. The tests pair them with the template's items
  // by index, so this order has to be the order of the items.
  std::vector<HWND> Children() const {
    std::vector<HWND> children;
    for (HWND child = GetWindow(m_dialog.GetSafeHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      children.push_back(child);
    return children;
  }

  const DialogTemplate* m_template = nullptr;
  CDialog m_host;
  CDialog m_dialog;
};

// Takes the fixed facts (role, name, style bits) from the template and the changeable ones (focus,
// check, text) from the window itself, so that a wrong answer of the interface cannot hide behind
// the same wrong answer on the other side.
TEST_P(AccessibleTemplateTest, EveryControlHasTheRoleNameStatesAndValueOfItsTemplate) {
  QAccessibleInterface* dialog = Interface(m_dialog.GetSafeHwnd());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->role(), (m_template->style & WS_CHILD) ? QAccessible::PropertyPage : QAccessible::Dialog);
  EXPECT_EQ(dialog->text(QAccessible::Name).toStdString(), qt::ToQt(Stripped(m_template->caption).c_str()).toStdString());
  const std::vector<HWND> children = Children();
  // Both counts are asserted, not just expected, because the loop uses one index for the windows,
  // the template's items and the interface's children; a shorter list would be read past its end.
  ASSERT_EQ(children.size(), m_template->items.size());
  ASSERT_EQ(dialog->childCount(), int(children.size()));
  for (std::size_t index = 0; index < children.size(); ++index) {
    const DialogItemTemplate& item = m_template->items[index];
    SCOPED_TRACE(testing::Message() << "control " << index << " (id " << item.id << ")");
    QAccessibleInterface* control = Interface(children[index]);
    ASSERT_NE(control, nullptr);
    // Going down from the dialog and asking for the control directly must reach the same object,
    // and parent() must lead back up.
    EXPECT_EQ(dialog->child(int(index)), control);
    EXPECT_EQ(control->parent(), dialog);
    EXPECT_EQ(control->role(), ExpectedRole(item));
    EXPECT_EQ(control->text(QAccessible::Name), qt::ToQt(ExpectedName(*m_template, index).c_str()));
    const QAccessible::State state = control->state();
    EXPECT_EQ(bool(state.disabled), (item.style & WS_DISABLED) != 0);
    // A control is invisible for one of two reasons: its own item lacks WS_VISIBLE, or the dialog
    // around it is not shown, which hides even the items that have the style.
    EXPECT_EQ(bool(state.invisible), (item.style & WS_VISIBLE) == 0 || !IsWindowVisible(m_dialog.GetSafeHwnd()));
    EXPECT_EQ(bool(state.focusable), ExpectedFocusable(item));
    EXPECT_EQ(bool(state.focused), GetFocus() == children[index]);
    // The class has to be tested too, because the low style bits mean something else in other
    // classes: BS_DEFPUSHBUTTON is 1, and so is SS_CENTER, so a centred label would otherwise be
    // expected to be a default button.
    EXPECT_EQ(bool(state.defaultButton), (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && item.controlClass == ControlClass::kButton);
    if (item.controlClass == ControlClass::kEdit) {
      EXPECT_EQ(bool(state.readOnly), (item.style & ES_READONLY) != 0);
      ASSERT_NE(control->textInterface(), nullptr);
    }
    const QAccessible::Role role = control->role();
    if (role == QAccessible::CheckBox || role == QAccessible::RadioButton) {
      EXPECT_TRUE(state.checkable);
      // Only BST_CHECKED counts as checked; a box in the third, indeterminate state would be
      // expected to report false here.
      EXPECT_EQ(bool(state.checked), SendMessage(children[index], BM_GETCHECK) == LRESULT(BST_CHECKED));
    }
    if (role == QAccessible::EditableText || role == QAccessible::ComboBox) {
      EXPECT_EQ(control->text(QAccessible::Value), qt::ToQt(TextOf(children[index]).c_str()));
    }
  }
}

// Typing into each enabled box shows as its value, and each value change is told.
TEST_P(AccessibleTemplateTest, ATypedTextIsTheValueOfItsBox) {
  UserInput user(m_dialog.GetSafeHwnd());
  // Counts the boxes that were really typed into. The comparison at the end uses it, so that a
  // dialog whose boxes were all skipped by mistake fails instead of passing with nothing tested.
  int typed = 0;
  for (HWND child : Children()) {
    if (!IsWindowClass(child, "Edit") || !IsWindowVisible(child) || !IsWindowEnabled(child) ||
        (GetWindowLongPtr(child, GWL_STYLE) & ES_READONLY))
      continue;
    user.Type(GetDlgCtrlID(child), "12");
    QAccessibleInterface* control = Interface(child);
    EXPECT_EQ(control->text(QAccessible::Value), QStringLiteral("12")) << GetDlgCtrlID(child);
    // Two characters were typed and the caret stands after the last, so both numbers are 2; text
    // left in the box from before would make the count larger.
    EXPECT_EQ(control->textInterface()->characterCount(), 2);
    EXPECT_EQ(control->textInterface()->cursorPosition(), 2);
    EXPECT_TRUE(control->state().focused) << "the click into the box moved the focus there";
    ++typed;
  }
  // Asks the template the same question the loop asked the windows: is there an edit box that is
  // visible, enabled and writable?
  const bool hasEnabledBox = std::any_of(m_template->items.begin(), m_template->items.end(), [](const DialogItemTemplate& item) {
    return item.controlClass == ControlClass::kEdit && (item.style & WS_VISIBLE) && !(item.style & (WS_DISABLED | ES_READONLY));
  });
  EXPECT_EQ(typed > 0, hasEnabledBox);
}

// Tab runs through the dialog: after every move the control with the layer's focus says it is
// focused, the one that had it no longer does, and the dialog names it as its focused child.
TEST_P(AccessibleTemplateTest, EachTabMovesTheFocusedStateAlong) {
  const std::size_t stops = std::count_if(m_template->items.begin(), m_template->items.end(), [](const DialogItemTemplate& item) {
    return (item.style & WS_TABSTOP) && (item.style & WS_VISIBLE) && !(item.style & WS_DISABLED);
  });
  // With a single stop Tab would come back to the control it left, and the check that each press
  // moves the focus could not hold.
  if (stops < 2) GTEST_SKIP() << "no two controls to tab between";
  UserInput user(m_dialog.GetSafeHwnd());
  std::vector<HWND> visited;
  for (std::size_t press = 0; press < stops; ++press) {
    const HWND before = GetFocus();
    user.Key(VK_TAB);
    const HWND after = GetFocus();
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before) << "press " << press;
    QAccessibleInterface* told = Interface(after);
    // Asked of the top-level window and not of m_dialog, because a page sits inside the host and
    // the focus is looked up from the top.
    ASSERT_EQ(Interface(GetAncestorTopLevel(after))->focusChild(), told) << "press " << press;
    EXPECT_TRUE(told->state().focused);
    EXPECT_TRUE(told->state().focusable);
    // Fails only for a push button without a name. Other controls may have none: a tree or list
    // with no label before it in the template is expected to be nameless.
    EXPECT_FALSE(told->text(QAccessible::Name).isEmpty() && told->role() == QAccessible::PushButton);
    // Before the first press no control may have the focus, and then there is nothing that must
    // have lost it.
    if (before) {
      EXPECT_FALSE(Interface(before)->state().focused);
    }
    visited.push_back(after);
  }
  // unique drops only neighbouring repeats, so the handles are sorted first: visits A, B, A, B
  // become A, A, B, B and leave 2.
  std::sort(visited.begin(), visited.end());
  EXPECT_GE(std::unique(visited.begin(), visited.end()) - visited.begin(), 2);
}

// Six templates in two languages make 12 cases, and each of the template tests runs once for every
// one of them. A new template is covered by adding its id here.
std::vector<STemplateCase> AllTemplates() {
  std::vector<STemplateCase> cases;
  for (LANGID language : {kLangFrench, kLangSwissGerman})
    for (UINT id : {IDD_FILTER, IDD_FILTERLIST, IDD_FILTERLISTPAGE, IDD_FILTERPAGE, IDD_SIMPLEFILTER, IDD_CONDITION})
      cases.push_back({id, language});
  return cases;
}

// gtest wants names that are unique and made of letters, digits or underscores; the id followed by
// the language is both, as in "130French" for an id of 130.
INSTANTIATE_TEST_SUITE_P(Templates, AccessibleTemplateTest, testing::ValuesIn(AllTemplates()), [](const auto& info) {
  return std::to_string(info.param.id) + (info.param.language == kLangFrench ? "French" : "SwissGerman");
});

// The library's dialogs at work on the demo's sample.
class AccessibleDialogTest : public testing::TestWithParam<LANGID>, public AccessibleFixture {
 protected:
  void SetUp() override {
    SetUILanguage(GetParam());
    // A failed load ends the set-up before the view is opened. TearDown still runs then, and
    // resetting the empty view pointer does nothing.
    const orva::Result loaded = demo::LoadSample(SampleFolder(m_directory), m_sample);
    ASSERT_TRUE(loaded) << loaded.message;
    Open();
  }
  void TearDown() override { Close(); }
  // Runs `dialog` modally; `act` gets the shown window, then the dialog is cancelled.
  template <class Dialog, class Act>
  void Run(Dialog& dialog, Act act) {
    // DoModal blocks until the dialog ends, so the work is queued beforehand and runs from the
    // dialog's own event loop. An ASSERT that fails inside `act` returns from `act` alone; Close
    // still follows, without which DoModal would go on waiting.
    QTimer::singleShot(0, [act] {
      const HWND window = NewestTopLevel();
      act(window);
      UserInput(window).Close();
    });
    dialog.DoModal();
  }

  // Declared before the sample that is loaded from it, so the directory is destroyed after the
  // sample.
  TemporaryDirectory m_directory;
  demo::SSample m_sample;
};

TEST_P(AccessibleDialogTest, TheConditionDialogReadsItsTestAndTellsItsChanges) {
  const std::unique_ptr<CCondition> filter = demo::SampleFilter(*m_sample.rubric);
  // The sample's first child is a single condition, not a group. The dialog gets a copy of it, so
  // the filter's own child is not the object being edited.
  CCondition test(*filter->m_firstChild);
  CConditionDlg dialog(&test, m_sample.rubric);
  dialog.SetUseDicoFlags(false);
  Run(dialog, [this](HWND window) {
    const HWND isTest = GetDlgItem(window, IDC_ISTEST), relation = GetDlgItem(window, IDC_RELATION);
    EXPECT_TRUE(Interface(isTest)->state().checked) << "the dialog's test is a single condition";
    EXPECT_FALSE(Interface(GetDlgItem(window, IDC_ISCONJ))->state().checked);
    QAccessibleInterface* combo = Interface(relation);
    const std::string label = Stripped(TextOf(GetDlgItem(window, IDC_RELATIONLABEL)));
    EXPECT_EQ(combo->text(QAccessible::Name), qt::ToQt(label.c_str())) << "named by its label, not its line";
    EXPECT_EQ(combo->text(QAccessible::Value), qt::ToQt(TextOf(relation).c_str()));
    EXPECT_FALSE(combo->text(QAccessible::Value).isEmpty());
    ASSERT_NE(combo->textInterface(), nullptr) << "the line is read as text too";
    EXPECT_EQ(combo->textInterface()->text(0, combo->textInterface()->characterCount()), combo->text(QAccessible::Value));
    EXPECT_EQ(Interface(GetDlgItem(window, IDC_VARIABLE))->text(QAccessible::Value),
              qt::ToQt(TextOf(GetDlgItem(window, IDC_VARIABLE)).c_str()));
    // The checks above compare the interface with the window's own text and hold in both
    // languages; these fixed words also catch a label and an interface that are wrong in the same
    // way.
    if (GetParam() == kLangFrench) {
      EXPECT_EQ(combo->text(QAccessible::Name), QStringLiteral("Relation"));
      EXPECT_EQ(Interface(GetDlgItem(window, IDC_NAME))->text(QAccessible::Name), QStringLiteral("Condition"));
      EXPECT_EQ(Interface(GetDlgItem(window, IDC_INDEXSPIN))->text(QAccessible::Name), QStringLiteral("Index"));
      EXPECT_EQ(Interface(GetDlgItem(window, IDOK))->text(QAccessible::Accelerator), QStringLiteral("Alt+O"));
    }
    UserInput user(window);
    const int lines = int(SendMessage(relation, CB_GETCOUNT));
    // The last line is chosen next; with two lines or more its index, lines - 1, is at least 1 and
    // so differs from the first line's.
    ASSERT_GE(lines, 2);
    user.ChooseLine(IDC_RELATION, lines - 1);
    // `combo` was fetched before the choice. Reading it again shows that the interface follows the
    // control and does not keep the text it had at first.
    EXPECT_EQ(combo->text(QAccessible::Value), qt::ToQt(TextOf(relation).c_str()));
    EXPECT_TRUE(combo->state().focused);
    // A relabelled button is read by its new caption; "&&" is an ampersand, not a mnemonic.
    SetWindowText(GetDlgItem(window, IDCANCEL), "Annuler && &fermer");
    // Written out and not built with Stripped, which removes each '&' and would leave no ampersand
    // at all. Here "&&" becomes one "&", and the single mark before "f" vanishes from the name and
    // gives Alt+F.
    EXPECT_EQ(Interface(GetDlgItem(window, IDCANCEL))->text(QAccessible::Name), QStringLiteral("Annuler & fermer"));
    EXPECT_EQ(Interface(GetDlgItem(window, IDCANCEL))->text(QAccessible::Accelerator), QStringLiteral("Alt+F"));
    QAccessibleInterface* name = Interface(GetDlgItem(window, IDC_NAME));
    // The combo box has the focus at this point, so the action has to both give the focus to one
    // control and take it from another.
    name->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(GetFocus(), GetDlgItem(window, IDC_NAME)) << "a reader's focus request moves the layer's focus";
    EXPECT_TRUE(name->state().focused);
    EXPECT_FALSE(combo->state().focused);
    EnableWindow(GetDlgItem(window, IDC_NAME), FALSE);
    EXPECT_TRUE(Interface(GetDlgItem(window, IDC_NAME))->state().disabled);
  });
}

TEST_P(AccessibleDialogTest, AClickedRadioButtonIsCheckedAndItsGroupCleared) {
  CCondition condition;
  CConditionDlg dialog(&condition, m_sample.rubric);
  dialog.SetUseDicoFlags(false);
  Run(dialog, [this](HWND window) {
    // Kept across the click, so the same object must answer unchecked before it and checked after
    // it.
    QAccessibleInterface* group = Interface(GetDlgItem(window, IDC_ISCONJ));
    EXPECT_FALSE(group->state().checked);
    EXPECT_FALSE(Interface(GetDlgItem(window, IDC_VARIABLE))->state().disabled);
    UserInput(window).Click(IDC_ISCONJ);
    EXPECT_TRUE(group->state().checked);
    EXPECT_FALSE(Interface(GetDlgItem(window, IDC_ISTEST))->state().checked);
    EXPECT_TRUE(Interface(GetDlgItem(window, IDC_VARIABLE))->state().disabled) << "a group has no variable";
  });
}

// The tree's items carry their labels and the conjunction their image shows.
TEST_P(AccessibleDialogTest, TheTreeReadsItsConditionsAndTheirConjunctions) {
  const std::unique_ptr<CCondition> filter = demo::SampleFilter(*m_sample.rubric);
  CFilterDlg dialog(m_sample.rubric, filter.get());
  dialog.SetUseDicoFlags(false);
  Run(dialog, [this](HWND window) {
    const HWND tree = GetDlgItem(window, IDC_FILTERTREE);
    QAccessibleInterface* control = Interface(tree);
    ASSERT_EQ(control->role(), QAccessible::Tree);
    // At least one item is needed before child(0) is used as the root.
    ASSERT_GE(control->childCount(), 1);
    QAccessibleInterface* root = control->child(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::TreeItem);
    EXPECT_EQ(root->parent(), control);
    // The layer's handle for the same item as child(0), needed to read its label and, further
    // down, to select and collapse items through messages.
    const auto rootItem = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    // The dialog's own wrapper of its tree reads the item's text.
    const auto& treeCtrl = *static_cast<const CTreeCtrl*>(CWnd::FromHandle(tree));
    EXPECT_EQ(root->text(QAccessible::Name), qt::ToQt(treeCtrl.GetItemText(rootItem)));
    EXPECT_TRUE(root->state().expanded);
    // The sample: Ville, then Montant joined by "and", then a group joined by "and" whose
    // second condition is joined by "or".
    ASSERT_EQ(root->childCount(), 3);
    const QString andWord = GetParam() == kLangFrench ? QStringLiteral("et") : QStringLiteral("und");
    const QString orWord = GetParam() == kLangFrench ? QStringLiteral("ou") : QStringLiteral("oder");
    EXPECT_EQ(root->child(0)->text(QAccessible::Description), QString()) << "the first has no conjunction";
    EXPECT_EQ(root->child(1)->text(QAccessible::Description), andWord);
    QAccessibleInterface* group = root->child(2);
    EXPECT_EQ(group->text(QAccessible::Description), andWord);
    ASSERT_EQ(group->childCount(), 2);
    EXPECT_EQ(group->child(1)->text(QAccessible::Description), orWord);
    EXPECT_EQ(group->child(1)->parent(), group);
    EXPECT_EQ(root->indexOfChild(group), 2);
    EXPECT_EQ(root->child(1), root->child(1)) << "one object per item";

    UserInput user(window);
    // Two hops, the root's first child and then its next sibling, lead to the item that the
    // interface calls root->child(1).
    const auto second = reinterpret_cast<HTREEITEM>(
        SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(rootItem))));
    user.SelectTreeItem(IDC_FILTERTREE, second);
    EXPECT_TRUE(root->child(1)->state().selected);
    EXPECT_TRUE(root->child(1)->state().focused);
    EXPECT_FALSE(root->child(0)->state().selected);

    // Collapsing the root leaves the item objects fetched earlier in use: `group` is asked again
    // and must now say that it is hidden.
    SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, LPARAM(rootItem));
    EXPECT_TRUE(root->state().collapsed);
    EXPECT_TRUE(group->state().invisible) << "under a collapsed item";
  });
}

// A sheet's tab strip lists its pages where they stand; pressing a tab shows its page.
TEST_P(AccessibleDialogTest, TheSheetsTabsArePageTabsThatCanBePressed) {
  CFilterXMLStorage storage;
  // A named string that is not const, because Open is given a writable pointer to its characters.
  std::string path = m_directory.File("filters.xml");
  ASSERT_TRUE(storage.Open(path.data()));
  CFilterListPage listPage(m_sample.rubric, &storage);
  const std::unique_ptr<CCondition> filter = demo::SampleFilter(*m_sample.rubric);
  CFilterPage filterPage(m_sample.rubric, filter.get());
  filterPage.SetUseDicoFlags(false);
  CPropertySheet sheet("Commandes");
  // The order of adding is the order of the tabs: the list page is tab 0 and the filter page tab
  // 1, and pageTemplates below has to keep to it.
  sheet.AddPage(&listPage);
  sheet.AddPage(&filterPage);
  QTimer::singleShot(0, [this] {
    const HWND window = NewestTopLevel();
    const HWND tabs = UserInput(window).Control(UserInput::kSheetTabsId);
    ASSERT_NE(tabs, nullptr);
    QAccessibleInterface* strip = Interface(tabs);
    ASSERT_EQ(strip->role(), QAccessible::PageTabList);
    ASSERT_EQ(strip->childCount(), 2);
    const UINT pageTemplates[] = {IDD_FILTERLISTPAGE, IDD_FILTERPAGE};
    for (int index = 0; index < 2; ++index) {
      EXPECT_EQ(strip->child(index)->role(), QAccessible::PageTab);
      EXPECT_EQ(strip->child(index)->text(QAccessible::Name),
                qt::ToQt(Stripped(FindResourceDialogTemplate(pageTemplates[index])->caption).c_str()));
    }
    // Each tab stands where the control has it, side by side in the strip.
    const QRect first = strip->child(0)->rect(), second = strip->child(1)->rect();
    EXPECT_TRUE(strip->rect().contains(first) && strip->rect().contains(second));
    EXPECT_FALSE(first.intersects(second));
    EXPECT_LT(first.left(), second.left());
    EXPECT_TRUE(strip->child(0)->state().selected);
    ASSERT_TRUE(strip->child(1)->actionInterface());
    strip->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The page change may come only after further events have been handled, so they are run until
    // tab 1 is current. The limit of 100 rounds turns a press without effect into a failed check
    // and not an endless loop.
    for (int tries = 0; tries < 100 && SendMessage(tabs, TCM_GETCURSEL) != 1; ++tries) QApplication::processEvents();
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL), 1);
    EXPECT_TRUE(strip->child(1)->state().selected);
    EXPECT_FALSE(strip->child(0)->state().selected);
    UserInput(window).Close();
  });
  sheet.DoModal();
  // Closed only after the modal run, because the list page holds a pointer to the storage while
  // the sheet is up.
  storage.Close();
}

// A button pressed by a screen reader acts as a click: Cancel ends the dialog.
TEST_P(AccessibleDialogTest, APressedButtonActsAsAClick) {
  CCondition condition;
  CConditionDlg dialog(&condition, m_sample.rubric);
  dialog.SetUseDicoFlags(false);
  // Does not use Run, which closes the dialog itself: here the press has to be what ends it, and
  // DoModal's result shows that it did.
  QTimer::singleShot(0, [this] {
    const HWND window = NewestTopLevel();
    QAccessibleInterface* cancel = Interface(GetDlgItem(window, IDCANCEL));
    ASSERT_TRUE(cancel->actionInterface());
    // Compares the whole list, so the order counts as well: press comes first, then set focus, and
    // no further action is offered.
    EXPECT_EQ(cancel->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}));
    cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The filter list's New, pressed by a screen reader, opens the editor over the list.
TEST_P(AccessibleDialogTest, ThePressedNewButtonOfTheListOpensTheEditor) {
  CFilterXMLStorage storage;
  std::string path = m_directory.File("filters.xml");
  ASSERT_TRUE(storage.Open(path.data()));
  CFilterListDlg dialog(m_sample.rubric, &storage, gDefaultRelationsArray, 1, 0);
  // Filled in by the timers and checked after DoModal. The lambdas hold references to these and to
  // listCloser, which stay valid because the modal run ends before the test's locals go.
  HWND list = nullptr, editor = nullptr;
  // The list takes input again only once the editor's modal run has ended.
  QTimer listCloser;
  QObject::connect(&listCloser, &QTimer::timeout, [&list, &listCloser] {
    // While the list is disabled the editor is still running over it, so this tick does nothing
    // and the next one looks again. The timer is stopped before the close, so that the close is
    // not sent twice.
    if (!IsWindowEnabled(list)) return;
    listCloser.stop();
    UserInput(list).Close();
  });
  QTimer::singleShot(0, [this, &list, &editor, &listCloser] {
    list = NewestTopLevel();
    // The press is done once this call has returned; the editor then runs, and this looks at it.
    Interface(GetDlgItem(list, IDC_NEW))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTimer::singleShot(0, [&list, &editor, &listCloser] {
      editor = NewestTopLevel();
      // If no editor came up, the newest window is the list itself. It is left alone here and
      // closed by listCloser, which is started in both cases, so a failed press ends in the check
      // after the run and not in a hang.
      if (editor != list) UserInput(editor).Close();
      listCloser.start(10);
    });
  });
  dialog.DoModal();
  storage.Close();
  ASSERT_NE(list, nullptr);
  EXPECT_NE(editor, list) << "the editor opened";
}

// Every dialog test runs once per language; the parameter is the language alone, since these tests
// create the dialogs they need themselves.
INSTANTIATE_TEST_SUITE_P(Languages, AccessibleDialogTest, testing::Values(kLangFrench, kLangSwissGerman),
                         [](const auto& info) { return info.param == kLangFrench ? std::string("French") : std::string("SwissGerman"); });

}  // namespace
}  // namespace orva::test
