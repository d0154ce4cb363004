// CFilterPage: the tree filter editor as a property page (template IDD_FILTERPAGE) of a host's sheet.
// Leaving the page (another tab, or the sheet's OK) saves the selected test and hands the tree
// over; activating it again takes the tree back; the sheet's Cancel takes it back for good, so
// that GetCondition() gives null and the page destroys its tree. Dynamically creatable as
// "CFilterPage". User-interface thread only.
#pragma once

#include "editing/FilterDlgBase.h"
#include "editing/FilterEditorMessages_p.h"
#include "platform/PropertySheet.h"

class ORVA_EXPORT CFilterPage : public CPropertyPage, public CFilterDlgBase {
  DECLARE_DYNCREATE(CFilterPage)

 public:
  explicit CFilterPage(DRubric* rubric = nullptr, CCondition* condition = nullptr,
                       CRelationsArray* relations = gDefaultRelationsArray);

  // As the tree editors' SetMatchCounter; the page also grows by the status label's height, so
  // that the sheet, sized from its pages, holds it. Set before the sheet is created.
  void SetMatchCounter(orva::MatchCounter* counter);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Refuses to be left while the selected test cannot be saved.
  BOOL OnKillActive() override;
  void OnReset() override;
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;

  DECLARE_MESSAGE_MAP()
  ORVA_FILTER_EDITOR_HANDLERS(CPropertyPage)
};
