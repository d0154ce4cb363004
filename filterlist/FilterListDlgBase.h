// CFilterListDlgBase: the logic behind the list of a rubric's stored filters, shared by the
// modal dialog and the property page that derive from a window class and from it. It fills the
// list control from the storage and creates, edits, renames, duplicates and deletes filters,
// writing every change to the storage at once. Storage, rubric, relations and the associated
// window are the host's and are never deleted here. User-interface thread only.
#pragma once

#include "platform/Accelerator.h"
#include "platform/Button.h"
#include "platform/Dialog.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"

class CCondition;
namespace orva {
class MatchCounter;
}
class CFilterStorage;
class CRelationsArray;
class DRubric;

class ORVA_EXPORT CFilterListDlgBase {
 public:
  // Loads the image list and the accelerator table; use-dictionary-flags on, nothing selected.
  CFilterListDlgBase(DRubric* rubric, CFilterStorage* storage, CRelationsArray* relations, int forSelect,
                     int keepSelected, CWnd* associatedDialog);
  CFilterListDlgBase(const CFilterListDlgBase&) = delete;
  CFilterListDlgBase& operator=(const CFilterListDlgBase&) = delete;

  // Slots in their order. Each Process operation's BOOL is non-zero when it changed something
  // or, for OK, when the window may close.
  virtual ~CFilterListDlgBase();
  // Fills the list from the storage and selects the preselected filter (or, outside for-select
  // mode, the first one). Called once the controls are attached.
  virtual BOOL ProcessInitDialog();
  virtual void ProcessItemchangedFilterlist(NMLISTVIEW* change, LRESULT* result);
  // Asks string IDS_CONFIRMDELETEFILTER (Yes/No), then deletes the selected filter and selects its
  // successor.
  virtual BOOL ProcessDelete();
  // Begins editing the selected item's label; ProcessEndlabeleditFilterlist completes it.
  virtual void ProcessRename();
  // Renames the filter in the storage; an empty name goes to the storage (each storage has its
  // own rule for it) while the item keeps its old text.
  virtual BOOL ProcessEndlabeleditFilterlist(LVDISPINFO* info, LRESULT* result);
  // Locks, loads, edits, saves and unlocks the selected filter.
  virtual BOOL ProcessEdit();
  virtual BOOL ProcessNew();
  // Edits a copy of the selected filter (held locked meanwhile) and stores it as a new filter.
  virtual BOOL ProcessDuplicate();
  // Takes the selected item's identifier; in keep-selected mode also loads and prepares its
  // tree, and refuses (0) when it cannot be loaded.
  virtual BOOL ProcessOK();
  virtual BOOL ProcessCancel();
  // OK in for-select mode, Edit otherwise.
  virtual BOOL ProcessDblclkFilterlist(NMHDR* header, LRESULT* result);
  // Backspace and Delete delete the selected filter.
  virtual BOOL ProcessKeydownFilterlist(LVKEYDOWN* key, LRESULT* result);
  // Translates accelerator keys (F2 renames) into commands for the associated window.
  virtual BOOL ProcessPreTranslateMessage(MSG* message);
  virtual void InitButtons() {}

  // A setter of a mode or of the selection returns the previous value.
  int GetForSelect() const { return m_forSelect; }
  int SetForSelect(int forSelect);
  int GetKeepSelected() const { return m_keepSelected; }
  int SetKeepSelected(int keepSelected);
  CRelationsArray* GetRelationsArray() const { return m_relations; }
  void SetRelationsArray(CRelationsArray* relations) { m_relations = relations; }
  CFilterStorage* GetStorage() const { return m_storage; }
  void SetStorage(CFilterStorage* storage) { m_storage = storage; }
  DRubric* GetRubric() const { return m_rubric; }
  // Also takes the rubric's DDF name as the name under which its filters are stored.
  void SetRubric(DRubric* rubric);
  // The chosen filter's identifier, 0 for none: set by the host to preselect, read after OK.
  UINT GetSelected() const { return m_selected; }
  UINT SetSelected(UINT id);
  // In keep-selected mode after OK, the prepared tree of the chosen filter (still owned here).
  CCondition* GetSelectedCondition() const { return m_selectedCondition; }
  bool GetUseDicoFlags() const { return m_useDicoFlags; }
  void SetUseDicoFlags(bool useDicoFlags) { m_useDicoFlags = useDicoFlags; }
  void SetAssociatedDlg(CWnd* associatedDialog) { m_associatedDlg = associatedDialog; }
  // The host's match counter that the filter editors opened from the list show counts with
  // (null, the default: none); the host keeps it alive while the list runs.
  void SetMatchCounter(orva::MatchCounter* counter) { m_matchCounter = counter; }

 protected:
  // Position of the first selected item, -1 when none.
  int GetSelectedItem() const;
  // The filter identifier of an item; 0 for a negative position.
  UINT ItemToIndex(int item) const;
  UINT GetSelectedIndex() const { return ItemToIndex(GetSelectedItem()); }
  // Position of the first item with filter identifier `id`, -1 when none.
  int IndexToItem(UINT id) const;
  void SelectItem(int item);
  void UnselectItem(int item);
  // 0 for identifier 0 or when no item bears it; else selects that item and returns 1.
  int SelectItemByIndex(UINT id);
  // Rename, Edit, Delete and Duplicate are enabled exactly while an item is selected.
  void EnableFromSelection();

  // The stored tree (the caller's), or null. With `lock`, the filter is locked before it is
  // loaded, so the tree edited is the one stored while the lock is held; a failed load gives
  // the lock back.
  CCondition* LoadCondition(UINT id, int lock);
  // Locks filter `id` for a change; when the storage refuses, tells the user why (TellRefusal).
  int LockForChange(UINT id);
  // Tells the user why the storage refused its last operation: string IDS_FILTERHELD when
  // another user holds the filter, else `messageId` (a text with one %s; 0 for
  // IDS_STORAGEREFUSED) with the storage's reason; nothing when the storage gave none.
  void TellRefusal(UINT messageId = 0) const;
  // `id` 0 stores a new filter and receives its identifier.
  int SaveCondition(const CCondition* tree, UINT& id);
  void UnlockCondition(UINT id);
  // Runs the tree filter dialog on `tree`; on OK the edited tree replaces `tree` and the result
  // is 1, otherwise `tree` is unchanged and the result 0.
  int EditCondition(CCondition* tree, int isNew);
  // Edits `tree` as a new filter, stores it and appends its item; destroys `tree` in every case.
  int EditNew(CCondition* tree);
  // Attaches the buttons and the list that the dialog and the page share (their data exchange).
  void ExchangeListControls(CDataExchange* exchange);

  // The controls, attached by the window's data exchange.
  CButton m_renameButton;     // IDC_RENAME
  CButton m_newButton;        // IDC_NEW
  CButton m_editButton;       // IDC_EDIT
  CButton m_deleteButton;     // IDC_DELETE
  CButton m_duplicateButton;  // IDC_DUPLICATE
  CListCtrl m_filterList;     // IDC_FILTERLIST
  HACCEL m_accelerators = nullptr;
  CWnd* m_associatedDlg = nullptr;
  CImageList m_imageList;
  UINT m_selected = 0;
  CCondition* m_selectedCondition = nullptr;
  int m_keepSelected = 0;
  int m_forSelect = 0;
  CFilterStorage* m_storage = nullptr;
  CRelationsArray* m_relations = nullptr;
  DRubric* m_rubric = nullptr;
  CString m_rubricName;
  bool m_useDicoFlags = true;
  orva::MatchCounter* m_matchCounter = nullptr;
};
