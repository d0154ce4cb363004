// The list view: window class "SysListView32" and its wrapper CListCtrl, in report view.
// Columns with a heading and a width; items with text, image, item data and state (selected,
// focused); label editing of the first column in a child edit box; rows of fixed height
// computed from the dialog font, below the header unless LVS_NOCOLUMNHEADER. User-interface
// thread only.
#pragma once

#include "platform/Edit.h"
#include "platform/ImageList.h"
#include "platform/ItemControlWrappers_p.h"
#include "platform/WindowStyles.h"
#include "platform/Wnd.h"

constexpr const char* WC_LISTVIEW = "SysListView32";

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;

constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;

constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0010;
constexpr UINT LVHT_BELOW = 0x0020;
constexpr UINT LVHT_TORIGHT = 0x0040;
constexpr UINT LVHT_TOLEFT = 0x0080;

// Parts of an item for LVM_GETITEMRECT (the part goes in RECT::left on entry).
constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

constexpr UINT LV_FIRST = 0x1000;
constexpr UINT LVM_GETIMAGELIST = LV_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LV_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LV_FIRST + 4;
constexpr UINT LVM_GETITEM = LV_FIRST + 5;
constexpr UINT LVM_SETITEM = LV_FIRST + 6;
constexpr UINT LVM_INSERTITEM = LV_FIRST + 7;
constexpr UINT LVM_DELETEITEM = LV_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LV_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LV_FIRST + 12;
constexpr UINT LVM_GETITEMRECT = LV_FIRST + 14;
constexpr UINT LVM_HITTEST = LV_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LV_FIRST + 19;
constexpr UINT LVM_EDITLABEL = LV_FIRST + 23;
constexpr UINT LVM_GETEDITCONTROL = LV_FIRST + 24;
constexpr UINT LVM_GETCOLUMN = LV_FIRST + 25;
constexpr UINT LVM_SETCOLUMN = LV_FIRST + 26;
constexpr UINT LVM_INSERTCOLUMN = LV_FIRST + 27;
constexpr UINT LVM_DELETECOLUMN = LV_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LV_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LV_FIRST + 30;
constexpr UINT LVM_GETTOPINDEX = LV_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LV_FIRST + 40;
constexpr UINT LVM_SETITEMSTATE = LV_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LV_FIRST + 44;
constexpr UINT LVM_GETITEMTEXT = LV_FIRST + 45;
constexpr UINT LVM_SETITEMTEXT = LV_FIRST + 46;
constexpr UINT LVM_GETSELECTEDCOUNT = LV_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LV_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LV_FIRST + 55;
constexpr UINT LVM_CANCELEDITLABEL = LV_FIRST + 179;

constexpr UINT LVN_FIRST = 0u - 100u;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_BEGINLABELEDIT = LVN_FIRST - 5;
constexpr UINT LVN_ENDLABELEDIT = LVN_FIRST - 6;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;

struct LVITEM {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};
using LPLVITEM = LVITEM*;

struct LVCOLUMN {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
};
using LPLVCOLUMN = LVCOLUMN*;

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;

// NM_CLICK and NM_DBLCLK of a list view.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};

struct LVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
using NMLVDISPINFO = LVDISPINFO;

struct LVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
using NMLVKEYDOWN = LVKEYDOWN;

struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
};

// Notifications, all WM_NOTIFY to the parent, whether code or the user caused them:
// - LVN_INSERTITEM, LVN_DELETEITEM; LVM_DELETEALLITEMS sends LVN_DELETEALLITEMS once and, when
//   that answer is 0, LVN_DELETEITEM for each item.
// - LVN_ITEMCHANGED for every change of an item's state (old and new states); a user's click
//   clears the other selections of a single-selection list, then selects and focuses the item.
// - NM_SETFOCUS, NM_KILLFOCUS; NM_CLICK at the release of a click; NM_DBLCLK; LVN_KEYDOWN
//   before the list acts on the key (arrows, Home and End move the selection).
// - LVN_BEGINLABELEDIT (refusable), LVN_ENDLABELEDIT (null text when cancelled; a non-zero
//   answer takes the text). The label edit box asks for every key (DLGC_WANTALLKEYS), so that
//   in a dialog Enter and Escape end the edit rather than press OK or Cancel.
namespace orva {
// The item on which a list that has the focus shows the focus rectangle: its focused item,
// else (none focused yet) the first one; -1 for an empty list.
ORVA_EXPORT int ListFocusMarkItem(HWND list);
}  // namespace orva

class ORVA_EXPORT CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  CListCtrl() = default;
  ~CListCtrl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The new column's position, or -1.
  int InsertColumn(int column, const LVCOLUMN* definition);
  int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  BOOL GetColumn(int column, LVCOLUMN* definition) const;
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);

  // The new item's position, or -1.
  int InsertItem(const LVITEM* item);
  int InsertItem(int index, LPCTSTR text);
  int InsertItem(int index, LPCTSTR text, int image);
  int InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM data);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;

  BOOL GetItem(LVITEM* item) const;
  BOOL SetItem(const LVITEM* item);
  CString GetItemText(int index, int subItem) const;
  BOOL SetItemText(int index, int subItem, LPCTSTR text);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  UINT GetItemState(int index, UINT mask) const;
  // Index -1 changes every item.
  BOOL SetItemState(int index, UINT state, UINT mask);
  // The next item after `start` (-1: from the first) with the LVNI_* flags, or -1.
  int GetNextItem(int start, int flags) const;
  UINT GetSelectedCount() const;

  CImageList* GetImageList(int which) const;
  CImageList* SetImageList(CImageList* imageList, int which);
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD style);

  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const;
  BOOL GetItemRect(int index, LPRECT rect, UINT part) const;
  BOOL EnsureVisible(int index, BOOL partialOk);
  int GetTopIndex() const;
  int GetCountPerPage() const;

  // Begins editing the item's label; the edit box, or null when refused or without
  // LVS_EDITLABELS. The list should have the focus, as Windows requires.
  CEdit* EditLabel(int index);
  CEdit* GetEditControl();
  void CancelEditLabel();

 private:
  mutable orva::detail::ItemControlWrappers m_wrappers;
};
