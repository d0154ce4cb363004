// The simple filter dialog: its fifteen message-map entries, data exchange, caption and OK.
#include "editing/SimpleFilterDlg.h"

#include "editing/FilterTitle.h"
#include "resources/ResourceIds.h"

CSimpleFilterDlg::CSimpleFilterDlg(DRubric* rubric, CCondition* condition, CRelationsArray* relations, CWnd* parent)
    : CDialog(IDD_SIMPLEFILTER, parent), CSimpleFilterDlgBase(rubric, condition, relations, this) {}

BEGIN_MESSAGE_MAP(CSimpleFilterDlg, CDialog)
  ON_NOTIFY(TVN_SELCHANGED, IDC_FILTERTREE, &CSimpleFilterDlg::OnSelchangedFiltertree)
  ON_BN_CLICKED(IDC_RENAME, &CSimpleFilterDlg::OnRename)
  ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_FILTERTREE, &CSimpleFilterDlg::OnBeginlabeleditFiltertree)
  ON_NOTIFY(TVN_ENDLABELEDIT, IDC_FILTERTREE, &CSimpleFilterDlg::OnEndlabeleditFiltertree)
  ON_BN_CLICKED(IDC_DELETE, &CSimpleFilterDlg::OnDelete)
  ON_BN_CLICKED(IDC_ADD, &CSimpleFilterDlg::OnAdd)
  ON_WM_PARENTNOTIFY()
  ON_NOTIFY(NM_CLICK, IDC_FILTERTREE, &CSimpleFilterDlg::OnClickFiltertree)
  ON_NOTIFY(TVN_KEYDOWN, IDC_FILTERTREE, &CSimpleFilterDlg::OnKeydownFiltertree)
  ON_NOTIFY(TVN_BEGINDRAG, IDC_FILTERTREE, &CSimpleFilterDlg::OnBegindragFiltertree)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_BN_CLICKED(IDC_MODIFY, &CSimpleFilterDlg::OnModify)
  ON_NOTIFY(NM_DBLCLK, IDC_FILTERTREE, &CSimpleFilterDlg::OnDblclkFiltertree)
  ON_COMMAND(IDC_CHANGECONJ, &CSimpleFilterDlg::OnChangeconj)
END_MESSAGE_MAP()

void CSimpleFilterDlg::InitTitle() { orva::InitFilterTitle(*this, m_title, m_rubric); }

BOOL CSimpleFilterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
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
  ProcessOK();
  CDialog::OnOK();
}

void CSimpleFilterDlg::OnSelchangedFiltertree(NMHDR* header, LRESULT* result) {
  ProcessSelchangedFiltertree(reinterpret_cast<NMTREEVIEW*>(header), result);
}
void CSimpleFilterDlg::OnRename() { ProcessRename(); }
void CSimpleFilterDlg::OnBeginlabeleditFiltertree(NMHDR* header, LRESULT* result) {
  ProcessBeginlabeleditFiltertree(reinterpret_cast<TVDISPINFO*>(header), result);
}
void CSimpleFilterDlg::OnEndlabeleditFiltertree(NMHDR* header, LRESULT* result) {
  ProcessEndlabeleditFiltertree(reinterpret_cast<TVDISPINFO*>(header), result);
}
void CSimpleFilterDlg::OnDelete() { ProcessDelete(); }
void CSimpleFilterDlg::OnAdd() { ProcessAdd(); }
void CSimpleFilterDlg::OnParentNotify(UINT message, LPARAM data) {
  ProcessParentNotify(message, data);
  CDialog::OnParentNotify(message, data);
}
void CSimpleFilterDlg::OnClickFiltertree(NMHDR* header, LRESULT* result) { ProcessClickFiltertree(header, result); }
void CSimpleFilterDlg::OnKeydownFiltertree(NMHDR* header, LRESULT* result) {
  ProcessKeydownFiltertree(reinterpret_cast<TVKEYDOWN*>(header), result);
}
void CSimpleFilterDlg::OnBegindragFiltertree(NMHDR* header, LRESULT* result) {
  ProcessBegindragFiltertree(reinterpret_cast<NMTREEVIEW*>(header), result);
}
void CSimpleFilterDlg::OnMouseMove(UINT flags, CPoint point) {
  ProcessMouseMove(flags, point);
  CDialog::OnMouseMove(flags, point);
}
void CSimpleFilterDlg::OnLButtonUp(UINT flags, CPoint point) {
  ProcessLButtonUp(flags, point);
  CDialog::OnLButtonUp(flags, point);
}
void CSimpleFilterDlg::OnModify() { ProcessModify(); }
void CSimpleFilterDlg::OnDblclkFiltertree(NMHDR* header, LRESULT* result) { ProcessDblclkFiltertree(header, result); }
void CSimpleFilterDlg::OnChangeconj() { ProcessChangeconj(); }
