// CWnd: the permanent and temporary handle maps, subclassing, message routing through the
// message maps (reflection to the sending control first, as the framework does), and the thin
// wrappers over the handle API.
#include "platform/Wnd.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/AsciiCase.h"
#include "platform/ModalLoop.h"
#include "platform/WindowObserver.h"

namespace {

// A function-local static is built on first use, so registrations that run during the static
// initialization of other source files find a constructed map, whatever the order.
std::map<std::string, orva::TemporaryWrapperFactory>& WrapperFactories() {
  static std::map<std::string, orva::TemporaryWrapperFactory> factories;
  return factories;
}

// Registration and lookup both fold the name here, so "Edit" and "EDIT" share one key; a null name
// counts as empty.
std::string FoldedClassName(LPCSTR name) { return orva::LowerAsciiText(name ? name : ""); }

// Picks the wrapper's type by the window's class, a plain CWnd when no factory is registered for
// it. The caller owns the result and still has to set its handle.
CWnd* NewWrapper(HWND window) {
  char className[64];
  ::GetClassName(window, className, sizeof className);
  const auto found = WrapperFactories().find(FoldedClassName(className));
  return found == WrapperFactories().end() ? new CWnd : found->second();
}

// Temporary wrappers, dropped when their window is destroyed.
class TemporaryWrappers : public orva::WindowObserver {
 public:
  TemporaryWrappers() { orva::AddWindowObserver(*this); }
  // The first request for a handle makes the wrapper and later ones return the same pointer. The
  // map owns it, so callers must not delete it or keep it after the window is destroyed.
  CWnd* For(HWND window) {
    auto& wrapper = m_wrappers[window];
    if (!wrapper) {
      wrapper.reset(NewWrapper(window));
      // The handle is set directly and not through Attach: the wrapper is not registered as
      // permanent, so messages do not route through it and its destructor leaves the window alone.
      wrapper->m_hWnd = window;
    }
    return wrapper.get();
  }
  void OnWindowEvent(const orva::WindowEvent& event) override {
    if (event.change != orva::WindowChange::kDestroyed) return;
    const auto found = m_wrappers.find(event.window);
    if (found == m_wrappers.end()) return;
    // Clearing the handle first keeps CWnd's destructor from looking up a handle that is no longer
    // valid.
    found->second->m_hWnd = nullptr;
    m_wrappers.erase(found);
  }

 private:
  std::map<HWND, std::unique_ptr<CWnd>> m_wrappers;
};

TemporaryWrappers& Temporaries() {
  static TemporaryWrappers wrappers;
  return wrappers;
}

// A handler can send messages that enter AfxWndProc again, so each level pushes its own entry and
// the last one is the message being handled now.
std::vector<MSG>& MessageStack() {
  static std::vector<MSG> stack;
  return stack;
}

// The object whose CreateEx is waiting for its window; CreationHook takes it and leaves null.
CWnd* gCreating = nullptr;

}  // namespace

// Returns false when the class name is already registered in any letter case; emplace then keeps
// the first factory.
bool orva::RegisterTemporaryWrapper(LPCSTR className, TemporaryWrapperFactory create) {
  return WrapperFactories().emplace(FoldedClassName(className), create).second;
}

// The pointer refers to a vector element: a nested message may move it and the end of the current
// one removes it, so copy what is needed before sending anything.
const MSG* AfxGetCurrentMessage() { return MessageStack().empty() ? nullptr : &MessageStack().back(); }

// ---- CCmdTarget -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // A lone end entry, recognised by its null pfn, in a map without a base: the walk in
  // DispatchToMap stops here.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Starts at the most derived map, so a derived entry hides its base's entry for the same message.
// The first match ends the search even if its handler returns FALSE, which the caller then takes
// as not handled.
BOOL CCmdTarget::DispatchToMap(UINT message, UINT code, UINT id, const AFX_MSGCALL& call) {
  const bool routed = message == WM_COMMAND || message == WM_NOTIFY;
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
      if (entry->nMessage != message) continue;
      // Codes count for commands, notifications and their reflected forms, which lie at
      // kReflectBase and above; other messages match by number alone.
      if ((routed || message >= kReflectBase) && entry->nCode != code) continue;
      // Both ends of the range are included: an entry for 100 to 105 takes 105 and passes over
      // 106. Reflected messages skip this test, since they are already at the control concerned.
      if (routed && (id < entry->nID || id > entry->nLastID)) continue;
      return entry->pfn(this, call);
    }
  }
  return FALSE;
}

// ---- CWnd: handle maps and subclassing ----------------------------------------------------------

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CWnd::~CWnd() {
  // A temporary wrapper fails this test and destroys nothing. For a permanent one, virtual calls
  // made during the destruction reach CWnd's own versions, because the derived part is already
  // gone; destroy the window earlier if derived handlers must run.
  if (m_hWnd && orva::GetAttachedWnd(m_hWnd) == this) {
    ::DestroyWindow(m_hWnd);
    // WM_NCDESTROY through AfxWndProc has normally detached the object by now. A window joined by
    // Attach alone keeps its own procedure, so its link is cut here.
    if (m_hWnd && orva::GetAttachedWnd(m_hWnd) == this) Detach();
  }
}

// Testing the handle first keeps dead windows out of the temporary map, where no destruction event
// would remove them. Once a window gains a permanent wrapper, that one is returned even if a
// temporary exists.
CWnd* CWnd::FromHandle(HWND window) {
  if (!::IsWindow(window)) return nullptr;
  if (CWnd* permanent = orva::GetAttachedWnd(window)) return permanent;
  return Temporaries().For(window);
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return orva::GetAttachedWnd(window); }

// Keeps the link one to one: refused when this object already has a window, the handle is invalid,
// or another permanent wrapper holds it.
BOOL CWnd::Attach(HWND window) {
  if (m_hWnd || !::IsWindow(window) || orva::GetAttachedWnd(window)) return FALSE;
  m_hWnd = window;
  orva::SetAttachedWnd(window, this);
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND window = m_hWnd;
  // A temporary wrapper has a handle without being the registered one, so the registration is
  // cleared only when it is this object's.
  if (window && orva::GetAttachedWnd(window) == this) orva::SetAttachedWnd(window, nullptr);
  m_hWnd = nullptr;
  return window;
}

// PreSubclassWindow runs with m_hWnd set but before the procedure is replaced, so messages sent
// from it still go to the old procedure and miss this object's message map.
BOOL CWnd::SubclassWindow(HWND window) {
  if (!Attach(window)) return FALSE;
  PreSubclassWindow();
  const auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // A window may still have AfxWndProc from an earlier wrapper. Storing that as the super
  // procedure would make DefWindowProc call back into WindowProc without end.
  if (old != &AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  const HWND control = parent ? ::GetDlgItem(parent->m_hWnd, int(id)) : nullptr;
  return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // The procedure must be restored before Detach, which clears m_hWnd.
  if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

void CWnd::AttachForCreation(HWND window) {
  Attach(window);
  m_pfnSuper = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
}

void CWnd::CreationHook(HWND window) {
  // Taking the pointer out means that one window is claimed: child windows created while this one
  // handles its creation messages find null and are not attached to the same object.
  if (CWnd* creating = std::exchange(gCreating, nullptr)) creating->AttachForCreation(window);
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

// The hook attaches this object to the new window from within CreateWindowEx, so creation messages
// sent after that already reach its handlers. The previous hook is put back afterwards, which lets
// creations nest.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  if (m_hWnd) return FALSE;
  gCreating = this;
  const orva::CreationHook previous = orva::SetCreationHook(&CWnd::CreationHook);
  const HWND window = ::CreateWindowEx(exStyle, className, windowName, style, rect.left, rect.top,
                                       rect.right - rect.left, rect.bottom - rect.top,
                                       parent ? parent->m_hWnd : nullptr, id, nullptr, param);
  orva::SetCreationHook(previous);
  gCreating = nullptr;
  // The comparison also fails if the object lost the window again during creation.
  return window && m_hWnd == window;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

// ---- CWnd: message routing ----------------------------------------------------------------------

LRESULT CWnd::AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = orva::GetAttachedWnd(window);
  if (!wnd) return ::DefWindowProc(window, message, wParam, lParam);
  // The entry must be in place before WindowProc runs, because Default reads its message from
  // there.
  MessageStack().push_back(MSG{window, message, wParam, lParam, 0, {0, 0}});
  const LRESULT result = wnd->WindowProc(message, wParam, lParam);
  MessageStack().pop_back();
  // The handler may have detached or deleted the wrapper, so the pointer is compared with the
  // registered one before it is used.
  if (message == WM_NCDESTROY && orva::GetAttachedWnd(window) == wnd) {
    wnd->Detach();
    wnd->m_pfnSuper = nullptr;
    // This comes last because PostNcDestroy may delete the object; after it only the local result
    // is read.
    wnd->PostNcDestroy();
  }
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// FALSE sends the message on to DefWindowProc from WindowProc. A handled command always answers 1,
// whatever its handler put in its own result.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, result);
  return DispatchToMap(message, 0, 0, {message, wParam, lParam, result});
}

// The control gets the first chance through its reflected entries, provided it has a permanent
// wrapper and is a direct child. With wParam 0x030003E9 the code is 0x0300 and the id 0x03E9, or
// 1001.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const auto control = reinterpret_cast<HWND>(lParam);
  LRESULT ignored = 0;
  if (CWnd* child = FromHandlePermanent(control);
      child && ::GetParent(control) == m_hWnd && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
    return TRUE;
  // Menus and accelerators arrive without a control; they are plain commands (code 0).
  const UINT code = control ? HIWORD(wParam) : 0;
  return DispatchToMap(WM_COMMAND, code, LOWORD(wParam), {WM_COMMAND, wParam, lParam, &ignored});
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return FALSE;
  if (CWnd* child = FromHandlePermanent(header->hwndFrom);
      child && ::GetParent(header->hwndFrom) == m_hWnd && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
    return TRUE;
  return DispatchToMap(WM_NOTIFY, header->code, UINT(header->idFrom), {WM_NOTIFY, wParam, lParam, result});
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const UINT code = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam)->code : HIWORD(wParam);
  // Adding kReflectBase keeps a control's own notifications apart from those its children send it,
  // so one map can hold entries for both.
  return DispatchToMap(kReflectBase + message, code, 0, {message, wParam, lParam, result});
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Replays the message with its original parameters, so values a handler changed locally have no
// effect. Outside message handling it returns 0.
LRESULT CWnd::Default() {
  const MSG* current = AfxGetCurrentMessage();
  return current ? DefWindowProc(current->message, current->wParam, current->lParam) : 0;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Windows without a permanent wrapper are passed over. The test for `stop` follows the offer,
// which is how `stop` itself is included; if it is not an ancestor, the walk goes on to the top.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* message) {
  for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
    if (CWnd* wnd = FromHandlePermanent(window); wnd && wnd->PreTranslateMessage(message)) return TRUE;
    if (window == stop) break;
  }
  return FALSE;
}

// ---- CWnd: wrappers -----------------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPTSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

void CWnd::GetWindowText(CString& text) const {
  const int length = GetWindowTextLength();
  char* buffer = text.GetBuffer(length);
  // The size passed counts the terminating null, hence one more than the length; ReleaseBuffer
  // then sets the length really copied.
  const int copied = ::GetWindowText(m_hWnd, buffer, length + 1);
  text.ReleaseBuffer(copied);
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return int(::SetWindowLongPtr(m_hWnd, GWL_ID, id)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::GetDlgItem(int id, HWND* window) const { *window = ::GetDlgItem(m_hWnd, id); }
void CWnd::SetDlgItemText(int id, LPCTSTR text) { ::SetWindowText(::GetDlgItem(m_hWnd, id), text); }

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so that a missing control gives an empty text and length 0.
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text.GetLength();
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  CString text;
  GetDlgItemText(id, text);
  const char* begin = text;
  while (*begin == ' ') ++begin;
  char* end = nullptr;
  const long long value = std::strtoll(begin, &end, 10);
  // The whole text must be a number: " 42" gives 42, while "42 " and "4x" fail. Skipping the
  // spaces first lets the sign test see the minus of " -5", which is refused when unsigned.
  // Failure returns 0, so `translated` is what tells it from a real 0.
  const bool ok = end != begin && *end == '\0' && (isSigned || *begin != '-');
  if (translated) *translated = ok ? TRUE : FALSE;
  return ok ? UINT(value) : 0;
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  CString text;
  // The same bits print differently: 4294967295 is written as "-1" when signed.
  if (isSigned) text.Format("%d", int(value));
  else text.Format("%u", value);
  SetDlgItemText(id, text);
}

void CWnd::CheckDlgButton(int id, UINT check) { ::SendMessage(::GetDlgItem(m_hWnd, id), BM_SETCHECK, check); }

UINT CWnd::IsDlgButtonChecked(int id) const {
  return UINT(::SendMessage(::GetDlgItem(m_hWnd, id), BM_GETCHECK));
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id)
    if (HWND button = ::GetDlgItem(m_hWnd, id)) ::SendMessage(button, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  for (int id = firstId; id <= lastId; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
  return 0;
}

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestorTopLevel(m_hWnd)); }
BOOL CWnd::IsChild(const CWnd* window) const { return window && ::IsChild(m_hWnd, window->m_hWnd); }
DWORD CWnd::GetStyle() const { return DWORD(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return DWORD(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  const DWORD style = GetStyle();
  // Bits in both masks end up set, because `add` is applied last: style 5 with remove 1 and add 3
  // gives 7.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongPtr(m_hWnd, GWL_STYLE, LONG_PTR(changed));
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  const DWORD style = GetExStyle();
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, LONG_PTR(changed));
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) { return ::MessageBox(m_hWnd, text, caption, type); }

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ::SendMessage(child, message, wParam, lParam);
    if (deep) FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, deep);
  }
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width, height, flags);
}

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

// The mapped origin is the offset for all four sides, so the size is kept: with the client area at
// (100, 50), the rectangle 0, 0, 20, 10 becomes 100, 50, 120, 60.
void CWnd::ClientToScreen(LPRECT rect) const {
  POINT origin{0, 0};
  ::ClientToScreen(m_hWnd, &origin);
  rect->left += origin.x, rect->right += origin.x, rect->top += origin.y, rect->bottom += origin.y;
}

void CWnd::ScreenToClient(LPRECT rect) const {
  // Screen point (0, 0) in client coordinates is the negative of the client area's position, so
  // adding it subtracts that position.
  POINT origin{0, 0};
  ::ScreenToClient(m_hWnd, &origin);
  rect->left += origin.x, rect->right += origin.x, rect->top += origin.y, rect->bottom += origin.y;
}
