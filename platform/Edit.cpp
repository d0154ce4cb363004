// The "Edit" window class and CEdit.
#include "platform/Edit.h"

#include <algorithm>

#include "platform/TextEditing.h"

namespace {

// Implements the edit box as a window procedure, with CEdit's methods as thin wrappers that send
// it messages. The text is stored with the window; EditState holds the selection, limit and
// modified flag beside it. A handler that edits or selects takes a working copy with Load, has it
// changed, and writes it back through Keep. Typed, deleted and replaced text goes through
// UserChanged, which also sets the flag and notifies the parent, while caret moves and EM_SETSEL
// use Keep alone and notify nobody.
struct EditState : orva::WindowExtra {
  int selectionStart = 0;
  int selectionEnd = 0;
  UINT limit = kDefaultEditLimit;
  bool modified = false;
};

using orva::StyleOf;

orva::detail::EditText Load(HWND window, const EditState& state) {
  return {orva::StoredWindowText(window), state.selectionStart, state.selectionEnd};
}

void Keep(HWND window, EditState& state, const orva::detail::EditText& edit) {
  state.selectionStart = edit.selectionStart;
  state.selectionEnd = edit.selectionEnd;
  orva::StoreWindowText(window, edit.text.c_str());
}

void UserChanged(HWND window, EditState& state, const orva::detail::EditText& edit) {
  Keep(window, state, edit);
  state.modified = true;
  // Text and flag are stored before the notifications, so a parent that reads the box while
  // handling them gets the new state.
  orva::NotifyParentCommand(window, EN_UPDATE);
  orva::NotifyParentCommand(window, EN_CHANGE);
}

// Stores `edit` only for kChanged. With any other result the working copy is dropped, so the
// window keeps its text and selection.
void AfterTyping(HWND window, EditState& state, const orva::detail::EditText& edit,
                 orva::detail::TypingResult result) {
  if (result == orva::detail::TypingResult::kChanged) UserChanged(window, state, edit);
  if (result == orva::detail::TypingResult::kLimitReached) orva::NotifyParentCommand(window, EN_MAXTEXT);
}

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = orva::ClassStateFor<EditState>(window, message);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT: {
      DefWindowProc(window, message, wParam, lParam);
      // Text set by the program counts as unmodified and puts the caret at the start, unlike
      // EM_REPLACESEL, which sets the flag. The parent is notified in both cases.
      state->selectionStart = state->selectionEnd = 0;
      state->modified = false;
      orva::NotifyParentCommand(window, EN_UPDATE);
      orva::NotifyParentCommand(window, EN_CHANGE);
      return TRUE;
    }
    case WM_GETDLGCODE:
      // DLGC_WANTALLKEYS keeps Enter from going to the dialog's default button, so it is claimed
      // only with ES_WANTRETURN.
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
             ((StyleOf(window) & ES_WANTRETURN) ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      orva::NotifyParentCommand(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      orva::NotifyParentCommand(window, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != window) SetFocus(window);
      return 0;
    case WM_CHAR: {
      auto edit = Load(window, *state);
      // Both calls share one `edit`. AfterTyping takes it by reference and runs after its
      // arguments are evaluated, so it sees the edited copy; by value, the copy could be made
      // before the edit.
      AfterTyping(window, *state, edit, orva::detail::TypeCharacter(edit, char(wParam), StyleOf(window), state->limit));
      return 0;
    }
    case WM_KEYDOWN: {
      auto edit = Load(window, *state);
      if (wParam == VK_DELETE) AfterTyping(window, *state, edit, orva::detail::DeleteForward(edit, StyleOf(window)));
      else if (orva::detail::MoveCaret(edit, UINT(wParam))) Keep(window, *state, edit);
      return 0;
    }
    case EM_LIMITTEXT:
      // A lower limit does not shorten text that is already there.
      state->limit = wParam ? UINT(wParam) : kLargestEditLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return LRESULT(state->limit);
    case EM_SETSEL: {
      auto edit = Load(window, *state);
      orva::detail::SelectText(edit, int(wParam), int(lParam));
      Keep(window, *state, edit);
      return 0;
    }
    case EM_GETSEL: {
      // The start may lie after the end: 7 and 3 are reported as 3 and 7. The pointers receive
      // full 32-bit positions, the return value only 16 bits of each.
      const int start = std::min(state->selectionStart, state->selectionEnd);
      const int end = std::max(state->selectionStart, state->selectionEnd);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(end);
      return LRESULT(MAKELONG(WORD(start), WORD(end)));
    }
    case EM_REPLACESEL: {
      auto edit = Load(window, *state);
      const int start = std::min(edit.selectionStart, edit.selectionEnd);
      const int end = std::max(edit.selectionStart, edit.selectionEnd);
      const char* with = lParam ? reinterpret_cast<const char*>(lParam) : "";
      // Replacing 2 to 4 of "abcdef" with "XYZ" gives "abXYZef" and the caret at 2 + 3 = 5. A null
      // text counts as empty and so deletes the selection.
      edit.text.replace(std::size_t(start), std::size_t(end - start), with);
      edit.selectionStart = edit.selectionEnd = start + int(std::char_traits<char>::length(with));
      UserChanged(window, *state, edit);
      return 0;
    }
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(window);
      // The style bit is the only record of the read-only state; typing reads the style afresh for
      // each key.
      SetWindowLongPtr(window, GWL_STYLE, LONG_PTR(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      return TRUE;
    }
    case EM_GETMODIFY:
      return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      state->modified = wParam != 0;
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// Both registrations run as initializers of namespace-scope constants, before any call from this
// code needs the class.
const BOOL kEditClass = RegisterWindowClass(WC_EDIT, &EditProcedure);
const bool kEditWrapper = orva::RegisterTemporaryWrapper(WC_EDIT, []() -> CWnd* { return new CEdit; });

}  // namespace

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, id);
}

void CEdit::LimitText(int maxChars) { SendMessage(EM_LIMITTEXT, WPARAM(maxChars)); }
void CEdit::SetLimitText(UINT maxChars) { SendMessage(EM_SETLIMITTEXT, WPARAM(maxChars)); }
UINT CEdit::GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
void CEdit::SetSel(int start, int end, BOOL) { SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end)); }
// The halves are read as signed, so a high word of 0xFFFF arrives as -1, Win32's "to the end", and
// not as 65535.
void CEdit::SetSel(DWORD selection, BOOL) { SetSel(int(SHORT(LOWORD(selection))), int(SHORT(HIWORD(selection)))); }

void CEdit::GetSel(int& start, int& end) const {
  DWORD first = 0;
  DWORD last = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  start = int(first);
  end = int(last);
}

DWORD CEdit::GetSel() const { return DWORD(SendMessage(EM_GETSEL)); }
void CEdit::ReplaceSel(LPCTSTR text, BOOL canUndo) { SendMessage(EM_REPLACESEL, WPARAM(canUndo), reinterpret_cast<LPARAM>(text)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(readOnly))); }
BOOL CEdit::GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, WPARAM(modified)); }
