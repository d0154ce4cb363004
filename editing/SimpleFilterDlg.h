// CSimpleFilterDlg: the modal simple filter dialog (template IDD_SIMPLEFILTER) over
// CSimpleFilterDlgBase. Its handlers only forward to the logic. After DoModal returns IDOK the host
// takes the edited tree with GetCondition() and owns it. User-interface thread only.
#pragma once

#include "editing/FilterEditorMessages.h"
#include "editing/SimpleFilterDlgBase.h"
#include "platform/Dialog.h"

class ORVA_EXPORT CSimpleFilterDlg : public CDialog, public CSimpleFilterDlgBase {
 public:
  // A dialog on a copy of `condition` (null: a new filter) of `rubric`'s variables with the
  // relations of `relations`.
  explicit CSimpleFilterDlg(DRubric* rubric = nullptr, CCondition* condition = nullptr,
                            CRelationsArray* relations = gDefaultRelationsArray, CWnd* parent = nullptr);

  // The caption the dialog shows; empty leaves the caption to InitTitle's rubric rule.
  CString& GetTitle() { return m_title; }
  void GetTitle(CString& title) { title = m_title; }
  void SetTitle(CString& title) { m_title = title; }
  // A title set becomes the caption; without one, with a rubric, string IDS_FILTERTITLE with the
  // rubric's header; otherwise the template's caption stays.
  virtual void InitTitle();

  // Fills the tree from the filter and sets the caption (InitTitle).
  BOOL OnInitDialog() override;
  // F2 and F4 first, then the dialog keys.
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  // The framework's data exchange and OK, which keeps the edited tree.
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;

  // The Modify button and a double click in the tree: the selected test in the condition dialog.
  void OnModify();
  void OnDblclkFiltertree(NMHDR* header, LRESULT* result);

  CString m_title;  // the caption SetTitle gave

  DECLARE_MESSAGE_MAP()
  ORVA_FILTER_TREE_HANDLERS(CDialog)
};
