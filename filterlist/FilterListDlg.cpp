// The filter list dialog: its handlers forward to the controller and turn the results into the
// end of the dialog.
#include "filterlist/FilterListDlg.h"

#include "dictionary/Rubric.h"
#include "platform/TextSubstitution.h"
#include "resources/ResourceIds.h"

// Connects the list dialog's window to the controller that works on the stored filters.
// Notifications are cast to the structure their code implies and passed on, while button clicks go
// straight to the controller. The controller's answers decide whether OK or a double click ends
// the dialog. The for-select mode changes both the buttons and the effect of a double click.
CFilterListDlg::CFilterListDlg(DRubric* rubric, CFilterStorage* storage, CRelationsArray* relations, int forSelect,
                               int keepSelected, CWnd* parent)
    : CDialog(IDD_FILTERLIST, parent), CFilterListDlgBase(rubric, storage, relations, forSelect, keepSelected, this) {}

BEGIN_MESSAGE_MAP(CFilterListDlg, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_FILTERLIST, &CFilterListDlg::OnItemchangedFilterlist)
  ON_BN_CLICKED(IDC_DELETE, &CFilterListDlg::OnDelete)
  ON_BN_CLICKED(IDC_RENAME, &CFilterListDlg::OnRename)
  ON_NOTIFY(LVN_ENDLABELEDIT, IDC_FILTERLIST, &CFilterListDlg::OnEndlabeleditFilterlist)
  ON_BN_CLICKED(IDC_EDIT, &CFilterListDlg::OnEdit)
  ON_BN_CLICKED(IDC_NEW, &CFilterListDlg::OnNew)
  ON_BN_CLICKED(IDC_DUPLICATE, &CFilterListDlg::OnDuplicate)
  ON_NOTIFY(NM_DBLCLK, IDC_FILTERLIST, &CFilterListDlg::OnDblclkFilterlist)
  ON_NOTIFY(LVN_KEYDOWN, IDC_FILTERLIST, &CFilterListDlg::OnKeydownFilterlist)
END_MESSAGE_MAP()

INT_PTR CFilterListDlg::DoModal() { return CDialog::DoModal(); }

BOOL CFilterListDlg::PreTranslateMessage(MSG* message) {
  // A message the controller handles stops here, so the dialog's own key handling does not see it.
  return ProcessPreTranslateMessage(message) || CDialog::PreTranslateMessage(message);
}

void CFilterListDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  ExchangeListControls(exchange);
  DDX_Control(exchange, IDCANCEL, m_cancelButton);
  DDX_Control(exchange, IDOK, m_okButton);
}

BOOL CFilterListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Needs the list and buttons already attached, which the base call does through DoDataExchange.
  ProcessInitDialog();
  InitTitle();
  return TRUE;
}

void CFilterListDlg::OnOK() {
  // A zero result from ProcessOK keeps the dialog open.
  if (ProcessOK()) CDialog::OnOK();
}

void CFilterListDlg::OnCancel() {
  // The controller acts while the window still exists; unlike ProcessOK, it cannot keep the dialog
  // open.
  ProcessCancel();
  CDialog::OnCancel();
}

void CFilterListDlg::InitTitle() {
  // A title that was set wins over the rubric's header; with neither, the template's caption
  // remains.
  if (!m_title.IsEmpty()) {
    SetWindowText(m_title);
    return;
  }
  if (m_rubric) SetWindowText(LoadStringWith(IDS_FILTERLISTTITLE, m_rubric->GetHeader()));
}

void CFilterListDlg::InitButtons() {
  CString label;
  label.LoadString(m_forSelect ? IDS_OKBUTTON : IDS_CLOSEBUTTON);
  // Outside for-select mode a single button remains, labelled with the close text. It is still the
  // OK button, so closing with it goes through ProcessOK.
  m_cancelButton.ShowWindow(m_forSelect ? SW_SHOW : SW_HIDE);
  m_okButton.SetWindowText(label);
}

void CFilterListDlg::OnItemchangedFilterlist(NMHDR* header, LRESULT* result) {
  // The cast holds because LVN_ITEMCHANGED sends an NMLISTVIEW, which begins with the NMHDR.
  ProcessItemchangedFilterlist(reinterpret_cast<NMLISTVIEW*>(header), result);
}

void CFilterListDlg::OnDelete() { ProcessDelete(); }
void CFilterListDlg::OnRename() { ProcessRename(); }

void CFilterListDlg::OnEndlabeleditFilterlist(NMHDR* header, LRESULT* result) {
  ProcessEndlabeleditFilterlist(reinterpret_cast<LVDISPINFO*>(header), result);
}

void CFilterListDlg::OnEdit() { ProcessEdit(); }
void CFilterListDlg::OnNew() { ProcessNew(); }
void CFilterListDlg::OnDuplicate() { ProcessDuplicate(); }

// Outside for-select mode a double click leaves the list open, whatever the controller returns.
void CFilterListDlg::OnDblclkFilterlist(NMHDR* header, LRESULT* result) {
  // ProcessDblclkFilterlist has run ProcessOK already in for-select mode.
  if (ProcessDblclkFilterlist(header, result) && m_forSelect) CDialog::OnOK();
}

void CFilterListDlg::OnKeydownFilterlist(NMHDR* header, LRESULT* result) {
  ProcessKeydownFilterlist(reinterpret_cast<LVKEYDOWN*>(header), result);
}
