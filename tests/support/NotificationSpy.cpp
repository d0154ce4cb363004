// The recording parent window of control tests.
#include "tests/support/NotificationSpy.h"

#include <cstring>

#include "platform/ListView.h"
#include "platform/TreeView.h"

namespace orva::test {
namespace {

// One notification code with its name. The code alone is not enough, as control classes reuse
// numbers: in Win32, BN_DOUBLECLICKED and CBN_EDITCHANGE are both 5.
struct CodeNameEntry {
  const char* windowClass;  // null: any class
  UINT message;
  UINT code;
  const char* name;
};

// Searched from the top, first match wins. A null class on a WM_COMMAND row stands for the combo
// box classes, on a WM_NOTIFY row for any sender; CodeName applies this rule.
constexpr CodeNameEntry kCodeNames[] = {
    {"Edit", WM_COMMAND, EN_SETFOCUS, "EN_SETFOCUS"},
    {"Edit", WM_COMMAND, EN_KILLFOCUS, "EN_KILLFOCUS"},
    {"Edit", WM_COMMAND, EN_CHANGE, "EN_CHANGE"},
    {"Edit", WM_COMMAND, EN_UPDATE, "EN_UPDATE"},
    {"Edit", WM_COMMAND, EN_MAXTEXT, "EN_MAXTEXT"},
    {"Button", WM_COMMAND, BN_CLICKED, "BN_CLICKED"},
    {"Button", WM_COMMAND, BN_DOUBLECLICKED, "BN_DOUBLECLICKED"},
    {"Button", WM_COMMAND, BN_SETFOCUS, "BN_SETFOCUS"},
    {"Button", WM_COMMAND, BN_KILLFOCUS, "BN_KILLFOCUS"},
    {nullptr, WM_COMMAND, CBN_SELCHANGE, "CBN_SELCHANGE"},
    {nullptr, WM_COMMAND, CBN_SETFOCUS, "CBN_SETFOCUS"},
    {nullptr, WM_COMMAND, CBN_KILLFOCUS, "CBN_KILLFOCUS"},
    {nullptr, WM_COMMAND, CBN_EDITCHANGE, "CBN_EDITCHANGE"},
    {nullptr, WM_COMMAND, CBN_EDITUPDATE, "CBN_EDITUPDATE"},
    {nullptr, WM_COMMAND, CBN_DROPDOWN, "CBN_DROPDOWN"},
    {nullptr, WM_COMMAND, CBN_CLOSEUP, "CBN_CLOSEUP"},
    {nullptr, WM_COMMAND, CBN_SELENDOK, "CBN_SELENDOK"},
    {nullptr, WM_COMMAND, CBN_SELENDCANCEL, "CBN_SELENDCANCEL"},
    {nullptr, WM_NOTIFY, NM_CLICK, "NM_CLICK"},
    {nullptr, WM_NOTIFY, NM_DBLCLK, "NM_DBLCLK"},
    {nullptr, WM_NOTIFY, NM_SETFOCUS, "NM_SETFOCUS"},
    {nullptr, WM_NOTIFY, NM_KILLFOCUS, "NM_KILLFOCUS"},
    {nullptr, WM_NOTIFY, TVN_SELCHANGING, "TVN_SELCHANGING"},
    {nullptr, WM_NOTIFY, TVN_SELCHANGED, "TVN_SELCHANGED"},
    {nullptr, WM_NOTIFY, TVN_ITEMEXPANDING, "TVN_ITEMEXPANDING"},
    {nullptr, WM_NOTIFY, TVN_ITEMEXPANDED, "TVN_ITEMEXPANDED"},
    {nullptr, WM_NOTIFY, TVN_BEGINDRAG, "TVN_BEGINDRAG"},
    {nullptr, WM_NOTIFY, TVN_DELETEITEM, "TVN_DELETEITEM"},
    {nullptr, WM_NOTIFY, TVN_BEGINLABELEDIT, "TVN_BEGINLABELEDIT"},
    {nullptr, WM_NOTIFY, TVN_ENDLABELEDIT, "TVN_ENDLABELEDIT"},
    {nullptr, WM_NOTIFY, TVN_KEYDOWN, "TVN_KEYDOWN"},
    {nullptr, WM_NOTIFY, LVN_ITEMCHANGED, "LVN_ITEMCHANGED"},
    {nullptr, WM_NOTIFY, LVN_INSERTITEM, "LVN_INSERTITEM"},
    {nullptr, WM_NOTIFY, LVN_DELETEITEM, "LVN_DELETEITEM"},
    {nullptr, WM_NOTIFY, LVN_DELETEALLITEMS, "LVN_DELETEALLITEMS"},
    {nullptr, WM_NOTIFY, LVN_BEGINLABELEDIT, "LVN_BEGINLABELEDIT"},
    {nullptr, WM_NOTIFY, LVN_ENDLABELEDIT, "LVN_ENDLABELEDIT"},
    {nullptr, WM_NOTIFY, LVN_KEYDOWN, "LVN_KEYDOWN"},
};

// ComboBoxEx32 is a window class of its own around a combo box and sends the same CBN_ codes, so
// both names count.
bool IsComboClass(HWND window) {
  return IsWindowClass(window, "ComboBox") || IsWindowClass(window, "ComboBoxEx32");
}

// Initialised before main runs, so the class exists by the time a test constructs a spy.
const BOOL kSpyClass = RegisterWindowClass("OrvaTestParent", &DefWindowProc);

}  // namespace

// The window must be created first, since activating it needs the handle that CreateEx sets.
NotificationSpy::NotificationSpy() {
  CreateEx(0, "OrvaTestParent", "spy", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0);
  SetActiveWindow(m_hWnd);
}

// Destroys the window while the log still exists, because messages sent during destruction can
// still arrive in WindowProc.
NotificationSpy::~NotificationSpy() { DestroyWindow(); }

// Code 5 gives "BN_DOUBLECLICKED" from a button, "CBN_EDITCHANGE" from a combo box and "5" from
// other classes. A code without a row is logged as an unsigned number, so a negative WM_NOTIFY
// code shows as a large one.
std::string NotificationSpy::CodeName(HWND sender, UINT message, UINT code) {
  for (const CodeNameEntry& entry : kCodeNames) {
    if (entry.message != message || entry.code != code) continue;
    if (entry.windowClass ? IsWindowClass(sender, entry.windowClass) : (message == WM_NOTIFY || IsComboClass(sender)))
      return entry.name;
  }
  return std::to_string(code);
}

// Empty when the handle has no CWnd.
CString WindowText(HWND window) {
  CString text;
  if (CWnd* wnd = CWnd::FromHandle(window)) wnd->GetWindowText(text);
  return text;
}

// Builds both the logged and the expected entries, such as "12:EN_CHANGE", so the two cannot drift
// apart in format.
std::string Notified(int id, std::string_view what) { return std::to_string(id) + ":" + std::string(what); }

std::vector<std::string> Notified(int id, std::initializer_list<std::string_view> whats) {
  std::vector<std::string> entries;
  for (std::string_view what : whats) entries.push_back(Notified(id, what));
  return entries;
}

std::vector<std::string> NotificationSpy::LogOf(int id) const {
  // The prefix includes the colon, so identifier 1 does not pick up the entries of 12.
  const std::string prefix = Notified(id, "");
  std::vector<std::string> entries;
  for (const std::string& entry : m_log)
    if (entry.compare(0, prefix.size(), prefix) == 0) entries.push_back(entry);
  return entries;
}

LRESULT NotificationSpy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A control's notification carries its window in lParam; without one, the command comes from a
  // menu or accelerator and is logged as "COMMAND".
  if (message == WM_COMMAND && lParam) {
    m_log.push_back(Notified(LOWORD(wParam), CodeName(reinterpret_cast<HWND>(lParam), message, HIWORD(wParam))));
  } else if (message == WM_COMMAND) {
    m_log.push_back(Notified(LOWORD(wParam), "COMMAND"));
  } else if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    m_log.push_back(Notified(int(header->idFrom), CodeName(header->hwndFrom, message, header->code)));
  } else if (message == WM_VSCROLL || message == WM_HSCROLL) {
    // Scroll messages carry no identifier, only the control's window, so it is asked for.
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    // The position is read as signed: a high word of 0xFFFD is logged as -3.
    m_log.push_back(Notified(id, (message == WM_VSCROLL ? "WM_VSCROLL " : "WM_HSCROLL ") +
                                     std::to_string(LOWORD(wParam)) + "," + std::to_string(SHORT(HIWORD(wParam)))));
  }
  // Passed on after logging, so notifications triggered by the default handling come later in the
  // log.
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace orva::test
