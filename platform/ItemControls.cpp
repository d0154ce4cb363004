// Geometry, the label edit box and the wrappers shared by the tree view and the list view.
#include "platform/ItemControls.h"

#include "platform/ItemControlWrappers.h"

#include <algorithm>

#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "platform/ImageList.h"

namespace orva::detail {
namespace {

// The control's own subclass of its edit box: it sits below whatever a caller installs.
LRESULT LabelEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC editClass = GetClassProcedure(WC_EDIT);
  // Both keys are consumed here, so the edit class never sees them as typed characters. The wParam
  // sent is 1 for Escape and 0 for Enter. The control may destroy this box while it handles the
  // message, so nothing touches the box afterwards.
  if (message == WM_CHAR && (wParam == '\r' || wParam == 0x1B)) {
    SendMessage(GetParent(edit), kLabelEditEnd, WPARAM(wParam == 0x1B));
    return 0;
  }
  const LRESULT result = CallWindowProc(editClass, edit, message, wParam, lParam);
  // The edit class handles the focus loss first and the box may be gone by then, hence IsWindow
  // before GetParent. When DestroyLabelEdit itself moves the focus away, this sends a second
  // kLabelEditEnd, which EndLabelEdit answers with FALSE because it has already cleared the state.
  if (message == WM_KILLFOCUS && IsWindow(edit)) SendMessage(GetParent(edit), kLabelEditEnd, FALSE);
  return result;
}

}  // namespace

int ItemRowHeight(HIMAGELIST images) {
  int cx = 0;
  int cy = 0;
  if (images) ImageList_GetIconSize(images, &cx, &cy);
  // Without a list cy stays 0 and the font decides. With a font line of 13, images 16 high give
  // max(16, 16) = 16 and images 32 high give 32.
  return std::max(int(ControlFontUnits().cy) + 3, cy);
}

int ItemIconWidth(HIMAGELIST images) {
  int cx = 0;
  int cy = 0;
  return images && ImageList_GetIconSize(images, &cx, &cy) ? cx : 0;
}

// An estimate from the character count, not a measurement: five characters at an average width of
// 6 give 5 * 6 + 2 * 2 = 34.
int LabelWidth(const std::string& text) { return int(text.size()) * int(ControlFontUnits().cx) + 2 * kLabelPadding; }

HWND CreateLabelEdit(HWND control, const RECT& rect, const std::string& text) {
  // WS_VISIBLE is left out, so the begin notification can still refuse the edit before the user
  // sees a box.
  const HWND edit = CreateWindowEx(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, rect.left,
                                   rect.top, rect.right - rect.left, rect.bottom - rect.top, control, 0, nullptr,
                                   nullptr);
  if (edit) SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProcedure));
  return edit;
}

void ShowLabelEdit(HWND edit) {
  ShowWindow(edit, SW_SHOW);
  // The range 0 to -1 selects the whole text, so typing replaces it.
  SendMessage(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
}

std::string LabelEditText(HWND edit) {
  // One character more than the length makes room for the terminator; the resize to the copied
  // count then drops it again.
  std::string text(std::size_t(GetWindowTextLength(edit)) + 1, '\0');
  text.resize(std::size_t(GetWindowText(edit, text.data(), int(text.size()))));
  return text;
}

void DestroyLabelEdit(HWND control, HWND edit) {
  // The focus moves before the box is destroyed, so keyboard input goes on in the control.
  if (GetFocus() == edit) SetFocus(control);
  DestroyWindow(edit);
}

POINT CentreOf(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

bool HandleCommonMessage(HWND control, UINT message, LRESULT& result) {
  NMHDR header{};
  result = 0;
  switch (message) {
    case WM_GETDLGCODE:
      result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return true;
    case WM_SETFOCUS:
      // The parent may destroy the control during this notification. Answering true makes
      // ControlStateFor return null, so the window procedure does not go on with a stale state.
      NotifyParent(control, header, NM_SETFOCUS);
      return true;
    case WM_KILLFOCUS:
      NotifyParent(control, header, NM_KILLFOCUS);
      return true;
    case WM_CHAR:
      return true;
    default:
      return false;
  }
}

CImageList* ItemControlWrappers::Wrap(int which, HIMAGELIST list) {
  if (which < 0 || which >= 3) return nullptr;
  CImageList& temporary = m_images[which];
  // An attached wrapper owns its list and would destroy it, so the slot lets go of the old one
  // before it takes another.
  temporary.Detach();
  if (!list) return nullptr;
  temporary.Attach(list);
  return &temporary;
}

CImageList* ItemControlWrappers::GetImageList(const CWnd& control, UINT getMessage, int which) {
  return Wrap(which, reinterpret_cast<HIMAGELIST>(control.SendMessage(getMessage, WPARAM(which))));
}

CImageList* ItemControlWrappers::SetImageList(const CWnd& control, UINT setMessage, CImageList* imageList, int which) {
  // The handle is read before Wrap points the slot elsewhere, so `imageList` may be the very
  // wrapper that GetImageList returned.
  const LPARAM list = reinterpret_cast<LPARAM>(imageList ? imageList->GetSafeHandle() : nullptr);
  return Wrap(which, reinterpret_cast<HIMAGELIST>(control.SendMessage(setMessage, WPARAM(which), list)));
}

CEdit* ItemControlWrappers::GetEditControl(const CWnd& control, UINT getMessage) {
  const auto edit = reinterpret_cast<HWND>(control.SendMessage(getMessage));
  if (!edit) return nullptr;
  if (auto* permanent = dynamic_cast<CEdit*>(CWnd::FromHandlePermanent(edit))) return permanent;
  // The one temporary is pointed at the current box, so a pointer returned earlier follows to the
  // new box too.
  m_edit.m_hWnd = edit;
  return &m_edit;
}

}  // namespace orva::detail
