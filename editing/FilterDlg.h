// CFilterDlg: the modal tree filter dialog (template IDD_FILTER) over CFilterDlgBase. After DoModal
// returns IDOK the host takes the edited tree with GetCondition() and owns it; after Cancel the
// dialog keeps its tree and destroys it. User-interface thread only.
#pragma once

#include "editing/FilterDlgBase.h"
#include "editing/FilterEditorMessages.h"

class ORVA_EXPORT CFilterDlg : public CDialog, public CFilterDlgBase {
  DECLARE_DYNAMIC(CFilterDlg)

 public:
  // A dialog on a copy of `condition` (null: a new filter) of `rubric`'s variables with the
  // relations of `relations`.
  explicit CFilterDlg(DRubric* rubric = nullptr, CCondition* condition = nullptr,
                      CRelationsArray* relations = gDefaultRelationsArray, CWnd* parent = nullptr);

  // The caption set by SetTitle (empty: none).
  CString& GetTitle() { return m_title; }
  void GetTitle(CString& title) const { title = m_title; }
  // The caption the dialog shows; empty leaves the caption to InitTitle's rubric rule.
  void SetTitle(const CString& title) { m_title = title; }
  // A title set becomes the caption; without one, with a rubric, string IDS_FILTERTITLE with the
  // rubric's header; otherwise the template's caption stays.
  virtual void InitTitle();

  // Fills the tree from the filter and sets the caption (InitTitle).
  BOOL OnInitDialog() override;
  // F2 and F4 first, then the dialog keys.
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  // The framework's data exchange.
  void DoDataExchange(CDataExchange* exchange) override;
  // Closes only when the selected test could be saved (the tree is then handed over).
  void OnOK() override;

  CString m_title;  // the caption SetTitle gave

  DECLARE_MESSAGE_MAP()
  ORVA_FILTER_EDITOR_HANDLERS(CDialog)
};
