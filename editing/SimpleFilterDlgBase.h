// CSimpleFilterDlgBase: the simple filter editor's logic over the condition tree controller. The
// tree shows the filter with Add, Rename and Delete; a condition's fields are edited in the
// condition dialog, opened by Modify... (IDC_MODIFY) or a double click on an item, and the names of
// automatically named conditions come from the condition itself. User-interface thread only.
#pragma once

#include "editing/FilterDlgCommon.h"

class ORVA_EXPORT CSimpleFilterDlgBase : public CFilterDlgCommon {
 public:
  // The logic of the simple editor on a copy of `condition` (null: a new filter) of `rubric`'s
  // variables with `relations`, carried by the window `associated`.
  explicit CSimpleFilterDlgBase(DRubric* rubric = nullptr, CCondition* condition = nullptr,
                                CRelationsArray* relations = gDefaultRelationsArray, CWnd* associated = nullptr);
  ~CSimpleFilterDlgBase() override = default;

  // For an automatically named condition, its name rebuilt from its own fields becomes the
  // item's text.
  void ReformatName(HTREEITEM item) override;
  // Enables Add, Rename, Modify, and Delete except on the root, for the newly selected item.
  virtual void ProcessSelchangedFiltertree(NMTREEVIEW* tree, LRESULT* result);
  // Pre-processes the working tree and hands it over; always 1 (OK always closes).
  virtual int ProcessOK();
  // Edits the selected condition in the condition dialog. On OK its fields replace the tree
  // condition's own; a group made a test loses its sub-conditions; the item shows the
  // condition's name, manual or automatic.
  virtual void ProcessModify();
  // A double click on an item's text (not on its mark) opens the condition dialog; the tree
  // then neither expands nor collapses the item (result 1).
  virtual void ProcessDblclkFiltertree(NMHDR* header, LRESULT* result);

 protected:
  CButton m_okButton;      // 1
  CButton m_cancelButton;  // 2
  CButton m_modifyButton;  // IDC_MODIFY
};
