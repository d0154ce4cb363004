// CConditionDlg: the modal condition dialog (template IDD_CONDITION) carrying CConditionDlgBase. Its
// handlers only forward to the logic; after DoModal returns IDOK the caller reads the edited
// copy with GetCondition() before destroying the dialog. User-interface thread only.
#pragma once

#include "editing/ConditionDlgBase.h"

class ORVA_EXPORT CConditionDlg : public CDialog, public CConditionDlgBase {
 public:
  explicit CConditionDlg(CCondition* condition = nullptr, DRubric* rubric = nullptr,
                         CRelationsArray* relations = gDefaultRelationsArray, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;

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
