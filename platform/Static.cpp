// The "Static" window class and CStatic.
#include "platform/Static.h"

namespace {

// Gives labels default window handling, except that WM_GETDLGCODE answers DLGC_STATIC, which marks
// the window as a static control for dialog handling; CStatic only creates windows of this class.
LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_STATIC;
  return DefWindowProc(window, message, wParam, lParam);
}

const BOOL kStaticClass = RegisterWindowClass(WC_STATIC, &StaticProcedure);
const bool kStaticWrapper = orva::RegisterTemporaryWrapper(WC_STATIC, []() -> CWnd* { return new CStatic; });

}  // namespace

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}
