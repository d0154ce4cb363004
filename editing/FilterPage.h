// CFilterPage: the tree filter editor as a property page (template IDD_FILTERPAGE) of a host's sheet.
// Leaving the page (another tab, or the sheet's OK) saves the selected test and hands the tree
// over; activating it again takes the tree back; the sheet's Cancel takes it back for good, so
// that GetCondition() gives null and the page destroys its tree. Dynamically creatable as
// "CFilterPage". User-interface thread only.
#pragma once

#include "editing/FilterDlgBase.h"
#include "editing/FilterEditorMessages.h"
#include "platform/PropertySheet.h"

class ORVA_EXPORT CFilterPage : public CPropertyPage, public CFilterDlgBase {
  DECLARE_DYNCREATE(CFilterPage)

 public:
  // A page on `condition` (null: a new filter) of `rubric`'s variables with the relations of
  // `relations`.
  explicit CFilterPage(DRubric* rubric = nullptr, CCondition* condition = nullptr,
                       CRelationsArray* relations = gDefaultRelationsArray);

  // Fills the tree from the filter; shows the page's state when it becomes the active one.
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Refuses to be left while the selected test cannot be saved.
  BOOL OnKillActive() override;
  void OnReset() override;
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  // The framework's data exchange.
  void DoDataExchange(CDataExchange* exchange) override;

  DECLARE_MESSAGE_MAP()
  ORVA_FILTER_EDITOR_HANDLERS(CPropertyPage)
};
