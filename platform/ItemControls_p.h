// What the tree view and the list view share, internal to the layer: row and label geometry
// from the 8-point dialog font (so a hit test answers the same in a test and on screen), the
// press that becomes a click or a drag, and the label edit box the controls subclass.
#pragma once

#include <string>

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

}  // namespace orva::detail
