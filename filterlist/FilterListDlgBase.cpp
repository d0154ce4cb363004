// The filter list controller: the list control filled from the storage, and the operations
// that the dialog and the page route their notifications to.
#include "filterlist/FilterListDlgBase.h"

#include <memory>
#include <utility>

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "editing/FilterDlg.h"
#include "editing/NewCondition.h"
#include "platform/Encoding.h"
#include "platform/ModalLoop.h"
#include "platform/Resources.h"
#include "relations/LibraryStrings.h"
#include "resources/ConditionImages.h"
#include "resources/ResourceIds.h"
#include "storage/FilterStorage.h"

namespace {

// In pixels, the unit that InsertColumn takes.
constexpr int kListColumnWidth = 250;

}  // namespace

CFilterListDlgBase::CFilterListDlgBase(DRubric* rubric, CFilterStorage* storage, CRelationsArray* relations,
                                       int forSelect, int keepSelected, CWnd* associatedDialog)
    : m_associatedDlg(associatedDialog) {
  SetRelationsArray(relations);
  SetStorage(storage);
  SetRubric(rubric);
  SetForSelect(forSelect);
  SetKeepSelected(keepSelected);
  m_imageList.Attach(orva::LoadConditionImages());
  m_accelerators = orva::LoadFilterAccelerators();
}

// The tree that the last successful ProcessOK prepared dies here, so a pointer taken from
// GetSelectedCondition must not outlive this object.
CFilterListDlgBase::~CFilterListDlgBase() { delete m_selectedCondition; }

int CFilterListDlgBase::SetForSelect(int forSelect) { return std::exchange(m_forSelect, forSelect); }
int CFilterListDlgBase::SetKeepSelected(int keepSelected) { return std::exchange(m_keepSelected, keepSelected); }
UINT CFilterListDlgBase::SetSelected(UINT id) { return std::exchange(m_selected, id); }

// The name is taken once, at this call; the storage operations use that copy and never ask the
// rubric again. Without a rubric it is empty.
void CFilterListDlgBase::SetRubric(DRubric* rubric) {
  m_rubric = rubric;
  m_rubricName = rubric ? rubric->GetDDFName() : CString();
}

// ---- Items and selection -------------------------------------------------------------------

int CFilterListDlgBase::GetSelectedItem() const {
  const int count = m_filterList.GetItemCount();
  for (int item = 0; item < count; ++item)
    if (m_filterList.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) return item;
  return -1;
}

// Position -1 from GetSelectedItem becomes 0, so one test of the identifier covers both "nothing
// selected" and "item without identifier". The identifier travels as item data, so it stays right
// when deletions shift the positions.
UINT CFilterListDlgBase::ItemToIndex(int item) const { return item < 0 ? 0 : UINT(m_filterList.GetItemData(item)); }

int CFilterListDlgBase::IndexToItem(UINT id) const {
  const int count = m_filterList.GetItemCount();
  for (int item = 0; item < count; ++item)
    if (ItemToIndex(item) == id) return item;
  return -1;
}

void CFilterListDlgBase::SelectItem(int item) {
  // The mask limits the change to the selected bit; the item's focus and other states stay as they
  // are.
  m_filterList.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  m_filterList.EnsureVisible(item, FALSE);
}

void CFilterListDlgBase::UnselectItem(int item) { m_filterList.SetItemState(item, 0, LVIS_SELECTED); }

int CFilterListDlgBase::SelectItemByIndex(UINT id) {
  // Identifier 0 means "none" and must not be searched for.
  const int item = id ? IndexToItem(id) : -1;
  if (item < 0) return 0;
  SelectItem(item);
  return 1;
}

void CFilterListDlgBase::EnableFromSelection() {
  const BOOL selected = GetSelectedItem() >= 0;
  // New is left out because it needs no selection.
  for (CButton* button : {&m_renameButton, &m_editButton, &m_deleteButton, &m_duplicateButton})
    button->EnableWindow(selected);
}

// ---- Storage -------------------------------------------------------------------------------

void CFilterListDlgBase::TellRefusal(UINT messageId) const {
  if (!m_storage) return;
  // A held filter has a text of its own, so it is told apart before the storage's general reason
  // is looked at.
  if (m_storage->LastRefusedForLock()) {
    AfxMessageBox(IDS_FILTERHELD, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const orva::Result& why = m_storage->LastResult();
  // A storage that gives no reason leads to no message box; the caller's return value is then the
  // only sign of failure.
  if (why.ok || why.message.empty()) return;
  CString text;
  text.Format(orva::LibraryString(messageId ? messageId : IDS_STORAGEREFUSED), orva::Utf8ToAnsi(why.message).c_str());
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// After 1 the caller holds the lock and must give it back on every path. Without a storage the
// result is 0, which is why callers that got 1 use m_storage without testing it.
int CFilterListDlgBase::LockForChange(UINT id) {
  if (m_storage && m_storage->LockFilter(id)) return 1;
  TellRefusal();
  return 0;
}

CCondition* CFilterListDlgBase::LoadCondition(UINT id, int lock) {
  if (!m_storage || (lock && !LockForChange(id))) return nullptr;
  // The load works on a copy, so `id` still names the locked filter when a failed load has to
  // unlock it.
  UINT loadedId = id;
  CCondition* tree = m_storage->LoadFilter(m_rubricName, loadedId, nullptr, gDefaultRelationsArray);
  if (!tree && lock) m_storage->UnlockFilter(id);
  return tree;
}

int CFilterListDlgBase::SaveCondition(const CCondition* tree, UINT& id) {
  return m_storage ? m_storage->SaveFilter(m_rubricName, id, tree) : 0;
}

void CFilterListDlgBase::UnlockCondition(UINT id) {
  if (m_storage) m_storage->UnlockFilter(id);
}

// ---- Editing -------------------------------------------------------------------------------

int CFilterListDlgBase::EditCondition(CCondition* tree, int isNew) {
  CFilterDlg editor(m_rubric, tree, m_relations, m_associatedDlg);
  editor.SetTitle(orva::LibraryString(isNew ? IDS_NEWFILTER : IDS_MODIFYFILTER));
  editor.SetUseDicoFlags(m_useDicoFlags);
  editor.SetMatchCounter(m_matchCounter);
  if (editor.DoModal() != IDOK) return 0;
  // The tree taken from the editor is freed here after its content has been copied into `tree`.
  // Callers can therefore keep their own pointer across the edit.
  const std::unique_ptr<CCondition> edited(editor.GetCondition());
  if (!edited) return 0;
  *tree = *edited;
  return 1;
}

int CFilterListDlgBase::EditNew(CCondition* tree) {
  // Ownership is taken before anything can fail, so cancel, refusal and success all free the tree.
  const std::unique_ptr<CCondition> owned(tree);
  if (!EditCondition(owned.get(), 1)) return 0;
  // 0 asks the storage for a new filter; the identifier it writes back becomes the item's data
  // below.
  UINT id = 0;
  if (!SaveCondition(owned.get(), id)) {
    TellRefusal();
    return 0;
  }
  const int item = m_filterList.InsertItem(m_filterList.GetItemCount(), owned->GetName(), orva::kFilterImage);
  if (item < 0) return 0;
  m_filterList.SetItemData(item, id);
  SelectItem(item);
  return 1;
}

void CFilterListDlgBase::ExchangeListControls(CDataExchange* exchange) {
  DDX_Control(exchange, IDC_RENAME, m_renameButton);
  DDX_Control(exchange, IDC_NEW, m_newButton);
  DDX_Control(exchange, IDC_EDIT, m_editButton);
  DDX_Control(exchange, IDC_DELETE, m_deleteButton);
  DDX_Control(exchange, IDC_DUPLICATE, m_duplicateButton);
  DDX_Control(exchange, IDC_FILTERLIST, m_filterList);
}

// ---- Operations ----------------------------------------------------------------------------

BOOL CFilterListDlgBase::ProcessInitDialog() {
  InitButtons();
  m_filterList.SetImageList(&m_imageList, LVSIL_SMALL);
  CString heading;
  heading.LoadString(IDS_FILTERLISTCOLUMN);
  m_filterList.InsertColumn(0, heading, LVCFMT_LEFT, kListColumnWidth);
  int inserted = 0;
  CString name;
  UINT id = 0;
  // `index` counts the storage's entries and `inserted` the items, and the two part once an entry
  // is skipped. Identifiers 7, 0, 9 are read at indexes 0, 1, 2 but give items 0 and 1.
  for (int index = 0; m_storage && m_storage->EnumFilters(index, m_rubricName, name, id); ++index) {
    // An entry without identifier could be neither edited nor chosen: it gets no item.
    if (id == 0) continue;
    const int item = m_filterList.InsertItem(inserted, name, orva::kFilterImage);
    if (item < 0) break;
    m_filterList.SetItemData(item, id);
    ++inserted;
  }
  // The middle call selects as a side effect, so the order matters: first the preselected filter,
  // then item 0 as a fallback. In for-select mode there is no fallback, so the user has to choose
  // deliberately.
  if (inserted && !SelectItemByIndex(m_selected) && !m_forSelect) SelectItem(0);
  if (m_storage && !m_storage->IsOpened()) TellRefusal(IDS_STORAGEUNREADABLE);
  return TRUE;
}

void CFilterListDlgBase::ProcessItemchangedFilterlist(NMLISTVIEW*, LRESULT* result) {
  *result = 0;
  EnableFromSelection();
}

BOOL CFilterListDlgBase::ProcessDelete() {
  const int item = GetSelectedItem();
  const UINT id = ItemToIndex(item);
  // The lock is taken before the question, so no other user can take the filter while the box is
  // open.
  if (!id || !LockForChange(id)) return FALSE;
  const bool confirmed = AfxMessageBox(IDS_CONFIRMDELETEFILTER, MB_YESNO | MB_ICONQUESTION) == IDYES;
  const bool deleted = confirmed && m_storage->DeleteFilter(m_rubricName, id);
  // The reason is read before the unlock, while the deletion is still the storage's last
  // operation.
  if (confirmed && !deleted) TellRefusal();
  // Reached whether the user declined, the storage refused or the filter was deleted.
  m_storage->UnlockFilter(id);
  if (!deleted) return FALSE;
  m_filterList.DeleteItem(item);
  // The successor has moved up into the freed position: of items 0, 1, 2, deleting 1 selects the
  // former 2. Deleting 2 leaves a count of 2, so nothing is selected.
  if (item < m_filterList.GetItemCount()) SelectItem(item);
  // Deleting the selected item changes no item's state, so nothing else tells the buttons.
  EnableFromSelection();
  return TRUE;
}

void CFilterListDlgBase::ProcessRename() {
  const int item = GetSelectedItem();
  if (item < 0) return;
  // A filter that another user holds is refused before its name is edited.
  const UINT id = ItemToIndex(item);
  if (!id || !LockForChange(id)) return;
  // The lock was only a test. It is not kept while the user types; ProcessEndlabeleditFilterlist
  // takes it again for the renaming itself.
  m_storage->UnlockFilter(id);
  // A list view edits a label only while it has the keyboard focus.
  m_filterList.SetFocus();
  m_filterList.EditLabel(item);
}

BOOL CFilterListDlgBase::ProcessEndlabeleditFilterlist(LVDISPINFO* info, LRESULT* result) {
  *result = 0;
  const LPSTR text = info->item.pszText;
  const int item = info->item.iItem;
  // The list view passes a null text when the user cancelled the label edit.
  if (!text || item < 0) return FALSE;
  const UINT id = ItemToIndex(item);
  if (!id || !LockForChange(id)) return FALSE;
  const int renamed = m_storage->RenameFilter(m_rubricName, id, text);
  if (!renamed) TellRefusal();
  m_storage->UnlockFilter(id);
  if (!renamed) return FALSE;
  // The zero result makes the control drop the typed text, so the item shows the new name only
  // because it is set here, after the storage accepted it.
  if (*text) m_filterList.SetItemText(item, 0, text);
  return TRUE;
}

BOOL CFilterListDlgBase::ProcessEdit() {
  const int item = GetSelectedItem();
  UINT id = ItemToIndex(item);
  if (!id) return FALSE;
  // From here the filter is locked, and each later return has to unlock it.
  const std::unique_ptr<CCondition> tree(LoadCondition(id, 1));
  if (!tree) return FALSE;
  if (!EditCondition(tree.get(), 0)) {
    UnlockCondition(id);
    return FALSE;
  }
  const int saved = SaveCondition(tree.get(), id);
  if (!saved) TellRefusal();
  UnlockCondition(id);
  // The editor may have changed the name as well, so the item's text is renewed.
  if (saved) m_filterList.SetItemText(item, 0, tree->GetName());
  SelectItem(item);
  return saved;
}

// A new filter starts from the editors' own new condition: a default one would be stored nameless.
// A storage that could not be read takes none, for the reason it gave.
BOOL CFilterListDlgBase::ProcessNew() {
  if (m_storage && !m_storage->IsOpened()) {
    TellRefusal(IDS_STORAGEUNREADABLE);
    return FALSE;
  }
  return EditNew(orva::NewEditorCondition());
}

BOOL CFilterListDlgBase::ProcessDuplicate() {
  const UINT id = GetSelectedIndex();
  if (!id) return FALSE;
  const std::unique_ptr<CCondition> source(LoadCondition(id, 1));
  if (!source) return FALSE;
  // EditNew destroys the copy, while `source` stays owned here. The lock on the source is released
  // whether or not the copy was stored.
  const int result = EditNew(new CCondition(*source));
  UnlockCondition(id);
  return result;
}

BOOL CFilterListDlgBase::ProcessOK() {
  // Cleared first, so that an OK that fails or chooses nothing cannot leave the tree of an earlier
  // choice behind.
  delete std::exchange(m_selectedCondition, nullptr);
  m_selected = GetSelectedIndex();
  // Closing with nothing selected is allowed; the host then reads identifier 0.
  if (!m_keepSelected || !m_selected) return TRUE;
  // The tree is only read, never saved back, so no lock is asked for.
  CCondition* tree = LoadCondition(m_selected, 0);
  if (!tree) return FALSE;
  tree->PreProcess(m_rubric, m_relations);
  m_selectedCondition = tree;
  return TRUE;
}

BOOL CFilterListDlgBase::ProcessCancel() {
  m_selected = 0;
  return TRUE;
}

BOOL CFilterListDlgBase::ProcessDblclkFilterlist(NMHDR*, LRESULT* result) {
  *result = 0;
  return m_forSelect ? ProcessOK() : ProcessEdit();
}

BOOL CFilterListDlgBase::ProcessKeydownFilterlist(LVKEYDOWN* key, LRESULT* result) {
  *result = 0;
  return key->wVKey == VK_BACK || key->wVKey == VK_DELETE ? ProcessDelete() : FALSE;
}

BOOL CFilterListDlgBase::ProcessPreTranslateMessage(MSG* message) {
  if (!m_accelerators || !m_associatedDlg) return FALSE;
  // The key arrives at the associated window as a command message, so it runs the same handler as
  // the button with that identifier.
  return TranslateAccelerator(m_associatedDlg->GetSafeHwnd(), m_accelerators, message);
}
