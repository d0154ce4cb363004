// The "ComboBox" and "ComboBoxEx32" window classes: one procedure over one list of lines, the
// extended class adding the image fields and ignoring the sort style. CComboBox's members.
#include "platform/ComboBox.h"

#include <algorithm>
#include <vector>

#include "platform/Collation.h"
#include "platform/ComboBoxEx.h"
#include "platform/TextEditing.h"
#include "platform/WindowObserver.h"

namespace {

// One line of the list. The defaults matter: `ComboLine{text}` fills the text alone, and an item
// inserted through the extended class keeps them for each field its mask leaves out.
struct ComboLine {
  std::string text;
  DWORD_PTR data = 0;
  int image = -1;
  int selectedImage = -1;
  int overlay = -1;
  int indent = 0;
};

// The two classes share one procedure; the extended one adds the image fields.
enum class ComboClass { kPlain, kExtended };

// State kept for one combo window. `current` is -1 or a valid index into `lines`, so code that
// inserts or erases lines has to adjust it in the same step.
struct ComboState : orva::WindowExtra {
  explicit ComboState(ComboClass comboClass) : extended(comboClass == ComboClass::kExtended) {}
  bool extended;
  std::vector<ComboLine> lines;
  int current = -1;
  bool dropped = false;
  UINT limit = kLargestEditLimit;
  // Selected range of the edit text, as offsets into the stored window text. The text itself is
  // not kept here; it is read back with StoredWindowText when a key is handled.
  int selectionStart = 0;
  int selectionEnd = 0;
  HIMAGELIST imageList = nullptr;
};

using orva::StyleOf;
// CBS_DROPDOWNLIST is 3, the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2) together, so both must be
// set. A plain non-zero test would take an editable CBS_DROPDOWN box for a list.
bool IsEditable(HWND window) { return (StyleOf(window) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST; }
// The index is unsigned, so a negative one arrives as a huge value and fails the same single
// comparison; with an empty list no index passes.
bool IsValid(const ComboState& state, WPARAM index) { return index < state.lines.size(); }

// Reports a change to the window observers, which is separate from the WM_COMMAND codes that
// Notify sends to the parent. Changes made by code are reported here too.
void Tell(orva::WindowChange change, HWND window, LPARAM item = 0) {
  orva::NotifyWindowObservers({change, window, item});
}

// Moves the selection; the window text follows it (an editable box's text only when a line
// is selected or the selection is cleared explicitly).
void Select(HWND window, ComboState& state, int index) {
  // Compared before `current` is overwritten. Choosing the same line again still restores its text
  // and selects it, but observers are not told of a selection change.
  const bool changed = index != state.current;
  state.current = index;
  orva::StoreWindowText(window, index >= 0 ? state.lines[std::size_t(index)].text.c_str() : "");
  state.selectionStart = 0;
  // Selects the whole new text: for "Blue" the range becomes 0 to 4, and for cleared text 0 to 0.
  state.selectionEnd = int(std::char_traits<char>::length(orva::StoredWindowText(window)));
  if (changed) Tell(orva::WindowChange::kSelection, window, index);
}

// Common end of all insertions. `index` may equal the line count, which appends; beyond that, or
// below zero, nothing changes and CB_ERR is returned.
LRESULT InsertLine(HWND window, ComboState& state, int index, ComboLine line) {
  if (index < 0 || std::size_t(index) > state.lines.size()) return CB_ERR;
  state.lines.insert(state.lines.begin() + index, std::move(line));
  if (state.current >= index) ++state.current;
  Tell(orva::WindowChange::kItems, window, index);
  return index;
}

// Finds the first line that sorts after `text`, which puts an equal line behind its equals: for
// "Apple", "apple", "Pear" and a new "APPLE" the result is 2. The binary search needs the lines to
// be in CompareListText order already.
int SortedPosition(const ComboState& state, const char* text) {
  const auto at = std::upper_bound(state.lines.begin(), state.lines.end(), text,
                                   [](const char* wanted, const ComboLine& line) {
                                     return orva::CompareListText(wanted, line.text.c_str()) < 0;
                                   });
  return int(at - state.lines.begin());
}

// Tests each line at most once, starting after `startAfter` and wrapping, so the starting line
// itself comes last. With 4 lines and `startAfter` 2 the order is 3, 0, 1, 2.
template <class Matches>
LRESULT Search(const ComboState& state, WPARAM startAfter, Matches matches) {
  const int count = int(state.lines.size());
  const int start = int(INT_PTR(startAfter));
  const int first = start < 0 || start >= count ? 0 : start + 1;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    if (matches(state.lines[std::size_t(index)].text.c_str())) return index;
  }
  return CB_ERR;
}

// An empty prefix matches any line, so the search then returns the first one it tests. Callers
// turn a null text away before this.
LRESULT FindPrefix(const ComboState& state, WPARAM startAfter, LPARAM text) {
  const auto* prefix = reinterpret_cast<const char*>(text);
  return Search(state, startAfter, [prefix](const char* line) { return orva::StartsWithNoCase(line, prefix); });
}

// Compares the whole line by CompareNoCase, not by the list's sort order, so lines that sort as
// equal need not match here.
LRESULT FindExact(const ComboState& state, WPARAM startAfter, LPARAM text) {
  const CString wanted(reinterpret_cast<const char*>(text));
  return Search(state, startAfter, [&wanted](const char* line) { return wanted.CompareNoCase(line) == 0; });
}

// Runs the parent's handler, which may send messages back to this window or destroy it. Callers
// therefore bring the state up to date first and touch it afterwards with care.
void Notify(HWND window, WORD code) { orva::NotifyParentCommand(window, code); }

// The closed box is one line high at the top of the window's rectangle, its arrow at the right
// end; the rest of the rectangle is the dropped list's.
constexpr LONG kClosedHeight = 21;
constexpr LONG kArrowWidth = 20;

// A client area 120 wide and 200 high gives the item 0 to 100 and the arrow 100 to 120, both 21
// high. The `min` and `max` keep the parts inside a smaller window: at a width of 12 the arrow
// takes all of it and the item part is empty. cbSize, hwndItem and hwndList are left as they were.
void FillInfo(HWND window, const ComboState& state, COMBOBOXINFO& info) {
  RECT client{};
  GetClientRect(window, &client);
  const LONG bottom = std::min(client.bottom, kClosedHeight);
  const LONG arrowLeft = std::max(client.left, client.right - kArrowWidth);
  info.rcItem = {client.left, client.top, arrowLeft, bottom};
  info.rcButton = {arrowLeft, client.top, client.right, bottom};
  info.stateButton = state.dropped ? STATE_SYSTEM_PRESSED : 0;
  info.hwndCombo = window;
}

// A press drops a drop-down list down wherever it lands, an editable box's only on its arrow.
bool PressDropsDown(HWND window, const ComboState& state, POINT point) {
  if (!IsEditable(window)) return true;
  COMBOBOXINFO info;
  FillInfo(window, state, info);
  // PtInRect leaves out the right and bottom edges, so an arrow from 100 to 120 is hit at x 100 to
  // 119.
  return CRect(info.rcButton).PtInRect(point);
}

// Closes the list with `ending` telling the parent whether the choice was accepted (CBN_SELENDOK)
// or dropped (CBN_SELENDCANCEL), followed by CBN_CLOSEUP. The flag is cleared first, so a handler
// that asks finds the list closed, and a nested call, such as one from losing the focus, returns
// without a second pair of notifications.
void CloseDropDown(HWND window, ComboState& state, WORD ending) {
  if (!state.dropped) return;
  state.dropped = false;
  Notify(window, ending);
  Notify(window, CBN_CLOSEUP);
}

// A selection the user made; returns after the notifications.
void UserSelect(HWND window, ComboState& state, int index) {
  if (index < 0 || std::size_t(index) >= state.lines.size()) return;
  // Taken before Select changes `current`. Choosing the line already selected sends no
  // CBN_SELCHANGE, but still ends with CBN_SELENDOK.
  const bool changed = index != state.current;
  Select(window, state, index);
  if (changed) Notify(window, CBN_SELCHANGE);
  // The CBN_SELCHANGE handler may have destroyed the window, so its existence is tested before
  // `state` is read. An open list is closed here, which sends CBN_SELENDOK and then CBN_CLOSEUP.
  if (IsWindow(window) && state.dropped) CloseDropDown(window, state, CBN_SELENDOK);
  else Notify(window, CBN_SELENDOK);
}

// Writes an edited copy back to the window. Both the range and the text are stored before the
// notifications, so a handler reading the box gets the new text; results other than kChanged leave
// everything as it was.
void UserTyped(HWND window, ComboState& state, orva::detail::EditText& edit, orva::detail::TypingResult result) {
  if (result != orva::detail::TypingResult::kChanged) return;
  state.selectionStart = edit.selectionStart;
  state.selectionEnd = edit.selectionEnd;
  orva::StoreWindowText(window, edit.text.c_str());
  Notify(window, CBN_EDITUPDATE);
  Notify(window, CBN_EDITCHANGE);
}

// Arrows move the selection whether or not the list is open. Return and Escape count only while it
// is open, and the remaining keys go to the edit part if there is one.
LRESULT KeyDown(HWND window, ComboState& state, UINT key) {
  if (key == VK_DOWN || key == VK_UP) {
    const int last = int(state.lines.size()) - 1;
    // Clamped to the list, so Down on the last line and Up on the first do nothing. With no
    // selection either key gives 0: Down from -1 + 1, Up from the lower bound.
    const int next = key == VK_DOWN ? std::min(state.current + 1, last) : std::max(state.current - 1, 0);
    // In an empty list Up still yields 0, which differs from -1; the test of `last` keeps Select
    // from reading a line that does not exist.
    if (last >= 0 && next != state.current) {
      Select(window, state, next);
      Notify(window, CBN_SELCHANGE);
    }
  } else if (state.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
    CloseDropDown(window, state, key == VK_RETURN ? CBN_SELENDOK : CBN_SELENDCANCEL);
  } else if (IsEditable(window)) {
    // A working copy of text and range; nothing reaches the window until it is stored back, by
    // UserTyped for a deletion or by the assignments below for a caret move.
    orva::detail::EditText edit{orva::StoredWindowText(window), state.selectionStart, state.selectionEnd};
    if (key == VK_DELETE) UserTyped(window, state, edit, orva::detail::DeleteForward(edit, 0));
    else if (orva::detail::MoveCaret(edit, key)) state.selectionStart = edit.selectionStart, state.selectionEnd = edit.selectionEnd;
  }
  return 0;
}

// An editable box types the character, within the text limit. A drop-down list uses it to jump to
// a line beginning with it.
LRESULT Character(HWND window, ComboState& state, char ch) {
  if (IsEditable(window)) {
    orva::detail::EditText edit{orva::StoredWindowText(window), state.selectionStart, state.selectionEnd};
    UserTyped(window, state, edit, orva::detail::TypeCharacter(edit, ch, 0, state.limit));
    return 0;
  }
  // Control characters such as Tab or Return do not search. Without the unsigned cast, accented
  // letters from 0x80 up could be negative and be dropped as well.
  if (static_cast<unsigned char>(ch) < 0x20) return 0;
  const char prefix[2] = {ch, '\0'};
  const LRESULT found = FindPrefix(state, WPARAM(INT_PTR(state.current)), reinterpret_cast<LPARAM>(prefix));
  if (found != CB_ERR && found != state.current) {
    Select(window, state, int(found));
    Notify(window, CBN_SELCHANGE);
  }
  return 0;
}

// Copies out the fields that `mask` asks for. `iItem` must already be a valid index;
// ExtendedMessage checks it.
void FillItem(const ComboState& state, COMBOBOXEXITEM& item) {
  const ComboLine& line = state.lines[std::size_t(item.iItem)];
  if ((item.mask & CBEIF_TEXT) && item.pszText && item.cchTextMax > 0) {
    // One place is kept for the terminator: with cchTextMax 4, "Green" comes out as "Gre".
    const std::size_t count = std::min<std::size_t>(line.text.size(), std::size_t(item.cchTextMax - 1));
    std::copy_n(line.text.data(), count, item.pszText);
    item.pszText[count] = '\0';
  }
  if (item.mask & CBEIF_IMAGE) item.iImage = line.image;
  if (item.mask & CBEIF_SELECTEDIMAGE) item.iSelectedImage = line.selectedImage;
  if (item.mask & CBEIF_OVERLAY) item.iOverlay = line.overlay;
  if (item.mask & CBEIF_INDENT) item.iIndent = line.indent;
  if (item.mask & CBEIF_LPARAM) item.lParam = LPARAM(line.data);
}

// Counterpart of FillItem: fields outside the mask keep their values, so CBEM_SETITEM can change
// an image alone. The text is copied, and a null pointer stores an empty one.
void StoreItem(ComboLine& line, const COMBOBOXEXITEM& item) {
  if (item.mask & CBEIF_TEXT) line.text = item.pszText ? item.pszText : "";
  if (item.mask & CBEIF_IMAGE) line.image = item.iImage;
  if (item.mask & CBEIF_SELECTEDIMAGE) line.selectedImage = item.iSelectedImage;
  if (item.mask & CBEIF_OVERLAY) line.overlay = item.iOverlay;
  if (item.mask & CBEIF_INDENT) line.indent = item.iIndent;
  if (item.mask & CBEIF_LPARAM) line.data = DWORD_PTR(item.lParam);
}

// Last stop for messages of the extended class, reached when ComboMessage does not know them. The
// CB_ messages thus work on the same lines for both classes.
LRESULT ExtendedMessage(HWND window, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CBEM_INSERTITEM: {
      const auto* item = reinterpret_cast<const COMBOBOXEXITEM*>(lParam);
      if (!item) return -1;
      ComboLine line;
      StoreItem(line, *item);
      // Any negative position appends. A position past the end is turned down by InsertLine.
      const int index = item->iItem < 0 ? int(state.lines.size()) : int(item->iItem);
      return InsertLine(window, state, index, std::move(line));
    }
    case CBEM_GETITEM: {
      auto* item = reinterpret_cast<COMBOBOXEXITEM*>(lParam);
      if (!item) return FALSE;
      // The index is written back, so the caller learns which line it got. With no selection it
      // stays -1 and the check below returns FALSE.
      if (item->iItem < 0) item->iItem = state.current;
      if (!IsValid(state, WPARAM(item->iItem))) return FALSE;
      FillItem(state, *item);
      return TRUE;
    }
    case CBEM_SETITEM: {
      const auto* item = reinterpret_cast<const COMBOBOXEXITEM*>(lParam);
      if (!item || !IsValid(state, WPARAM(item->iItem))) return FALSE;
      StoreItem(state.lines[std::size_t(item->iItem)], *item);
      // The window text is a copy of the selected line, so a change to that line has to be carried
      // over.
      if (item->iItem == state.current) orva::StoreWindowText(window, state.lines[std::size_t(state.current)].text.c_str());
      Tell(orva::WindowChange::kItems, window, LPARAM(item->iItem));
      return TRUE;
    }
    case CBEM_SETIMAGELIST: {
      const HIMAGELIST old = state.imageList;
      // Only the handle is swapped. The old list goes back to the caller and is not destroyed
      // here.
      state.imageList = reinterpret_cast<HIMAGELIST>(lParam);
      Tell(orva::WindowChange::kItems, window, -1);
      return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(state.imageList);
    case CBEM_GETCOMBOCONTROL:
      // There is no inner combo box: the window names itself, so messages meant for the inner
      // control reach the same state.
      return reinterpret_cast<LRESULT>(window);
    case CBEM_GETEDITCONTROL:
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// Handles the messages both classes share. An index that is out of range gives CB_ERR and changes
// no line.
LRESULT ComboMessage(HWND window, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING: {
      const auto* text = reinterpret_cast<const char*>(lParam);
      if (!text) return CB_ERR;
      const bool sorted = !state.extended && (StyleOf(window) & CBS_SORT);
      return InsertLine(window, state, sorted ? SortedPosition(state, text) : int(state.lines.size()), ComboLine{text});
    }
    case CB_INSERTSTRING: {
      const auto* text = reinterpret_cast<const char*>(lParam);
      const int index = int(INT_PTR(wParam));
      if (!text) return CB_ERR;
      return InsertLine(window, state, index < 0 ? int(state.lines.size()) : index, ComboLine{text});
    }
    case CB_DELETESTRING: {
      if (!IsValid(state, wParam)) return CB_ERR;
      const int index = int(wParam);
      state.lines.erase(state.lines.begin() + index);
      if (state.current == index) Select(window, state, -1);
      else if (state.current > index) --state.current;
      Tell(orva::WindowChange::kItems, window, index);
      return LRESULT(state.lines.size());
    }
    case CB_GETCOUNT:
      return LRESULT(state.lines.size());
    case CB_GETCURSEL:
      return state.current;
    case CB_SETCURSEL:
      // An index of -1 and one out of range end the same way: the selection is cleared and CB_ERR
      // returned, even when clearing was the purpose.
      if (!IsValid(state, wParam)) {
        Select(window, state, -1);
        return CB_ERR;
      }
      Select(window, state, int(wParam));
      return LRESULT(wParam);
    // The message carries no buffer size, so the caller must provide CB_GETLBTEXTLEN plus one
    // characters. The returned length leaves out the terminator.
    case CB_GETLBTEXT: {
      if (!IsValid(state, wParam) || !lParam) return CB_ERR;
      const std::string& text = state.lines[wParam].text;
      std::copy(text.begin(), text.end(), reinterpret_cast<char*>(lParam));
      reinterpret_cast<char*>(lParam)[text.size()] = '\0';
      return LRESULT(text.size());
    }
    case CB_GETLBTEXTLEN:
      return IsValid(state, wParam) ? LRESULT(state.lines[wParam].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
      return IsValid(state, wParam) ? LRESULT(state.lines[wParam].data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!IsValid(state, wParam)) return CB_ERR;
      state.lines[wParam].data = DWORD_PTR(lParam);
      return CB_OKAY;
    case CB_FINDSTRING:
      return lParam ? FindPrefix(state, wParam, lParam) : CB_ERR;
    case CB_FINDSTRINGEXACT:
      return lParam ? FindExact(state, wParam, lParam) : CB_ERR;
    case CB_SELECTSTRING: {
      const LRESULT found = lParam ? FindPrefix(state, wParam, lParam) : CB_ERR;
      if (found != CB_ERR) Select(window, state, int(found));
      return found;
    }
    case CB_RESETCONTENT:
      state.lines.clear();
      Select(window, state, -1);
      Tell(orva::WindowChange::kItems, window, -1);
      return CB_OKAY;
    case CB_LIMITTEXT:
      if (!IsEditable(window)) return CB_ERR;
      // The limit is applied when a character is typed; text stored by a selection or by
      // WM_SETTEXT is not cut to it.
      state.limit = wParam ? UINT(wParam) : kLargestEditLimit;
      return TRUE;
    case CB_GETEDITSEL:
      if (!IsEditable(window)) return CB_ERR;
      // Start in the low word, end in the high word: a range of 2 to 5 returns 0x00050002.
      return LRESULT(MAKELONG(WORD(state.selectionStart), WORD(state.selectionEnd)));
    case CB_SETEDITSEL: {
      if (!IsEditable(window)) return CB_ERR;
      orva::detail::EditText edit{orva::StoredWindowText(window), 0, 0};
      // The words are read as signed, so an end of -1, packed as 0xFFFF, reaches SelectText as -1
      // and not as 65535.
      orva::detail::SelectText(edit, SHORT(LOWORD(DWORD_PTR(lParam))), SHORT(HIWORD(DWORD_PTR(lParam))));
      state.selectionStart = edit.selectionStart;
      state.selectionEnd = edit.selectionEnd;
      return TRUE;
    }
    case CB_SHOWDROPDOWN:
      // Compared as booleans, so any non-zero wParam means open and repeating the current state
      // notifies nobody. Closing this way sends CBN_CLOSEUP without CBN_SELENDOK or
      // CBN_SELENDCANCEL.
      if (bool(wParam) != state.dropped) {
        state.dropped = wParam != 0;
        Notify(window, state.dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state.dropped ? TRUE : FALSE;
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
      // The size is checked before anything is written, since FillInfo fills the structure in the
      // caller's memory.
      if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
      FillInfo(window, state, *info);
      return TRUE;
    }
    default:
      return state.extended ? ExtendedMessage(window, state, message, wParam, lParam)
                            : DefWindowProc(window, message, wParam, lParam);
  }
}

// Entry point of both classes. Window messages and the user's choice are handled here, then
// ComboMessage gets the rest and, for the extended class, ExtendedMessage; what none of them knows
// ends in DefWindowProc.
LRESULT ComboProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, ComboClass comboClass) {
  auto* state = orva::ClassStateFor<ComboState>(window, message, comboClass);
  if (!state) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE:
      // A drop-down list starts with empty text whatever name it was created with, because its
      // text follows the selected line and none is selected yet.
      orva::StoreWindowText(window, IsEditable(window) ? reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszName : "");
      return TRUE;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char*>(lParam);
      if (IsEditable(window)) {
        orva::StoreWindowText(window, text);
        return TRUE;
      }
      // Setting the text of a drop-down list means selecting the line equal to it, searched from
      // the first. Without a match the selection stays and CB_ERR is returned.
      const LRESULT found = text ? FindExact(*state, WPARAM(-1), lParam) : CB_ERR;
      if (found != CB_ERR) Select(window, *state, int(found));
      return found == CB_ERR ? CB_ERR : TRUE;
    }
    case WM_GETDLGCODE:
      // While the list is open the control claims all keys; otherwise a dialog would take Return
      // and Escape for its default and cancel buttons before KeyDown saw them.
      return DLGC_WANTCHARS | DLGC_WANTARROWS | (IsEditable(window) ? DLGC_HASSETSEL : 0) |
             (state->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      Notify(window, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus cancels an open list, and the parent hears of that before CBN_KILLFOCUS.
      CloseDropDown(window, *state, CBN_SELENDCANCEL);
      Notify(window, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != window) SetFocus(window);
      // The focus is asked for again because a handler run by SetFocus may have moved it
      // elsewhere; the list then stays closed. This test comes before any use of `state`.
      if (GetFocus() == window && !state->dropped && PressDropsDown(window, *state, CPoint(lParam))) {
        state->dropped = true;
        Notify(window, CBN_DROPDOWN);
      }
      return 0;
    case WM_CHAR:
      return Character(window, *state, char(wParam));
    case WM_KEYDOWN:
      return KeyDown(window, *state, UINT(wParam));
    case orva::kComboChooseLine:
      UserSelect(window, *state, int(INT_PTR(wParam)));
      return 0;
    default:
      return ComboMessage(window, *state, message, wParam, lParam);
  }
}

// A window procedure has a fixed signature, so each class gets its own function to pass on which
// one it is.
LRESULT PlainComboProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ComboProcedure(window, message, wParam, lParam, ComboClass::kPlain);
}

LRESULT ExtendedComboProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ComboProcedure(window, message, wParam, lParam, ComboClass::kExtended);
}

// These constants exist for their initialisers, which register both classes, and the wrapper type
// made for each, during static initialisation.
const BOOL kComboClass = RegisterWindowClass(WC_COMBOBOX, &PlainComboProcedure);
const BOOL kExtendedComboClass = RegisterWindowClass(WC_COMBOBOXEX, &ExtendedComboProcedure);
const bool kComboBoxWrapper = orva::RegisterTemporaryWrapper(WC_COMBOBOX, []() -> CWnd* { return new CComboBox; });
const bool kComboBoxExWrapper = orva::RegisterTemporaryWrapper(WC_COMBOBOXEX, []() -> CWnd* { return new CComboBoxEx; });

}  // namespace

// The class is checked before sending, since the message number has this meaning for combo boxes
// alone. The size check is left to the message handler.
BOOL GetComboBoxInfo(HWND window, COMBOBOXINFO* info) {
  if (!orva::IsWindowClass(window, WC_COMBOBOX) && !orva::IsWindowClass(window, WC_COMBOBOXEX)) return FALSE;
  return BOOL(SendMessage(window, CB_GETCOMBOBOXINFO, 0, LPARAM(info)));
}

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
}

int CComboBox::GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
// Widening through INT_PTR keeps the sign, so -1 arrives as -1 in the pointer-sized wParam. The
// other members taking an `int` index do the same.
int CComboBox::SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(INT_PTR(index)))); }
DWORD CComboBox::GetEditSel() const { return DWORD(SendMessage(CB_GETEDITSEL)); }
BOOL CComboBox::SetEditSel(int start, int end) { return BOOL(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(WORD(start), WORD(end)))); }
BOOL CComboBox::LimitText(int maxChars) { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(maxChars))); }
// An invalid index returns CB_ERR converted to DWORD_PTR, which cannot be told from stored data of
// -1. GetItemDataPtr then gives a pointer with all bits set, not null.
DWORD_PTR CComboBox::GetItemData(int index) const { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(INT_PTR(index)))); }
int CComboBox::SetItemData(int index, DWORD_PTR data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(INT_PTR(index)), LPARAM(data))); }
void* CComboBox::GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
int CComboBox::SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }

int CComboBox::GetLBText(int index, LPTSTR buffer) const {
  return int(SendMessage(CB_GETLBTEXT, WPARAM(INT_PTR(index)), reinterpret_cast<LPARAM>(buffer)));
}

// Asks for the length first, so the buffer fits and an invalid index, reported as CB_ERR (-1),
// leaves `text` empty.
void CComboBox::GetLBText(int index, CString& text) const {
  const int length = GetLBTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  char* buffer = text.GetBuffer(length);
  GetLBText(index, buffer);
  text.ReleaseBuffer(length);
}

int CComboBox::GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(INT_PTR(index)))); }
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, WPARAM(show)); }
BOOL CComboBox::GetDroppedState() const { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
BOOL CComboBox::GetComboBoxInfo(COMBOBOXINFO* info) const { return ::GetComboBoxInfo(m_hWnd, info); }
int CComboBox::AddString(LPCTSTR text) { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
int CComboBox::DeleteString(UINT index) { return int(SendMessage(CB_DELETESTRING, WPARAM(index))); }

int CComboBox::InsertString(int index, LPCTSTR text) {
  return int(SendMessage(CB_INSERTSTRING, WPARAM(INT_PTR(index)), reinterpret_cast<LPARAM>(text)));
}

void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }

int CComboBox::FindString(int startAfter, LPCTSTR text) const {
  return int(SendMessage(CB_FINDSTRING, WPARAM(INT_PTR(startAfter)), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(INT_PTR(startAfter)), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::SelectString(int startAfter, LPCTSTR text) {
  return int(SendMessage(CB_SELECTSTRING, WPARAM(INT_PTR(startAfter)), reinterpret_cast<LPARAM>(text)));
}
