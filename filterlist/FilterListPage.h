// CFilterListPage: the filter list as a page (template IDD_FILTERLISTPAGE) of the host's property
// sheet. Its check box IDC_USEFILTER tells whether a filter is to be used: checked exactly while a
// filter is selected, enabled while the list has items. Changes already written to the storage turn
// the sheet's Cancel into Close. After the sheet ends with OK, GetSelected() is the chosen filter,
// 0 for none. User-interface thread only.
#pragma once

#include "dictionary/RelationsArray.h"
#include "filterlist/FilterListDlgBase.h"
#include "platform/PropertySheet.h"

class ORVA_EXPORT CFilterListPage : public CPropertyPage, public CFilterListDlgBase {
  DECLARE_DYNCREATE(CFilterListPage)

 public:
  // Neither for-select nor keep-selected; the page is its own associated window. Dynamic
  // creation gives no rubric and no storage: the host sets them before the page is created.
  explicit CFilterListPage(DRubric* rubric = nullptr, CFilterStorage* storage = nullptr,
                           CRelationsArray* relations = gDefaultRelationsArray);

  // The list's and the buttons' keys first, then the page's.
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  // The framework's data exchange.
  void DoDataExchange(CDataExchange* exchange) override;
  // Starts with no filter chosen unless the host preselected one.
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void SetModified(BOOL changed = TRUE);

  // The handlers of the list and the buttons, each forwarding to the operation of
  // CFilterListDlgBase of the same name (On in place of Process).
  void OnItemchangedFilterlist(NMHDR* header, LRESULT* result);
  void OnDelete();
  void OnRename();
  void OnEndlabeleditFilterlist(NMHDR* header, LRESULT* result);
  void OnEdit();
  void OnNew();
  void OnDuplicate();
  void OnDblclkFilterlist(NMHDR* header, LRESULT* result);
  void OnInsertitemFilterlist(NMHDR* header, LRESULT* result);
  void OnDeleteallitemsFilterlist(NMHDR* header, LRESULT* result);
  void OnDeleteitemFilterlist(NMHDR* header, LRESULT* result);
  void OnUsefilter();
  void OnKeydownFilterlist(NMHDR* header, LRESULT* result);

  CButton m_useFilter;   // IDC_USEFILTER
  int m_changedSinceOK = 0;  // changes to the list since the last OK or Apply

 private:
  // The check box and the page's modified state after the selection changed: modified exactly
  // when the choice differs from the one last validated, or a filter was edited since.
  void FollowSelection();
  // After an edit, whatever opened it: Cancel becomes Close and the page is modified.
  void EditDone();
  // After a change other than an edit was written to the storage.
  void StorageChanged() { CancelToClose(); }

  DECLARE_MESSAGE_MAP()
};
