// The up-down control: window class "msctls_updown32" and its wrapper CSpinButtonCtrl. A
// position within a range, an optional buddy window (the preceding control with
// UDS_AUTOBUDDY) whose text shows the position with UDS_SETBUDDYINT. A user's step sends
// UDN_DELTAPOS (which may refuse), moves the position, writes the buddy, and reports the new
// position to the parent as WM_VSCROLL (WM_HSCROLL with UDS_HORZ). Code that sets the range
// changes nothing else.
#pragma once

#include "platform/WindowStyles.h"
#include "platform/Wnd.h"

constexpr const char* UPDOWN_CLASS = "msctls_updown32";

constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

constexpr UINT UDN_DELTAPOS = 0u - 722u;

// Scroll codes in the low word of WM_VSCROLL's wParam.
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_ENDSCROLL = 8;

struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;

class ORVA_EXPORT CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const;
  // The previous position.
  int SetPos(int position);
  // The position; with a buddy showing it, read from the buddy's text (the high word is
  // non-zero when that text is not a number in the range).
  int GetPos() const;
  int SetPos32(int position);
  int GetPos32(BOOL* error = nullptr) const;
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const;
};
