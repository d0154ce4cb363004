// What the tree view and the list view share, internal to the layer: row and label geometry
// from the 8-point dialog font (so a hit test answers the same in a test and on screen), the
// press that becomes a click or a drag, and the label edit box the controls subclass.
#pragma once

#include <string>

#include "platform/Edit.h"
#include "platform/ImageList.h"
#include "platform/WinMessages.h"

namespace orva::detail {

// Sent by the label edit box to its control (wParam: non-zero to cancel): Enter, Escape or
// the loss of focus ended the edit.
constexpr UINT kLabelEditEnd = WM_USER + 0x304;

// A button press moved farther than this (pixels, either axis) becomes a drag.
constexpr int kDragDistance = 4;
// Space left and right of a label's text, and between an icon and its label.
constexpr int kLabelPadding = 2;
constexpr int kIconGap = 3;

// Height of one row: the dialog font's line plus 3, or the images' height when larger.
int ItemRowHeight(HIMAGELIST images);
// Width of an image of `images`, 0 without a list.
int ItemIconWidth(HIMAGELIST images);
// Width of a label: its characters at the font's average width, plus the padding.
int LabelWidth(const std::string& text);

// Creates the label edit box as a hidden child of `control` over `rect`, holding `text`, and
// subclasses it so that Enter (keep), Escape (cancel) and the loss of the focus (keep) send
// kLabelEditEnd to `control`. Callers may subclass it further.
HWND CreateLabelEdit(HWND control, const RECT& rect, const std::string& text);
// Shows the box with its whole text selected and gives it the focus.
void ShowLabelEdit(HWND edit);
std::string LabelEditText(HWND edit);
// Gives the focus back to `control` when the box holds it, then destroys the box.
void DestroyLabelEdit(HWND control, HWND edit);

// The centre of a rectangle, for the input layer.
POINT CentreOf(const RECT& rect);

// The messages both controls answer alike: the dialog code (arrows and characters),
// NM_SETFOCUS and NM_KILLFOCUS to the parent, characters ignored. False for other messages.
bool HandleCommonMessage(HWND control, UINT message, LRESULT& result);

// The wrapper's temporary CImageList over `list` (null for none), which the wrapper detaches
// before it dies; and the CEdit of a label edit box: its permanent wrapper when it is a CEdit,
// else `temporary` pointed at it.
CImageList* WrapImageList(CImageList& temporary, HIMAGELIST list);
CEdit* WrapEdit(CEdit& temporary, HWND edit);

// The label being edited in a control: its box, its item, and whether its end is being told.
template <class Item>
struct LabelEditState {
  HWND edit = nullptr;
  Item item{};
  bool ending = false;
};

// Creates the box for `item` over `rect` and shows it, unless `askBegin()` (which sends the
// begin notification) answers non-zero. `session()` finds the control's state, again after the
// notification (null once the control is gone). The box, or null.
template <class Item, class Session, class AskBegin>
HWND BeginLabelEdit(HWND control, Item item, const RECT& rect, const std::string& text, Session session,
                    AskBegin askBegin) {
  LabelEditState<Item>* state = session();
  const HWND edit = state ? CreateLabelEdit(control, rect, text) : nullptr;
  if (!edit) return nullptr;
  *state = {edit, item, false};
  const LRESULT refused = askBegin();
  state = session();
  if (refused || !state || !IsWindow(edit) || state->edit != edit) {
    if (state && state->edit == edit) *state = {};
    if (IsWindow(edit)) DestroyWindow(edit);
    return nullptr;
  }
  ShowLabelEdit(edit);
  return edit;
}

// How a label edit ends: offering the typed text to the parent, or cancelled. Messages carry
// it as their wParam, non-zero to cancel.
enum class LabelEditEnd { eOfferText, eCancel };
inline LabelEditEnd LabelEditEndOf(WPARAM cancel) { return cancel ? LabelEditEnd::eCancel : LabelEditEnd::eOfferText; }

// Ends the edit in progress: `askEnd(item, text)` sends the end notification with the typed
// text, or null when cancelled, and takes the text when the answer says so; then the box goes.
// FALSE when no edit was in progress (or its end is being told already).
template <class Item, class Session, class AskEnd>
BOOL EndLabelEdit(HWND control, LabelEditEnd end, Session session, AskEnd askEnd) {
  LabelEditState<Item>* state = session();
  if (!state || !state->edit || state->ending) return FALSE;
  state->ending = true;
  const HWND edit = state->edit;
  std::string text = LabelEditText(edit);
  askEnd(state->item, end == LabelEditEnd::eCancel ? nullptr : &text);
  if ((state = session())) *state = {};
  if (IsWindow(edit)) DestroyLabelEdit(control, edit);
  return TRUE;
}

}  // namespace orva::detail
