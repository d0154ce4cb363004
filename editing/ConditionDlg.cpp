// The condition dialog: its message map, data exchange, initialisation and OK.
#include "editing/ConditionDlg.h"

#include "resources/ResourceIds.h"

// Connects a dialog window to the condition logic of its second base. The exchange attaches the
// base's control members to the template's windows, the message map sends notifications to
// handlers that call the Process methods, and those work on the owned copy of the condition. On OK
// the fields are written into that copy before the window closes.
CConditionDlg::CConditionDlg(CCondition* condition, DRubric* rubric, CRelationsArray* relations, CWnd* parent)
    : CDialog(IDD_CONDITION, parent), CConditionDlgBase(condition, rubric, relations, nullptr) {
  // With the dialog set, the base checks and reads the two radio buttons by ID through this
  // window.
  SetDlg(this);
}

// Edit boxes report when they lose focus, so the automatic name is rebuilt once per finished entry
// and not at each keystroke; list selections and radio clicks act at once.
BEGIN_MESSAGE_MAP(CConditionDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_VARIABLE, &CConditionDlg::OnSelchangeVariable)
  ON_BN_CLICKED(IDC_ISTEST, &CConditionDlg::OnIstest)
  ON_BN_CLICKED(IDC_ISCONJ, &CConditionDlg::OnIsconj)
  ON_CBN_SELCHANGE(IDC_RELATION, &CConditionDlg::OnSelchangeRelation)
  ON_EN_KILLFOCUS(IDC_INDEX, &CConditionDlg::OnKillfocusIndex)
  ON_WM_VSCROLL()
  ON_CBN_KILLFOCUS(IDC_PARAMCOMBOEDIT, &CConditionDlg::OnKillfocusParamcomboedit)
  ON_CBN_KILLFOCUS(IDC_PARAMCOMBOLIST, &CConditionDlg::OnKillfocusParamcombolist)
  ON_EN_KILLFOCUS(IDC_PARAMDATEEDIT, &CConditionDlg::OnKillfocusParamdateedit)
  ON_EN_KILLFOCUS(IDC_PARAMEDIT, &CConditionDlg::OnKillfocusParamedit)
  ON_EN_KILLFOCUS(IDC_PARAMFLOATEDIT, &CConditionDlg::OnKillfocusParamfloatedit)
  ON_EN_KILLFOCUS(IDC_PARAMINTEDIT, &CConditionDlg::OnKillfocusParamintedit)
  ON_EN_KILLFOCUS(IDC_PARAMPICEDIT, &CConditionDlg::OnKillfocusParampicedit)
  ON_EN_KILLFOCUS(IDC_PARAMTIMEEDIT, &CConditionDlg::OnKillfocusParamtimeedit)
  ON_CBN_SELCHANGE(IDC_PARAMCOMBOEDIT, &CConditionDlg::OnSelchangeParamcomboedit)
  ON_CBN_SELCHANGE(IDC_PARAMCOMBOLIST, &CConditionDlg::OnSelchangeParamcombolist)
  ON_EN_KILLFOCUS(IDC_NAME, &CConditionDlg::OnKillfocusName)
END_MESSAGE_MAP()

void CConditionDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  // The first exchange subclasses each window; later ones leave attached controls alone. The row
  // editor holds references to these same members, so it has real windows to work on only after
  // this.
  DDX_Control(exchange, IDC_NAME, m_nameEdit);
  DDX_Control(exchange, IDC_ISCONJ, m_isConj);
  DDX_Control(exchange, IDC_ISTEST, m_isTest);
  DDX_Control(exchange, IDOK, m_okButton);
  DDX_Control(exchange, IDCANCEL, m_cancelButton);
  DDX_Control(exchange, IDC_VARIABLE, m_variable);
  DDX_Control(exchange, IDC_RELATION, m_relation);
  DDX_Control(exchange, IDC_INDEXSPIN, m_indexSpin);
  DDX_Control(exchange, IDC_VARIABLELABEL, m_variableLabel);
  DDX_Control(exchange, IDC_INDEXLABEL, m_indexLabel);
  DDX_Control(exchange, IDC_RELATIONLABEL, m_relationLabel);
  DDX_Control(exchange, IDC_PARAMLABEL, m_paramLabel);
  DDX_Control(exchange, IDC_PARAMNONE, m_paramNone);
  DDX_Control(exchange, IDC_INDEX, m_index);
  // The three value controls take turns. When saving, CanDoDDX skips those without a window or
  // disabled; when loading it lets them all through to be attached.
  if (CanDoDDX(exchange, m_paramComboEdit)) DDX_Control(exchange, IDC_PARAMCOMBOEDIT, m_paramComboEdit);
  if (CanDoDDX(exchange, m_paramComboList)) DDX_Control(exchange, IDC_PARAMCOMBOLIST, m_paramComboList);
  if (CanDoDDX(exchange, m_paramEdit)) DDX_Control(exchange, IDC_PARAMEDIT, m_paramEdit);
}

BOOL CConditionDlg::OnInitDialog() {
  // Runs the first data exchange, so it must come before ProcessInitDialog fills the controls.
  CDialog::OnInitDialog();
  return ProcessInitDialog();
}

void CConditionDlg::OnOK() {
  // The fields are read while the windows still exist. ProcessOK is virtual, and an override that
  // returns 0 keeps the dialog open.
  if (ProcessOK()) CDialog::OnOK();
}

void CConditionDlg::OnSelchangeVariable() { ProcessSelchangeVariable(); }
void CConditionDlg::OnIstest() { ProcessIstest(); }
void CConditionDlg::OnIsconj() { ProcessIsconj(); }
void CConditionDlg::OnSelchangeRelation() { ProcessSelchangeRelation(); }
void CConditionDlg::OnKillfocusIndex() { ProcessKillfocusIndex(); }
void CConditionDlg::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar) {
  ProcessVScroll(code, position, scrollBar);
  CDialog::OnVScroll(code, position, scrollBar);
}
void CConditionDlg::OnKillfocusParamcomboedit() { ProcessKillfocusParamcomboedit(); }
void CConditionDlg::OnKillfocusParamcombolist() { ProcessKillfocusParamcombolist(); }
void CConditionDlg::OnKillfocusParamdateedit() { ProcessKillfocusParamdateedit(); }
void CConditionDlg::OnKillfocusParamedit() { ProcessKillfocusParamedit(); }
void CConditionDlg::OnKillfocusParamfloatedit() { ProcessKillfocusParamfloatedit(); }
void CConditionDlg::OnKillfocusParamintedit() { ProcessKillfocusParamintedit(); }
void CConditionDlg::OnKillfocusParampicedit() { ProcessKillfocusParampicedit(); }
void CConditionDlg::OnKillfocusParamtimeedit() { ProcessKillfocusParamtimeedit(); }
void CConditionDlg::OnSelchangeParamcomboedit() { ProcessSelchangeParamcomboedit(); }
void CConditionDlg::OnSelchangeParamcombolist() { ProcessSelchangeParamcombolist(); }
void CConditionDlg::OnKillfocusName() { ProcessKillfocusName(); }
