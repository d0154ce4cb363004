// What the view reads of one item of a tree or list view to draw it or to tell a screen reader
// about it: its text, state bits and image, in one message. Internal to the Qt view.
#pragma once

#include <string>

#include "platform/ListView.h"
#include "platform/TreeView.h"
#include "platform/Window.h"

namespace orva::qt {

struct STreeItemInfo {
  bool exists = false;
  std::string text;
  UINT state = 0;
  int image = -1;  // the selected image while the item is selected
  bool hasChildren = false;
};

inline STreeItemInfo TreeItemInfo(HWND tree, HTREEITEM item) {
  char text[260] = {};
  TVITEM info{};
  info.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN | TVIF_HANDLE;
  info.hItem = item;
  info.stateMask = ~0u;
  info.pszText = text;
  info.cchTextMax = int(sizeof text);
  if (!SendMessage(tree, TVM_GETITEM, 0, LPARAM(&info))) return STreeItemInfo{};
  const int image = (info.state & TVIS_SELECTED) ? info.iSelectedImage : info.iImage;
  const bool hasChildren = info.cChildren > 0 || SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(item));
  return STreeItemInfo{true, text, info.state, image, hasChildren};
}

struct SListItemInfo {
  bool exists = false;
  std::string text;
  UINT state = 0;
  int image = -1;
};

inline SListItemInfo ListItemInfo(HWND list, int index) {
  char text[260] = {};
  LVITEM item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
  item.iItem = index;
  item.stateMask = ~0u;
  item.pszText = text;
  item.cchTextMax = int(sizeof text);
  if (!SendMessage(list, LVM_GETITEM, 0, LPARAM(&item))) return SListItemInfo{};
  return SListItemInfo{true, text, item.state, item.iImage};
}

}  // namespace orva::qt
