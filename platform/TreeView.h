// The tree view: window class "SysTreeView32" and its wrapper CTreeCtrl. Items with text,
// images, item data and state under a parent, expanded or collapsed; one selected item, moved
// by code and by the user alike through TVN_SELCHANGING (which may refuse) and TVN_SELCHANGED;
// a drop highlight; label editing in a child edit box; hit tests over rows of fixed height
// computed from the dialog font. The notifications and their order are listed above CTreeCtrl.
// User-interface thread only.
#pragma once

#include "platform/Edit.h"
#include "platform/ImageList.h"
#include "platform/ItemControlWrappers_p.h"
#include "platform/WindowStyles.h"
#include "platform/Wnd.h"

constexpr const char* WC_TREEVIEW = "SysTreeView32";

// Insertion places and the root: handles no item ever has.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(~ULONG_PTR(0xFFFF));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(~ULONG_PTR(0xFFFE));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(~ULONG_PTR(0xFFFD));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(~ULONG_PTR(0xFFFC));

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;

constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

// Where a point lies (TVM_HITTEST).
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;

// The cause of a selection change (NMTREEVIEW::action).
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;

constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_INSERTITEM = TV_FIRST + 0;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETITEM = TV_FIRST + 12;
constexpr UINT TVM_SETITEM = TV_FIRST + 13;
constexpr UINT TVM_EDITLABEL = TV_FIRST + 14;
constexpr UINT TVM_GETEDITCONTROL = TV_FIRST + 15;
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
constexpr UINT TVM_CREATEDRAGIMAGE = TV_FIRST + 18;
constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;
constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;

constexpr UINT TVN_FIRST = 0u - 400u;
constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1;
constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 5;
constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 6;
constexpr UINT TVN_BEGINDRAG = TVN_FIRST - 7;
constexpr UINT TVN_DELETEITEM = TVN_FIRST - 9;
constexpr UINT TVN_BEGINLABELEDIT = TVN_FIRST - 10;
constexpr UINT TVN_ENDLABELEDIT = TVN_FIRST - 11;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;

struct TVITEM {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};
using LPTVITEM = TVITEM*;

struct TVINSERTSTRUCT {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEM item;
};
using LPTVINSERTSTRUCT = TVINSERTSTRUCT*;

struct NMTREEVIEW {
  NMHDR hdr;
  UINT action;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

struct TVDISPINFO {
  NMHDR hdr;
  TVITEM item;
};
using NMTVDISPINFO = TVDISPINFO;

struct TVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
using NMTVKEYDOWN = TVKEYDOWN;

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

namespace orva {
// The rectangle of one part of an item's row (wParam: TVHT_ONITEMICON, TVHT_ONITEMLABEL,
// TVHT_ONITEMBUTTON, TVHT_ONITEMINDENT or TVHT_ONITEMRIGHT), for the input layer; lParam is a
// RECT that holds the item handle on entry, as for TVM_GETITEMRECT. FALSE when the item is not
// visible or its row has no such part (no image list, no children for the button).
constexpr UINT kTreeGetPartRect = WM_USER + 0x302;
// The indent of a new tree, in pixels.
constexpr int kDefaultTreeIndent = 19;
// The item on which a tree that has the focus shows the focus rectangle: the selected item,
// else the first visible one; null for an empty tree.
ORVA_EXPORT HTREEITEM TreeFocusMarkItem(HWND tree);
}  // namespace orva

// Notifications, all WM_NOTIFY to the parent:
// - TVN_SELCHANGING (refusable), TVN_SELCHANGED: selection by code (TVM_SELECTITEM) or user;
//   deleting the selected item (or an ancestor) moves the selection to the next sibling, else
//   the previous, else the parent, with TVN_SELCHANGED alone and no old item.
// - TVN_DELETEITEM for every item deleted, sub-items first.
// - NM_SETFOCUS, NM_KILLFOCUS; NM_CLICK at the release of a click, before the selection moves;
//   NM_DBLCLK, then (result 0) the item expands or collapses; TVN_KEYDOWN before a key acts;
//   TVN_BEGINDRAG once a press on an item moves beyond the drag distance;
//   TVN_ITEMEXPANDING (refusable) and TVN_ITEMEXPANDED for the user's expansions only.
// - TVN_BEGINLABELEDIT (refusable; the edit box exists already), TVN_ENDLABELEDIT (null text
//   when cancelled; non-zero result takes the text).
class ORVA_EXPORT CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)

 public:
  CTreeCtrl() = default;
  ~CTreeCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Null on failure (an invalid parent or insert-after item).
  HTREEITEM InsertItem(LPTVINSERTSTRUCT insert);
  HTREEITEM InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                       LPARAM data, HTREEITEM parent, HTREEITEM insertAfter);
  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM insertAfter = TVI_LAST);
  // Deletes the item and its sub-items; TVI_ROOT deletes every item.
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();

  BOOL GetItem(TVITEM* item) const;
  BOOL SetItem(TVITEM* item);
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCTSTR text);
  BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  UINT GetItemState(HTREEITEM item, UINT stateMask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT stateMask);
  BOOL ItemHasChildren(HTREEITEM item) const;
  UINT GetCount() const;

  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetDropHilightItem() const;

  // TVGN_CARET selects (notifying, refusable: FALSE then); TVGN_DROPHILITE sets the drop
  // highlight (null clears it) without notification.
  BOOL Select(HTREEITEM item, UINT code);
  BOOL SelectItem(HTREEITEM item);
  BOOL SelectDropTarget(HTREEITEM item);
  // By code: no notification. FALSE when nothing changed (expanding an item without children).
  BOOL Expand(HTREEITEM item, UINT code);

  UINT GetIndent() const;
  void SetIndent(UINT indent);
  SHORT GetItemHeight() const;
  CImageList* GetImageList(int which) const;
  // Returns the previous list's wrapper as the framework does (a temporary one here: null).
  CImageList* SetImageList(CImageList* imageList, int which);

  // Row (or label only) in client coordinates; FALSE when the item is not visible.
  BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
  HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* info) const;

  // Begins editing the label (the tree takes the focus first); the edit box, or null when
  // TVN_BEGINLABELEDIT refused or the tree has no TVS_EDITLABELS.
  CEdit* EditLabel(HTREEITEM item);
  // The edit box while a label is edited, else null.
  CEdit* GetEditControl();
  BOOL EndEditLabelNow(BOOL cancel);

  // A new image list holding one image of the item (its icon and label area); the caller
  // deletes it. Null for an invalid item.
  CImageList* CreateDragImage(HTREEITEM item);

 private:
  mutable orva::detail::ItemControlWrappers m_wrappers;
};
