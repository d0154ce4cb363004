// CConditionDlg: the modal condition dialog (template IDD_CONDITION) carrying CConditionDlgBase. Its
// handlers only forward to the logic; after DoModal returns IDOK the caller reads the edited
// copy with GetCondition() before destroying the dialog. User-interface thread only.
#pragma once

#include "editing/ConditionDlgBase.h"

class ORVA_EXPORT CConditionDlg : public CDialog, public CConditionDlgBase {
 public:
  // A dialog on a copy of `condition` (null: a new test) of `rubric`'s variables with the
  // relations of `relations`.
  explicit CConditionDlg(CCondition* condition = nullptr, DRubric* rubric = nullptr,
                         CRelationsArray* relations = gDefaultRelationsArray, CWnd* parent = nullptr);

  // Fills the controls from the condition.
  BOOL OnInitDialog() override;

 protected:
  // The framework's data exchange and OK, which keeps the edited copy for GetCondition.
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;

  // The handlers of the dialog's controls, each forwarding to the operation of CConditionDlgBase
  // of the same name (On in place of Process).
  void OnSelchangeVariable();
  void OnIstest();
  void OnIsconj();
  void OnSelchangeRelation();
  void OnKillfocusIndex();
  void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
  void OnKillfocusParamcomboedit();
  void OnKillfocusParamcombolist();
  void OnKillfocusParamdateedit();
  void OnKillfocusParamedit();
  void OnKillfocusParamfloatedit();
  void OnKillfocusParamintedit();
  void OnKillfocusParampicedit();
  void OnKillfocusParamtimeedit();
  void OnSelchangeParamcomboedit();
  void OnSelchangeParamcombolist();
  void OnKillfocusName();

  DECLARE_MESSAGE_MAP()
};
