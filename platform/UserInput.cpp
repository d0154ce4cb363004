// The user-input API: input messages built from actions and delivered through pre-translation.
#include "platform/UserInput.h"

#include <cstring>

#include "platform/AsciiCase.h"
#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "platform/ItemControls.h"
#include "platform/ListView.h"
#include "platform/PropertySheet.h"
#include "platform/TreeView.h"
#include "platform/Window.h"
#include "platform/Wnd.h"

namespace orva {

// Turns user actions (clicks, drags, typing, choices in lists, trees and tabs) into input messages
// and delivers them synchronously. Mouse actions pass through SendMouse, which redirects them to
// the capture window or drops them when the target takes no input; keyboard actions ask KeyTarget
// for the window. Both end in pre-translation, followed by SendMessage only when nothing consumed
// the message. UserInput stores just its root handle: focus, capture and key state belong to the
// window layer and are read afresh between steps, because a handler may change them or destroy the
// window.
bool TopLevelTakesInput(HWND topLevel) {
  return IsWindowEnabled(topLevel) && !(IsWindowClass(topLevel, WC_DIALOG) && IsDialogEnded(topLevel));
}

namespace {

// A control takes input only while it and every window holding it are enabled (a disabled page
// or owner blocks its children, whatever their own state). An ended dialog takes no more input:
// in Windows its loop has already returned.
bool TakesInput(HWND window) {
  if (!window || !IsWindowVisible(window)) return false;
  HWND holder = window;
  // The climb stops at the first window without WS_CHILD. That one is left to TopLevelTakesInput,
  // which also knows about ended dialogs, so a disabled page stops its controls here and a
  // disabled owner stops them below.
  for (; holder && (GetWindowLongPtr(holder, GWL_STYLE) & WS_CHILD); holder = GetParent(holder))
    if (!IsWindowEnabled(holder)) return false;
  return TopLevelTakesInput(GetAncestorTopLevel(window));
}

// A client rectangle starts at (0, 0), so halving right and bottom is enough: a 75 by 23 button
// gives (37, 11).
POINT CenterOf(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return {rect.right / 2, rect.bottom / 2};
}

// Holds the modifier keys down for the length of one action.
class HeldModifiers {
 public:
  explicit HeldModifiers(unsigned modifiers) : m_modifiers(modifiers) { Set(KeyState::kDown); }
  ~HeldModifiers() { Set(KeyState::kUp); }
  // A copy would release the keys in its own destructor while the first holder still needs them
  // down.
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;
  // Built from the requested mask, not from the key state: kShift | kControl gives 0x0004 | 0x0008
  // = 0x000C. Alt has no mouse flag and shows only in the key state.
  WPARAM MouseFlags() const {
    return ((m_modifiers & kShift) ? MK_SHIFT : 0) | ((m_modifiers & kControl) ? MK_CONTROL : 0);
  }

 private:
  void Set(KeyState state) const {
    if (m_modifiers & kShift) SetKeyState(int(VK_SHIFT), state);
    if (m_modifiers & kControl) SetKeyState(int(VK_CONTROL), state);
    if (m_modifiers & kAlt) SetKeyState(int(VK_MENU), state);
  }
  unsigned m_modifiers;
};

// The pre-translation of the message loop: the windows' own, up to the top-level window; for a
// dialog that no framework object runs (whose pre-translation would ask the dialog manager),
// the dialog manager itself, as the system's dialog loop does.
bool PreTranslate(MSG& message) {
  const HWND topLevel = GetAncestorTopLevel(message.hwnd);
  if (CWnd::WalkPreTranslateTree(topLevel, &message)) return true;
  // IsDialogMessage may act on the message itself, so it must stay last, behind both tests that
  // decide whether the dialog manager is to be asked at all.
  return IsWindowClass(topLevel, WC_DIALOG) && !CWnd::FromHandlePermanent(topLevel) &&
         IsDialogMessage(topLevel, &message);
}

bool IsDown(UINT key) { return (GetKeyState(int(key)) & 0x8000) != 0; }

// The character a key types on the layer's own keyboard, with the modifiers now held; 0 for none.
char CharacterOfKey(UINT key) {
  // These keys are answered before the Ctrl test below, so they still type their control character
  // while Ctrl is held.
  switch (key) {
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return '\x1B';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_SPACE: return ' ';
    default: break;
  }
  if (IsDown(VK_CONTROL)) return 0;
  // Shift is not consulted for digits: Shift+1 types '1' here. A caller that wants the layout's
  // symbol passes it as text through KeyPress.
  if (key >= '0' && key <= '9') return char(key);
  // A letter's virtual key is its upper-case code, so without Shift 'A' (0x41) becomes 0x41 - 0x41
  // + 0x61, which is 'a'.
  if (key >= 'A' && key <= 'Z') return char(IsDown(VK_SHIFT) ? key : key - 'A' + 'a');
  return 0;
}

// The message loop's handling of one key down: pre-translation, then dispatch; then, as
// TranslateMessage does for a key not consumed, the characters it types (WM_SYSCHAR while Alt
// is held). `text` null: the character the key types here.
void DeliverKeyDown(MSG message, const char* text) {
  if (!IsWindow(message.hwnd)) return;
  if (PreTranslate(message)) return;
  SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
  // For a key that types nothing this is an empty string, so the loop below sends no character.
  const char derived[2] = {CharacterOfKey(UINT(message.wParam)), 0};
  if (!text) text = derived;
  // With Ctrl held, a key without a control character drops the caller's text too: Ctrl+A sends no
  // WM_CHAR even if text is "a", while Ctrl+Enter goes on.
  if (IsDown(VK_CONTROL) && !derived[0]) return;
  const UINT charMessage = message.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The characters go to the window that got the key down, even if the focus has moved since, and
  // stop once it is destroyed. The unsigned cast keeps a byte such as 0xE9 from being
  // sign-extended in wParam.
  for (const char* at = text; *at && IsWindow(message.hwnd); ++at)
    DeliverInput({message.hwnd, charMessage, WPARAM(static_cast<unsigned char>(*at)), message.lParam, 0, {0, 0}});
}

// A button press in a child tells each ancestor (WM_PARENTNOTIFY, the point in the ancestor's
// client coordinates) up to the first window with WS_EX_NOPARENTNOTIFY, before the child sees it.
void NotifyParentsOfPress(HWND window, POINT point, UINT message) {
  // Kept in screen coordinates so that each ancestor converts from the same fixed point.
  ClientToScreen(window, &point);
  for (HWND child = window; GetWindowLongPtr(child, GWL_STYLE) & WS_CHILD;) {
    if (GetWindowLongPtr(child, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY) return;
    const HWND parent = GetParent(child);
    POINT local = point;
    ScreenToClient(parent, &local);
    // The id is that of the link just below this parent, not of the pressed window, so it changes
    // at each level. The casts keep the sign in 16 bits: a local x of -5 travels as 0xFFFB.
    SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WORD(message), WORD(GetDlgCtrlID(child))),
                MAKELPARAM(WORD(SHORT(local.x)), WORD(SHORT(local.y))));
    child = parent;
  }
}

void SendMouse(HWND window, POINT point, UINT message, WPARAM flags) {
  // A capture held by another window bypasses both the TakesInput test and the parent
  // notification, so a drag can go on outside the window where it began.
  if (HWND capture = GetCapture(); capture && capture != window) {
    ClientToScreen(window, &point);
    ScreenToClient(capture, &point);
    window = capture;
  } else if (!TakesInput(window)) {
    return;
  } else if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
    NotifyParentsOfPress(window, point, message);
    // The ancestors have just run their handlers and may have disabled, hidden or destroyed the
    // window, so it is tested again before the press.
    if (!TakesInput(window)) return;
  }
  // The point (37, 11) is packed as 0x000B0025: y in the high word, x in the low word.
  DeliverInput({window, message, flags, MAKELPARAM(WORD(SHORT(point.x)), WORD(SHORT(point.y))), 0, point});
}

HWND KeyTarget() {
  const HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  // Only the top-level window is tested, unlike TakesInput for the mouse; a null result makes the
  // callers drop the key or character.
  return TopLevelTakesInput(GetAncestorTopLevel(target)) ? target : nullptr;
}

void TypeCharacters(const char* text, UINT message) {
  // The target is looked up for each character, so when a handler moves the focus the rest of the
  // text follows it.
  for (const char* at = text ? text : ""; *at; ++at)
    if (HWND target = KeyTarget())
      DeliverInput({target, message, WPARAM(static_cast<unsigned char>(*at)), 1, 0, {0, 0}});
}

}  // namespace

void DeliverInput(MSG message) {
  // Key downs need the extra character step. DeliverKeyDown sends its characters back through this
  // function as WM_CHAR or WM_SYSCHAR, which take the plain path below.
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) return DeliverKeyDown(message, nullptr);
  if (!IsWindow(message.hwnd)) return;
  if (PreTranslate(message)) return;
  SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

// Resolved at every call: without a root, one UserInput follows whichever window is active at that
// moment.
HWND UserInput::Root() const { return m_root ? m_root : GetActiveWindow(); }

HWND UserInput::Control(int id) const { return FindDescendant(Root(), id); }

void UserInput::Click(int id) { Click(Control(id)); }

void UserInput::Click(HWND window) {
  if (window) ClickAt(window, CenterOf(window));
}

void UserInput::ClickAt(HWND window, POINT point, unsigned modifiers) {
  MouseDown(window, point, modifiers);
  MouseUp(window, point, modifiers);
  // Skipped when the click destroyed the window or left a capture in force.
  if (IsWindow(window) && !GetCapture()) SendMessage(window, kClickTimeElapsed);
}

void UserInput::DoubleClick(int id) {
  if (HWND window = Control(id)) DoubleClickAt(window, CenterOf(window));
}

void UserInput::DoubleClickAt(HWND window, POINT point, unsigned modifiers) {
  const HeldModifiers held(modifiers);
  // MouseDown and MouseUp are used instead of ClickAt, which would announce that the double-click
  // time had passed between the two clicks.
  MouseDown(window, point, modifiers);
  MouseUp(window, point, modifiers);
  SendMouse(window, point, WM_LBUTTONDBLCLK, MK_LBUTTON | held.MouseFlags());
  SendMouse(window, point, WM_LBUTTONUP, held.MouseFlags());
}

void UserInput::MouseDown(HWND window, POINT point, unsigned modifiers) {
  const HeldModifiers held(modifiers);
  SendMouse(window, point, WM_LBUTTONDOWN, MK_LBUTTON | held.MouseFlags());
}

void UserInput::MouseMove(HWND window, POINT point, unsigned modifiers) {
  const HeldModifiers held(modifiers);
  // The left button is reported as held in every move, so this expresses a drag and not a hover.
  SendMouse(window, point, WM_MOUSEMOVE, MK_LBUTTON | held.MouseFlags());
}

void UserInput::MouseUp(HWND window, POINT point, unsigned modifiers) {
  const HeldModifiers held(modifiers);
  SendMouse(window, point, WM_LBUTTONUP, held.MouseFlags());
}

void UserInput::Type(int id, const char* text) {
  const HWND window = Control(id);
  if (!TakesInput(window)) return;
  Click(window);
  // A click handler may have moved the focus elsewhere; typing on would put the text into another
  // control.
  if (GetFocus() != window) return;
  // Both forms select everything: the edit box takes start 0 and end -1 as two parameters, the
  // combo box takes them packed as words in lParam, where 0xFFFF is -1.
  SendMessage(window, IsWindowClass(window, "Edit") ? EM_SETSEL : CB_SETEDITSEL, 0,
              IsWindowClass(window, "Edit") ? -1 : MAKELPARAM(0, 0xFFFF));
  TypeKeys(text);
}

void UserInput::TypeKeys(const char* text) { TypeCharacters(text, WM_CHAR); }

void UserInput::Key(UINT virtualKey, unsigned modifiers) { KeyPress(virtualKey, modifiers, nullptr); }

void UserInput::KeyPress(UINT virtualKey, unsigned modifiers, const char* text) {
  // Without a virtual key there is no key down or up and no modifier is marked as held; Alt only
  // selects WM_SYSCHAR, and Ctrl suppresses the text.
  if (!virtualKey) {
    if (!(modifiers & kControl)) TypeCharacters(text, (modifiers & kAlt) ? WM_SYSCHAR : WM_CHAR);
    return;
  }
  const HeldModifiers held(modifiers);
  const bool alt = (modifiers & kAlt) != 0;
  SetKeyState(int(virtualKey), KeyState::kDown);
  if (HWND target = KeyTarget())
    DeliverKeyDown({target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1, 0, {0, 0}}, text);
  SetKeyState(int(virtualKey), KeyState::kUp);
  // Looked up again because the key down may have moved the focus or closed the window; the key up
  // then goes to the window that has the focus now.
  if (HWND target = KeyTarget()) DeliverInput({target, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, 1, 0, {0, 0}});
}

void UserInput::Mnemonic(char letter) {
  const unsigned char upper = UpperAscii(static_cast<unsigned char>(letter));
  const bool hasKey = (upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9');
  // The text keeps the letter's own case: 'k' presses key 'K' (0x4B) but arrives as WM_SYSCHAR
  // 'k'.
  const char text[2] = {letter, 0};
  KeyPress(hasKey ? UINT(upper) : 0, kAlt, text);
}

void UserInput::ChooseLine(int id, int index) {
  const HWND window = Control(id);
  // A count of 0 or CB_ERR (-1) rejects every index as well.
  if (!TakesInput(window) || index < 0 || index >= int(SendMessage(window, CB_GETCOUNT))) return;
  Click(window);
  if (GetFocus() != window) return;
  if (!SendMessage(window, CB_GETDROPPEDSTATE)) SendMessage(window, CB_SHOWDROPDOWN, TRUE);
  SendMessage(window, kComboChooseLine, WPARAM(index));
}

void UserInput::ChooseLine(int id, const char* text) {
  const HWND window = Control(id);
  const int count = int(SendMessage(window, CB_GETCOUNT));
  for (int index = 0; index < count; ++index) {
    const int length = int(SendMessage(window, CB_GETLBTEXTLEN, WPARAM(index)));
    // CB_GETLBTEXTLEN does not count the terminator; std::string keeps room for one after its
    // length, so CB_GETLBTEXT can write it there.
    std::string line(std::size_t(length), '\0');
    SendMessage(window, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(line.data()));
    // The first of several equal lines wins; the overload by index then makes the input checks.
    if (line == text) return ChooseLine(id, index);
  }
}

void UserInput::Step(int id, StepArrow arrow) {
  const HWND window = Control(id);
  if (!window) return;
  RECT rect{};
  GetClientRect(window, &rect);
  // The arrows lie one above the other, so the click aims at the middle of a half: in a control 20
  // high, y is 5 for up and 15 for down.
  ClickAt(window, {rect.right / 2, arrow == StepArrow::kUp ? rect.bottom / 4 : rect.bottom * 3 / 4});
}

namespace {

UINT HitTestPart(ItemPart part) {
  switch (part) {
    case ItemPart::kIcon: return TVHT_ONITEMICON;
    case ItemPart::kButton: return TVHT_ONITEMBUTTON;
    case ItemPart::kIndent: return TVHT_ONITEMINDENT;
    case ItemPart::kRight: return TVHT_ONITEMRIGHT;
    case ItemPart::kLabel: break;
  }
  return TVHT_ONITEMLABEL;
}

constexpr POINT kNoPoint{-1, -1};
// One negative coordinate is enough to count as no point, so a part whose centre lies left of or
// above the client area is not clicked.
bool IsPoint(POINT point) { return point.x >= 0 && point.y >= 0; }

}  // namespace

POINT UserInput::TreeItemPoint(int id, HTREEITEM item, ItemPart part) const {
  RECT rect{};
  // The item handle travels in the first bytes of the rectangle, which the answer then overwrites.
  // On a 64-bit build it covers left and top together, and memcpy avoids writing a pointer through
  // a LONG.
  std::memcpy(&rect, &item, sizeof item);
  if (!SendMessage(Control(id), kTreeGetPartRect, WPARAM(HitTestPart(part)), reinterpret_cast<LPARAM>(&rect)))
    return kNoPoint;
  return detail::CentreOf(rect);
}

void UserInput::ClickTreeItem(int id, HTREEITEM item, ItemPart part) {
  if (const POINT point = TreeItemPoint(id, item, part); IsPoint(point)) ClickAt(Control(id), point);
}

void UserInput::SelectTreeItem(int id, HTREEITEM item) {
  // The test matters beyond saving a click: ClickTreeItem on the selected item's label would begin
  // its edit.
  if (HTREEITEM(SendMessage(Control(id), TVM_GETNEXTITEM, TVGN_CARET)) != item) ClickTreeItem(id, item);
}

void UserInput::DoubleClickTreeItem(int id, HTREEITEM item, ItemPart part) {
  if (const POINT point = TreeItemPoint(id, item, part); IsPoint(point)) DoubleClickAt(Control(id), point);
}

void UserInput::BeginDragTreeItem(int id, HTREEITEM item) {
  const HWND tree = Control(id);
  const POINT point = TreeItemPoint(id, item);
  if (!IsPoint(point)) return;
  MouseDown(tree, point);
  MouseMove(tree, {point.x + detail::kDragDistance + 1, point.y});
}

void UserInput::DragTreeItem(int id, HTREEITEM item, HTREEITEM target) {
  const HWND tree = Control(id);
  // The target is located before the button goes down, so an invisible target leaves no drag begun
  // and unreleased.
  const POINT to = TreeItemPoint(id, target);
  if (!IsPoint(to)) return;
  BeginDragTreeItem(id, item);
  MouseMove(tree, to);
  MouseUp(tree, to);
}

POINT UserInput::ListItemPoint(int id, int item) const {
  // The left member carries the requested part in and the rectangle's left edge out.
  RECT rect{LVIR_LABEL, 0, 0, 0};
  if (!SendMessage(Control(id), LVM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&rect))) return kNoPoint;
  return detail::CentreOf(rect);
}

void UserInput::ClickListItem(int id, int item) {
  if (const POINT point = ListItemPoint(id, item); IsPoint(point)) ClickAt(Control(id), point);
}

void UserInput::DoubleClickListItem(int id, int item) {
  if (const POINT point = ListItemPoint(id, item); IsPoint(point)) DoubleClickAt(Control(id), point);
}

void UserInput::EditLabel(const char* text, LabelEditEnd end) {
  const HWND edit = GetFocus();
  if (!IsWindowClass(edit, WC_EDIT)) return;
  SendMessage(edit, EM_SETSEL, 0, -1);
  TypeKeys(text);
  // Typing may have ended the edit or moved the focus; without this test Enter or Escape would
  // reach another window, for instance a dialog that closes on it.
  if (GetFocus() == edit) Key(end == LabelEditEnd::kKeep ? VK_RETURN : VK_ESCAPE);
}

void UserInput::ChooseTab(int index, int id) {
  const HWND tabs = Control(id);
  CRect tab;
  if (tabs && SendMessage(tabs, TCM_GETITEMRECT, WPARAM(index), LPARAM(&tab))) ClickAt(tabs, tab.CenterPoint());
}

void UserInput::Close() {
  // A root that is a child, such as a page, closes the whole top-level window around it.
  if (HWND window = GetAncestorTopLevel(Root()); window && TopLevelTakesInput(window)) SendMessage(window, WM_CLOSE);
}

}  // namespace orva
