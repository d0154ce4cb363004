// What the tree view and the list view share, internal to the layer: row and label geometry
// from the 8-point dialog font (so a hit test answers the same in a test and on screen), the
// press that becomes a click or a drag, the start of their window procedures, and the label
// edit box the controls subclass.
#pragma once

#include <memory>
#include <string>

#include "platform/Edit.h"
#include "platform/ImageList.h"
#include "platform/LabelEditEnd.h"
#include "platform/WinMessages.h"
#include "platform/Window.h"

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
// The client point of a mouse message's lParam.
inline POINT PointOf(LPARAM lParam) { return {SHORT(LOWORD(DWORD_PTR(lParam))), SHORT(HIWORD(DWORD_PTR(lParam)))}; }

// The messages both controls answer alike: the dialog code (arrows and characters),
// NM_SETFOCUS and NM_KILLFOCUS to the parent, characters ignored. False for other messages.
bool HandleCommonMessage(HWND control, UINT message, LRESULT& result);

// The start of both controls' window procedures: WM_NCCREATE makes the control's `State`, a
// window without one is left to DefWindowProc, and the common messages are answered. The state
// for the procedure to go on with, or null when `result` is the answer already.
template <class State>
State* ControlStateFor(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  if (message == WM_NCCREATE) {
    SetWindowExtra(control, std::make_unique<State>());
    result = TRUE;
    return nullptr;
  }
  State* state = WindowExtraOf<State>(control);
  if (!state) {
    result = DefWindowProc(control, message, wParam, lParam);
    return nullptr;
  }
  return HandleCommonMessage(control, message, result) ? nullptr : state;
}

// The label being edited in a control: its box, its item, and whether its end is being told.
template <class Item>
struct LabelEditState {
  HWND edit = nullptr;
  Item item{};
  bool ending = false;
};

// The label edit of the control's `State` (its member `label`), or null once the control is gone.
template <class State>
auto* LabelEditOf(HWND control) {
  State* state = WindowExtraOf<State>(control);
  return state ? &state->label : nullptr;
}

// Creates the box for `item` over `rect` and shows it, unless `askBegin()` (which sends the
// begin notification) answers non-zero. The control's `State` is found again after the
// notification, which may have destroyed the control. The box, or null.
template <class State, class Item, class AskBegin>
HWND BeginLabelEdit(HWND control, Item item, const RECT& rect, const std::string& text, AskBegin askBegin) {
  const auto session = [control] { return LabelEditOf<State>(control); };
  auto* state = session();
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

// Messages carry the end of a label edit as their wParam, non-zero to cancel.
inline LabelEditEnd LabelEditEndOf(WPARAM cancel) { return cancel ? LabelEditEnd::kCancel : LabelEditEnd::kKeep; }

// Ends the edit in progress: `askEnd(item, text)` sends the end notification with the typed
// text, or null when cancelled, and takes the text when the answer says so; then the box goes.
// FALSE when no edit was in progress (or its end is being told already).
template <class State, class AskEnd>
BOOL EndLabelEdit(HWND control, LabelEditEnd end, AskEnd askEnd) {
  const auto session = [control] { return LabelEditOf<State>(control); };
  auto* state = session();
  if (!state || !state->edit || state->ending) return FALSE;
  state->ending = true;
  const HWND edit = state->edit;
  std::string text = LabelEditText(edit);
  askEnd(state->item, end == LabelEditEnd::kCancel ? nullptr : &text);
  if ((state = session())) *state = {};
  if (IsWindow(edit)) DestroyLabelEdit(control, edit);
  return TRUE;
}

}  // namespace orva::detail
