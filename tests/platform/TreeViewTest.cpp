// The tree view through its wrapper and the user-input API: which calls notify and in which
// order, the selection refusal and the move when the selected item is deleted, clicks, hit
// tests over the font's rows, expansion, label editing (also in a dialog with a subclassed edit
// box), drags with capture and drop highlight, and what the view seam is told.
#include "platform/TreeView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/Button.h"
#include "platform/Dialog.h"
#include "platform/UserInput.h"
#include "platform/WindowObserver.h"
#include "tests/support/NotificationSpy.h"

namespace {

using orva::ItemPart;
using orva::LabelEditEnd;
using orva::test::NotificationSpy;
using orva::test::Notified;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Passed to Create, to the user-input calls and to Notified, so the tree under test, the simulated
// input and the expected log lines name the same control.
constexpr UINT kTreeId = 1000;
// A control beside the tree, to take the focus from it.
constexpr UINT kOtherControlId = 1005;
// TVS_EDITLABELS is what lets EditLabel and a click on a selected label open an edit box.
// TVS_DISABLEDRAGDROP is left out, as with it a tree view sends no TVN_BEGINDRAG and the drag test
// would get nothing. The dialog template further down uses the same set.
constexpr DWORD kTreeStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                             TVS_EDITLABELS | TVS_SHOWSELALWAYS;

// The spy parent with a hook that sees every tree notification (after it is logged) and gives
// the answer; it also takes part in drags as a dialog does: capture, drop highlight, drop.
class TreeParent : public NotificationSpy {
 public:
  // The returned value goes back to the tree as the answer to each WM_NOTIFY, whatever its code.
  // What nonzero means depends on the code: it refuses TVN_SELCHANGING, TVN_BEGINLABELEDIT and the
  // default action of NM_DBLCLK, but accepts the new text of TVN_ENDLABELEDIT. A handler should
  // therefore return 0 for codes it does not care about.
  std::function<LRESULT(NMHDR*)> onNotify;
  std::vector<std::string> mouse;  // mouse messages that reached the parent while it held the capture
  CPoint lastPress;                // from WM_PARENTNOTIFY, in this window's client coordinates
  // Null switches the drag handling off; a test that drags sets it before the first press.
  CTreeCtrl* dragTree = nullptr;
  HTREEITEM dropped = nullptr;

 protected:
  // The base class runs first, so a notification is already in the log when onNotify sees it. With
  // a handler set, its answer replaces the base result; without one the base result stands.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = NotificationSpy::WindowProc(message, wParam, lParam);
    // The press point must be kept here because NM_CLICK carries no position; a click handler that
    // needs one converts lastPress to the tree's coordinates.
    if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_LBUTTONDOWN) lastPress = CPoint(lParam);
    if (message == WM_NOTIFY && onNotify) return onNotify(reinterpret_cast<NMHDR*>(lParam));
    if (dragTree && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) DragMessage(message, CPoint(lParam));
    return result;
  }

 private:
  void DragMessage(UINT message, CPoint point) {
    // Without the capture, a mouse message over the parent is not part of a drag. The capture is
    // taken by the test's TVN_BEGINDRAG handler, so moves before that point leave no trace in the
    // mouse list.
    if (::GetCapture() != m_hWnd) return;
    mouse.push_back(message == WM_MOUSEMOVE ? "move" : "up");
    // The point arrives in this window's client coordinates while HitTest wants the tree's, so it
    // goes through screen coordinates. With the tree at (10, 10) in the parent and no border
    // offset, parent point (70, 30) becomes tree point (60, 20).
    ClientToScreen(&point);
    dragTree->ScreenToClient(&point);
    if (message == WM_MOUSEMOVE) {
      // Over empty space HitTest gives null and the last highlight stays, so a drop there still
      // counts for the item highlighted last.
      if (HTREEITEM over = dragTree->HitTest(point)) dragTree->SelectDropTarget(over);
      return;
    }
    ::ReleaseCapture();
    // Read the highlighted item before the next line clears it, otherwise every drop would record
    // null.
    dropped = dragTree->GetDropHilightItem();
    dragTree->SelectDropTarget(nullptr);
  }
};

// Records what the view seam tells about the tree.
class SeamRecorder : public orva::WindowObserver {
 public:
  // Registration lasts exactly as long as the object, so a recorder made after SetUp does not see
  // the events of building the tree.
  explicit SeamRecorder(HWND window) : m_window(window) { orva::AddWindowObserver(*this); }
  ~SeamRecorder() override { orva::RemoveWindowObserver(*this); }
  // The change is used as an index into the names, so their order must match the enumerators of
  // the change type; a new enumerator needs a name at the same position or the index shifts or
  // runs past the array. Events of other windows, such as the label's edit box, are dropped by the
  // handle check.
  void OnWindowEvent(const orva::WindowEvent& event) override {
    if (event.window != m_window) return;
    static const char* const kNames[] = {"Created", "Destroyed", "Text", "Enabled", "Visible", "Checked",
                                         "Items", "Selection", "Expansion", "DropHighlight", "LabelEdit",
                                         "Focus", "Capture", "Geometry", "Style", "Value"};
    events.push_back({kNames[int(event.change)], reinterpret_cast<HTREEITEM>(event.item)});
  }
  std::vector<std::pair<std::string, HTREEITEM>> events;

 private:
  HWND m_window;
};

// Gives each test a fresh tree of Root with the children A, B and C, and A1 under A. Root is
// expanded and A is collapsed, so four rows show: Root, A, B, C. Nothing is selected and the log
// is empty.
class TreeViewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_images.Create(16, 16, ILC_COLOR8, 3, 1));
    // Image 0 is solid red and image 1 solid blue, so a test can tell from one pixel which image
    // was drawn. Each has 16 x 16 = 256 pixels.
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 0, 255)}) {
      HICON icon = orva::CreateIconFromPixels({16, 16, std::vector<COLORREF>(256, colour), {}});
      m_images.Add(icon);
      // The list holds its own copy of the pixels: the drag image test still reads red from it
      // long after this icon is gone.
      DestroyIcon(icon);
    }
    ASSERT_TRUE(m_tree.Create(kTreeStyle, CRect(10, 10, 210, 170), &m_parent, kTreeId));
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    // Each item gets a different data value, so a notification's lParam alone shows which item it
    // is about, even once the item's handle can no longer be asked.
    m_root = Insert("Root", TVI_ROOT, 11);
    m_a = Insert("A", m_root, 12);
    m_a1 = Insert("A1", m_a, 121);
    m_b = Insert("B", m_root, 13);
    m_c = Insert("C", m_root, 14);
    // A is left collapsed on purpose for the row numbers: B is at row 2 and C at row 3 in the
    // geometry tests, and A1 has no row at all.
    m_tree.Expand(m_root, TVE_EXPAND);
    // Building the tree may already have notified; clearing here lets a test compare the whole log
    // with what its own calls caused.
    m_parent.Clear();
  }
  // Appends the item as the last child, with image 0 for the normal state and image 1 for the
  // selected one. The two zeros after the images are the state and its mask, so no state is set.
  HTREEITEM Insert(const char* text, HTREEITEM parent, LPARAM data) {
    return m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, 0, 1, 0, 0, data, parent,
                             TVI_LAST);
  }
  std::vector<std::string> TreeLog() const { return m_parent.LogOf(int(kTreeId)); }
  // A null handle becomes "(none)", which lets expected values in tables and lists stand for no
  // item. A deleted handle is different: GetItemText gives an empty string for it.
  std::string Text(HTREEITEM item) const { return item ? m_tree.GetItemText(item).str() : "(none)"; }

  // The order of these members matters. m_user is initialised from the parent's window, so the
  // parent has to be constructed before it. In reverse order, the tree is destroyed before the
  // image list it draws from and before its parent.
  TreeParent m_parent;
  CImageList m_images;
  CTreeCtrl m_tree;
  orva::UserInput m_user{m_parent.m_hWnd};
  HTREEITEM m_root = nullptr, m_a = nullptr, m_a1 = nullptr, m_b = nullptr, m_c = nullptr;
};

// Nothing is selected at first, so the mark falls on Root, the first visible row. It follows the
// selection to B, returns to Root when the selection is cleared, and is on no item once the tree
// is empty.
TEST_F(TreeViewTest, TheFocusMarkIsOnTheSelectedItemElseOnTheFirstVisible) {
  std::vector<std::string> marks{Text(orva::TreeFocusMarkItem(m_tree.m_hWnd))};
  m_tree.SelectItem(m_b);
  marks.push_back(Text(orva::TreeFocusMarkItem(m_tree.m_hWnd)));
  m_tree.SelectItem(nullptr);
  marks.push_back(Text(orva::TreeFocusMarkItem(m_tree.m_hWnd)));
  m_tree.DeleteAllItems();
  marks.push_back(Text(orva::TreeFocusMarkItem(m_tree.m_hWnd)));
  EXPECT_THAT(marks, ElementsAre("Root", "B", "Root", "(none)"));
}

// Of all these calls only DeleteItem notifies, and it sends just TVN_DELETEITEM because the
// deleted item was not the selected one. The drop highlight on B is separate from the selection,
// which stays null.
TEST_F(TreeViewTest, ChangesByCodeSendNoSelectionNotification) {
  const HTREEITEM added = Insert("D", m_root, 15);
  m_tree.SetItemText(added, "D2");
  m_tree.SetItemData(added, 16);
  m_tree.SetItemImage(added, 1, 1);
  m_tree.Expand(m_a, TVE_EXPAND);
  m_tree.SelectDropTarget(m_b);
  EXPECT_TRUE(m_tree.DeleteItem(added));
  EXPECT_THAT(TreeLog(), ElementsAre(Notified(kTreeId, "TVN_DELETEITEM")));
  EXPECT_EQ(m_tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(m_tree.GetDropHilightItem(), m_b);
}

TEST_F(TreeViewTest, ItemsKeepTheTextDataAndImagesSetByCode) {
  EXPECT_EQ(m_tree.GetItemText(m_a1), "A1");
  EXPECT_EQ(m_tree.GetItemData(m_a1), 121u);
  // The text ends in a byte above 0x7F, which checks that single-byte text comes back unchanged.
  ASSERT_TRUE(m_tree.SetItemText(m_a1, "Renomm\xE9"));
  ASSERT_TRUE(m_tree.SetItemData(m_a1, 122));
  ASSERT_TRUE(m_tree.SetItemImage(m_a1, 1, 0));
  // Both start at -1, a value the expected pair does not contain, so a call that leaves them
  // untouched cannot pass.
  int image = -1, selectedImage = -1;
  ASSERT_TRUE(m_tree.GetItemImage(m_a1, image, selectedImage));
  EXPECT_EQ(std::pair(image, selectedImage), std::pair(1, 0));
  TVITEM item{};
  // GetItem fills the fields named in the mask. For text the caller supplies the buffer and its
  // size in pszText and cchTextMax, as the item does not hand out its own storage.
  item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  item.hItem = m_a;
  char text[16] = {};
  item.pszText = text;
  item.cchTextMax = int(sizeof text);
  ASSERT_TRUE(m_tree.GetItem(&item));
  EXPECT_STREQ(text, "A");
  EXPECT_EQ(item.lParam, 12);
  EXPECT_EQ(std::pair(item.iImage, item.iSelectedImage), std::pair(0, 1));
  // A counts as having children although it is collapsed and A1 is not shown.
  EXPECT_EQ(item.cChildren, 1);
  // Reading A must not have disturbed what was set on A1, and A in turn still has the values from
  // SetUp.
  EXPECT_EQ(m_tree.GetItemText(m_a1), "Renomm\xE9");
  EXPECT_EQ(m_tree.GetItemData(m_a1), 122u);
}

// The data values give the order: 121 is A1 and 12 is its parent A. Two of the five items go,
// which leaves a count of 3, and B becomes Root's first child.
TEST_F(TreeViewTest, DeletingAnItemDeletesItsSubItemsFirstAndItsHandleDies) {
  std::vector<LPARAM> deleted;
  m_parent.onNotify = [&](NMHDR* header) {
    // The data is taken from itemOld, the side that describes the item being deleted.
    if (header->code == TVN_DELETEITEM) deleted.push_back(reinterpret_cast<NMTREEVIEW*>(header)->itemOld.lParam);
    return LRESULT(0);
  };
  EXPECT_TRUE(m_tree.DeleteItem(m_a));
  EXPECT_THAT(deleted, ElementsAre(121, 12));
  EXPECT_EQ(m_tree.GetCount(), 3u);
  EXPECT_FALSE(m_tree.DeleteItem(m_a)) << "a stale handle is refused";
  EXPECT_EQ(m_tree.GetItemText(m_a1), "");
  EXPECT_EQ(m_tree.GetChildItem(m_root), m_b);
}

// One row per way the selected item can disappear. The items are named by their labels because the
// handles do not exist until SetUp has run.
struct DeleteSelectedCase {
  const char* name;
  const char* selected;
  const char* deleted;
  const char* successor;
  // GoogleTest finds this by name lookup and prints the case name instead of the raw bytes of the
  // struct.
  friend void PrintTo(const DeleteSelectedCase& row, std::ostream* out) { *out << row.name; }
};

class DeleteSelected : public TreeViewTest, public testing::WithParamInterface<DeleteSelectedCase> {
 protected:
  // Looks the label up among the handles of SetUp and gives null for an unknown one. It reads the
  // texts from the live tree, so it has to be called before the item is deleted.
  HTREEITEM Named(const std::string& text) const {
    for (HTREEITEM item : {m_root, m_a, m_a1, m_b, m_c})
      if (text == Text(item)) return item;
    return nullptr;
  }
};

TEST_P(DeleteSelected, SelectionMovesToNextSiblingElsePreviousElseParentWithoutOldItem) {
  ASSERT_TRUE(m_tree.SelectItem(Named(GetParam().selected)));
  // Drops the notifications of the selection just made, so that the later check for no
  // TVN_SELCHANGING speaks of the deletion alone.
  m_parent.Clear();
  std::vector<std::string> changes;
  m_parent.onNotify = [&](NMHDR* header) {
    const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    // The cast above is made for every notification, but its fields are read only after the code
    // shows that the struct really is an NMTREEVIEW.
    if (header->code == TVN_SELCHANGED)
      changes.push_back((change->itemOld.hItem ? Text(change->itemOld.hItem) : "(no old)") + "->" +
                        Text(change->itemNew.hItem));
    return LRESULT(0);
  };
  ASSERT_TRUE(m_tree.DeleteItem(Named(GetParam().deleted)));
  // A single change is expected, with no old item because that one is already gone. For B the
  // string is "(no old)->C"; when the whole tree goes it is "(no old)->(none)".
  EXPECT_THAT(changes, ElementsAre(std::string("(no old)->") + GetParam().successor));
  EXPECT_EQ(Text(m_tree.GetSelectedItem()), GetParam().successor);
  const std::vector<std::string> log = TreeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), Notified(kTreeId, "TVN_SELCHANGED")) << "after every TVN_DELETEITEM";
  // Since no TVN_SELCHANGING is sent, a handler has no chance to refuse this move, unlike one made
  // by SelectItem or a click.
  EXPECT_EQ(std::count(log.begin(), log.end(), Notified(kTreeId, "TVN_SELCHANGING")), 0);
}

// The successor is found from the deleted item, not from the selected one. With A1 selected and A
// deleted, A's next sibling B is chosen. C has no next sibling, so B before it is taken; A1 has no
// sibling at all, so its parent A is. Deleting Root leaves nothing to select.
INSTANTIATE_TEST_SUITE_P(
    TreeView, DeleteSelected,
    testing::Values(DeleteSelectedCase{"MiddleChildGoesToNextSibling", "B", "B", "C"},
                    DeleteSelectedCase{"LastChildGoesToPreviousSibling", "C", "C", "B"},
                    DeleteSelectedCase{"OnlyChildGoesToParent", "A1", "A1", "A"},
                    DeleteSelectedCase{"AncestorOfSelectedCounts", "A1", "A", "B"},
                    DeleteSelectedCase{"EverythingLeavesNoSelection", "B", "Root", "(none)"}),
    [](const testing::TestParamInfo<DeleteSelectedCase>& info) { return info.param.name; });

TEST_F(TreeViewTest, SelectionByCodeNotifiesAndARefusalLeavesTheSelection) {
  ASSERT_TRUE(m_tree.SelectItem(m_a));
  EXPECT_THAT(TreeLog(), ElementsAreArray(Notified(kTreeId, {"TVN_SELCHANGING", "TVN_SELCHANGED"})));
  m_parent.Clear();
  EXPECT_TRUE(m_tree.SelectItem(m_a));
  EXPECT_THAT(TreeLog(), IsEmpty()) << "selecting the selected item sends nothing";

  // The comparison yields 1 for TVN_SELCHANGING, which refuses the change, and 0 for every other
  // code.
  m_parent.onNotify = [](NMHDR* header) { return LRESULT(header->code == TVN_SELCHANGING); };
  EXPECT_FALSE(m_tree.SelectItem(m_b));
  m_user.ClickTreeItem(int(kTreeId), m_c);
  EXPECT_EQ(m_tree.GetSelectedItem(), m_a);
  EXPECT_EQ(m_tree.GetItemState(m_a, TVIS_SELECTED), TVIS_SELECTED);
  EXPECT_EQ(m_tree.GetItemState(m_c, TVIS_SELECTED), 0u);
  // The log runs from the Clear above: one TVN_SELCHANGING from the refused SelectItem, then the
  // three of the click on C. The refusal does not keep the click from setting the focus and
  // sending NM_CLICK, and no TVN_SELCHANGED follows either attempt.
  EXPECT_THAT(TreeLog(),
              ElementsAreArray(Notified(kTreeId, {"TVN_SELCHANGING", "NM_SETFOCUS", "NM_CLICK", "TVN_SELCHANGING"})));
}

TEST_F(TreeViewTest, SelectionNotificationsCarryTheOldAndTheNewItemWithTheirData) {
  ASSERT_TRUE(m_tree.SelectItem(m_a));
  std::vector<std::string> seen;
  m_parent.onNotify = [&](NMHDR* header) {
    if (header->code == TVN_SELCHANGING || header->code == TVN_SELCHANGED) {
      const auto* tree = reinterpret_cast<NMTREEVIEW*>(header);
      seen.push_back(Text(tree->itemOld.hItem) + " " + std::to_string(tree->itemOld.lParam) + " -> " +
                     Text(tree->itemNew.hItem) + " " + std::to_string(tree->itemNew.lParam));
    }
    return LRESULT(0);
  };
  m_user.ClickTreeItem(int(kTreeId), m_b);
  // The two equal entries are TVN_SELCHANGING and TVN_SELCHANGED: both carry the same pair of
  // items, so a handler can rely on itemOld and itemNew in either one.
  EXPECT_THAT(seen, ElementsAre("A 12 -> B 13", "A 12 -> B 13"));
}

TEST_F(TreeViewTest, UserClickTakesFocusThenNmClickBeforeTheSelectionMoves) {
  ASSERT_TRUE(m_tree.SelectItem(m_a));
  m_parent.Clear();
  HTREEITEM selectedDuringClick = nullptr;
  HTREEITEM hitDuringClick = nullptr;
  UINT action = 0;
  m_parent.onNotify = [&](NMHDR* header) {
    if (header->code == NM_CLICK) {
      selectedDuringClick = m_tree.GetSelectedItem();
      // The press was stored in the parent's coordinates, so it is taken through the screen to the
      // tree's before the hit test, as a real NM_CLICK handler has to do.
      CPoint point = m_parent.lastPress;
      m_parent.ClientToScreen(&point);
      m_tree.ScreenToClient(&point);
      hitDuringClick = m_tree.HitTest(point);
    }
    // The action tells a handler what caused the change; a click must report the mouse.
    if (header->code == TVN_SELCHANGING) action = reinterpret_cast<NMTREEVIEW*>(header)->action;
    return LRESULT(0);
  };
  m_user.ClickTreeItem(int(kTreeId), m_b);
  EXPECT_THAT(TreeLog(),
              ElementsAreArray(Notified(kTreeId, {"NM_SETFOCUS", "NM_CLICK", "TVN_SELCHANGING", "TVN_SELCHANGED"})));
  EXPECT_EQ(::GetFocus(), m_tree.m_hWnd);
  EXPECT_EQ(selectedDuringClick, m_a) << "the selection has not moved while NM_CLICK is handled";
  EXPECT_EQ(hitDuringClick, m_b) << "a handler hit-tests the click point";
  EXPECT_EQ(action, TVC_BYMOUSE);
  EXPECT_EQ(m_tree.GetSelectedItem(), m_b);
}

// The point is in the tree's client coordinates, the flags are the exact value HitTest must
// report, and "(none)" as the item means it must return null.
struct HitCase {
  const char* name;
  POINT point;
  UINT flags;
  const char* item;
  friend void PrintTo(const HitCase& row, std::ostream* out) { *out << row.name; }
};

class TreeHitTest : public TreeViewTest, public testing::WithParamInterface<HitCase> {};

// Rows of 16 pixels (the 8-point font's 13 + 3, the icons' 16), an indent of 19, a button
// column at the root (TVS_LINESATROOT), 16-pixel icons and 3 pixels before the label, labels
// 6 pixels per character plus 2 on each side.
TEST_P(TreeHitTest, PointsFallOnTheRowPartsTheFontMetricsGive) {
  UINT flags = 0;
  // The flags are an output of the same call, so both results describe one lookup of the point.
  const HTREEITEM item = m_tree.HitTest(CPoint(GetParam().point), &flags);
  EXPECT_EQ(flags, GetParam().flags);
  EXPECT_EQ(Text(item), GetParam().item);
}

// For Root the button column is x 0 to 18, the icon 19 to 34, the gap 35 to 37 and the label 38 to
// 65 (4 x 6 + 4 = 28 wide), so 66 is already to its right. Children sit 19 further: their icon
// starts at 38 and their label at 57, and x 56, the last pixel of the gap, still counts as the
// icon. Row C covers y 48 to 63, so 64 is below the rows yet inside the client area of 200 x 160.
INSTANTIATE_TEST_SUITE_P(
    TreeView, TreeHitTest,
    testing::Values(HitCase{"ButtonOfRoot", {5, 8}, TVHT_ONITEMBUTTON, "Root"},
                    HitCase{"IconOfRoot", {19, 8}, TVHT_ONITEMICON, "Root"},
                    HitCase{"LabelOfRootStartsAfterIconAndGap", {38, 15}, TVHT_ONITEMLABEL, "Root"},
                    HitCase{"RightOfRootLabel", {66, 8}, TVHT_ONITEMRIGHT, "Root"},
                    HitCase{"IndentOfChild", {5, 20}, TVHT_ONITEMINDENT, "A"},
                    HitCase{"ButtonOfChildWithChildren", {25, 20}, TVHT_ONITEMBUTTON, "A"},
                    HitCase{"LeafHasIndentWhereButtonsGo", {25, 40}, TVHT_ONITEMINDENT, "B"},
                    HitCase{"IconOfLeaf", {56, 40}, TVHT_ONITEMICON, "B"},
                    HitCase{"LabelOfLeaf", {60, 63}, TVHT_ONITEMLABEL, "C"},
                    HitCase{"BelowTheLastRow", {60, 64}, TVHT_NOWHERE, "(none)"},
                    HitCase{"AboveTheClient", {60, -1}, TVHT_ABOVE, "(none)"},
                    HitCase{"BelowTheClient", {60, 160}, TVHT_BELOW, "(none)"},
                    HitCase{"LeftOfTheClient", {-1, 8}, TVHT_TOLEFT, "(none)"}),
    [](const testing::TestParamInfo<HitCase>& info) { return info.param.name; });

TEST_F(TreeViewTest, ItemRectanglesAndIndentFollowTheSameGeometry) {
  CRect label, row;
  // TRUE asks for the label alone, FALSE for the whole row across the client width. Root's label
  // is 19 + 16 + 3 = 38 from the left and 28 wide, which gives 38 to 66.
  ASSERT_TRUE(m_tree.GetItemRect(m_root, &label, TRUE));
  EXPECT_EQ(label, CRect(38, 0, 66, 16));
  ASSERT_TRUE(m_tree.GetItemRect(m_c, &row, FALSE));
  EXPECT_EQ(row, CRect(0, 48, 200, 64));
  // A1 has no row while A is collapsed, so the call fails instead of giving a rectangle.
  EXPECT_FALSE(m_tree.GetItemRect(m_a1, &row, FALSE)) << "under a collapsed item";
  EXPECT_EQ(m_tree.GetIndent(), 19u);
  m_tree.SetIndent(30);
  ASSERT_TRUE(m_tree.GetItemRect(m_b, &label, TRUE));
  // B is one level down, so it is moved by two indents of 30, then icon and gap: 79. One character
  // takes 6 + 4 = 10 pixels, so the label ends at 89. Row 2 spans y 32 to 48.
  EXPECT_EQ(label, CRect(60 + 16 + 3, 32, 60 + 16 + 3 + 10, 48));
  UINT flags = 0;
  // The hit test has to use the new indent as well: the centre of the rectangle, (84, 40), must
  // land on the label it was computed from.
  EXPECT_EQ(m_tree.HitTest(CPoint(label.CenterPoint()), &flags), m_b);
  EXPECT_EQ(flags, TVHT_ONITEMLABEL);
}

TEST_F(TreeViewTest, ExpandByCodeIsSilentAndTheUsersButtonToggleDoesNotSelect) {
  EXPECT_FALSE(m_tree.Expand(m_b, TVE_EXPAND)) << "an item without children does not expand";
  EXPECT_TRUE(m_tree.Expand(m_a, TVE_EXPAND));
  EXPECT_EQ(m_tree.GetItemState(m_a, TVIS_EXPANDED), TVIS_EXPANDED);
  EXPECT_EQ(m_tree.GetNextVisibleItem(m_a), m_a1);
  EXPECT_TRUE(m_tree.Expand(m_a, TVE_COLLAPSE));
  // Neither the refused call nor the expand and collapse by code has sent anything, so the log
  // compared below holds the user's click alone.
  EXPECT_THAT(TreeLog(), IsEmpty());

  // A click on the button toggles the item and takes the focus, but sends no NM_CLICK and leaves
  // the selection alone.
  m_user.ClickTreeItem(int(kTreeId), m_a, ItemPart::kButton);
  EXPECT_EQ(m_tree.GetItemState(m_a, TVIS_EXPANDED), TVIS_EXPANDED);
  EXPECT_EQ(m_tree.GetSelectedItem(), nullptr);
  EXPECT_THAT(TreeLog(), ElementsAreArray(Notified(kTreeId, {"NM_SETFOCUS", "TVN_ITEMEXPANDING", "TVN_ITEMEXPANDED"})));
}

TEST_F(TreeViewTest, CollapsingOverTheSelectedItemSelectsTheCollapsedOne) {
  // A1 is hidden under the collapsed A, so selecting it has to expand A first.
  m_tree.SelectItem(m_a1);
  EXPECT_EQ(m_tree.GetItemState(m_a, TVIS_EXPANDED), TVIS_EXPANDED) << "selecting shows the item";
  m_parent.Clear();
  m_tree.Expand(m_a, TVE_COLLAPSE);
  // The selection cannot stay on an item that is no longer shown, so it moves up to the collapsed
  // item. Unlike the move after a deletion, this one sends TVN_SELCHANGING first.
  EXPECT_EQ(m_tree.GetSelectedItem(), m_a);
  EXPECT_THAT(TreeLog(), ElementsAreArray(Notified(kTreeId, {"TVN_SELCHANGING", "TVN_SELCHANGED"})));
}

TEST_F(TreeViewTest, DoubleClickSendsNmDblClkThenTogglesUnlessTheHandlerRefuses) {
  m_user.DoubleClickTreeItem(int(kTreeId), m_a);
  EXPECT_EQ(m_tree.GetItemState(m_a, TVIS_EXPANDED), TVIS_EXPANDED);
  EXPECT_EQ(m_tree.GetEditControl(), nullptr) << "a double click starts no edit";
  // The first press of the double click is a normal click with its selection change; NM_DBLCLK
  // comes after that, and the toggle after the handler has answered.
  EXPECT_THAT(TreeLog(),
              ElementsAreArray(Notified(kTreeId, {"NM_SETFOCUS", "NM_CLICK", "TVN_SELCHANGING", "TVN_SELCHANGED",
                                                  "NM_DBLCLK", "TVN_ITEMEXPANDING", "TVN_ITEMEXPANDED"})));
  // A nonzero answer to NM_DBLCLK stops the default toggle. A is expanded from the first double
  // click, so it would be collapsed below if the refusal were ignored.
  m_parent.onNotify = [](NMHDR* header) { return LRESULT(header->code == NM_DBLCLK); };
  m_user.DoubleClickTreeItem(int(kTreeId), m_a);
  EXPECT_EQ(m_tree.GetItemState(m_a, TVIS_EXPANDED), TVIS_EXPANDED);
  EXPECT_EQ(m_tree.GetEditControl(), nullptr);
}

TEST_F(TreeViewTest, KeysSendTvnKeyDownBeforeTheTreeMovesTheSelection) {
  m_user.SelectTreeItem(int(kTreeId), m_a);
  m_parent.Clear();
  std::vector<std::string> seen;
  // The selected item is read inside the handler to show that it has not moved yet: "on A" for the
  // down key, and "on B" for the two keys after it.
  m_parent.onNotify = [&](NMHDR* header) {
    if (header->code == TVN_KEYDOWN)
      seen.push_back(std::to_string(reinterpret_cast<TVKEYDOWN*>(header)->wVKey) + " on " + Text(m_tree.GetSelectedItem()));
    return LRESULT(0);
  };
  // A is collapsed, so the row below it is B, not A1.
  m_user.Key(VK_DOWN);
  // F2 sends TVN_KEYDOWN and nothing else here; starting an edit on it is left to the handler.
  m_user.Key(VK_F2);
  // B has no children, so the right arrow has nothing to expand or to step into.
  m_user.Key(VK_RIGHT);
  EXPECT_THAT(seen, ElementsAre(std::to_string(VK_DOWN) + " on A", std::to_string(VK_F2) + " on B",
                                std::to_string(VK_RIGHT) + " on B"));
  EXPECT_EQ(m_tree.GetSelectedItem(), m_b);
  EXPECT_THAT(TreeLog(), ElementsAreArray(Notified(kTreeId, {"TVN_KEYDOWN", "TVN_SELCHANGING", "TVN_SELCHANGED",
                                                             "TVN_KEYDOWN", "TVN_KEYDOWN"})));
}

// The answer is what the handler returns to TVN_ENDLABELEDIT, and the label is the text the item
// must have afterwards.
struct LabelEditCase {
  const char* name;
  LabelEditEnd end;
  LRESULT answer;
  const char* notifiedText;  // null: the edit was cancelled
  const char* label;
  friend void PrintTo(const LabelEditCase& row, std::ostream* out) { *out << row.name; }
};

class TreeLabelEdit : public TreeViewTest, public testing::WithParamInterface<LabelEditCase> {};

TEST_P(TreeLabelEdit, EnterKeepsTheTextWhenTheHandlerTakesItAndEscapeCancels) {
  m_user.SelectTreeItem(int(kTreeId), m_b);
  m_parent.Clear();
  std::string beginText;
  std::vector<std::string> ended;
  m_parent.onNotify = [&](NMHDR* header) {
    const auto* info = reinterpret_cast<TVDISPINFO*>(header);
    // The text pointer is used only for the two label edit codes, as other notifications carry
    // different structs behind the same header.
    if (header->code == TVN_BEGINLABELEDIT) beginText = info->item.pszText;
    if (header->code != TVN_ENDLABELEDIT) return LRESULT(0);
    ended.push_back(info->item.pszText ? info->item.pszText : "(null)");
    EXPECT_EQ(info->item.hItem, m_b);
    EXPECT_EQ(info->item.lParam, 13);
    // A handler of TVN_ENDLABELEDIT may still read from the edit box, so the box must outlive the
    // notification.
    EXPECT_NE(m_tree.GetEditControl(), nullptr) << "the edit box still exists";
    return GetParam().answer;
  };
  CEdit* edit = m_tree.EditLabel(m_b);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(beginText, "B");
  EXPECT_EQ(::GetParent(edit->m_hWnd), m_tree.m_hWnd);
  EXPECT_EQ(::GetFocus(), edit->m_hWnd);
  EXPECT_TRUE(::IsWindowVisible(edit->m_hWnd));
  CString shown;
  edit->GetWindowText(shown);
  EXPECT_EQ(shown, "B");
  // The handle is kept because the wrapper pointer must not be used once the edit has ended.
  const HWND editWindow = edit->m_hWnd;

  m_user.EditLabel("Nouveau", GetParam().end);
  // The handler is given the typed text when the edit is kept, even if it then rejects it, and a
  // null text when it is cancelled.
  EXPECT_THAT(ended, ElementsAre(GetParam().notifiedText ? GetParam().notifiedText : "(null)"));
  EXPECT_EQ(Text(m_b), GetParam().label);
  EXPECT_FALSE(::IsWindow(editWindow));
  EXPECT_EQ(m_tree.GetEditControl(), nullptr);
  EXPECT_EQ(::GetFocus(), m_tree.m_hWnd) << "the focus goes back to the tree";
  const std::vector<std::string> log = TreeLog();
  // Ending the edit moves the focus away from the box, and a loss of focus ends an edit too, so
  // this guards against a second notification for the same edit.
  EXPECT_EQ(std::count(log.begin(), log.end(), Notified(kTreeId, "TVN_ENDLABELEDIT")), 1);
}

// For the cancelled case the handler answers TRUE and the label still stays "B": the answer counts
// only when there is a text to take.
INSTANTIATE_TEST_SUITE_P(
    TreeView, TreeLabelEdit,
    testing::Values(LabelEditCase{"EnterTaken", LabelEditEnd::kKeep, TRUE, "Nouveau", "Nouveau"},
                    LabelEditCase{"EnterNotTaken", LabelEditEnd::kKeep, FALSE, "Nouveau", "B"},
                    LabelEditCase{"EscapeCancels", LabelEditEnd::kCancel, TRUE, nullptr, "B"}),
    [](const testing::TestParamInfo<LabelEditCase>& info) { return info.param.name; });

TEST_F(TreeViewTest, BeginLabelEditMayRefuseAndTheEditBoxExistsWhileItIsAsked) {
  bool editExisted = false;
  m_parent.onNotify = [&](NMHDR* header) {
    if (header->code == TVN_BEGINLABELEDIT) editExisted = m_tree.GetEditControl() != nullptr;
    // A nonzero answer refuses the edit; EditLabel then returns null and takes the box away again,
    // without a TVN_ENDLABELEDIT for an edit that never began.
    return LRESULT(header->code == TVN_BEGINLABELEDIT);
  };
  EXPECT_EQ(m_tree.EditLabel(m_b), nullptr);
  EXPECT_TRUE(editExisted) << "so that the handler can subclass it";
  EXPECT_EQ(m_tree.GetEditControl(), nullptr);
  const std::vector<std::string> log = TreeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), Notified(kTreeId, "TVN_ENDLABELEDIT")), 0);
}

TEST_F(TreeViewTest, ASlowSecondClickOnTheSelectedLabelBeginsTheEdit) {
  CEdit other;
  // Placed at x 220, right of the tree's edge at 210, so that a click on it does not hit the tree.
  ASSERT_TRUE(other.Create(WS_VISIBLE | WS_TABSTOP, CRect(220, 10, 300, 30), &m_parent, kOtherControlId));
  m_user.ClickTreeItem(int(kTreeId), m_b);
  EXPECT_EQ(m_tree.GetEditControl(), nullptr) << "the first click only selects";
  // B is already selected here, so the part that was clicked is the one thing that differs from
  // the click that does start the edit.
  m_user.ClickTreeItem(int(kTreeId), m_b, ItemPart::kIcon);
  EXPECT_EQ(m_tree.GetEditControl(), nullptr) << "a click on the icon does not edit";
  m_user.ClickTreeItem(int(kTreeId), m_b);
  ASSERT_NE(m_tree.GetEditControl(), nullptr);
  m_user.Click(kOtherControlId);
  EXPECT_EQ(m_tree.GetEditControl(), nullptr) << "the loss of focus ends the edit";
  EXPECT_EQ(::GetFocus(), other.m_hWnd);
  EXPECT_EQ(Text(m_b), "B") << "the handler answered 0";
}

TEST_F(TreeViewTest, DeletingTheEditedItemCancelsTheEdit) {
  std::vector<std::string> ended;
  m_parent.onNotify = [&](NMHDR* header) {
    if (header->code == TVN_ENDLABELEDIT)
      ended.push_back(reinterpret_cast<TVDISPINFO*>(header)->item.pszText ? "text" : "(null)");
    return LRESULT(0);
  };
  // The edited item is A1 but its parent A is deleted, so the cancel must also work when the
  // edited item goes as part of a larger branch. The handler gets a null text, as with Escape.
  ASSERT_NE(m_tree.EditLabel(m_a1), nullptr);
  m_tree.DeleteItem(m_a);
  EXPECT_THAT(ended, ElementsAre("(null)"));
  EXPECT_EQ(m_tree.GetEditControl(), nullptr);
}

TEST_F(TreeViewTest, DragBeginsBeyondTheDragDistanceAndTheParentDrivesCaptureAndDropHighlight) {
  HTREEITEM dragged = nullptr;
  POINT dragPoint{};
  // Turns on the parent's drag handling; the handler below then takes the capture, which the
  // parent's DragMessage requires.
  m_parent.dragTree = &m_tree;
  m_parent.onNotify = [&](NMHDR* header) {
    if (header->code == TVN_BEGINDRAG) {
      dragged = reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem;
      dragPoint = reinterpret_cast<NMTREEVIEW*>(header)->ptDrag;
      // From here on mouse messages go to the parent, even those aimed at the tree's window, and
      // the tree sees no release that it could take for a click.
      m_parent.SetCapture();
    }
    return LRESULT(0);
  };
  const POINT start = m_user.TreeItemPoint(int(kTreeId), m_c);
  m_user.MouseDown(m_tree.m_hWnd, start);
  // A distance of 4 is still within the limit and 5 is beyond it, so the two moves test both sides
  // of the boundary.
  m_user.MouseMove(m_tree.m_hWnd, {start.x + 4, start.y});
  EXPECT_EQ(dragged, nullptr) << "within the drag distance";
  m_user.MouseMove(m_tree.m_hWnd, {start.x + 5, start.y});
  ASSERT_EQ(dragged, m_c);
  // The notification gives the point of the press, not the point 5 pixels on where the drag was
  // recognised, so the dragged item is the one that was pressed.
  EXPECT_EQ(dragPoint.x, start.x);
  EXPECT_EQ(dragPoint.y, start.y);

  m_user.MouseMove(m_tree.m_hWnd, m_user.TreeItemPoint(int(kTreeId), m_a));
  EXPECT_EQ(m_tree.GetDropHilightItem(), m_a);
  EXPECT_EQ(m_tree.GetItemState(m_a, TVIS_DROPHILITED), TVIS_DROPHILITED);
  m_user.MouseUp(m_tree.m_hWnd, m_user.TreeItemPoint(int(kTreeId), m_a));
  EXPECT_EQ(m_parent.dropped, m_a);
  EXPECT_EQ(m_tree.GetDropHilightItem(), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);
  // One move and one release reached the parent. The two moves before them came without the parent
  // holding the capture, so they are not in the list.
  EXPECT_THAT(m_parent.mouse, ElementsAre("move", "up"));
  EXPECT_THAT(TreeLog(), ElementsAreArray(Notified(kTreeId, {"NM_SETFOCUS", "TVN_BEGINDRAG"})))
      << "no click after a drag";
  EXPECT_EQ(m_tree.GetSelectedItem(), nullptr);
}

TEST_F(TreeViewTest, APressWithinTheDragDistanceIsAClick) {
  const POINT start = m_user.TreeItemPoint(int(kTreeId), m_c);
  m_user.MouseDown(m_tree.m_hWnd, start);
  // Both axes change by 3, which is within the distance, so the release counts as a click and
  // selects C.
  m_user.MouseMove(m_tree.m_hWnd, {start.x + 3, start.y - 3});
  m_user.MouseUp(m_tree.m_hWnd, {start.x + 3, start.y - 3});
  EXPECT_THAT(TreeLog(),
              ElementsAreArray(Notified(kTreeId, {"NM_SETFOCUS", "NM_CLICK", "TVN_SELCHANGING", "TVN_SELCHANGED"})));
  EXPECT_EQ(m_tree.GetSelectedItem(), m_c);
}

TEST_F(TreeViewTest, DragImageHoldsTheItemsIconBesideItsLabelArea) {
  // The caller owns the returned list, hence the unique_ptr.
  std::unique_ptr<CImageList> image(m_tree.CreateDragImage(m_b));
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->GetImageCount(), 1);
  const orva::ImagePixels* pixels = orva::GetImageListPixels(*image, 0);
  ASSERT_NE(pixels, nullptr);
  // The width is icon, gap and the one-character label: 16 + 3 + 10 = 29. The height is that of
  // one row.
  EXPECT_EQ(pixels->cx, 16 + 3 + 10);
  EXPECT_EQ(pixels->cy, 16);
  EXPECT_EQ(pixels->colours[0], RGB(255, 0, 0)) << "image 0 of the item";
  // Index 28 is the last pixel of the top row, in the label's padding, so it shows the background.
  EXPECT_EQ(pixels->colours[std::size_t(pixels->cx - 1)], kWindowColour);
  EXPECT_EQ(m_tree.CreateDragImage(nullptr), nullptr);
}

TEST_F(TreeViewTest, TheViewSeamIsToldOfItemsSelectionExpansionDropHighlightAndLabelEdit) {
  // Created after SetUp and limited to the tree's window, so the list starts with the insertion
  // below.
  SeamRecorder seam(m_tree.m_hWnd);
  const HTREEITEM added = Insert("D", m_a1, 1);
  // The new item is two levels under the collapsed A. Both ancestors are expanded to show it, the
  // nearer one first, and the selection is reported after them.
  m_tree.SelectItem(added);
  m_tree.SelectDropTarget(m_b);
  m_tree.EditLabel(added);
  // TRUE cancels the edit, so the label does not change and no item event is expected for it.
  m_tree.EndEditLabelNow(TRUE);
  m_tree.SelectDropTarget(nullptr);
  using Event = std::pair<std::string, HTREEITEM>;
  // A focus event names the window that gains the focus, so the two seen here are the tree taking
  // it before the edit begins and getting it back at the end. The edit box's own focus event
  // belongs to another window and is filtered out. A null item with LabelEdit or DropHighlight
  // means that the edit or the highlight has ended.
  EXPECT_THAT(seam.events, ElementsAre(Event{"Items", added}, Event{"Expansion", m_a1}, Event{"Expansion", m_a},
                                       Event{"Selection", added}, Event{"DropHighlight", m_b},
                                       Event{"Focus", nullptr}, Event{"LabelEdit", added},
                                       Event{"Focus", nullptr}, Event{"LabelEdit", nullptr},
                                       Event{"DropHighlight", nullptr}));
}

// ---- In a dialog: Enter and Escape reach the edit box only through a subclass --------------

const orva::DialogTemplate kTreeDialog = {
    0, kLangFrench, "Arbre", {0, 0, 200, 120}, WS_POPUP | WS_CAPTION | WS_VISIBLE, "MS Sans Serif", 8,
    {{int(kTreeId), orva::ControlClass::kTreeView, "", {7, 7, 120, 100}, kTreeStyle},
     {IDOK, orva::ControlClass::kButton, "OK", {140, 7, 50, 14}, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
     {IDCANCEL, orva::ControlClass::kButton, "Annuler", {140, 24, 50, 14}, WS_VISIBLE | WS_TABSTOP}}};

// A window procedure has no room for a pointer of its own, so the replaced one is kept in a
// global. That works for one hooked edit box at a time.
WNDPROC gPreviousEditProcedure = nullptr;

// The hook a dialog installs on the label edit box: all keys, and Enter or Escape end the edit.
LRESULT WantAllKeysHook(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // The dialog asks with this message before it treats Enter or Escape as a button press; the
  // answer sends those keys to the edit box.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  // The message parameter becomes 1 for Escape, which cancels, and 0 for Enter, which keeps the
  // text.
  if (message == WM_CHAR && (wParam == '\r' || wParam == 0x1B)) {
    ::SendMessage(::GetParent(edit), TVM_ENDEDITLABELNOW, WPARAM(wParam == 0x1B));
    // The edit box is destroyed once the edit has ended, so the message must not go on to its
    // former procedure.
    return 0;
  }
  // Everything else, ordinary characters included, goes to the former procedure, or nothing could
  // be typed.
  return CallWindowProc(gPreviousEditProcedure, edit, message, wParam, lParam);
}

class TreeDialog : public CDialog {
 public:
  // The flag decides whether OnBeginLabelEdit hooks the edit box, so the same dialog shows the
  // behaviour with and without it.
  explicit TreeDialog(bool hook) : m_hook(hook) { InitModalIndirect(&kTreeDialog, nullptr); }
  std::vector<std::string> log;
  CTreeCtrl m_tree;

 protected:
  // Attaches m_tree to the tree made from the template; the test uses it as soon as the dialog is
  // created.
  void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, int(kTreeId), m_tree); }
  // The base handlers are not called, as they would end the dialog; it stays open so that the
  // label can be read after the key.
  void OnOK() override { log.push_back("OnOK"); }
  void OnCancel() override { log.push_back("OnCancel"); }
  // The edit box exists when this notification arrives, which makes it the moment to replace its
  // procedure, before the first key.
  void OnBeginLabelEdit(NMHDR*, LRESULT* result) {
    if (m_hook)
      gPreviousEditProcedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
          m_tree.GetEditControl()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WantAllKeysHook)));
    *result = 0;
  }
  // Logs how the edit ended and accepts the text, so a label left unchanged in these tests does
  // not come from a refusal here.
  void OnEndLabelEdit(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<TVDISPINFO*>(header);
    log.push_back(info->item.pszText ? std::string("end ") + info->item.pszText : "end (null)");
    *result = TRUE;
  }
  DECLARE_MESSAGE_MAP()

 private:
  bool m_hook;
};

BEGIN_MESSAGE_MAP(TreeDialog, CDialog)
  ON_NOTIFY(TVN_BEGINLABELEDIT, kTreeId, &TreeDialog::OnBeginLabelEdit)
  ON_NOTIFY(TVN_ENDLABELEDIT, kTreeId, &TreeDialog::OnEndLabelEdit)
END_MESSAGE_MAP()

struct DialogKeyCase {
  // Without the hook the expected log has no "end" entry: the key presses the dialog's button and
  // the edit is not ended by it.
  const char* name;
  bool hook;
  LabelEditEnd end;
  std::vector<std::string> log;
  friend void PrintTo(const DialogKeyCase& row, std::ostream* out) { *out << row.name; }
};

class TreeEditInDialog : public testing::TestWithParam<DialogKeyCase> {};

TEST_P(TreeEditInDialog, TheDialogTakesEnterAndEscapeUnlessTheEditBoxAsksForThem) {
  TreeDialog dialog(GetParam().hook);
  // Created modeless, so the call returns and the test itself can send the keys.
  ASSERT_TRUE(dialog.CreateIndirect(&kTreeDialog, nullptr));
  const HTREEITEM item = dialog.m_tree.InsertItem("Filtre");
  ASSERT_NE(dialog.m_tree.EditLabel(item), nullptr);
  orva::UserInput user(dialog.m_hWnd);
  user.EditLabel("Renomm\xE9", GetParam().end);
  EXPECT_EQ(dialog.log, GetParam().log);
  // The new text arrives in just one of the four cases, Enter with the hook; the others leave
  // "Filtre".
  EXPECT_EQ(dialog.m_tree.GetItemText(item), GetParam().end == LabelEditEnd::kKeep && GetParam().hook ? "Renomm\xE9" : "Filtre");
  // The log has been compared by now, so whatever closing the dialog adds to it does not matter.
  dialog.DestroyWindow();
}

// The rows pair each key with and without the hook, so a change in how the dialog asks for keys
// shows up as OnOK or OnCancel in place of an "end" entry, or the reverse.
INSTANTIATE_TEST_SUITE_P(
    TreeView, TreeEditInDialog,
    testing::Values(DialogKeyCase{"EnterPressesOkWithoutHook", false, LabelEditEnd::kKeep, {"OnOK"}},
                    DialogKeyCase{"EscapeCancelsDialogWithoutHook", false, LabelEditEnd::kCancel, {"OnCancel"}},
                    DialogKeyCase{"EnterEndsTheEditWithTheHook", true, LabelEditEnd::kKeep, {"end Renomm\xE9"}},
                    DialogKeyCase{"EscapeCancelsTheEditWithTheHook", true, LabelEditEnd::kCancel, {"end (null)"}}),
    [](const testing::TestParamInfo<DialogKeyCase>& info) { return info.param.name; });

}  // namespace
