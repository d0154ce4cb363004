// The "SysTreeView32" window class and CTreeCtrl. Items live in a per-window table keyed by
// serial handles that are never reused, so a stale handle is simply invalid.
#include "platform/TreeView.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/Collation.h"
#include "platform/ItemControls.h"
#include "platform/UserInput.h"
#include "platform/WindowObserver.h"

namespace {

using orva::StyleOf;
using orva::detail::ItemIconWidth;
using orva::detail::ItemRowHeight;
using orva::LabelEditEnd;
using orva::detail::LabelEditEndOf;
using orva::detail::PointOf;

// Keeps a tree of items per window and answers the tree-view messages on it. TreeProcedure fetches
// the window's TreeState, turns mouse and key messages into selection, expansion, drags and label
// edits, and hands the others to TreeMessage, which the CTreeCtrl methods reach by SendMessage.
// Items refer to each other by handle, and rows are computed anew from the expanded items on each
// request, with no scroll offset. A notification to the parent may run code that deletes items or
// the window, so state and item are looked up again after one before they are used.
struct TreeItem {
  HTREEITEM parent = nullptr;  // null at the root level
  std::vector<HTREEITEM> children;
  std::string text;
  int image = 0;
  int selectedImage = 0;
  int childrenFlag = 0;  // cChildren: 1 shows a button before any child exists
  LPARAM data = 0;
  UINT state = 0;
};

// A press of the left button on the tree, until it becomes a click or a drag.
struct Press {
  bool active = false;
  // Null when the press hit no row. Delete resets the press when this item goes.
  HTREEITEM item = nullptr;
  POINT point{};
  // The TVHT_ flags of the press. ButtonUp judges the click by them, not by where the button is
  // released.
  UINT flags = 0;
  bool onSelectedLabel = false;  // the tree had the focus and the item was selected already
};

// The handle table, the root order and the single-item roles (selected, drop highlight, pending
// edit, press) of one window. Each role holds a handle, not a pointer, and Delete clears or moves
// those that name a deleted item.
struct TreeState : orva::WindowExtra {
  std::unordered_map<HTREEITEM, TreeItem> items;
  std::vector<HTREEITEM> roots;
  // Starts at 1, so a null handle never names an item.
  UINT_PTR nextHandle = 1;
  HTREEITEM selected = nullptr;
  HTREEITEM dropHighlight = nullptr;
  int indent = orva::kDefaultTreeIndent;
  // Indexed by the TVSIL_ value. The TVSIL_NORMAL list also decides the row height and the icon
  // column's width.
  HIMAGELIST images[3] = {};
  orva::detail::LabelEditState<HTREEITEM> label;
  Press press;
  // Set by ButtonUp and consumed when the click time has elapsed; a new press, a double click or
  // the item's deletion clears it first.
  HTREEITEM editPending = nullptr;  // a slow second click on the selected label
};

TreeState* StateOf(HWND window) { return orva::WindowExtraOf<TreeState>(window); }

void Tell(orva::WindowChange change, HWND window, HTREEITEM item) {
  orva::NotifyWindowObservers({change, window, reinterpret_cast<LPARAM>(item)});
}

// Null for a null, unknown or deleted handle, so callers can pass any handle. The pointer survives
// insertions into the unordered_map, but not the erasure of its item.
TreeItem* Find(TreeState& state, HTREEITEM handle) {
  const auto found = state.items.find(handle);
  return found == state.items.end() ? nullptr : &found->second;
}

// A null parent means the root level. Any other parent must exist, because at() throws for an
// unknown handle.
std::vector<HTREEITEM>& SiblingsOf(TreeState& state, HTREEITEM parent) {
  return parent ? state.items.at(parent).children : state.roots;
}

// A childrenFlag of 1 counts as having children, so such an item shows a button and can be
// expanded while its list is still empty.
bool HasChildren(const TreeItem& item) { return !item.children.empty() || item.childrenFlag == 1; }

// Climbs the parent links from `item`. An item is not its own ancestor, and a null or unknown
// `item` gives false.
bool IsAncestor(TreeState& state, HTREEITEM ancestor, HTREEITEM item) {
  for (TreeItem* at = Find(state, item); at && at->parent; at = Find(state, at->parent))
    if (at->parent == ancestor) return true;
  return false;
}

// Counts the parent links up to the root level: 0 for a root, 2 for a grandchild of a root.
int LevelOf(TreeState& state, HTREEITEM item) {
  int level = 0;
  for (TreeItem* at = Find(state, item); at && at->parent; at = Find(state, at->parent)) ++level;
  return level;
}

// Appends each item before its children, and goes down only into expanded ones, which gives the
// rows from top to bottom.
void CollectVisible(TreeState& state, const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& visible) {
  for (HTREEITEM handle : level) {
    visible.push_back(handle);
    const TreeItem& item = state.items.at(handle);
    if (item.state & TVIS_EXPANDED) CollectVisible(state, item.children, visible);
  }
}

// The index in this list is the row number that LayoutRow and HitTest work with. "Visible" means
// that no ancestor is collapsed; the client height plays no part.
std::vector<HTREEITEM> VisibleItems(TreeState& state) {
  std::vector<HTREEITEM> visible;
  CollectVisible(state, state.roots, visible);
  return visible;
}

// Children come before their parent, so Delete announces the deepest items first and an item's
// parent is still in the list of things to come.
void CollectSubtree(TreeState& state, HTREEITEM handle, std::vector<HTREEITEM>& out) {
  for (HTREEITEM child : state.items.at(handle).children) CollectSubtree(state, child, out);
  out.push_back(handle);
}

// ---- Geometry ------------------------------------------------------------------------------

// The parts of one visible row, left to right, in client coordinates.
struct RowLayout {
  RECT row{};
  int buttonLeft = 0;  // the button column, when the row shows a button
  bool hasButton = false;
  int iconLeft = 0;
  int labelLeft = 0;
  int labelRight = 0;
};

// Finds the row by its place among the visible items and derives the columns from level and style.
// False, with `layout` untouched, for an item that is unknown or under a collapsed ancestor.
// Example: a child of a root with a root column and indent 20 has 2 columns, so its button starts
// at 20 and its icon at 40.
bool LayoutRow(HWND window, TreeState& state, HTREEITEM handle, RowLayout& layout) {
  const std::vector<HTREEITEM> visible = VisibleItems(state);
  const auto at = std::find(visible.begin(), visible.end(), handle);
  if (at == visible.end()) return false;
  const TreeItem& item = state.items.at(handle);
  const DWORD style = StyleOf(window);
  RECT client{};
  GetClientRect(window, &client);
  const int height = ItemRowHeight(state.images[TVSIL_NORMAL]);
  const int top = int(at - visible.begin()) * height;
  // The extra column in front of the roots needs TVS_LINESATROOT together with lines or buttons to
  // put in it.
  const bool rootColumn = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
  const int columns = LevelOf(state, handle) + (rootColumn ? 1 : 0);
  const int iconWidth = ItemIconWidth(state.images[TVSIL_NORMAL]);
  layout.row = {0, top, client.right, top + height};
  layout.iconLeft = columns * state.indent;
  // Without the root column, a root has 0 columns and so no place for a button, even when it has
  // children.
  layout.hasButton = columns > 0 && (style & TVS_HASBUTTONS) && HasChildren(item);
  layout.buttonLeft = layout.iconLeft - state.indent;
  // Without an image list the label starts where the icon would, with no gap. PartRect takes the
  // equality of the two as "no icon".
  layout.labelLeft = layout.iconLeft + (iconWidth ? iconWidth + orva::detail::kIconGap : 0);
  layout.labelRight = layout.labelLeft + orva::detail::LabelWidth(item.text);
  return true;
}

// Starts from the whole row and narrows it sideways to the part. False when the item has no row or
// the row lacks that part; `rect` may have been overwritten by then.
bool PartRect(HWND window, TreeState& state, HTREEITEM handle, UINT part, RECT& rect) {
  RowLayout layout;
  if (!LayoutRow(window, state, handle, layout)) return false;
  rect = layout.row;
  switch (part) {
    case TVHT_ONITEMBUTTON:
      if (!layout.hasButton) return false;
      rect.left = layout.buttonLeft, rect.right = layout.iconLeft;
      return true;
    case TVHT_ONITEMINDENT:
      // The button column is not part of the indent. With one column of 20 and a button, 20 - 20
      // leaves nothing, so there is no indent part.
      if (layout.iconLeft - (layout.hasButton ? state.indent : 0) <= 0) return false;
      rect.left = 0, rect.right = layout.hasButton ? layout.buttonLeft : layout.iconLeft;
      return true;
    case TVHT_ONITEMICON:
      if (layout.labelLeft == layout.iconLeft) return false;
      rect.left = layout.iconLeft, rect.right = layout.labelLeft;
      return true;
    case TVHT_ONITEMLABEL:
      rect.left = layout.labelLeft, rect.right = layout.labelRight;
      return true;
    case TVHT_ONITEMRIGHT:
      rect.left = layout.labelRight;
      // A label that reaches the client's right edge leaves no space to its right.
      return rect.right > rect.left;
    default:
      return false;
  }
}

// Maps a client point to a row and the part of it that was hit. Outside the client area no item is
// given, and the flags can combine, such as TVHT_ABOVE with TVHT_TOLEFT for a point beyond the top
// left corner.
TVHITTESTINFO HitTest(HWND window, TreeState& state, POINT point) {
  TVHITTESTINFO info{point, 0, nullptr};
  RECT client{};
  GetClientRect(window, &client);
  if (point.y < 0) info.flags |= TVHT_ABOVE;
  if (point.y >= client.bottom) info.flags |= TVHT_BELOW;
  if (point.x < 0) info.flags |= TVHT_TOLEFT;
  if (point.x >= client.right) info.flags |= TVHT_TORIGHT;
  if (info.flags) return info;
  const std::vector<HTREEITEM> visible = VisibleItems(state);
  // A negative y has returned above, so the conversion to an unsigned row is sound. With rows 20
  // high, y = 45 gives row 2, the third.
  const std::size_t row = std::size_t(point.y / ItemRowHeight(state.images[TVSIL_NORMAL]));
  if (row >= visible.size()) {
    info.flags = TVHT_NOWHERE;
    return info;
  }
  info.hItem = visible[row];
  RowLayout layout;
  LayoutRow(window, state, info.hItem, layout);
  // The parts are tested from left to right, each test relying on the ones before it. The button
  // goes first because its column also lies left of the icon and would otherwise count as indent.
  if (layout.hasButton && point.x >= layout.buttonLeft && point.x < layout.iconLeft) info.flags = TVHT_ONITEMBUTTON;
  else if (point.x < layout.iconLeft) info.flags = TVHT_ONITEMINDENT;
  else if (point.x < layout.labelLeft) info.flags = TVHT_ONITEMICON;
  else if (point.x < layout.labelRight) info.flags = TVHT_ONITEMLABEL;
  else info.flags = TVHT_ONITEMRIGHT;
  return info;
}

// ---- Items ---------------------------------------------------------------------------------

// The fields every notification carries about an item; a null or deleted item gives zeros.
TVITEM Describe(TreeState& state, HTREEITEM handle) {
  TVITEM out{};
  // The description of an item that is gone stays all zero, mask included.
  if (TreeItem* item = Find(state, handle)) {
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    out.hItem = handle;
    out.state = item->state;
    out.stateMask = ~0u;
    // Points into the item's own string rather than a copy, so it holds until the text changes or
    // the item is deleted. SelectCaret and ExpandItem therefore describe items again after a
    // notification.
    out.pszText = item->text.data();
    // Counts the terminating null as well.
    out.cchTextMax = int(item->text.size()) + 1;
    out.iImage = item->image;
    out.iSelectedImage = item->selectedImage;
    out.lParam = item->data;
  }
  return out;
}

// Whether a state bit may be written through TVM_SETITEM: selection and drop highlight have
// their own messages, which keep one item each.
constexpr UINT kWritableStates = TVIS_CUT | TVIS_BOLD | TVIS_EXPANDED | TVIS_EXPANDEDONCE;

// Copies the fields that the mask names, for both insertion and TVM_SETITEM; the others keep their
// values. A null text becomes an empty one.
void Store(HWND window, HTREEITEM handle, TreeItem& item, const TVITEM& from) {
  if (from.mask & TVIF_TEXT) item.text = from.pszText ? from.pszText : "";
  if (from.mask & TVIF_IMAGE) item.image = from.iImage;
  if (from.mask & TVIF_SELECTEDIMAGE) item.selectedImage = from.iSelectedImage;
  if (from.mask & TVIF_PARAM) item.data = from.lParam;
  if (from.mask & TVIF_CHILDREN) item.childrenFlag = from.cChildren;
  if (from.mask & TVIF_STATE) {
    // Bits outside both the caller's mask and kWritableStates keep their value. A request to set
    // TVIS_SELECTED | TVIS_BOLD thus changes bold alone.
    const UINT mask = from.stateMask & kWritableStates;
    const UINT old = item.state;
    item.state = (item.state & ~mask) | (from.state & mask);
    // The exclusive-or leaves the bits that changed, so observers hear of an expansion only when
    // it flipped.
    if ((old ^ item.state) & TVIS_EXPANDED) Tell(orva::WindowChange::kExpansion, window, handle);
  }
}

// Works out the place among the siblings, then creates the item and links it there. An unknown
// parent, or an insertAfter that is not a child of that parent, gives 0 before a handle is used
// up. A null insertAfter means the end, like TVI_LAST.
LRESULT Insert(HWND window, TreeState& state, const TVINSERTSTRUCT& insert) {
  const HTREEITEM parent = insert.hParent == TVI_ROOT ? nullptr : insert.hParent;
  if (parent && !Find(state, parent)) return 0;
  std::vector<HTREEITEM>& siblings = SiblingsOf(state, parent);
  std::size_t position = siblings.size();
  const HTREEITEM after = insert.hInsertAfter;
  if (after == TVI_FIRST) {
    position = 0;
  } else if (after == TVI_SORT) {
    const char* text = (insert.item.mask & TVIF_TEXT) && insert.item.pszText ? insert.item.pszText : "";
    // Binary search for the first sibling that sorts after the new text, so an equal text goes
    // behind the existing ones: "b" into a, b, c gets position 2. The siblings must already be in
    // this order for the result to be meaningful.
    position = std::size_t(std::upper_bound(siblings.begin(), siblings.end(), text,
                                            [&state](const char* wanted, HTREEITEM sibling) {
                                              return orva::CompareListText(wanted, state.items.at(sibling).text.c_str()) < 0;
                                            }) - siblings.begin());
  } else if (after && after != TVI_LAST) {
    const auto at = std::find(siblings.begin(), siblings.end(), after);
    if (at == siblings.end()) return 0;
    // The new item goes directly behind the named sibling.
    position = std::size_t(at - siblings.begin()) + 1;
  }
  const HTREEITEM handle = reinterpret_cast<HTREEITEM>(state.nextHandle++);
  TreeItem& item = state.items[handle];
  item.parent = parent;
  Store(window, handle, item, insert.item);
  SiblingsOf(state, parent).insert(SiblingsOf(state, parent).begin() + std::ptrdiff_t(position), handle);
  // Told after the handle is in its parent's list, so an observer that walks the tree finds the
  // item there.
  Tell(orva::WindowChange::kItems, window, handle);
  return reinterpret_cast<LRESULT>(handle);
}

// ---- Selection and expansion ---------------------------------------------------------------

LRESULT Notify(HWND window, NMHDR& header, UINT code) { return orva::NotifyParent(window, header, code); }

// Moves the selection without asking; the item's ancestors expand so that it shows.
void MoveSelection(HWND window, TreeState& state, HTREEITEM handle) {
  // Find gives null when nothing was selected, and then there is no bit to clear. Clearing before
  // setting keeps TVIS_SELECTED on one item at most.
  if (TreeItem* old = Find(state, state.selected)) old->state &= ~TVIS_SELECTED;
  state.selected = handle;
  if (TreeItem* item = Find(state, handle)) {
    item->state |= TVIS_SELECTED;
    // Ends above the root level, where the parent is null and Find fails.
    for (HTREEITEM ancestor = item->parent; TreeItem* at = Find(state, ancestor); ancestor = at->parent) {
      // An expanded ancestor is skipped but the climb goes on, since one further up may still be
      // collapsed.
      if (at->state & TVIS_EXPANDED) continue;
      at->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
      Tell(orva::WindowChange::kExpansion, window, ancestor);
    }
  }
  Tell(orva::WindowChange::kSelection, window, handle);
}

// TVN_SELCHANGING (a non-zero answer refuses), the move, TVN_SELCHANGED. FALSE when refused.
BOOL SelectCaret(HWND window, HTREEITEM handle, UINT action) {
  TreeState* state = StateOf(window);
  // A null handle is allowed and clears the selection; an unknown one is refused.
  if (!state || (handle && !Find(*state, handle))) return FALSE;
  // Selecting the selected item again succeeds without any notification.
  if (handle == state->selected) return TRUE;
  NMTREEVIEW change{};
  change.action = action;
  change.itemOld = Describe(*state, state->selected);
  change.itemNew = Describe(*state, handle);
  if (Notify(window, change.hdr, TVN_SELCHANGING)) return FALSE;
  // The parent's handler may have destroyed the window or deleted the item, so both are checked
  // again.
  state = StateOf(window);
  if (!state || (handle && !Find(*state, handle))) return FALSE;
  // Read again instead of kept from before the notification, because the handler may itself have
  // moved the selection.
  const HTREEITEM old = state->selected;
  MoveSelection(window, *state, handle);
  change.itemOld = Describe(*state, old);
  change.itemNew = Describe(*state, handle);
  Notify(window, change.hdr, TVN_SELCHANGED);
  return TRUE;
}

// By code silently; by the user with TVN_ITEMEXPANDING (refusable) and TVN_ITEMEXPANDED.
// Collapsing over the selected item moves the selection to the collapsed item.
enum class ExpandedBy { kCode, kUser };
BOOL ExpandItem(HWND window, HTREEITEM handle, UINT code, ExpandedBy by) {
  TreeState* state = StateOf(window);
  TreeItem* item = state ? Find(*state, handle) : nullptr;
  if (!item) return FALSE;
  const bool expanded = (item->state & TVIS_EXPANDED) != 0;
  // TVE_TOGGLE contains the bits of both TVE_COLLAPSE and TVE_EXPAND, so it must be tested as a
  // whole and first; a plain test for TVE_EXPAND would take every toggle for an expansion.
  const bool expand = (code & TVE_TOGGLE) == TVE_TOGGLE ? !expanded : (code & TVE_EXPAND) != 0;
  // Already in the wanted state: success, with no notification and no change.
  if (expand == expanded) return TRUE;
  // An item whose childrenFlag is 1 passes without real children, which lets the parent add them
  // while it handles TVN_ITEMEXPANDING.
  if (expand && !HasChildren(*item)) return FALSE;
  NMTREEVIEW change{};
  change.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
  change.itemNew = Describe(*state, handle);
  if (by == ExpandedBy::kUser && Notify(window, change.hdr, TVN_ITEMEXPANDING)) return FALSE;
  // That handler may have changed the tree or destroyed the window, so the item pointer from above
  // is not used any further.
  state = StateOf(window);
  if (!state || !(item = Find(*state, handle))) return FALSE;
  // TVIS_EXPANDEDONCE is set with the first expansion and stays through a collapse.
  item->state = expand ? (item->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (item->state & ~TVIS_EXPANDED);
  Tell(orva::WindowChange::kExpansion, window, handle);
  // Runs after the collapse. MoveSelection expands the ancestors of the new selection, not the
  // item itself, so this item stays collapsed. The parent can refuse the move through
  // TVN_SELCHANGING, even when code asked for the collapse.
  if (!expand && IsAncestor(*state, handle, state->selected)) SelectCaret(window, handle, TVC_UNKNOWN);
  // SelectCaret may have notified the parent too, hence another lookup.
  if (by == ExpandedBy::kUser && (state = StateOf(window)) != nullptr) {
    change.itemNew = Describe(*state, handle);
    Notify(window, change.hdr, TVN_ITEMEXPANDED);
  }
  return TRUE;
}

// Moves the highlight bit so that one item at most carries it; a null handle removes it. When the
// old item has already been erased, only the stored handle changes.
void SetDropHighlight(HWND window, TreeState& state, HTREEITEM handle) {
  if (handle == state.dropHighlight) return;
  if (TreeItem* old = Find(state, state.dropHighlight)) old->state &= ~TVIS_DROPHILITED;
  state.dropHighlight = handle;
  if (TreeItem* item = Find(state, handle)) item->state |= TVIS_DROPHILITED;
  Tell(orva::WindowChange::kDropHighlight, window, handle);
}

// ---- Label editing -------------------------------------------------------------------------

BOOL EndEdit(HWND window, LabelEditEnd end) {
  // Hands EndLabelEdit the step that asks the parent about the new text. The item takes the text
  // when the parent answers non-zero to TVN_ENDLABELEDIT.
  const BOOL ended = orva::detail::EndLabelEdit<TreeState>(
      window, end, [window](HTREEITEM handle, std::string* text) {
        TVDISPINFO info{};
        if (TreeState* state = StateOf(window)) info.item = Describe(*state, handle);
        // Replaces the mask and text that Describe filled in, because the parent is to see the
        // edited text and not the item's present one. A null `text` reaches it as a null pszText.
        info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
        info.item.pszText = text ? text->data() : nullptr;
        info.item.cchTextMax = text ? int(text->size()) + 1 : 0;
        const LRESULT take = Notify(window, info.hdr, TVN_ENDLABELEDIT);
        // The parent may have deleted the item or the window in its handler, in which case the
        // text is dropped.
        TreeState* state = StateOf(window);
        TreeItem* item = state ? Find(*state, handle) : nullptr;
        if (!item || !take || !text) return;
        item->text = *text;
        Tell(orva::WindowChange::kItems, window, handle);
      });
  // A null item tells observers that no label is being edited any more.
  if (ended) Tell(orva::WindowChange::kLabelEdit, window, nullptr);
  return ended;
}

// Prepares the item in steps that can each run other code: finish a running edit, take the focus,
// select the item. Null when the tree lacks TVS_EDITLABELS, when the item is unknown or goes away
// meanwhile, or when the parent refuses the selection.
HWND BeginEdit(HWND window, HTREEITEM handle) {
  TreeState* state = StateOf(window);
  if (!state || !(StyleOf(window) & TVS_EDITLABELS) || !Find(*state, handle)) return nullptr;
  // One edit at a time: the running one ends with its text kept before another begins.
  if (state->label.edit) EndEdit(window, LabelEditEnd::kKeep);
  if (GetFocus() != window) SetFocus(window);
  if (!SelectCaret(window, handle, TVC_UNKNOWN) || !(state = StateOf(window)) || !Find(*state, handle)) return nullptr;
  RECT rect{};
  RECT client{};
  PartRect(window, *state, handle, TVHT_ONITEMLABEL, rect);
  GetClientRect(window, &client);
  // Widens the edit box to the client's right edge, so that a text longer than the label has room.
  rect.right = std::max(rect.right, client.right);
  // The callback announces the edit to the parent and passes the answer back to BeginLabelEdit.
  // Observers are told only when an edit window came out of it.
  const HWND edit = orva::detail::BeginLabelEdit<TreeState>(
      window, handle, rect, state->items.at(handle).text, [window, handle] {
        TVDISPINFO info{};
        if (TreeState* current = StateOf(window)) info.item = Describe(*current, handle);
        return Notify(window, info.hdr, TVN_BEGINLABELEDIT);
      });
  if (edit) Tell(orva::WindowChange::kLabelEdit, window, handle);
  return edit;
}

// ---- Deletion ------------------------------------------------------------------------------

BOOL Delete(HWND window, HTREEITEM target) {
  TreeState* state = StateOf(window);
  if (!state) return FALSE;
  // A null target empties the whole tree, just as TVI_ROOT does.
  const bool all = !target || target == TVI_ROOT;
  if (!all && !Find(*state, target)) return FALSE;
  const auto within = [&](TreeState& in, HTREEITEM item) {
    return item && (all || item == target || IsAncestor(in, target, item));
  };
  // An edit on a doomed item is cancelled while the item still exists, because EndEdit describes
  // it to the parent. That call can change the tree, so the target is checked again.
  if (state->label.edit && within(*state, state->label.item)) {
    EndEdit(window, LabelEditEnd::kCancel);
    if (!(state = StateOf(window)) || (!all && !Find(*state, target))) return FALSE;
  }
  std::vector<HTREEITEM> doomed;
  // The handles are gathered before anything is removed or announced, since the parent links and
  // child lists are needed to find them.
  for (HTREEITEM top : all ? state->roots : std::vector<HTREEITEM>{target}) CollectSubtree(*state, top, doomed);
  const bool movesSelection = within(*state, state->selected);
  HTREEITEM successor = nullptr;
  if (movesSelection && !all) {
    const TreeItem& item = state->items.at(target);
    const std::vector<HTREEITEM>& siblings = SiblingsOf(*state, item.parent);
    const auto at = std::find(siblings.begin(), siblings.end(), target);
    // The next sibling takes over the selection, else the previous one, else the parent. Of A, B,
    // C, deleting B selects C, deleting C selects B, and deleting an only child selects its
    // parent; a lone root leaves nothing selected.
    successor = at + 1 != siblings.end() ? *(at + 1) : at != siblings.begin() ? *(at - 1) : item.parent;
  }
  // The items stay in the table during this round, so the parent can still read their text and
  // data, for example to free what lParam points to.
  for (HTREEITEM handle : doomed) {
    NMTREEVIEW deleted{};
    deleted.itemOld = Describe(*state, handle);
    Notify(window, deleted.hdr, TVN_DELETEITEM);
    // Without a window there is nothing left to unlink.
    if (!(state = StateOf(window))) return TRUE;
  }
  if (all) {
    // Looking the target up again covers a handler that has already deleted it.
    state->roots.clear();
  } else if (TreeItem* item = Find(*state, target)) {
    std::vector<HTREEITEM>& siblings = SiblingsOf(*state, item->parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), target), siblings.end());
  }
  // Erasing by key does nothing for a handle that is no longer there.
  for (HTREEITEM handle : doomed) state->items.erase(handle);
  // These checks must follow the erasure, because a handle counts as gone when Find no longer
  // knows it.
  if (state->dropHighlight && !Find(*state, state->dropHighlight)) SetDropHighlight(window, *state, nullptr);
  if (state->editPending && !Find(*state, state->editPending)) state->editPending = nullptr;
  if (state->press.item && !Find(*state, state->press.item)) state->press = {};
  Tell(orva::WindowChange::kItems, window, all ? TVI_ROOT : target);
  // Moves the selection directly, without TVN_SELCHANGING, since the parent cannot keep a deleted
  // item selected. TVN_SELCHANGED carries an empty itemOld for the same reason.
  if (movesSelection) {
    state->selected = nullptr;
    MoveSelection(window, *state, successor);
    NMTREEVIEW change{};
    change.itemNew = Describe(*state, successor);
    Notify(window, change.hdr, TVN_SELCHANGED);
  }
  return TRUE;
}

// ---- Drag image ----------------------------------------------------------------------------

HIMAGELIST CreateDragImage(HWND window, TreeState& state, HTREEITEM handle) {
  RowLayout layout;
  // An item under a collapsed ancestor has no row to take the size from, so it gets no image.
  if (!Find(state, handle) || !LayoutRow(window, state, handle, layout)) return nullptr;
  const int cx = layout.labelRight - layout.iconLeft;
  const int cy = int(layout.row.bottom - layout.row.top);
  // As wide as icon and label together, filled with the window colour before the icon is copied
  // in.
  orva::ImagePixels pixels{cx, cy, std::vector<COLORREF>(std::size_t(cx) * std::size_t(cy), kWindowColour), {}};
  if (const orva::ImagePixels* icon = orva::GetImageListPixels(state.images[TVSIL_NORMAL], state.items.at(handle).image)) {
    // Centres the icon: 16 high in a row of 20 starts at 2. A taller icon starts at 0, and the
    // loop bounds cut it off at the row's height and width.
    const int top = std::max(0, (cy - icon->cy) / 2);
    for (int y = 0; y < icon->cy && top + y < cy; ++y)
      for (int x = 0; x < icon->cx && x < cx; ++x)
        pixels.colours[std::size_t((top + y) * cx + x)] = icon->colours[std::size_t(y * icon->cx + x)];
  }
  const HIMAGELIST list = ImageList_Create(cx, cy, ILC_COLOR32, 1, 0);
  const HICON image = orva::CreateIconFromPixels(std::move(pixels));
  ImageList_AddIcon(list, image);
  // ImageList_AddIcon copies the picture, so the icon is released here; the list itself passes to
  // the caller.
  DestroyIcon(image);
  return list;
}

// ---- Input ---------------------------------------------------------------------------------

void ButtonDown(HWND window, POINT point) {
  // Must be read before SetFocus, or the click that brings the focus would look like one on a tree
  // that already had it and could start a label edit.
  const bool hadFocus = GetFocus() == window;
  if (!hadFocus) SetFocus(window);
  // Fetched after SetFocus, whose messages can run other code.
  TreeState* state = StateOf(window);
  if (!state) return;
  state->editPending = nullptr;
  const TVHITTESTINFO hit = HitTest(window, *state, point);
  if (hit.flags & TVHT_ONITEMBUTTON) {
    // A button acts on the press itself. Leaving no press recorded means that the release sends no
    // NM_CLICK and selects nothing.
    state->press = {};
    ExpandItem(window, hit.hItem, TVE_TOGGLE, ExpandedBy::kUser);
    return;
  }
  // The selection does not move yet; it waits for ButtonUp, so a press that turns into a drag
  // leaves it alone.
  state->press = {true, hit.hItem, point, hit.flags,
                  hadFocus && hit.hItem && hit.hItem == state->selected && (hit.flags & TVHT_ONITEMLABEL)};
}

void ButtonMove(HWND window, WPARAM keys, POINT point) {
  TreeState* state = StateOf(window);
  // A press on empty space has no item and cannot become a drag, so it stays a click however far
  // the mouse moves.
  if (!state || !state->press.active || !state->press.item || !(keys & MK_LBUTTON)) return;
  // The movement must exceed kDragDistance along at least one axis; a distance equal to it still
  // counts as a click.
  if (std::abs(point.x - state->press.point.x) <= orva::detail::kDragDistance &&
      std::abs(point.y - state->press.point.y) <= orva::detail::kDragDistance)
    return;
  const Press press = state->press;
  // Clearing the press gives one TVN_BEGINDRAG per press and keeps ButtonUp from treating the
  // release as a click. This happens before the style test, so it also holds with
  // TVS_DISABLEDRAGDROP.
  state->press = {};
  if (StyleOf(window) & TVS_DISABLEDRAGDROP) return;
  NMTREEVIEW drag{};
  drag.itemNew = Describe(*state, press.item);
  // The parent gets the point where the button went down, not where the mouse is now.
  drag.ptDrag = press.point;
  Notify(window, drag.hdr, TVN_BEGINDRAG);
}

void ButtonUp(HWND window) {
  TreeState* state = StateOf(window);
  if (!state || !state->press.active) return;
  const Press press = state->press;
  // Copied and cleared before the notification, so that code run by the parent finds no active
  // press.
  state->press = {};
  NMHDR click{};
  // NM_CLICK is sent for a press on empty space as well. A non-zero answer stops the selection,
  // and so does a press on the indent or to the right of the label.
  if (Notify(window, click, NM_CLICK) || !(press.flags & TVHT_ONITEM)) return;
  if (!SelectCaret(window, press.item, TVC_BYMOUSE) || !(state = StateOf(window))) return;
  // The edit is only noted here. It begins when kClickTimeElapsed arrives, which leaves time for a
  // second click to turn this into a double click.
  if (press.onSelectedLabel && (StyleOf(window) & TVS_EDITLABELS) && state->selected == press.item)
    state->editPending = press.item;
}

void DoubleClick(HWND window, POINT point) {
  TreeState* state = StateOf(window);
  if (!state) return;
  // The release that follows a double click finds no press, and the edit noted by the first click
  // is dropped.
  state->press = {};
  state->editPending = nullptr;
  // Taken before NM_DBLCLK, so it may name an item that the parent deletes there; ExpandItem
  // checks the handle itself.
  const TVHITTESTINFO hit = HitTest(window, *state, point);
  NMHDR header{};
  if (!Notify(window, header, NM_DBLCLK) && (hit.flags & TVHT_ONITEM))
    ExpandItem(window, hit.hItem, TVE_TOGGLE, ExpandedBy::kUser);
}

// Gives the item a key leads to, or the selected one when the key moves nowhere, which KeyDown
// reads as "no change".
HTREEITEM KeyTarget(TreeState& state, UINT key) {
  const std::vector<HTREEITEM> visible = VisibleItems(state);
  if (visible.empty()) return nullptr;
  const auto at = std::find(visible.begin(), visible.end(), state.selected);
  TreeItem* selected = Find(state, state.selected);
  switch (key) {
    case VK_HOME: return visible.front();
    case VK_END: return visible.back();
    // With no selection among the rows, Up and Down both start at the first row. At the first or
    // last row they stay where they are.
    case VK_UP: return at == visible.end() ? visible.front() : at == visible.begin() ? *at : *(at - 1);
    case VK_DOWN: return at == visible.end() ? visible.front() : at + 1 == visible.end() ? *at : *(at + 1);
    // Reached when the item is not expanded, as KeyDown collapses an expanded one first. A root
    // has no parent and keeps the selection.
    case VK_LEFT: return selected && selected->parent ? selected->parent : state.selected;
    case VK_RIGHT: return selected && !selected->children.empty() ? selected->children.front() : state.selected;
    default: return state.selected;
  }
}

void KeyDown(HWND window, UINT key) {
  TVKEYDOWN down{};
  down.wVKey = WORD(key);
  // Sent for every key before the tree acts on it. The handler may change the selection, so that
  // is read afterwards.
  Notify(window, down.hdr, TVN_KEYDOWN);
  TreeState* state = StateOf(window);
  if (!state) return;
  TreeItem* selected = Find(*state, state->selected);
  const bool expanded = selected && (selected->state & TVIS_EXPANDED);
  // Left and Right work in two steps: Left first collapses an expanded item and on the next press
  // goes to its parent; Right first expands and then goes to the first child.
  if (key == VK_LEFT && expanded) ExpandItem(window, state->selected, TVE_COLLAPSE, ExpandedBy::kUser);
  else if (key == VK_RIGHT && selected && !expanded && HasChildren(*selected))
    ExpandItem(window, state->selected, TVE_EXPAND, ExpandedBy::kUser);
  else if (HTREEITEM target = KeyTarget(*state, key); target != state->selected) SelectCaret(window, target, TVC_BYKEYBOARD);
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT CopyItem(TreeState& state, TVITEM& out) {
  // Fills the fields that the mask names and leaves the others as the caller set them.
  TreeItem* item = Find(state, out.hItem);
  if (!item) return FALSE;
  if ((out.mask & TVIF_TEXT) && out.pszText && out.cchTextMax > 0) {
    // Cuts the text to leave room for the null: "Hello" with cchTextMax 4 becomes "Hel".
    // GetItemText relies on this to notice a buffer that is too small.
    const std::size_t count = std::min(item->text.size(), std::size_t(out.cchTextMax - 1));
    std::memcpy(out.pszText, item->text.data(), count);
    out.pszText[count] = '\0';
  }
  if (out.mask & TVIF_IMAGE) out.iImage = item->image;
  if (out.mask & TVIF_SELECTEDIMAGE) out.iSelectedImage = item->selectedImage;
  if (out.mask & TVIF_PARAM) out.lParam = item->data;
  // Bits outside stateMask come back as 0.
  if (out.mask & TVIF_STATE) out.state = item->state & out.stateMask;
  if (out.mask & TVIF_CHILDREN) out.cChildren = HasChildren(*item) ? 1 : 0;
  return TRUE;
}

HTREEITEM NextItem(TreeState& state, HTREEITEM handle, UINT code) {
  // Stands in for the sibling list of an unknown handle, so that the search below stays valid; the
  // tests of `item` then keep `at` from being used.
  const std::vector<HTREEITEM> none;
  TreeItem* item = Find(state, handle);
  const std::vector<HTREEITEM>& siblings = item ? SiblingsOf(state, item->parent) : none;
  const auto at = std::find(siblings.begin(), siblings.end(), handle);
  switch (code) {
    // There is no scrolling, so the first visible item is simply the first root.
    case TVGN_ROOT:
    case TVGN_FIRSTVISIBLE:
      return state.roots.empty() ? nullptr : state.roots.front();
    case TVGN_NEXT: return item && at + 1 != siblings.end() ? *(at + 1) : nullptr;
    case TVGN_PREVIOUS: return item && at != siblings.begin() ? *(at - 1) : nullptr;
    case TVGN_PARENT: return item ? item->parent : nullptr;
    case TVGN_CHILD:
      // A null handle or TVI_ROOT asks for the children of the root level.
      if (!handle || handle == TVI_ROOT) return state.roots.empty() ? nullptr : state.roots.front();
      return item && !item->children.empty() ? item->children.front() : nullptr;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      // These two codes step through rows, across levels, while TVGN_NEXT and TVGN_PREVIOUS stay
      // among siblings. An item under a collapsed ancestor has no row and gives null.
      const std::vector<HTREEITEM> visible = VisibleItems(state);
      const auto shown = std::find(visible.begin(), visible.end(), handle);
      if (shown == visible.end()) return nullptr;
      if (code == TVGN_NEXTVISIBLE) return shown + 1 != visible.end() ? *(shown + 1) : nullptr;
      return shown != visible.begin() ? *(shown - 1) : nullptr;
    }
    case TVGN_LASTVISIBLE: {
      const std::vector<HTREEITEM> visible = VisibleItems(state);
      return visible.empty() ? nullptr : visible.back();
    }
    case TVGN_DROPHILITE: return state.dropHighlight;
    case TVGN_CARET: return state.selected;
    default: return nullptr;
  }
}

// Unpacks the parameters for the functions above. `state` must not be used after a call that
// notifies the parent, as the window may be gone by then; such cases return the call's result
// directly.
LRESULT TreeMessage(HWND window, TreeState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto item = [lParam] { return reinterpret_cast<HTREEITEM>(lParam); };
  switch (message) {
    case TVM_INSERTITEM:
      return lParam ? Insert(window, state, *reinterpret_cast<const TVINSERTSTRUCT*>(lParam)) : 0;
    case TVM_DELETEITEM:
      return Delete(window, item());
    case TVM_EXPAND:
      return ExpandItem(window, item(), UINT(wParam), ExpandedBy::kCode);
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      HTREEITEM handle = nullptr;
      // The caller passes the item handle in the first bytes of the rectangle that receives the
      // answer, so it is copied out before the rectangle is written.
      std::memcpy(&handle, rect, sizeof handle);
      // A non-zero wParam asks for the label alone, otherwise the answer is the full row.
      if (wParam) return PartRect(window, state, handle, TVHT_ONITEMLABEL, *rect);
      RowLayout layout;
      if (!LayoutRow(window, state, handle, layout)) return FALSE;
      *rect = layout.row;
      return TRUE;
    }
    case orva::kTreeGetPartRect: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      HTREEITEM handle = nullptr;
      if (!rect) return FALSE;
      std::memcpy(&handle, rect, sizeof handle);
      // Here wParam is the TVHT_ code of the wanted part.
      return PartRect(window, state, handle, UINT(wParam), *rect);
    }
    case TVM_GETCOUNT:
      return LRESULT(state.items.size());
    case TVM_GETINDENT:
      return state.indent;
    case TVM_SETINDENT:
      state.indent = std::max(0, int(wParam));
      // TVI_ROOT stands for the whole tree, since the indent moves every row's contents.
      Tell(orva::WindowChange::kItems, window, TVI_ROOT);
      return 0;
    case TVM_GETITEMHEIGHT:
      return ItemRowHeight(state.images[TVSIL_NORMAL]);
    case TVM_GETIMAGELIST:
      return wParam < 3 ? reinterpret_cast<LRESULT>(state.images[wParam]) : 0;
    case TVM_SETIMAGELIST: {
      if (wParam >= 3) return 0;
      // The previous list goes back to the caller and is not destroyed here.
      const HIMAGELIST old = std::exchange(state.images[wParam], reinterpret_cast<HIMAGELIST>(lParam));
      Tell(orva::WindowChange::kItems, window, TVI_ROOT);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(NextItem(state, item(), UINT(wParam)));
    case TVM_SELECTITEM:
      if (wParam == TVGN_CARET) return SelectCaret(window, item(), TVC_UNKNOWN);
      // TVGN_FIRSTVISIBLE answers TRUE without doing anything. Other codes, and a drop target that
      // does not exist, answer FALSE.
      if (wParam != TVGN_DROPHILITE || (item() && !Find(state, item()))) return wParam == TVGN_FIRSTVISIBLE;
      SetDropHighlight(window, state, item());
      return TRUE;
    case TVM_GETITEM:
      return lParam ? CopyItem(state, *reinterpret_cast<TVITEM*>(lParam)) : FALSE;
    case TVM_SETITEM: {
      const auto* from = reinterpret_cast<const TVITEM*>(lParam);
      TreeItem* target = from ? Find(state, from->hItem) : nullptr;
      if (!target) return FALSE;
      Store(window, from->hItem, *target, *from);
      Tell(orva::WindowChange::kItems, window, from->hItem);
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      TreeItem* target = Find(state, reinterpret_cast<HTREEITEM>(wParam));
      return target ? LRESULT(target->state & UINT(lParam)) : 0;
    }
    case TVM_EDITLABEL:
      return reinterpret_cast<LRESULT>(BeginEdit(window, item()));
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(state.label.edit);
    case TVM_ENDEDITLABELNOW:
    case orva::detail::kLabelEditEnd:
      return EndEdit(window, LabelEditEndOf(wParam));
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      *info = HitTest(window, state, info->pt);
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_CREATEDRAGIMAGE:
      return reinterpret_cast<LRESULT>(CreateDragImage(window, state, item()));
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT TreeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  TreeState* state = orva::detail::ControlStateFor<TreeState>(window, message, wParam, lParam, result);
  // Without a state the helper's `result` is the answer to the message.
  if (!state) return result;
  switch (message) {
    case WM_LBUTTONDOWN:
      ButtonDown(window, PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      ButtonMove(window, wParam, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(window);
      return 0;
    case WM_LBUTTONDBLCLK:
      DoubleClick(window, PointOf(lParam));
      return 0;
    case orva::kClickTimeElapsed:
      // The pending item is taken out before use, so it starts one edit at most, and it must still
      // be the selected one after the wait.
      if (HTREEITEM pending = std::exchange(state->editPending, nullptr); pending && pending == state->selected)
        BeginEdit(window, pending);
      return 0;
    case WM_KEYDOWN:
      KeyDown(window, UINT(wParam));
      return 0;
    default:
      return TreeMessage(window, *state, message, wParam, lParam);
  }
}

// The initialiser is there for its effect: it registers the window class during static
// initialisation, before code can create a tree.
const BOOL kTreeClass = RegisterWindowClass(WC_TREEVIEW, &TreeProcedure);

}  // namespace

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TREEVIEW, nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT insert) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM data, HTREEITEM parent, HTREEITEM insertAfter) {
  TVINSERTSTRUCT insert{parent, insertAfter, {}};
  // Fields outside `mask` are ignored by Store, so the zeros for them are harmless. The const_cast
  // only serves the struct's non-const pointer, since insertion reads the text and does not write
  // it.
  insert.item = {mask, nullptr, state, stateMask, const_cast<LPSTR>(text), 0, image, selectedImage, 0, data};
  return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM insertAfter) {
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, insertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM insertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, insertAfter);
}

// A null item deletes all items, as TVI_ROOT does in DeleteAllItems, so callers must check a
// handle that may be null.
BOOL CTreeCtrl::DeleteItem(HTREEITEM item) { return BOOL(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
BOOL CTreeCtrl::GetItem(TVITEM* item) const { return BOOL(SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CTreeCtrl::SetItem(TVITEM* item) { return BOOL(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }

// Asks again with twice the buffer until the text fits. An unknown item gives an empty string, as
// does an item without text.
CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  TVITEM query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  std::string buffer(1024, '\0');
  for (;; buffer.resize(buffer.size() * 2)) {
    query.pszText = buffer.data();
    query.cchTextMax = int(buffer.size());
    if (!GetItem(&query)) return CString();
    // A text that fills the buffer may have been cut, so one spare byte is required: 1023
    // characters in 1024 bytes fail the test and are read again with 2048.
    if (std::strlen(buffer.c_str()) + 1 < buffer.size()) return CString(buffer.c_str());
  }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
  TVITEM change{};
  change.mask = TVIF_TEXT;
  change.hItem = item;
  change.pszText = const_cast<LPSTR>(text);
  return SetItem(&change);
}

// On failure both output values keep what the caller had in them.
BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  TVITEM query{};
  query.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  query.hItem = item;
  if (!GetItem(&query)) return FALSE;
  image = query.iImage;
  selectedImage = query.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  TVITEM change{};
  change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  change.hItem = item;
  change.iImage = image;
  change.iSelectedImage = selectedImage;
  return SetItem(&change);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEM query{};
  query.mask = TVIF_PARAM;
  query.hItem = item;
  // 0 can mean an unknown item as well as data that is 0.
  return GetItem(&query) ? DWORD_PTR(query.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEM change{};
  change.mask = TVIF_PARAM;
  change.hItem = item;
  change.lParam = LPARAM(data);
  return SetItem(&change);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT stateMask) const {
  return UINT(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), LPARAM(stateMask)));
}

// Selection and drop highlight bits are ignored by Store, yet the call still returns TRUE; use
// SelectItem and SelectDropTarget for them.
BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT stateMask) {
  TVITEM change{};
  change.mask = TVIF_STATE;
  change.hItem = item;
  change.state = state;
  change.stateMask = stateMask;
  return SetItem(&change);
}

// Also true for an item that merely claims children through cChildren, so GetChildItem may still
// return null.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEM query{};
  query.mask = TVIF_CHILDREN;
  query.hItem = item;
  return GetItem(&query) && query.cChildren;
}

UINT CTreeCtrl::GetCount() const { return UINT(SendMessage(TVM_GETCOUNT)); }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, WPARAM(code), reinterpret_cast<LPARAM>(item)));
}

HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) {
  return BOOL(SendMessage(TVM_SELECTITEM, WPARAM(code), reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
// Sends no expansion notifications, but collapsing over the selected item still notifies the
// parent of the selection change.
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) { return BOOL(SendMessage(TVM_EXPAND, WPARAM(code), reinterpret_cast<LPARAM>(item))); }
UINT CTreeCtrl::GetIndent() const { return UINT(SendMessage(TVM_GETINDENT)); }
void CTreeCtrl::SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, WPARAM(indent)); }
SHORT CTreeCtrl::GetItemHeight() const { return SHORT(SendMessage(TVM_GETITEMHEIGHT)); }

CImageList* CTreeCtrl::GetImageList(int which) const {
  return m_wrappers.GetImageList(*this, TVM_GETIMAGELIST, which);
}

CImageList* CTreeCtrl::SetImageList(CImageList* imageList, int which) {
  return m_wrappers.SetImageList(*this, TVM_SETIMAGELIST, imageList, which);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  if (!rect) return FALSE;
  // TVM_GETITEMRECT expects the handle here. When the call returns FALSE, the rectangle may still
  // hold those bytes and is not a usable result.
  std::memcpy(rect, &item, sizeof item);
  return BOOL(SendMessage(TVM_GETITEMRECT, WPARAM(textOnly), reinterpret_cast<LPARAM>(rect)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info{point, 0, nullptr};
  HitTest(&info);
  if (flags) *flags = info.flags;
  return info.hItem;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM item) {
  SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item));
  return GetEditControl();
}

CEdit* CTreeCtrl::GetEditControl() {
  return m_wrappers.GetEditControl(*this, TVM_GETEDITCONTROL);
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel) { return BOOL(SendMessage(TVM_ENDEDITLABELNOW, WPARAM(cancel))); }

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item) {
  const auto list = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)));
  if (!list) return nullptr;
  // The caller receives a new wrapper object and has to delete it.
  auto* wrapper = new CImageList;
  wrapper->Attach(list);
  return wrapper;
}

// The selected item, or the first root when nothing is selected; null for an empty tree. It asks
// by message, so it needs no access to TreeState.
HTREEITEM orva::TreeFocusMarkItem(HWND tree) {
  const auto next = [tree](UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, code, 0));
  };
  const HTREEITEM selected = next(TVGN_CARET);
  return selected ? selected : next(TVGN_FIRSTVISIBLE);
}
