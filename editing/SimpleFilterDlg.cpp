// The simple filter dialog: its message-map entries, data exchange, caption and OK.
#include "editing/SimpleFilterDlg.h"

#include "editing/FilterTitle.h"
#include "resources/ResourceIds.h"

// Joins a framework dialog and the filter logic in one object: the constructor passes the dialog
// itself to the logic as its associated window. The controls are members of the logic, and data
// exchange ties them to the template's controls once the window exists. From then on, messages
// reach the logic through the map and the handlers.
CSimpleFilterDlg::CSimpleFilterDlg(DRubric* rubric, CCondition* condition, CRelationsArray* relations, CWnd* parent)
    : CDialog(IDD_SIMPLEFILTER, parent), CSimpleFilterDlgBase(rubric, condition, relations, this) {}

BEGIN_MESSAGE_MAP(CSimpleFilterDlg, CDialog)
  ORVA_FILTER_TREE_MESSAGE_ENTRIES()
  ON_BN_CLICKED(IDC_MODIFY, &CSimpleFilterDlg::OnModify)
  ON_NOTIFY(NM_DBLCLK, IDC_FILTERTREE, &CSimpleFilterDlg::OnDblclkFiltertree)
END_MESSAGE_MAP()

void CSimpleFilterDlg::InitTitle() { orva::InitFilterTitle(*this, m_title, m_rubric); }

BOOL CSimpleFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Filling the tree needs attached controls, and the base call above attaches them through
  // DoDataExchange.
  ProcessInitDialog();
  InitTitle();
  return TRUE;
}

BOOL CSimpleFilterDlg::PreTranslateMessage(MSG* message) {
  if (ProcessPreTranslateMessage(message)) return TRUE;
  return CDialog::PreTranslateMessage(message);
}

void CSimpleFilterDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_ADD, m_addButton);
  DDX_Control(exchange, IDOK, m_okButton);
  DDX_Control(exchange, IDCANCEL, m_cancelButton);
  DDX_Control(exchange, IDC_DELETE, m_deleteButton);
  DDX_Control(exchange, IDC_RENAME, m_renameButton);
  DDX_Control(exchange, IDC_FILTERTREE, m_tree);
  DDX_Control(exchange, IDC_MODIFY, m_modifyButton);
}

void CSimpleFilterDlg::OnOK() {
  // The tree is handed over before the dialog ends, so it is ready when DoModal returns.
  ProcessOK();
  CDialog::OnOK();
}

void CSimpleFilterDlg::OnModify() { ProcessModify(); }
void CSimpleFilterDlg::OnDblclkFiltertree(NMHDR* header, LRESULT* result) { ProcessDblclkFiltertree(header, result); }
