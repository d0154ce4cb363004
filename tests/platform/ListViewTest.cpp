// The list view in report view through its wrapper and the user-input API: insert, delete and
// delete-all notifications, state changes by code and by the user's clicks and keys, double
// clicks, label editing ended by Enter and by Escape, and the rows' geometry.
#include "platform/ListView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/Dialog.h"
#include "platform/UserInput.h"
#include "platform/WindowObserver.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {

using orva::LabelEditEnd;
using orva::test::NotificationSpy;
using orva::test::Notified;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The tests drive a three-item list view by code and by simulated user input, and compare the
// notifications that reach its parent. The parent window logs a notification, turns the ones of
// interest into short text, and then lets a hook installed by the test supply the answer the list
// acts on. The fixture fills the list and empties both logs before a test starts, so what is
// logged comes from the test itself. Two parts go beyond that parent: a real dialog, where label
// editing competes with the dialog keys, and an observer that follows the list without being its
// parent.
constexpr UINT kListId = 1006;
constexpr DWORD kListStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                             LVS_EDITLABELS | LVS_NOCOLUMNHEADER;

// The spy parent with a hook that sees every list notification after it is logged, gives the
// answer, and describes the notifications for checks of their contents.
class ListParent : public NotificationSpy {
 public:
  // Its return value becomes the answer to WM_NOTIFY, which can refuse an edit, accept a new label
  // or suppress the per-item delete notifications. When it is empty, the answer of NotificationSpy
  // is used.
  std::function<LRESULT(NMHDR*)> onNotify;
  std::vector<std::string> details;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The base class comes first so that the notification is logged before the hook runs; a hook
    // that calls back into the list then adds its own entries after this one.
    const LRESULT result = NotificationSpy::WindowProc(message, wParam, lParam);
    if (message != WM_NOTIFY) return result;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    Describe(header);
    return onNotify ? onNotify(header) : result;
  }

 private:
  // States are written as numbers, with LVIS_FOCUSED as 1 and LVIS_SELECTED as 2. "changed 0 3->1"
  // thus means that item 0 lost the selection but kept the focus.
  void Describe(NMHDR* header) {
    const auto* list = reinterpret_cast<NMLISTVIEW*>(header);
    // The index is read when the lambda is called, not here. Notifications such as NM_SETFOCUS
    // carry just an NMHDR, so the larger structure must not be read before the code is known.
    const auto item = [list] { return std::to_string(list->iItem); };
    switch (header->code) {
      case LVN_ITEMCHANGED:
        details.push_back("changed " + item() + " " + std::to_string(list->uOldState) + "->" + std::to_string(list->uNewState));
        break;
      case LVN_INSERTITEM: details.push_back("insert " + item()); break;
      case LVN_DELETEITEM: details.push_back("delete " + item() + " data " + std::to_string(list->lParam)); break;
      case LVN_DELETEALLITEMS: details.push_back("delete all " + item()); break;
      case NM_CLICK:
      case NM_DBLCLK:
        details.push_back((header->code == NM_CLICK ? "click " : "dblclk ") +
                          std::to_string(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem));
        break;
      default: break;
    }
  }
};

class ListViewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_list.Create(kListStyle, CRect(10, 10, 270, 110), &m_parent, kListId));
    ASSERT_EQ(m_list.InsertColumn(0, "Liste des filtres", LVCFMT_LEFT, 250), 0);
    for (const char* name : {"Clients actifs", "Factures", "Relances"}) {
      const int index = m_list.InsertItem(m_list.GetItemCount(), name, 6);
      // The data values 100, 101 and 102 stay with their items when indexes shift, so a test can
      // tell which item was really deleted.
      m_list.SetItemData(index, DWORD_PTR(100 + index));
    }
    // Filling the list has sent insert notifications. The spy's log and the details are separate
    // and must both be emptied.
    m_parent.Clear();
    m_parent.details.clear();
  }
  std::vector<std::string> ListLog() const { return m_parent.LogOf(int(kListId)); }
  // Starting at -1 includes item 0 in the search; the result is -1 when nothing is selected.
  int Selected() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

  ListParent m_parent;
  CListCtrl m_list;
  // This initializer reads the handle of m_parent, so m_parent has to be declared before it.
  orva::UserInput m_user{m_parent.m_hWnd};
};

TEST_F(ListViewTest, InsertAndDeleteNotifyWhetherCodeOrUserCausedThem) {
  int countWhileDeleting = -1;
  m_parent.onNotify = [&](NMHDR* header) {
    // The count is taken inside the notification, since afterwards it could not show whether the
    // item was announced before or after its removal.
    if (header->code == LVN_DELETEITEM) countWhileDeleting = m_list.GetItemCount();
    return LRESULT(0);
  };
  EXPECT_EQ(m_list.InsertItem(1, "Nouveau"), 1);
  EXPECT_EQ(m_list.InsertItem(99, "Au bout"), 4) << "a position beyond the end appends";
  EXPECT_TRUE(m_list.DeleteItem(2));
  EXPECT_FALSE(m_list.DeleteItem(9));
  // After the insertion at 1, "Factures" has moved from index 1 to 2, so deleting index 2 reports
  // its data, 101. The failed deletion of index 9 adds no entry.
  EXPECT_THAT(m_parent.details, ElementsAre("insert 1", "insert 4", "delete 2 data 101"));
  EXPECT_EQ(countWhileDeleting, 5) << "the item is still there while it is announced";
  EXPECT_EQ(m_list.GetItemText(2, 0), "Relances");
  // "Relances" was at 2, moved to 3 with the insertion and came back to 2 with the deletion,
  // keeping its data 102.
  EXPECT_EQ(m_list.GetItemData(2), 102u);
}

TEST_F(ListViewTest, ItemsKeepTheTextImageDataAndStateSetByCode) {
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  item.iItem = 1;
  // Only the state bits named in stateMask are returned, so without this the state would read as 0
  // whatever it is.
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  char text[16] = {};
  item.pszText = text;
  item.cchTextMax = int(sizeof text);
  ASSERT_TRUE(m_list.GetItem(&item));
  EXPECT_STREQ(text, "Factures");
  EXPECT_EQ(item.iImage, 6);
  EXPECT_EQ(item.lParam, 101);
  EXPECT_EQ(item.state, 0u);
  m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  LVITEM image{};
  // The mask limits SetItem to the image; the selection made just before must survive, as the next
  // GetItem checks.
  image.mask = LVIF_IMAGE;
  image.iItem = 1;
  image.iImage = 0;
  ASSERT_TRUE(m_list.SetItem(&image));
  // The text flag is dropped from the mask, so the buffer is left alone in this second call.
  item.mask = LVIF_IMAGE | LVIF_STATE;
  ASSERT_TRUE(m_list.GetItem(&item));
  EXPECT_EQ(item.iImage, 0);
  EXPECT_EQ(item.state, UINT(LVIS_SELECTED));
  EXPECT_EQ(m_list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED));
}

// The answer the parent gives to LVN_DELETEALLITEMS, with the full list of notifications expected
// from it.
struct DeleteAllCase {
  const char* name;
  LRESULT answer;
  std::vector<std::string> details;
  friend void PrintTo(const DeleteAllCase& row, std::ostream* out) { *out << row.name; }
};

class DeleteAll : public ListViewTest, public testing::WithParamInterface<DeleteAllCase> {};

TEST_P(DeleteAll, SendsDeleteAllOnceAndEachItemOnlyWhenTheAnswerIsZero) {
  std::vector<int> countsSeen;
  m_parent.onNotify = [&](NMHDR* header) {
    if (header->code == LVN_DELETEITEM) countsSeen.push_back(m_list.GetItemCount());
    return header->code == LVN_DELETEALLITEMS ? GetParam().answer : LRESULT(0);
  };
  EXPECT_TRUE(m_list.DeleteAllItems());
  EXPECT_EQ(m_parent.details, GetParam().details);
  EXPECT_EQ(m_list.GetItemCount(), 0);
  // With the non-zero answer no item is announced and this loop has nothing to check; the
  // comparison of the details covers that case.
  for (int count : countsSeen) EXPECT_EQ(count, 3) << "the items are still there while they are announced";
}

INSTANTIATE_TEST_SUITE_P(
    ListView, DeleteAll,
    testing::Values(DeleteAllCase{"AnswerZeroAnnouncesEachItem", 0,
                                  {"delete all -1", "delete 0 data 100", "delete 1 data 101", "delete 2 data 102"}},
                    DeleteAllCase{"NonZeroAnswerSuppressesThem", 1, {"delete all -1"}}),
    [](const testing::TestParamInfo<DeleteAllCase>& info) { return info.param.name; });

TEST_F(ListViewTest, EveryStateChangeByCodeSendsItemChangedWithOldAndNewStates) {
  m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // The item is already selected, so its state does not change and no second notification is
  // expected.
  m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  m_list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetItemText(0, 0, "Renomm\xE9");
  m_list.SetItemData(0, 7);
  EXPECT_THAT(m_parent.details,
              ElementsAre("changed 1 0->2", "changed 1 2->0", "changed 2 0->3"))
      << "one selected item in a single-selection list; text and data changes are not state changes";
  EXPECT_EQ(Selected(), 2);
  // Index -1 applies the change to all items. Item 2 is the only one selected, so it goes from 3
  // to 1: the focus bit is outside the mask and stays.
  m_list.SetItemState(-1, 0, LVIS_SELECTED);
  EXPECT_EQ(Selected(), -1);
  EXPECT_EQ(m_parent.details.back(), "changed 2 3->1");
}

TEST_F(ListViewTest, AUserClickTakesFocusClearsTheOtherSelectionSelectsThenSendsNmClick) {
  m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The selection just set by code has been logged too, and would otherwise stand in front of the
  // entries of the click.
  m_parent.Clear();
  m_parent.details.clear();
  m_user.ClickListItem(int(kListId), 2);
  EXPECT_THAT(ListLog(), ElementsAreArray(Notified(kListId, {"NM_SETFOCUS", "LVN_ITEMCHANGED", "LVN_ITEMCHANGED",
                                                             "LVN_ITEMCHANGED", "NM_CLICK"})));
  // The old item changes in two steps, first losing the selection (3 to 1) and then the focus (1
  // to 0), before the new item gets both at once (0 to 3).
  EXPECT_THAT(m_parent.details, ElementsAre("changed 0 3->1", "changed 0 1->0", "changed 2 0->3", "click 2"));
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(m_list.GetSelectedCount(), 1u);
  EXPECT_EQ(m_list.GetEditControl(), nullptr) << "a click on an item not yet selected does not edit";
}

TEST_F(ListViewTest, AClickBelowTheItemsClearsTheSelection) {
  m_user.ClickListItem(int(kListId), 1);
  m_parent.details.clear();
  // Rows are 16 pixels high, so the three items end at y = 48 and y = 90 is below them. The click
  // is reported with item -1, and item 1 keeps its focus bit.
  m_user.ClickAt(m_list.m_hWnd, {100, 90});
  EXPECT_THAT(m_parent.details, ElementsAre("changed 1 3->1", "click -1"));
  EXPECT_EQ(Selected(), -1);
}

// The four marks are taken from the fresh list, where item 0 stands in for a focused item, after a
// click on item 2, after a click on empty space, and from the emptied list, which has no mark.
TEST_F(ListViewTest, TheFocusMarkIsOnTheFocusedItemElseOnTheFirstAndStaysWithoutASelection) {
  std::vector<int> marks{orva::ListFocusMarkItem(m_list.m_hWnd)};
  m_user.ClickListItem(int(kListId), 2);
  marks.push_back(orva::ListFocusMarkItem(m_list.m_hWnd));
  m_user.ClickAt(m_list.m_hWnd, {100, 90});
  ASSERT_EQ(Selected(), -1);
  marks.push_back(orva::ListFocusMarkItem(m_list.m_hWnd));
  m_list.DeleteAllItems();
  marks.push_back(orva::ListFocusMarkItem(m_list.m_hWnd));
  EXPECT_THAT(marks, ElementsAre(0, 2, 2, -1));
}

TEST_F(ListViewTest, DoubleClickSendsNmDblClkWithTheItem) {
  m_user.DoubleClickListItem(int(kListId), 1);
  // The first press selects the item and sends the click. The second press hits an item already
  // selected, which must still not open the label editor.
  EXPECT_THAT(m_parent.details, ElementsAre("changed 1 0->3", "click 1", "dblclk 1"));
  EXPECT_EQ(m_list.GetEditControl(), nullptr);
}

TEST_F(ListViewTest, KeysSendLvnKeyDownBeforeTheListMovesTheSelection) {
  m_user.ClickListItem(int(kListId), 0);
  m_parent.details.clear();
  std::vector<std::string> seen;
  // Reading the selection inside the notification shows the order: Down is announced while item 0
  // is still selected, and Delete once the selection has reached item 1.
  m_parent.onNotify = [&](NMHDR* header) {
    if (header->code == LVN_KEYDOWN)
      seen.push_back(std::to_string(reinterpret_cast<LVKEYDOWN*>(header)->wVKey) + " on " + std::to_string(Selected()));
    return LRESULT(0);
  };
  m_user.Key(VK_DOWN);
  m_user.Key(VK_DELETE);
  EXPECT_THAT(seen, ElementsAre(std::to_string(VK_DOWN) + " on 0", std::to_string(VK_DELETE) + " on 1"));
  EXPECT_THAT(m_parent.details, ElementsAre("changed 0 3->1", "changed 0 1->0", "changed 1 0->3"));
  EXPECT_EQ(m_list.GetItemCount(), 3) << "the list deletes nothing by itself";
}

// How the edit ends, what the parent answers, the text the notification should carry and the label
// the item should have afterwards.
struct ListEditCase {
  const char* name;
  LabelEditEnd end;
  LRESULT answer;
  const char* notifiedText;
  const char* label;
  friend void PrintTo(const ListEditCase& row, std::ostream* out) { *out << row.name; }
};

class ListLabelEdit : public ListViewTest, public testing::WithParamInterface<ListEditCase> {};

TEST_P(ListLabelEdit, EndLabelEditCarriesTheTextOrNullAndTheAnswerDecides) {
  std::vector<std::string> ended;
  m_parent.onNotify = [&](NMHDR* header) {
    if (header->code != LVN_ENDLABELEDIT) return LRESULT(0);
    const auto* info = reinterpret_cast<LVDISPINFO*>(header);
    // A null text pointer marks a cancelled edit and cannot be put into a std::string, so it is
    // replaced by a readable word.
    ended.push_back(std::to_string(info->item.iItem) + " " + (info->item.pszText ? info->item.pszText : "(null)"));
    return GetParam().answer;
  };
  // The list gets the focus first, so that the test can check that the editor takes it and that it
  // comes back to the list at the end.
  m_list.SetFocus();
  CEdit* edit = m_list.EditLabel(1);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(::GetFocus(), edit->m_hWnd);
  m_user.EditLabel("Factures 2026", GetParam().end);
  EXPECT_THAT(ended, ElementsAre(std::string("1 ") + GetParam().notifiedText));
  EXPECT_EQ(m_list.GetItemText(1, 0), GetParam().label);
  EXPECT_EQ(m_list.GetEditControl(), nullptr);
  EXPECT_EQ(::GetFocus(), m_list.m_hWnd);
}

// The typed text becomes the label when the edit is kept and the parent answers TRUE. With FALSE
// the old label stays although the text was delivered, and after Escape it stays even though the
// answer is TRUE.
INSTANTIATE_TEST_SUITE_P(
    ListView, ListLabelEdit,
    testing::Values(ListEditCase{"EnterTaken", LabelEditEnd::kKeep, TRUE, "Factures 2026", "Factures 2026"},
                    ListEditCase{"EnterLeftToTheHandler", LabelEditEnd::kKeep, FALSE, "Factures 2026", "Factures"},
                    ListEditCase{"EscapeCancels", LabelEditEnd::kCancel, TRUE, "(null)", "Factures"}),
    [](const testing::TestParamInfo<ListEditCase>& info) { return info.param.name; });

// A dialog whose list renames its items, as a list of stored filters does.
class RenamingListDialog : public CDialog {
 public:
  explicit RenamingListDialog(const orva::DialogTemplate& dialogTemplate) { InitModalIndirect(&dialogTemplate); }
  std::vector<std::string> ended;
  CListCtrl list;

 protected:
  void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, int(kListId), list); }
  // The value stored through result is the answer to the list; TRUE accepts the new text as the
  // label.
  void OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<LVDISPINFO*>(header);
    ended.push_back(info->item.pszText ? info->item.pszText : "(null)");
    *result = TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RenamingListDialog, CDialog)
  ON_NOTIFY(LVN_ENDLABELEDIT, kListId, &RenamingListDialog::OnEndLabelEdit)
END_MESSAGE_MAP()

TEST(ListViewInADialogTest, EnterAndEscapeEndTheLabelEditInsteadOfPressingOKOrCancel) {
  const orva::DialogTemplate dialogTemplate{
      0, kLangFrench, "Filtres", {0, 0, 246, 148}, WS_POPUP | WS_CAPTION, "MS Sans Serif", 8,
      {{IDOK, orva::ControlClass::kButton, "&OK", {189, 7, 50, 14}, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
       {IDCANCEL, orva::ControlClass::kButton, "&Annuler", {189, 24, 50, 14}, WS_VISIBLE | WS_TABSTOP},
       {kListId, orva::ControlClass::kListView, "", {7, 7, 173, 134}, kListStyle}}};
  RenamingListDialog dialog(dialogTemplate);
  orva::test::ScriptedModalDriver driver;
  driver.Then([&](HWND window, orva::UserInput& user) {
    CListCtrl* list = &dialog.list;
    list->InsertItem(0, "Clients actifs");
    // OK is the first control and tab stop of this template, so the list has to be given the focus
    // explicitly.
    list->SetFocus();
    // A failed ASSERT leaves the lambda, not the test; the checks after DoModal still run.
    ASSERT_NE(list->EditLabel(0), nullptr);
    user.EditLabel("Clients inactifs");
    list->SetFocus();
    ASSERT_NE(list->EditLabel(0), nullptr);
    user.EditLabel("Abandon", LabelEditEnd::kCancel);
    EXPECT_FALSE(orva::IsDialogEnded(window));
    EXPECT_EQ(list->GetItemText(0, 0), "Clients inactifs");
    user.Key(VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK) << "Enter presses OK once no label is edited";
  EXPECT_THAT(dialog.ended, ElementsAre("Clients inactifs", "(null)"));
}

TEST_F(ListViewTest, BeginLabelEditMayRefuseAndASlowSecondClickBeginsIt) {
  // Answering TRUE to LVN_BEGINLABELEDIT refuses the edit, so EditLabel returns null. Other codes
  // are answered with 0.
  m_parent.onNotify = [](NMHDR* header) { return LRESULT(header->code == LVN_BEGINLABELEDIT); };
  EXPECT_EQ(m_list.EditLabel(0), nullptr);
  // The refusing hook must be gone before the clicks, or the second one could not open the editor.
  m_parent.onNotify = nullptr;
  m_user.ClickListItem(int(kListId), 0);
  EXPECT_EQ(m_list.GetEditControl(), nullptr);
  // The first click selected the item; a separate click on the item already selected opens the
  // editor with the current label in it.
  m_user.ClickListItem(int(kListId), 0);
  ASSERT_NE(m_list.GetEditControl(), nullptr);
  CString text;
  m_list.GetEditControl()->GetWindowText(text);
  EXPECT_EQ(text, "Clients actifs");
  m_list.CancelEditLabel();
  EXPECT_EQ(m_list.GetEditControl(), nullptr);
}

TEST_F(ListViewTest, RowsSitBelowTheHeaderUnlessItIsHiddenAndScrollIntoView) {
  CRect label;
  ASSERT_TRUE(m_list.GetItemRect(1, &label, LVIR_LABEL));
  // Row 1 starts one row height below the top, at 16, and ends at 32; its width is the 250 pixels
  // given to the column in SetUp.
  EXPECT_EQ(label, CRect(0, 16, 250, 32)) << "no small images: the label fills the first column";
  EXPECT_EQ(m_list.HitTest(CPoint(100, 20)), 1);
  // The list is 260 pixels wide, 258 inside its border, so x = 255 is still in the client area but
  // past the column's end at 250.
  UINT flags = 0;
  EXPECT_EQ(m_list.HitTest(CPoint(255, 20), &flags), -1) << "right of the columns";
  EXPECT_EQ(flags, LVHT_NOWHERE);
  // Inside its border the list is 98 pixels high, which holds six whole rows of 16; the 2 pixels
  // left over do not count as a row.
  EXPECT_EQ(m_list.GetCountPerPage(), 6);
  for (int i = 0; i < 7; ++i) m_list.InsertItem(m_list.GetItemCount(), "Autre");
  EXPECT_TRUE(m_list.EnsureVisible(9, FALSE));
  // Ten items are now in the list. For item 9 to be the last of six full rows, the first one must
  // be 9 - 6 + 1 = 4.
  EXPECT_EQ(m_list.GetTopIndex(), 4);
  EXPECT_EQ(m_list.HitTest(CPoint(100, 5)), 4);

  // Removing the style brings the header back. Item 4 is still the top one, so its upper edge
  // equals the header's height, 13 + 6 = 19.
  m_list.ModifyStyle(LVS_NOCOLUMNHEADER, 0);
  ASSERT_TRUE(m_list.GetItemRect(4, &label, LVIR_LABEL));
  EXPECT_EQ(label.top, 19) << "the header takes the 8-point font's line plus 6";
}

// A view that follows the list: every item change, selection change and label edit, with the index.
class ListSeam : public orva::WindowObserver {
 public:
  // The observer is registered by reference, so the object has to stay in place until its
  // destructor removes it again.
  explicit ListSeam(HWND list) : m_list(list) { orva::AddWindowObserver(*this); }
  ~ListSeam() override { orva::RemoveWindowObserver(*this); }
  void OnWindowEvent(const orva::WindowEvent& event) override {
    // Events of other windows, such as the parent or the label's edit box, are passed over.
    if (event.window != m_list) return;
    const char* name = event.change == orva::WindowChange::kItems       ? "Items"
                       : event.change == orva::WindowChange::kSelection ? "Selection"
                       : event.change == orva::WindowChange::kLabelEdit ? "LabelEdit"
                                                                        : nullptr;
    if (name) events.push_back(std::string(name) + " " + std::to_string(int(event.item)));
  }
  std::vector<std::string> events;

 private:
  HWND m_list;
};

TEST_F(ListViewTest, TheViewSeamIsToldOfItemsSelectionAndLabelEdit) {
  ListSeam seam(m_list.m_hWnd);
  m_list.InsertItem(3, "Rappels");
  m_user.ClickListItem(int(kListId), 1);
  m_user.ClickListItem(int(kListId), 1);
  m_user.EditLabel("Factures 2026", LabelEditEnd::kCancel);
  m_list.DeleteItem(0);
  // The first click selects item 1 and the second opens its editor. Ending the edit is reported as
  // LabelEdit with -1, since no item is being edited any more, and the deletion comes last as a
  // change of item 0.
  EXPECT_THAT(seam.events, ElementsAre("Items 3", "Selection 1", "LabelEdit 1", "LabelEdit -1", "Items 0"));
}

}  // namespace
