// The "SysListView32" window class (report view) and CListCtrl.
#include "platform/ListView.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// One row. `text` belongs to column 0, and `subItems` grows only when TextOf is asked for a later
// column, so it may be shorter than the column count. `state` holds LVIS_ bits and changes through
// ChangeState once the item is in the list.
struct ListItem {
  std::string text;
  std::vector<std::string> subItems;  // texts of columns 1, 2, ...
  int image = 0;
  LPARAM data = 0;
  UINT state = 0;
};

// Only `width` enters the geometry; heading, format and subItem are stored and handed back by
// LVM_GETCOLUMN.
struct ListColumn {
  std::string heading;
  int format = LVCFMT_LEFT;
  int width = 0;
  int subItem = 0;
};

// The whole state of one list window, made by ControlStateFor on WM_NCCREATE and found through
// StateOf. Each notification to the parent can delete items or destroy the window, and the state
// with it. Code that goes on after one must therefore fetch the state again and check its index
// again.
struct ListState : orva::WindowExtra {
  std::vector<ListItem> items;
  std::vector<ListColumn> columns;
  // Index of the first row drawn below the header; the scroll position counts whole rows.
  int top = 0;
  // Indexed by the LVSIL_ values. The list only borrows these handles and never destroys them; the
  // small list alone sets row height and icon width.
  HIMAGELIST images[3] = {};
  DWORD extendedStyle = 0;
  // Its item index is kept in step by Insert and Delete while the box is open.
  orva::detail::LabelEditState<int> label;
  WNDPROC labelEditProcedure = nullptr;  // the box's procedure below the list's own
  // True between a button press and its release; a double click clears it, so that the release
  // that follows does not count as another click.
  bool pressing = false;
  // The item under the press, -1 for empty space; Insert and Delete move it along with its item.
  int pressItem = -1;
  POINT pressPoint{};
  // The press hit the label of an item that was already selected while the list already had the
  // focus, which makes it a candidate for editing.
  bool pressOnSelectedLabel = false;
  // The item whose label edit waits for kClickTimeElapsed, -1 for none. A new press or a double
  // click before then withdraws it.
  int editPending = -1;
};

// Null before WM_NCCREATE has made the state and after the window is gone.
ListState* StateOf(HWND window) { return orva::WindowExtraOf<ListState>(window); }
// The sign is tested before the cast, which would turn -1 into a huge index.
bool IsValid(const ListState& state, int index) { return index >= 0 && std::size_t(index) < state.items.size(); }

// Two audiences hear of changes: Tell reaches the observers inside the process, Notify the parent
// window, whose answer some callers act on.
void Tell(orva::WindowChange change, HWND window, int item) { orva::NotifyWindowObservers({change, window, LPARAM(item)}); }
LRESULT Notify(HWND window, NMHDR& header, UINT code) { return orva::NotifyParent(window, header, code); }

// ---- Geometry ------------------------------------------------------------------------------

int HeaderHeight(HWND window) { return (StyleOf(window) & LVS_NOCOLUMNHEADER) ? 0 : ItemRowHeight(nullptr) + 3; }
int RowHeight(const ListState& state) { return ItemRowHeight(state.images[LVSIL_SMALL]); }

// With columns, a row is as wide as their sum whatever its text: 100 and 60 give 160. Without
// columns it is just wide enough for its icon, the gap and the label.
int RowsWidth(const ListState& state, const ListItem& item) {
  if (state.columns.empty()) {
    const int icon = ItemIconWidth(state.images[LVSIL_SMALL]);
    return (icon ? icon + orva::detail::kIconGap : 0) + orva::detail::LabelWidth(item.text);
  }
  int width = 0;
  for (const ListColumn& column : state.columns) width += column.width;
  return width;
}

// Computes part of a row in client coordinates. With a header of 19, rows of 16 and `top` at 2,
// item 5 spans 19 + 3 * 16 = 67 to 83. Rows scrolled out get coordinates outside the visible area
// and are not refused. An invalid index leaves `rect` untouched.
bool ItemRect(HWND window, const ListState& state, int index, int part, RECT& rect) {
  if (!IsValid(state, index)) return false;
  const int height = RowHeight(state);
  const int top = HeaderHeight(window) + (index - state.top) * height;
  const int icon = ItemIconWidth(state.images[LVSIL_SMALL]);
  // The gap counts only when there is an icon: a 16 pixel icon ends at 19, no image list gives 0.
  const int iconRight = icon ? icon + orva::detail::kIconGap : 0;
  const ListItem& item = state.items[std::size_t(index)];
  const int firstColumn = state.columns.empty() ? RowsWidth(state, item) : state.columns.front().width;
  rect = {0, top, RowsWidth(state, item), top + height};
  if (part == LVIR_ICON) rect.right = iconRight;
  // The maximum keeps the rectangle from turning inside out when the first column is narrower than
  // the icon: with iconRight 19 and a column of 10 the label is 19 to 19, that is, empty.
  if (part == LVIR_LABEL) rect.left = iconRight, rect.right = std::max(iconRight, firstColumn);
  if (part == LVIR_SELECTBOUNDS) rect.right = std::max(iconRight, firstColumn);
  // An empty part counts as failure, such as LVIR_ICON in a list without small images.
  return rect.right > rect.left;
}

// Sorts a client point into outside, nowhere, icon or label. It inverts ItemRect, so the two must
// use the same header and row heights.
LVHITTESTINFO HitTest(HWND window, const ListState& state, POINT point) {
  LVHITTESTINFO info{point, 0, -1, 0};
  RECT client{};
  GetClientRect(window, &client);
  // The four tests are independent, so a point beyond a corner gets two flags. A point outside the
  // client area never names an item.
  if (point.y < 0) info.flags |= LVHT_ABOVE;
  if (point.y >= client.bottom) info.flags |= LVHT_BELOW;
  if (point.x < 0) info.flags |= LVHT_TOLEFT;
  if (point.x >= client.right) info.flags |= LVHT_TORIGHT;
  if (info.flags) return info;
  // This answer stands for the header, the space below the last row and the space right of a row.
  info.flags = LVHT_NOWHERE;
  const int header = HeaderHeight(window);
  if (point.y < header) return info;
  // The header test above keeps the dividend from being negative, so the division rounds down to
  // the row. With header 19, rows of 16 and top 2, y = 70 gives 2 + 51 / 16 = 5.
  const int index = state.top + (point.y - header) / RowHeight(state);
  RECT icon{};
  RECT bounds{};
  // No test against the left edge is needed: rows begin at 0 and a negative x has been answered
  // above.
  if (!ItemRect(window, state, index, LVIR_BOUNDS, bounds) || point.x >= bounds.right) return info;
  info.iItem = index;
  // Whatever is not icon counts as label, including the cells of the further columns.
  info.flags = ItemRect(window, state, index, LVIR_ICON, icon) && point.x < icon.right ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  return info;
}

// ---- States --------------------------------------------------------------------------------

void ChangeState(HWND window, int index, UINT wanted, UINT mask);

// One selected item at most in a single-selection list, one focused item at most in any.
void ClearOthers(HWND window, int index, UINT wanted, UINT mask) {
  ListState* state = StateOf(window);
  // Keeps only the bits that are being switched on and may have a single holder. Switching a bit
  // off yields 0 and the loop does not run, which also ends the recursion through ChangeState.
  const UINT unique = (mask & wanted) & (LVIS_FOCUSED | ((StyleOf(window) & LVS_SINGLESEL) ? LVIS_SELECTED : 0u));
  // Each ChangeState may notify the parent, so the state and the item count are read afresh on
  // every round.
  for (int other = 0; unique && state && other < int(state->items.size()); ++other, state = StateOf(window))
    if (other != index && (state->items[std::size_t(other)].state & unique)) ChangeState(window, other, 0, unique);
}

// The single path by which an existing item changes state. Other holders of a unique bit lose it
// first, so the parent hears of the old item's loss before the new item's gain.
void ChangeState(HWND window, int index, UINT wanted, UINT mask) {
  ClearOthers(window, index, wanted, mask);
  ListState* state = StateOf(window);
  // ClearOthers may have notified the parent, so the state is fetched and the index checked only
  // now.
  if (!state || !IsValid(*state, index)) return;
  ListItem& item = state->items[std::size_t(index)];
  const UINT old = item.state;
  // Bits outside `mask` survive: a focused item that is given LVIS_SELECTED under that mask alone
  // ends up selected and focused.
  item.state = (old & ~mask) | (wanted & mask);
  // Setting what is already set stays silent, so repeated requests cause no notifications.
  if (item.state == old) return;
  // Observers hear of a selection change only when the selected bit flipped; a change of focus
  // alone is reported as a change of items.
  Tell((old ^ item.state) & LVIS_SELECTED ? orva::WindowChange::kSelection : orva::WindowChange::kItems, window, index);
  NMLISTVIEW change{};
  change.iItem = index;
  change.uChanged = LVIF_STATE;
  change.uOldState = old;
  change.uNewState = item.state;
  change.lParam = item.data;
  Notify(window, change.hdr, LVN_ITEMCHANGED);
}

void SetAllStates(HWND window, UINT wanted, UINT mask) {
  // Walks by index and fetches the state each time, because the parent may delete items or the
  // window in between. With LVS_SINGLESEL, selecting everything leaves only the last item
  // selected, since each step clears the one before.
  for (int index = 0; ListState* state = StateOf(window); ++index) {
    if (!IsValid(*state, index)) return;
    ChangeState(window, index, wanted, mask);
  }
}

void EnsureVisible(HWND window, ListState& state, int index) {
  RECT client{};
  GetClientRect(window, &client);
  // Counts rows that fit entirely, at least 1 so that a tiny window still scrolls to the item. A
  // client height of 115 with header 19 and rows of 16 gives 6; with top 0, item 8 then moves top
  // to 3, which shows 3 to 8.
  const int perPage = std::max(1, int(client.bottom - HeaderHeight(window)) / RowHeight(state));
  if (index < state.top) state.top = index;
  else if (index >= state.top + perPage) state.top = index - perPage + 1;
}

// What a user's click or arrow key does in a single-selection list: others lose the selection,
// then the item is selected and focused; -1 clears the selection.
void UserSelect(HWND window, int index) {
  if (index < 0) {
    // Only the selection goes; the focused item keeps its focus, so the arrow keys continue from
    // there.
    SetAllStates(window, 0, LVIS_SELECTED);
    return;
  }
  // The others are cleared explicitly because ClearOthers spares the selection in a list without
  // LVS_SINGLESEL.
  for (int other = 0; ListState* state = StateOf(window); ++other) {
    if (!IsValid(*state, other)) break;
    if (other != index) ChangeState(window, other, 0, LVIS_SELECTED);
  }
  ChangeState(window, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The notifications above may have removed the item or the window, so both are checked before
  // scrolling.
  if (ListState* state = StateOf(window); state && IsValid(*state, index)) EnsureVisible(window, *state, index);
}

// ---- Items ---------------------------------------------------------------------------------

std::string& TextOf(ListItem& item, int subItem) {
  // Sub-item 0 is the item's own text, and later ones sit one place lower in the vector: sub-item
  // 3 is subItems[2]. Asking for a missing one creates empty texts up to it, even when only
  // reading, which is why the readers need a mutable item. The reference lasts until the vector
  // next grows.
  if (subItem <= 0) return item.text;
  if (item.subItems.size() < std::size_t(subItem)) item.subItems.resize(std::size_t(subItem));
  return item.subItems[std::size_t(subItem - 1)];
}

// Always terminates what it writes and cuts what does not fit: "Hello" into a buffer of 4 becomes
// "Hel". A null buffer or a size of 0 or less is left alone.
void CopyText(const std::string& text, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return;
  const std::size_t count = std::min(text.size(), std::size_t(size - 1));
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
}

BOOL EndEdit(HWND window, LabelEditEnd end);

LRESULT Insert(HWND window, ListState& state, const LVITEM& from) {
  // An insertion makes a whole row; texts of further columns are set afterwards through SetItem.
  if (from.iSubItem != 0) return -1;
  // Out-of-range positions are moved to the nearest end: in a list of 3 items, 10 appends at 3 and
  // -5 inserts at 0.
  const int index = std::clamp(from.iItem, 0, int(state.items.size()));
  ListItem item;
  if (from.mask & LVIF_TEXT) item.text = from.pszText ? from.pszText : "";
  if (from.mask & LVIF_IMAGE) item.image = from.iImage;
  if (from.mask & LVIF_PARAM) item.data = from.lParam;
  // Bits that the caller did not name in stateMask start clear.
  if (from.mask & LVIF_STATE) item.state = from.state & from.stateMask;
  state.items.insert(state.items.begin() + index, std::move(item));
  // Remembered positions at or behind the new row move with their items: an edit on item 2 becomes
  // one on item 3 when a row is inserted at 2. A position of -1 stays, since `index` is never
  // negative.
  for (int* position : {&state.label.item, &state.editPending, &state.pressItem})
    if (*position >= index) ++*position;
  Tell(orva::WindowChange::kItems, window, index);
  NMLISTVIEW inserted{};
  inserted.iItem = index;
  // Sent last, when the list is consistent again; `state` is not used afterwards because the
  // parent may have destroyed the window.
  Notify(window, inserted.hdr, LVN_INSERTITEM);
  return index;
}

// Removes one row in an order the parent can follow: cancel its label edit, announce the deletion,
// then erase. FALSE also when the parent removed the row or the window meanwhile.
BOOL Delete(HWND window, int index) {
  ListState* state = StateOf(window);
  if (!state || !IsValid(*state, index)) return FALSE;
  // The comma expression first cancels the edit, so that no box outlives its item, and then
  // repeats the checks because the end notification may have changed everything. When that edit is
  // already ending, the cancel does nothing and the deletion goes on.
  if (state->label.edit && state->label.item == index &&
      (EndEdit(window, LabelEditEnd::kCancel), !(state = StateOf(window)) || !IsValid(*state, index)))
    return FALSE;
  NMLISTVIEW deleted{};
  deleted.iItem = index;
  deleted.lParam = state->items[std::size_t(index)].data;
  // The item still exists during this notification, so the parent can read it and release what its
  // data refers to.
  Notify(window, deleted.hdr, LVN_DELETEITEM);
  if (!(state = StateOf(window)) || !IsValid(*state, index)) return FALSE;
  state->items.erase(state->items.begin() + index);
  // Deleting item 2 while item 5 is being edited turns the edit's position into 4. A position on
  // the deleted item itself becomes -1, which IsValid rejects later.
  for (int* position : {&state->label.item, &state->editPending, &state->pressItem})
    if (*position == index) *position = -1;
    else if (*position > index) --*position;
  // Keeps the first row on an existing item: with 3 items left a top of 5 becomes 2, and an empty
  // list gives 0.
  state->top = std::clamp(state->top, 0, std::max(0, int(state->items.size()) - 1));
  Tell(orva::WindowChange::kItems, window, index);
  return TRUE;
}

BOOL DeleteAll(HWND window) {
  // Comes first because its end notification still refers to an existing item.
  EndEdit(window, LabelEditEnd::kCancel);
  NMLISTVIEW all{};
  all.iItem = -1;
  // A non-zero answer spares the parent one LVN_DELETEITEM for each item.
  const LRESULT noItemNotifications = Notify(window, all.hdr, LVN_DELETEALLITEMS);
  ListState* state = StateOf(window);
  // The items stay in place until all notifications are sent, so each index still names the item
  // it is sent for.
  for (int index = 0; !noItemNotifications && state && IsValid(*state, index); ++index, state = StateOf(window)) {
    NMLISTVIEW deleted{};
    deleted.iItem = index;
    deleted.lParam = state->items[std::size_t(index)].data;
    Notify(window, deleted.hdr, LVN_DELETEITEM);
  }
  // The window went away during the notifications, and its items with it, so there is nothing left
  // to clear.
  if (!state) return TRUE;
  state->items.clear();
  state->top = 0;
  state->editPending = state->pressItem = -1;
  Tell(orva::WindowChange::kItems, window, -1);
  return TRUE;
}

// Fills only the fields named in the mask and leaves the others as the caller set them. Image,
// data and state belong to the whole row; iSubItem matters for the text alone.
LRESULT GetItem(ListState& state, LVITEM& out) {
  if (!IsValid(state, out.iItem)) return FALSE;
  ListItem& item = state.items[std::size_t(out.iItem)];
  if (out.mask & LVIF_TEXT) CopyText(TextOf(item, out.iSubItem), out.pszText, out.cchTextMax);
  if (out.mask & LVIF_IMAGE) out.iImage = item.image;
  if (out.mask & LVIF_PARAM) out.lParam = item.data;
  if (out.mask & LVIF_STATE) out.state = item.state & out.stateMask;
  return TRUE;
}

LRESULT SetItem(HWND window, ListState& state, const LVITEM& from) {
  if (!IsValid(state, from.iItem)) return FALSE;
  ListItem& item = state.items[std::size_t(from.iItem)];
  if (from.mask & LVIF_TEXT) TextOf(item, from.iSubItem) = from.pszText ? from.pszText : "";
  if (from.mask & LVIF_IMAGE) item.image = from.iImage;
  if (from.mask & LVIF_PARAM) item.data = from.lParam;
  // A change of state is left out here because ChangeState reports it, and only if something
  // really changed.
  if (from.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM)) Tell(orva::WindowChange::kItems, window, from.iItem);
  // Comes last: it may notify the parent, after which neither `item` nor `state` may be used.
  if (from.mask & LVIF_STATE) ChangeState(window, from.iItem, from.state, from.stateMask);
  return TRUE;
}

// The search starts behind `start`, so -1 includes item 0. An item must have all the wanted bits
// at once, and with none wanted the next item matches. The LVNI_ bits are compared directly with
// the LVIS_ bits of the state, as their values coincide.
int NextItem(const ListState& state, int start, UINT flags) {
  const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED);
  for (int index = std::max(0, start + 1); index < int(state.items.size()); ++index)
    if ((state.items[std::size_t(index)].state & wanted) == wanted) return index;
  return -1;
}

// ---- Label editing -------------------------------------------------------------------------

BOOL EndEdit(HWND window, LabelEditEnd end) {
  // EndLabelEdit reads the text, calls the lambda once, clears the label state and destroys the
  // box. A nested call from within the notification returns FALSE, so the end is told once.
  const BOOL ended = orva::detail::EndLabelEdit<ListState>(
      window, end, [window](int index, std::string* text) {
        ListState* state = StateOf(window);
        LVDISPINFO info{};
        info.item.mask = LVIF_TEXT | LVIF_PARAM;
        info.item.iItem = index;
        info.item.lParam = state && IsValid(*state, index) ? state->items[std::size_t(index)].data : 0;
        // A null text is how the parent recognises a cancelled edit.
        info.item.pszText = text ? text->data() : nullptr;
        info.item.cchTextMax = text ? int(text->size()) + 1 : 0;
        const LRESULT take = Notify(window, info.hdr, LVN_ENDLABELEDIT);
        // After the notification the item is looked up through label.item, not `index`: the parent
        // may have inserted or deleted rows, and label.item has moved with them. If the edited row
        // itself was deleted it is -1 and the text is dropped.
        if (!take || !text || !(state = StateOf(window)) || !IsValid(*state, state->label.item)) return;
        state->items[std::size_t(state->label.item)].text = *text;
        Tell(orva::WindowChange::kItems, window, state->label.item);
      });
  // Observers are told when the box is already gone; -1 means that no label is being edited, where
  // BeginEdit passes the item.
  if (ended) Tell(orva::WindowChange::kLabelEdit, window, -1);
  return ended;
}

// The list's own layer on its label edit box: the box asks for every key, so that in a dialog
// Enter and Escape end the edit instead of pressing the dialog's buttons.
LRESULT ListLabelEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const ListState* state = StateOf(GetParent(edit));
  // Falls back to the edit class when the list's state is gone or the procedure below has not been
  // recorded.
  const WNDPROC below = state && state->labelEditProcedure ? state->labelEditProcedure : GetClassProcedure(WC_EDIT);
  const LRESULT result = CallWindowProc(below, edit, message, wParam, lParam);
  return message == WM_GETDLGCODE ? result | DLGC_WANTALLKEYS : result;
}

// Opens the box on one label and returns it, or null without LVS_EDITLABELS, for a bad index or
// when the parent refuses. Several steps notify the parent, so state and index are checked again
// after each of them.
HWND BeginEdit(HWND window, int index) {
  ListState* state = StateOf(window);
  if (!state || !(StyleOf(window) & LVS_EDITLABELS) || !IsValid(*state, index)) return nullptr;
  // Only one label is edited at a time: the earlier edit ends first and offers its text to the
  // parent.
  if (state->label.edit &&
      (EndEdit(window, LabelEditEnd::kKeep), !(state = StateOf(window)) || !IsValid(*state, index)))
    return nullptr;
  // Taking the focus sends NM_SETFOCUS to the parent, hence the repeated check below.
  if (GetFocus() != window) SetFocus(window);
  if (!(state = StateOf(window)) || !IsValid(*state, index)) return nullptr;
  // Scrolling must precede ItemRect, or the box would be placed where the row was before.
  EnsureVisible(window, *state, index);
  RECT rect{};
  ItemRect(window, *state, index, LVIR_LABEL, rect);
  const HWND edit = orva::detail::BeginLabelEdit<ListState>(
      window, index, rect, state->items[std::size_t(index)].text,
      [window, index] {
        ListState* current = StateOf(window);
        // A copy, so that the text pointer given to the parent stays valid even if the parent
        // changes or deletes the item during the notification.
        ListItem item = current && IsValid(*current, index) ? current->items[std::size_t(index)] : ListItem{};
        LVDISPINFO info{};
        info.item = {LVIF_TEXT | LVIF_PARAM | LVIF_STATE, index, 0, item.state, ~0u, item.text.data(),
                     int(item.text.size()) + 1, item.image, item.data, 0};
        return Notify(window, info.hdr, LVN_BEGINLABELEDIT);
      });
  if (!edit) return nullptr;
  // The layer goes on after the begin notification, so it lies above the shared label procedure
  // and above anything the parent installed meanwhile. What SetWindowLongPtr replaces is kept as
  // the procedure to call next.
  if ((state = StateOf(window)))
    state->labelEditProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListLabelEditProcedure)));
  Tell(orva::WindowChange::kLabelEdit, window, index);
  return edit;
}

// ---- Input ---------------------------------------------------------------------------------

LRESULT Activate(HWND window, int index, POINT point, UINT code) {
  NMITEMACTIVATE activate{};
  activate.iItem = index;
  activate.ptAction = point;
  if (ListState* state = StateOf(window); state && IsValid(*state, index)) {
    activate.uNewState = activate.uOldState = state->items[std::size_t(index)].state;
    activate.lParam = state->items[std::size_t(index)].data;
  }
  return Notify(window, activate.hdr, code);
}

void ButtonDown(HWND window, POINT point) {
  // Read before SetFocus changes it: a click that merely brings the focus to the list must not
  // lead to a label edit.
  const bool hadFocus = GetFocus() == window;
  if (!hadFocus) SetFocus(window);
  ListState* state = StateOf(window);
  if (!state) return;
  const LVHITTESTINFO hit = HitTest(window, *state, point);
  // Read before UserSelect, which selects the item and would make every press look like one on a
  // selected item.
  const bool wasSelected = IsValid(*state, hit.iItem) && (state->items[std::size_t(hit.iItem)].state & LVIS_SELECTED);
  // The whole press is recorded before UserSelect, because its notifications may destroy the
  // state. An item deleted by the parent meanwhile turns pressItem into -1.
  state->editPending = -1;
  state->pressing = true;
  state->pressItem = hit.iItem;
  state->pressPoint = point;
  state->pressOnSelectedLabel = hadFocus && wasSelected && (hit.flags & LVHT_ONITEMLABEL);
  UserSelect(window, hit.iItem);
}

void ButtonUp(HWND window) {
  ListState* state = StateOf(window);
  // A release without a press in this list is ignored, as is the release that ends a double click.
  if (!state || !state->pressing) return;
  state->pressing = false;
  // Copied out first, since the state may be gone after the notification.
  const int index = state->pressItem;
  const bool slowSecondClick = state->pressOnSelectedLabel;
  Activate(window, index, state->pressPoint, NM_CLICK);
  // The edit does not start yet: it waits for kClickTimeElapsed, so that a double click can still
  // take its place.
  if ((state = StateOf(window)) && slowSecondClick && (StyleOf(window) & LVS_EDITLABELS) && IsValid(*state, index))
    state->editPending = index;
}

void KeyDown(HWND window, UINT key) {
  LVKEYDOWN down{};
  down.wVKey = WORD(key);
  // The parent hears of every key before the list acts on it, also in an empty list and for keys
  // the list does not use.
  Notify(window, down.hdr, LVN_KEYDOWN);
  ListState* state = StateOf(window);
  if (!state || state->items.empty()) return;
  const int last = int(state->items.size()) - 1;
  // With no focused item this is -1, and then both Up and Down go to item 0.
  const int focused = NextItem(*state, -1, LVNI_FOCUSED);
  int target = -1;
  switch (key) {
    case VK_UP: target = focused < 0 ? 0 : std::max(0, focused - 1); break;
    // Movement stops at the ends: in a list of 5 with the focus on item 4, Down gives min(4, 5) =
    // 4 and selects it again.
    case VK_DOWN: target = focused < 0 ? 0 : std::min(last, focused + 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = last; break;
    default: return;
  }
  UserSelect(window, target);
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT ColumnMessage(HWND window, ListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  const int column = int(INT_PTR(wParam));
  const bool valid = column >= 0 && std::size_t(column) < state.columns.size();
  switch (message) {
    case LVM_INSERTCOLUMN: {
      const auto* from = reinterpret_cast<const LVCOLUMN*>(lParam);
      // A negative position is refused, while one past the end appends: with 2 columns, 7 becomes
      // 2.
      if (!from || column < 0) return -1;
      const int at = std::min(column, int(state.columns.size()));
      ListColumn added;
      if (from->mask & LVCF_TEXT) added.heading = from->pszText ? from->pszText : "";
      if (from->mask & LVCF_FMT) added.format = from->fmt;
      if (from->mask & LVCF_WIDTH) added.width = from->cx;
      // A column without a given sub-item takes the one that matches its position.
      added.subItem = (from->mask & LVCF_SUBITEM) ? from->iSubItem : at;
      state.columns.insert(state.columns.begin() + at, std::move(added));
      Tell(orva::WindowChange::kItems, window, -1);
      return at;
    }
    case LVM_DELETECOLUMN:
      if (!valid) return FALSE;
      state.columns.erase(state.columns.begin() + column);
      Tell(orva::WindowChange::kItems, window, -1);
      return TRUE;
    case LVM_GETCOLUMN: {
      auto* out = reinterpret_cast<LVCOLUMN*>(lParam);
      if (!valid || !out) return FALSE;
      const ListColumn& at = state.columns[std::size_t(column)];
      if (out->mask & LVCF_TEXT) CopyText(at.heading, out->pszText, out->cchTextMax);
      if (out->mask & LVCF_FMT) out->fmt = at.format;
      if (out->mask & LVCF_WIDTH) out->cx = at.width;
      if (out->mask & LVCF_SUBITEM) out->iSubItem = at.subItem;
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      return valid ? state.columns[std::size_t(column)].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (!valid) return FALSE;
      // The width travels in the low word and is read back as a signed number, so -1 arrives as -1
      // and is stored as 0.
      state.columns[std::size_t(column)].width = std::max(0, int(SHORT(LOWORD(DWORD_PTR(lParam)))));
      Tell(orva::WindowChange::kItems, window, -1);
      return TRUE;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT ListMessage(HWND window, ListState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  // The index for messages that carry an item in wParam; going through INT_PTR keeps -1 intact.
  // The other messages do not use it.
  const int index = int(INT_PTR(wParam));
  switch (message) {
    case LVM_INSERTITEM:
      return lParam ? Insert(window, state, *reinterpret_cast<const LVITEM*>(lParam)) : -1;
    case LVM_DELETEITEM:
      return Delete(window, index);
    case LVM_DELETEALLITEMS:
      return DeleteAll(window);
    case LVM_GETITEMCOUNT:
      return LRESULT(state.items.size());
    case LVM_GETITEM:
      return lParam ? GetItem(state, *reinterpret_cast<LVITEM*>(lParam)) : FALSE;
    case LVM_SETITEM:
      return lParam ? SetItem(window, state, *reinterpret_cast<const LVITEM*>(lParam)) : FALSE;
    case LVM_GETITEMTEXT: {
      auto* out = reinterpret_cast<LVITEM*>(lParam);
      if (!out || !IsValid(state, index)) return 0;
      const std::string& text = TextOf(state.items[std::size_t(index)], out->iSubItem);
      CopyText(text, out->pszText, out->cchTextMax);
      // Returns the length actually copied, not that of the full text; CListCtrl::GetItemText
      // relies on this to notice a cut text.
      return out->pszText && out->cchTextMax > 0 ? LRESULT(std::strlen(out->pszText)) : 0;
    }
    case LVM_SETITEMTEXT: {
      const auto* from = reinterpret_cast<const LVITEM*>(lParam);
      if (!from) return FALSE;
      // The index comes from wParam, not from the caller's structure, and the mask is limited to
      // the text so that no other field of the item changes.
      LVITEM change{};
      change.mask = LVIF_TEXT;
      change.iItem = index;
      change.iSubItem = from->iSubItem;
      change.pszText = from->pszText;
      return SetItem(window, state, change);
    }
    case LVM_SETITEMSTATE: {
      const auto* from = reinterpret_cast<const LVITEM*>(lParam);
      // An index of -1 is allowed here and stands for all items.
      if (!from || (index != -1 && !IsValid(state, index))) return FALSE;
      if (index == -1) SetAllStates(window, from->state, from->stateMask);
      else ChangeState(window, index, from->state, from->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      return IsValid(state, index) ? LRESULT(state.items[std::size_t(index)].state & UINT(lParam)) : 0;
    case LVM_GETNEXTITEM:
      return NextItem(state, index, UINT(lParam));
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state.items.begin(), state.items.end(),
                           [](const ListItem& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_GETIMAGELIST:
      // wParam is unsigned, so a negative list number is rejected by the same comparison.
      return wParam < 3 ? reinterpret_cast<LRESULT>(state.images[wParam]) : 0;
    case LVM_SETIMAGELIST: {
      if (wParam >= 3) return 0;
      // The previous handle goes back to the caller, who remains responsible for it.
      const HIMAGELIST old = std::exchange(state.images[wParam], reinterpret_cast<HIMAGELIST>(lParam));
      Tell(orva::WindowChange::kItems, window, -1);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = state.extendedStyle;
      // A mask of 0 means all bits. With old style 0x01 and value 0x20, mask 0x20 gives 0x21, but
      // mask 0 gives 0x20.
      const DWORD mask = wParam ? DWORD(wParam) : ~0u;
      state.extendedStyle = (old & ~mask) | (DWORD(lParam) & mask);
      return LRESULT(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return LRESULT(state.extendedStyle);
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      // On entry rect->left holds the LVIR_ code of the wanted part; it is passed by value before
      // ItemRect overwrites the rectangle.
      return rect && ItemRect(window, state, index, int(rect->left), *rect);
    }
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      *info = HitTest(window, state, info->pt);
      return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
      if (!IsValid(state, index)) return FALSE;
      EnsureVisible(window, state, index);
      return TRUE;
    case LVM_GETTOPINDEX:
      return state.top;
    case LVM_GETCOUNTPERPAGE: {
      RECT client{};
      GetClientRect(window, &client);
      // Counts whole rows and may answer 0, unlike EnsureVisible, which assumes at least 1.
      return std::max(0, int(client.bottom - HeaderHeight(window)) / RowHeight(state));
    }
    case LVM_EDITLABEL:
      return reinterpret_cast<LRESULT>(BeginEdit(window, index));
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(state.label.edit);
    case LVM_CANCELEDITLABEL:
      EndEdit(window, LabelEditEnd::kCancel);
      return 0;
    // Comes from the label box on Enter, Escape or loss of focus. When the edit is already over,
    // EndEdit answers FALSE and does nothing.
    case orva::detail::kLabelEditEnd:
      return EndEdit(window, LabelEditEndOf(wParam));
    default:
      return ColumnMessage(window, state, message, wParam, lParam);
  }
}

LRESULT ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Null means that `result` is already the answer: the window is being created, has no state, or
  // got one of the common messages such as a focus change.
  ListState* state = orva::detail::ControlStateFor<ListState>(window, message, wParam, lParam, result);
  if (!state) return result;
  switch (message) {
    case WM_LBUTTONDOWN:
      ButtonDown(window, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(window);
      return 0;
    case WM_LBUTTONDBLCLK: {
      // Withdraws the edit that the first click of the pair may have scheduled, and makes ButtonUp
      // ignore the coming release.
      state->editPending = -1;
      state->pressing = false;
      const POINT point = PointOf(lParam);
      Activate(window, HitTest(window, *state, point).iItem, point, NM_DBLCLK);
      return 0;
    }
    case orva::kClickTimeElapsed:
      // The pending item is taken out before it is used, so one scheduled click opens at most one
      // edit. The item must still exist and be selected, as the selection may have moved while
      // waiting.
      if (const int pending = std::exchange(state->editPending, -1);
          IsValid(*state, pending) && (state->items[std::size_t(pending)].state & LVIS_SELECTED))
        BeginEdit(window, pending);
      return 0;
    case WM_KEYDOWN:
      KeyDown(window, UINT(wParam));
      return 0;
    default:
      return ListMessage(window, *state, message, wParam, lParam);
  }
}

// The initialiser registers the class during static initialisation, so creating a list needs no
// setup call.
const BOOL kListClass = RegisterWindowClass(WC_LISTVIEW, &ListProcedure);

}  // namespace

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* definition) {
  return int(SendMessage(LVM_INSERTCOLUMN, WPARAM(INT_PTR(column)), reinterpret_cast<LPARAM>(definition)));
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem) {
  // The cast only satisfies the structure's type; on insertion the list copies the heading and
  // does not write to it.
  LVCOLUMN definition{LVCF_TEXT | LVCF_FMT, format, width, const_cast<LPSTR>(heading), 0, subItem};
  // -1 leaves the field out of the mask, so the list applies its defaults: width 0, and the
  // column's position as its sub-item.
  if (width != -1) definition.mask |= LVCF_WIDTH;
  if (subItem != -1) definition.mask |= LVCF_SUBITEM;
  return InsertColumn(column, &definition);
}

BOOL CListCtrl::DeleteColumn(int column) { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(INT_PTR(column)))); }

BOOL CListCtrl::GetColumn(int column, LVCOLUMN* definition) const {
  return BOOL(SendMessage(LVM_GETCOLUMN, WPARAM(INT_PTR(column)), reinterpret_cast<LPARAM>(definition)));
}

int CListCtrl::GetColumnWidth(int column) const { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(INT_PTR(column)))); }

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(INT_PTR(column)), MAKELPARAM(WORD(width), 0)));
}

int CListCtrl::InsertItem(const LVITEM* item) { return int(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item))); }
int CListCtrl::InsertItem(int index, LPCTSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int index, LPCTSTR text, int image) { return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0); }

int CListCtrl::InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM data) {
  // The text length is 0 because an insertion reads the text up to its terminator.
  const LVITEM item{mask, index, 0, state, stateMask, const_cast<LPSTR>(text), 0, image, data, 0};
  return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int index) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(INT_PTR(index)))); }
BOOL CListCtrl::DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }
int CListCtrl::GetItemCount() const { return int(SendMessage(LVM_GETITEMCOUNT)); }
BOOL CListCtrl::GetItem(LVITEM* item) const { return BOOL(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CListCtrl::SetItem(const LVITEM* item) { return BOOL(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }

CString CListCtrl::GetItemText(int index, int subItem) const {
  std::string buffer(1024, '\0');
  // The message returns only the copied length, so a completely filled buffer may mean a cut text.
  // With 1024 characters a result of 1023 doubles the buffer and asks again; a shorter one is
  // complete. An invalid index returns 0 and ends with an empty string.
  for (;; buffer.resize(buffer.size() * 2)) {
    LVITEM query{};
    query.iSubItem = subItem;
    query.pszText = buffer.data();
    query.cchTextMax = int(buffer.size());
    const int length = int(SendMessage(LVM_GETITEMTEXT, WPARAM(INT_PTR(index)), reinterpret_cast<LPARAM>(&query)));
    if (std::size_t(length) + 1 < buffer.size()) return CString(buffer.c_str());
  }
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text) {
  LVITEM change{};
  change.iSubItem = subItem;
  change.pszText = const_cast<LPSTR>(text);
  return BOOL(SendMessage(LVM_SETITEMTEXT, WPARAM(INT_PTR(index)), reinterpret_cast<LPARAM>(&change)));
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEM query{};
  query.mask = LVIF_PARAM;
  query.iItem = index;
  // 0 also stands for an invalid index, so it cannot be told apart from an item whose data is 0.
  return GetItem(&query) ? DWORD_PTR(query.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  LVITEM change{};
  change.mask = LVIF_PARAM;
  change.iItem = index;
  change.lParam = LPARAM(data);
  return SetItem(&change);
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(INT_PTR(index)), LPARAM(mask)));
}

// Index -1 applies the change to every item.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM change{};
  change.state = state;
  change.stateMask = mask;
  return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(INT_PTR(index)), reinterpret_cast<LPARAM>(&change)));
}

int CListCtrl::GetNextItem(int start, int flags) const {
  return int(SendMessage(LVM_GETNEXTITEM, WPARAM(INT_PTR(start)), LPARAM(flags)));
}

UINT CListCtrl::GetSelectedCount() const { return UINT(SendMessage(LVM_GETSELECTEDCOUNT)); }

CImageList* CListCtrl::GetImageList(int which) const {
  // The result is a temporary owned by m_wrappers; the next GetImageList or SetImageList for the
  // same `which` points it at another list.
  return m_wrappers.GetImageList(*this, LVM_GETIMAGELIST, which);
}

CImageList* CListCtrl::SetImageList(CImageList* imageList, int which) {
  return m_wrappers.SetImageList(*this, LVM_SETIMAGELIST, imageList, which);
}

DWORD CListCtrl::GetExtendedStyle() const { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
// The mask in wParam is 0, so `style` replaces the whole extended style; to add one bit, combine
// it with GetExtendedStyle first.
DWORD CListCtrl::SetExtendedStyle(DWORD style) { return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style))); }

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{point, 0, -1, 0};
  const int index = HitTest(&info);
  if (flags) *flags = info.flags;
  return index;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const { return int(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT part) const {
  if (!rect) return FALSE;
  // The message takes the wanted part in `left`, so whatever the caller stored there is lost even
  // when the call fails.
  rect->left = LONG(part);
  return BOOL(SendMessage(LVM_GETITEMRECT, WPARAM(INT_PTR(index)), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk) {
  // The list does not read `partialOk`; it scrolls until the row is among those that fit entirely.
  return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(INT_PTR(index)), LPARAM(partialOk)));
}

int CListCtrl::GetTopIndex() const { return int(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return int(SendMessage(LVM_GETCOUNTPERPAGE)); }

CEdit* CListCtrl::EditLabel(int index) {
  SendMessage(LVM_EDITLABEL, WPARAM(INT_PTR(index)));
  // The box is asked for anew, which wraps it as a CEdit and gives null when the edit was refused.
  return GetEditControl();
}

CEdit* CListCtrl::GetEditControl() {
  return m_wrappers.GetEditControl(*this, LVM_GETEDITCONTROL);
}

void CListCtrl::CancelEditLabel() { SendMessage(LVM_CANCELEDITLABEL); }

// The item that carries the focus mark: the focused one, else the first, and -1 for an empty list.
// It only asks through messages and changes no state.
int orva::ListFocusMarkItem(HWND list) {
  const int focused = int(SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LPARAM(LVNI_FOCUSED)));
  if (focused >= 0) return focused;
  return SendMessage(list, LVM_GETITEMCOUNT) > 0 ? 0 : -1;
}
