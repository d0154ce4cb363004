// Buttons: window class "Button" and its wrapper CButton. Push and default push buttons, check
// boxes plain (the parent sets the state) and automatic (the box toggles itself), automatic
// radio buttons that check themselves and clear the rest of their group, and group boxes.
// A user's click moves the focus to the button, then sends BN_CLICKED; BM_SETCHECK does not
// notify. A push button with the focus is its dialog's default one (platform/DialogKeyboard.h).
#pragma once

#include "platform/Wnd.h"

constexpr const char* WC_BUTTON = "Button";

class ORVA_EXPORT CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  // Changes the kind (BS_PUSHBUTTON and BS_DEFPUSHBUTTON swap this way).
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
};

namespace orva {
// The button's group: itself and its siblings from the nearest one at or before it that has
// WS_GROUP up to the next one with WS_GROUP (excluded). The first child starts a group.
ORVA_EXPORT HWND FirstOfGroup(HWND control);
ORVA_EXPORT HWND NextInGroup(HWND control);
}  // namespace orva
