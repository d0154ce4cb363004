// The tree filter dialog: template IDD_FILTER, its caption, OK and the accelerators.
#include "editing/FilterDlg.h"

#include "editing/FilterTitle.h"

// Runs the tree filter editor as a modal dialog. Framework calls arrive here and are passed to the
// shared base logic, which fills the tree, handles the keys and exchanges the controls. OK closes
// the dialog only after the base has saved and handed over the tree.
IMPLEMENT_DYNAMIC(CFilterDlg, CDialog)

BEGIN_MESSAGE_MAP(CFilterDlg, CDialog)
  ORVA_FILTER_EDITOR_MESSAGE_ENTRIES()
END_MESSAGE_MAP()

CFilterDlg::CFilterDlg(DRubric* rubric, CCondition* condition, CRelationsArray* relations, CWnd* parent)
    : CDialog(IDD_FILTER, parent), CFilterDlgBase(rubric, condition, relations, this) {}

void CFilterDlg::InitTitle() { orva::InitFilterTitle(*this, m_title, m_rubric); }

BOOL CFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Needs attached controls, which CDialog::OnInitDialog provides by running DoDataExchange.
  ProcessInitDialog();
  InitTitle();
  return TRUE;
}

BOOL CFilterDlg::PreTranslateMessage(MSG* message) {
  if (ProcessPreTranslateMessage(message)) return TRUE;
  return CDialog::PreTranslateMessage(message);
}

void CFilterDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  ExchangeControls(exchange, DialogButtons::kOkAndCancel);
}

void CFilterDlg::OnOK() {
  if (ProcessOK()) CDialog::OnOK();
}
