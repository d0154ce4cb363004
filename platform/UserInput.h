// The user-input API: the one way tests and views act on windows as a person would. Each call
// produces the messages Windows sends for the action, in Windows' order: a click first moves
// the focus (kill-focus notification of the window that had it), then the control reacts; keys
// pass the pre-translation of the window and its ancestors (accelerators, dialog keys) before
// the focused control sees them; a button press is told to the ancestors (WM_PARENTNOTIFY)
// first. Disabled or hidden windows, and the windows of an ended dialog, take no input. Controls with
// items (tree and list views) add their actions here, computed from their item rectangles.
#pragma once

#include "platform/CString.h"
#include "platform/LabelEditEnd.h"
#include "platform/WinMessages.h"

namespace orva {

enum KeyModifiers : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

// Sent to the window of a single click once the double-click time has passed without a second
// click: a slow second click on the label of the selected tree or list item begins its edit.
constexpr UINT kClickTimeElapsed = WM_USER + 0x303;

// The part of a tree item's row that a click aims at.
enum class ItemPart { kLabel, kIcon, kButton, kIndent, kRight };
// The arrow of an up-down control that a step clicks.
enum class StepArrow { kUp, kDown };

class ORVA_EXPORT UserInput {
 public:
  // Controls are addressed by id among the descendants of `root` (a dialog, a property sheet);
  // without a root, of the active window.
  explicit UserInput(HWND root = nullptr) : m_root(root) {}

  // The control with `id` (the first in creation order, searching children before their
  // children), or null.
  HWND Control(int id) const;

  // A left click in the middle of the control (button down, then up).
  void Click(int id);
  void Click(HWND window);
  // A click at a point in the window's client coordinates.
  void ClickAt(HWND window, POINT point, unsigned modifiers = kNoModifier);
  void DoubleClick(int id);
  void DoubleClickAt(HWND window, POINT point, unsigned modifiers = kNoModifier);
  // Button down, moves, release: the parts of a drag. While a window holds the capture the
  // messages go to it, with the point in its coordinates.
  void MouseDown(HWND window, POINT point, unsigned modifiers = kNoModifier);
  void MouseMove(HWND window, POINT point, unsigned modifiers = kNoModifier);
  void MouseUp(HWND window, POINT point, unsigned modifiers = kNoModifier);

  // Clicks into the control, selects its whole text and types `text` character by character
  // (so the text replaces what was there, within the control's rules: limit, digits only,
  // read-only).
  void Type(int id, const char* text);
  // Types into the window that has the focus, at its caret (characters only: WM_CHAR, no key).
  void TypeKeys(const char* text);
  // Presses and releases one key with `modifiers` held, on the window with the focus: key down
  // (WM_SYSKEYDOWN while Alt is held), then, unless the dialog keys used it, the character it
  // types (WM_CHAR; WM_SYSCHAR with Alt), then key up. A letter key ('A'..'Z') types its letter,
  // lower case unless Shift is held, a digit key ('0'..'9') its digit; Enter, Escape, Backspace,
  // Tab and Space their control characters; with Ctrl held a letter or digit types nothing.
  void Key(UINT virtualKey, unsigned modifiers = kNoModifier);
  // One key press as a keyboard layout gives it (what a view forwards for each key event):
  // `virtualKey` as for Key, or 0 for a key that has no virtual key here (then only its text is
  // typed); `text` the characters it types in the layer's Windows-1252 bytes, null or empty for
  // none. `text` replaces the character that Key would derive, so "é" or "Q" on any layout
  // arrives as typed; with Alt held it goes as WM_SYSCHAR (mnemonics), with Ctrl it is dropped.
  void KeyPress(UINT virtualKey, unsigned modifiers, const char* text);
  // Alt+`letter`: the mnemonic of a control of the active dialog or sheet.
  void Mnemonic(char letter);

  // Opens the combo box (a click, and its arrow for an editable one) and chooses line `index`,
  // or the line whose text equals `text` (exactly); nothing happens when there is no such line.
  void ChooseLine(int id, int index);
  void ChooseLine(int id, const char* text);

  // One click on the up or the down arrow of an up-down control.
  void Step(int id, StepArrow arrow);
  // Tree views, by control id. A click on a part of the item's row, after which the double-click
  // time passes (so a click on the label of the selected item begins its edit); nothing when
  // the item is not visible or its row has no such part.
  void ClickTreeItem(int id, HTREEITEM item, ItemPart part = ItemPart::kLabel);
  // Selects the item as a click on its label does; nothing when it is selected already.
  void SelectTreeItem(int id, HTREEITEM item);
  void DoubleClickTreeItem(int id, HTREEITEM item, ItemPart part = ItemPart::kLabel);
  // Presses the button on the item's label and moves beyond the drag distance, so that the
  // tree sends TVN_BEGINDRAG; the drag goes on with MouseMove and ends with MouseUp.
  void BeginDragTreeItem(int id, HTREEITEM item);
  // A whole drag: begin on `item`, move over the label of `target`, release there.
  void DragTreeItem(int id, HTREEITEM item, HTREEITEM target);
  // The centre of a part of the item in the tree's client coordinates; (-1, -1) when the item
  // is not visible or has no such part.
  POINT TreeItemPoint(int id, HTREEITEM item, ItemPart part = ItemPart::kLabel) const;

  // List views, by control id: a click or a double click on the label of item `item`.
  void ClickListItem(int id, int item);
  void DoubleClickListItem(int id, int item);
  // The centre of the item's label in the list's client coordinates; (-1, -1) when it has none.
  POINT ListItemPoint(int id, int item) const;

  // In the label edit box that has the focus: replaces its text by `text`, typed character by
  // character, and ends the edit with Enter or Escape. Nothing when no edit box has the focus.
  void EditLabel(const char* text, LabelEditEnd end = LabelEditEnd::kKeep);

  // A click in the middle of tab `index` of a tab control (a property sheet's tabs when `id` is
  // omitted), where the control's TCM_GETITEMRECT puts it; nothing when it has no such tab.
  void ChooseTab(int index, int id = kSheetTabsId);
  // Closes the root's top-level window (the active one without a root) as its close box does
  // (WM_CLOSE); nothing while it takes no input (a modal window runs over it, or it has ended).
  void Close();

  // The id of a property sheet's tab control.
  static constexpr int kSheetTabsId = 0x3020;

 private:
  HWND Root() const;
  HWND m_root;
};

// Whether the top-level window `topLevel` takes user input now: it is enabled (the owner of a
// running modal window is not) and, for a dialog, has not ended (its loop has returned).
ORVA_EXPORT bool TopLevelTakesInput(HWND topLevel);

// Delivers one input message as the message loop would: pre-translation up to the top-level
// window (accelerators, then the dialog keys), then dispatch; a key down that is not consumed
// also produces its character (as Key derives it).
ORVA_EXPORT void DeliverInput(MSG message);

}  // namespace orva
