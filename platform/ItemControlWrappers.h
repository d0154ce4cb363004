// The wrappers that CListCtrl and CTreeCtrl hand out and keep: a temporary CImageList for each
// of the control's three image lists and the CEdit of its label edit box. Hosts reach them only
// through the controls' members (GetImageList, GetEditControl); the controls hold one each.
#pragma once

#include "platform/Edit.h"
#include "platform/ImageList.h"
#include "platform/Wnd.h"

namespace orva::detail {

class ItemControlWrappers {
 public:
  ItemControlWrappers() = default;
  ItemControlWrappers(const ItemControlWrappers&) = delete;
  ItemControlWrappers& operator=(const ItemControlWrappers&) = delete;
  // The image lists belong to the control's owner: the wrappers let go of them, never destroy them.
  ~ItemControlWrappers() {
    for (CImageList& wrapper : m_images) wrapper.Detach();
  }

  // Sends `getMessage` (the control's ..M_GETIMAGELIST) for list `which` and wraps the answer;
  // null for no list or a `which` outside 0..2.
  CImageList* GetImageList(const CWnd& control, UINT getMessage, int which);
  // Sends `setMessage` (..M_SETIMAGELIST) with `imageList` (null for none); the previous list,
  // wrapped as GetImageList does.
  CImageList* SetImageList(const CWnd& control, UINT setMessage, CImageList* imageList, int which);
  // Sends `getMessage` (..M_GETEDITCONTROL): the box's permanent CEdit when it has one, else the
  // temporary wrapper pointed at it; null when no label is being edited.
  CEdit* GetEditControl(const CWnd& control, UINT getMessage);

 private:
  CImageList* Wrap(int which, HIMAGELIST list);

  CEdit m_edit;
  CImageList m_images[3];
};

}  // namespace orva::detail
