// Message maps with the framework's macro names: a class lists the messages, commands and
// notifications it handles between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP; CWnd routes each
// message to the first entry that matches, searching the class, then its bases.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinMessages.h"

// Builds, for a window class, a static table of handler entries linked to its base's table.
// BEGIN_MESSAGE_MAP opens a function that holds the table, each ON_ macro adds one
// AFX_MSGMAP_ENTRY, and END_MESSAGE_MAP closes it with an all-zero entry. An entry carries a small
// function that unpacks the raw wParam and lParam of an AFX_MSGCALL, casts the target to the class
// and calls its member function. The virtual GetMessageMap gives the most derived table, and
// pfnGetBaseMap leads from there to the bases. Answers travel back through the result pointer.
class CCmdTarget;
class CWnd;
class CScrollBar;

// One message as a handler entry sees it. `result` is what the window procedure returns.
struct AFX_MSGCALL {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Entries for handlers without an answer, such as ON_COMMAND, leave this untouched, so it keeps
  // the value the caller put there.
  LRESULT* result;
};

// Calls the member function of one entry; TRUE when the message counts as handled.
using AFX_PMSGCALL = BOOL (*)(CCmdTarget* target, const AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_*, WM_COMMAND, WM_NOTIFY, or a reflected one (kReflectBase + ...)
  UINT nCode;     // notification code for WM_COMMAND and WM_NOTIFY
  UINT nID;       // first control or command id
  UINT nLastID;   // last id of the range
  // Null only in the entry that END_MESSAGE_MAP adds, which marks the end of the table.
  AFX_PMSGCALL pfn;
};

struct ORVA_EXPORT AFX_MSGMAP {
  // A function rather than a pointer to the map: each map is a static inside its own function, so
  // no source file depends on another's being initialized first.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Notifications reflected to the control that sent them (ON_NOTIFY_REFLECT, ON_CONTROL_REFLECT).
constexpr UINT kReflectBase = 0xBC00;

// Ends with private access, so members declared after it in the class are private until the next
// access specifier.
#define DECLARE_MESSAGE_MAP()                                \
 protected:                                                  \
  static const AFX_MSGMAP* GetThisMessageMap();              \
  const AFX_MSGMAP* GetMessageMap() const override;          \
                                                             \
 private:

// Leaves the function and the array initializer open, so only ON_ macros may stand before
// END_MESSAGE_MAP. The two aliases let those macros name the class and its base without repeating
// them.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }  \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                  \
    using ThisClass = theClass;                                                      \
    using TheBaseClass = baseClass;                                                  \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Takes the address of the base's GetThisMessageMap, so the base named in BEGIN_MESSAGE_MAP needs
// a message map of its own.
#define END_MESSAGE_MAP()                                                      \
  {0, 0, 0, 0, nullptr}};                                                      \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,      \
                                        &_messageEntries[0]};                  \
  return &messageMap;                                                          \
  }

// An unchecked downcast: it holds because an entry is called with an object of the class whose map
// contains it, or of a class derived from that one.
#define AFX_THIS_(target) static_cast<ThisClass*>(target)
// The lambda captures nothing, which is what lets it convert to the plain pointer AFX_PMSGCALL. It
// returns TRUE whatever the handler did, so a void handler can't pass the message on to a base.
// The trailing comma is part of the macro, so entries are written without separators.
#define AFX_ENTRY_(message, code, first, last, body)                           \
  {message, code, UINT(first), UINT(last),                                     \
   [](CCmdTarget* target, const AFX_MSGCALL& call) -> BOOL {                   \
     (void)call;                                                               \
     body;                                                                     \
     return TRUE;                                                              \
   }},

// ---- Commands and control notifications ------------------------------------------------------
#define ON_COMMAND(id, memberFxn) \
  AFX_ENTRY_(WM_COMMAND, 0, id, id, (AFX_THIS_(target)->*(memberFxn))())
// The handler receives the id, because it serves several: with the range 100 to 109 and 103 in the
// low word of wParam, it is called with 103.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  AFX_ENTRY_(WM_COMMAND, 0, id, idLast, (AFX_THIS_(target)->*(memberFxn))(UINT(LOWORD(call.wParam))))
#define ON_CONTROL(code, id, memberFxn) \
  AFX_ENTRY_(WM_COMMAND, code, id, id, (AFX_THIS_(target)->*(memberFxn))())
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
  AFX_ENTRY_(WM_COMMAND, code, id, idLast, (AFX_THIS_(target)->*(memberFxn))(UINT(LOWORD(call.wParam))))
// The ids are 0 because the control handles its own notification and has no need to tell senders
// apart.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  AFX_ENTRY_(kReflectBase + WM_COMMAND, code, 0, 0, (AFX_THIS_(target)->*(memberFxn))())

// These shorthands only fill in the notification code: ON_BN_CLICKED(5, &ThisClass::OnGo) becomes
// an entry for WM_COMMAND with code BN_CLICKED and the id range 5 to 5. The handler takes no
// arguments.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)

// Handlers: void OnXxx(NMHDR* header, LRESULT* result).
#define ON_NOTIFY(code, id, memberFxn)                                         \
  AFX_ENTRY_(WM_NOTIFY, code, id, id,                                          \
             (AFX_THIS_(target)->*(memberFxn))(reinterpret_cast<NMHDR*>(call.lParam), call.result))
// The id comes from the header's idFrom, not from wParam, and is passed ahead of the usual two
// arguments.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                           \
  AFX_ENTRY_(WM_NOTIFY, code, id, idLast,                                      \
             (AFX_THIS_(target)->*(memberFxn))(UINT(reinterpret_cast<NMHDR*>(call.lParam)->idFrom), \
                                               reinterpret_cast<NMHDR*>(call.lParam), call.result))
#define ON_NOTIFY_REFLECT(code, memberFxn)                                     \
  AFX_ENTRY_(kReflectBase + WM_NOTIFY, code, 0, 0,                             \
             (AFX_THIS_(target)->*(memberFxn))(reinterpret_cast<NMHDR*>(call.lParam), call.result))

// Handler: LRESULT OnXxx(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
  AFX_ENTRY_(message, 0, 0, 0, *call.result = (AFX_THIS_(target)->*(memberFxn))(call.wParam, call.lParam))

// ---- Window messages, cracked as the framework does ------------------------------------------
#define AFX_MOUSE_(message, name)                                              \
  AFX_ENTRY_(message, 0, 0, 0, AFX_THIS_(target)->name(UINT(call.wParam), CPoint(call.lParam)))
// Macros without arguments call a member of a fixed name, so the class or a base must have an
// accessible OnMouseMove taking the key flags and a point.
#define ON_WM_MOUSEMOVE() AFX_MOUSE_(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_(WM_RBUTTONUP, OnRButtonUp)

// Splits lParam into repeat count and flags: 0x001E0001 gives a count of 1 and flags of 0x1E.
#define AFX_KEY_(message, name)                                                \
  AFX_ENTRY_(message, 0, 0, 0,                                                 \
             AFX_THIS_(target)->name(UINT(call.wParam), UINT(LOWORD(call.lParam)), UINT(HIWORD(call.lParam))))
#define ON_WM_KEYDOWN() AFX_KEY_(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_(WM_CHAR, OnChar)

// The position comes from the high word of wParam and so carries 16 bits only. In Win32 lParam is
// 0 when the window's own scroll bar sends the message. CWnd must be fully defined where this is
// expanded, as it is only declared here.
#define AFX_SCROLL_(message, name)                                             \
  AFX_ENTRY_(message, 0, 0, 0,                                                 \
             AFX_THIS_(target)->name(UINT(LOWORD(call.wParam)), UINT(HIWORD(call.wParam)), \
                                     reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)))))
#define ON_WM_VSCROLL() AFX_SCROLL_(WM_VSCROLL, OnVScroll)
#define ON_WM_HSCROLL() AFX_SCROLL_(WM_HSCROLL, OnHScroll)

#define ON_WM_GETDLGCODE() \
  AFX_ENTRY_(WM_GETDLGCODE, 0, 0, 0, *call.result = LRESULT(AFX_THIS_(target)->OnGetDlgCode()))
// The handler's return value becomes the answer to WM_CREATE; by the Win32 rule, -1 refuses the
// window.
#define ON_WM_CREATE() \
  AFX_ENTRY_(WM_CREATE, 0, 0, 0, *call.result = AFX_THIS_(target)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)))
#define ON_WM_DESTROY() AFX_ENTRY_(WM_DESTROY, 0, 0, 0, AFX_THIS_(target)->OnDestroy())
#define ON_WM_CLOSE() AFX_ENTRY_(WM_CLOSE, 0, 0, 0, AFX_THIS_(target)->OnClose())
#define ON_WM_CANCELMODE() AFX_ENTRY_(WM_CANCELMODE, 0, 0, 0, AFX_THIS_(target)->OnCancelMode())
#define ON_WM_TIMER() AFX_ENTRY_(WM_TIMER, 0, 0, 0, AFX_THIS_(target)->OnTimer(UINT_PTR(call.wParam)))
// The client width is the low word and the height the high word: 0x00C80140 arrives as 320 by 200.
#define ON_WM_SIZE() \
  AFX_ENTRY_(WM_SIZE, 0, 0, 0, AFX_THIS_(target)->OnSize(UINT(call.wParam), int(LOWORD(call.lParam)), int(HIWORD(call.lParam))))
// The argument is the window that loses the focus; in ON_WM_KILLFOCUS it is the one that gains it.
#define ON_WM_SETFOCUS() \
  AFX_ENTRY_(WM_SETFOCUS, 0, 0, 0, AFX_THIS_(target)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
#define ON_WM_KILLFOCUS() \
  AFX_ENTRY_(WM_KILLFOCUS, 0, 0, 0, AFX_THIS_(target)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
// Only the event in the low word is unpacked; lParam goes through raw because its meaning depends
// on that event.
#define ON_WM_PARENTNOTIFY() \
  AFX_ENTRY_(WM_PARENTNOTIFY, 0, 0, 0, AFX_THIS_(target)->OnParentNotify(UINT(LOWORD(call.wParam)), call.lParam))
// The window gaining the capture arrives in lParam, unlike the focus messages, which use wParam.
#define ON_WM_CAPTURECHANGED() \
  AFX_ENTRY_(WM_CAPTURECHANGED, 0, 0, 0, AFX_THIS_(target)->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))))
