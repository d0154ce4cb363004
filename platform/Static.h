// Labels: window class "Static" and its wrapper CStatic. A static shows its text and takes
// neither focus nor input.
#pragma once

#include "platform/Wnd.h"

constexpr const char* WC_STATIC = "Static";

class ORVA_EXPORT CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};
