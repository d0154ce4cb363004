// The dialog manager: what a dialog does with a key before the control with the focus sees it.
// Tab and Shift+Tab over the tab stops, the arrows within a group, mnemonics, Enter for the
// default push button, Escape for Cancel; and the default push button that follows the focus.
// A child dialog (a property page) or a window with WS_EX_CONTROLPARENT lends its controls to
// the dialog that holds it, in its place in the order. User-interface thread only.
#pragma once

#include "platform/Wnd.h"

// The dialog keys of `dialog` for one input message, unless the focused control asks for the
// key (WM_GETDLGCODE): Tab, Shift+Tab, the arrows, Enter, Escape (key down), and mnemonics
// (Alt+letter as WM_SYSCHAR; the letter alone as WM_CHAR when the focused control does not
// take characters). TRUE when the key was used.
ORVA_EXPORT BOOL IsDialogMessage(HWND dialog, LPMSG message);
// The next (or previous) tab stop of `dialog` after `control` in tab order, wrapping; the first
// (or last) one when `control` is null or not in the dialog; null when there is none. A tab
// stop is visible and enabled (with every window between it and the dialog) and has
// WS_TABSTOP, except radio buttons: of each group's radio buttons the checked one, or the
// first when none is, is the tab stop.
ORVA_EXPORT HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) control of `control`'s group (from a sibling with WS_GROUP up to the
// next one) that is visible, enabled and not a label or group box, wrapping; `control` itself
// when it is the only one.
ORVA_EXPORT HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

namespace orva {

// Moves the focus as the dialog keys do: an edit box (or an editable combo box) that gets it
// has its whole text selected.
ORVA_EXPORT void GotoDialogControl(HWND control);
// The push button that has the focus is the default one of its dialog (drawn so, BS_DEFPUSHBUTTON
// style); while the focus is elsewhere the dialog's own default (DM_GETDEFID) is. Push buttons
// call it as they gain or lose the focus; `focus` is the window that has it or is getting it.
ORVA_EXPORT void UpdateDefaultButton(HWND dialog, HWND focus);
// The control `id` among the descendants of `root`, children before their children; null when
// there is none.
ORVA_EXPORT HWND FindDescendant(HWND root, int id);
// The mnemonic of a caption: the character after the first "&" that is not doubled, 0 when none.
ORVA_EXPORT char MnemonicOf(const char* caption);

}  // namespace orva
