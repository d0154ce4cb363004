// The filter list page: its handlers forward to the controller, keep the use-filter check box
// and the page's modified state in step with the selection, and relabel Cancel once the storage
// has changed.
#include "filterlist/FilterListPage.h"

#include "resources/ResourceIds.h"

// Where an event changes filters, the handler runs the shared Process operation first and uses its
// result to tell whether anything was written. StorageChanged or EditDone then adjusts the sheet,
// and FollowSelection compares the list with m_selected, the choice last validated or preset by
// the host. m_changedSinceOK remembers an edit until OK or Cancel, because the selection alone
// cannot show it.
IMPLEMENT_DYNCREATE(CFilterListPage, CPropertyPage)

CFilterListPage::CFilterListPage(DRubric* rubric, CFilterStorage* storage, CRelationsArray* relations)
    : CPropertyPage(IDD_FILTERLISTPAGE), CFilterListDlgBase(rubric, storage, relations, 0, 0, this) {}

// The list sends its notifications for changes made by code too, so SelectItem, UnselectItem and
// the filling of the list reach the check box without further calls.
BEGIN_MESSAGE_MAP(CFilterListPage, CPropertyPage)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_FILTERLIST, &CFilterListPage::OnItemchangedFilterlist)
  ON_BN_CLICKED(IDC_DELETE, &CFilterListPage::OnDelete)
  ON_BN_CLICKED(IDC_RENAME, &CFilterListPage::OnRename)
  ON_NOTIFY(LVN_ENDLABELEDIT, IDC_FILTERLIST, &CFilterListPage::OnEndlabeleditFilterlist)
  ON_BN_CLICKED(IDC_EDIT, &CFilterListPage::OnEdit)
  ON_BN_CLICKED(IDC_NEW, &CFilterListPage::OnNew)
  ON_BN_CLICKED(IDC_DUPLICATE, &CFilterListPage::OnDuplicate)
  ON_NOTIFY(NM_DBLCLK, IDC_FILTERLIST, &CFilterListPage::OnDblclkFilterlist)
  ON_NOTIFY(LVN_INSERTITEM, IDC_FILTERLIST, &CFilterListPage::OnInsertitemFilterlist)
  ON_NOTIFY(LVN_DELETEALLITEMS, IDC_FILTERLIST, &CFilterListPage::OnDeleteallitemsFilterlist)
  ON_NOTIFY(LVN_DELETEITEM, IDC_FILTERLIST, &CFilterListPage::OnDeleteitemFilterlist)
  ON_BN_CLICKED(IDC_USEFILTER, &CFilterListPage::OnUsefilter)
  ON_NOTIFY(LVN_KEYDOWN, IDC_FILTERLIST, &CFilterListPage::OnKeydownFilterlist)
END_MESSAGE_MAP()

BOOL CFilterListPage::PreTranslateMessage(MSG* message) {
  // The accelerators come first; a message they consume is not passed on to the page's own key
  // handling.
  return ProcessPreTranslateMessage(message) || CPropertyPage::PreTranslateMessage(message);
}

void CFilterListPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  ExchangeListControls(exchange);
  // Inserting items already uses m_useFilter, so it must be attached before ProcessInitDialog
  // fills the list.
  DDX_Control(exchange, IDC_USEFILTER, m_useFilter);
}

BOOL CFilterListPage::OnInitDialog() {
  // Cleared first: a page made again after an edit must not start modified.
  m_changedSinceOK = 0;
  CPropertyPage::OnInitDialog();
  ProcessInitDialog();
  // ProcessInitDialog may have selected the first item; with nothing preselected that selection is
  // taken back, so the page opens unmodified.
  if (m_selected == 0) UnselectItem(GetSelectedItem());
  else SelectItemByIndex(m_selected);
  return TRUE;
}

void CFilterListPage::OnOK() {
  ProcessOK();
  CPropertyPage::OnOK();
  m_changedSinceOK = 0;
}

void CFilterListPage::OnCancel() {
  ProcessCancel();
  CPropertyPage::OnCancel();
  m_changedSinceOK = 0;
}

// The qualified name is needed: an unqualified call would find this function again and recurse
// without end.
void CFilterListPage::SetModified(BOOL changed) { CPropertyPage::SetModified(changed); }

void CFilterListPage::FollowSelection() {
  const int item = GetSelectedItem();
  m_useFilter.SetCheck(item >= 0 ? BST_CHECKED : BST_UNCHECKED);
  // With m_selected 7, selecting filter 9 or no item marks the page modified; going back to 7
  // clears the mark unless m_changedSinceOK is set.
  if ((item < 0) != (m_selected == 0)) SetModified(TRUE);
  else SetModified(m_changedSinceOK || ItemToIndex(item) != m_selected);
}

void CFilterListPage::EditDone() {
  CancelToClose();
  SetModified(TRUE);
  // Without this flag the next FollowSelection could clear the modified mark, since an edit leaves
  // the filter's identifier as it was.
  m_changedSinceOK = 1;
}

void CFilterListPage::OnItemchangedFilterlist(NMHDR* header, LRESULT* result) {
  ProcessItemchangedFilterlist(reinterpret_cast<NMLISTVIEW*>(header), result);
  FollowSelection();
}

void CFilterListPage::OnDelete() {
  if (!ProcessDelete()) return;
  StorageChanged();
  // Deleting the selected item changes no item's state: the box follows from here.
  FollowSelection();
}

// This only opens the label for editing; a new name is written, and Cancel relabelled, in
// OnEndlabeleditFilterlist.
void CFilterListPage::OnRename() { ProcessRename(); }

void CFilterListPage::OnEndlabeleditFilterlist(NMHDR* header, LRESULT* result) {
  if (ProcessEndlabeleditFilterlist(reinterpret_cast<LVDISPINFO*>(header), result)) StorageChanged();
}

void CFilterListPage::OnEdit() {
  if (ProcessEdit()) EditDone();
}

void CFilterListPage::OnNew() {
  if (ProcessNew()) StorageChanged();
}

void CFilterListPage::OnDuplicate() {
  if (ProcessDuplicate()) StorageChanged();
}

void CFilterListPage::OnDblclkFilterlist(NMHDR* header, LRESULT* result) {
  // In for-select mode the double click only chooses; nothing was written.
  if (ProcessDblclkFilterlist(header, result) && !m_forSelect) EditDone();
}

void CFilterListPage::OnInsertitemFilterlist(NMHDR*, LRESULT* result) {
  *result = 0;
  m_useFilter.EnableWindow(TRUE);
}

// The result 0 lets the list go on to send a delete notification for each item.
void CFilterListPage::OnDeleteallitemsFilterlist(NMHDR*, LRESULT* result) {
  *result = 0;
  m_useFilter.EnableWindow(FALSE);
}

// A count of 2 leaves one item, so the box stays enabled; a count of 1 leaves an empty list and
// disables it.
void CFilterListPage::OnDeleteitemFilterlist(NMHDR*, LRESULT* result) {
  *result = 0;
  // The item being deleted is still in the list.
  m_useFilter.EnableWindow(m_filterList.GetItemCount() >= 2);
}

void CFilterListPage::OnUsefilter() {
  // The box is not set here: the change of selection brings an item-changed notification, and
  // FollowSelection sets it from there.
  if (m_useFilter.GetCheck() == BST_UNCHECKED) SelectItem(m_filterList.GetTopIndex());
  else UnselectItem(GetSelectedItem());
}

void CFilterListPage::OnKeydownFilterlist(NMHDR* header, LRESULT* result) {
  if (!ProcessKeydownFilterlist(reinterpret_cast<LVKEYDOWN*>(header), result)) return;
  StorageChanged();
  FollowSelection();
}
