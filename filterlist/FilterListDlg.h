// CFilterListDlg: the modal dialog (template IDD_FILTERLIST) in which a user manages the filters of a
// rubric or chooses one. Outside for-select mode it has a single closing button ("Fermer")
// that acts as OK; in for-select mode OK and Cancel, and a double click chooses. After DoModal
// the host reads GetSelected(). User-interface thread only.
#pragma once

#include "filterlist/FilterListDlgBase.h"
#include "platform/Dialog.h"

class ORVA_EXPORT CFilterListDlg : public CDialog, public CFilterListDlgBase {
 public:
  // The dialog is its own associated window; `parent` may be null.
  CFilterListDlg(DRubric* rubric, CFilterStorage* storage, CRelationsArray* relations, int forSelect,
                 int keepSelected, CWnd* parent = nullptr);

  // IDOK or IDCANCEL.
  INT_PTR DoModal() override;
  BOOL PreTranslateMessage(MSG* message) override;

  // The caption to show instead of the rubric's; empty after construction.
  CString& GetTitle() { return m_title; }
  void GetTitle(CString& title) const { title = m_title; }
  void SetTitle(const CString& title) { m_title = title; }

 protected:
  // The framework's data exchange; the list filled from the storage as the dialog opens.
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  // Ends with OK only when the controller lets the window close.
  void OnOK() override;
  void OnCancel() override;
  // The title when set, else string IDS_FILTERLISTTITLE with the rubric's header; else the
  // template's caption.
  virtual void InitTitle();
  // Cancel shown and OK labelled IDS_OKBUTTON in for-select mode; else Cancel hidden and OK
  // IDS_CLOSEBUTTON.
  void InitButtons() override;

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
  void OnKeydownFilterlist(NMHDR* header, LRESULT* result);

  CButton m_cancelButton;  // 2
  CButton m_okButton;      // 1
  CString m_title;         // the caption SetTitle gave

  DECLARE_MESSAGE_MAP()
};
