// CFilterPage: the tree filter editor as a property page (template IDD_FILTERPAGE) of a host's sheet.
// Leaving the page (another tab, or the sheet's OK) saves the selected test and hands the tree
// over; activating it again takes the tree back; the sheet's Cancel takes it back for good, so
// that GetCondition() gives null and the page destroys its tree. A change the user makes to the
// fields or the tree marks the page modified, so that the sheet's Apply enables. Dynamically
// creatable as "CFilterPage". User-interface thread only.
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

  // As the tree editors' SetMatchCounter; the page also grows by the status label's height, so
  // that the sheet, sized from its pages, holds it. Set before the sheet is created.
  void SetMatchCounter(orva::MatchCounter* counter);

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
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()
  ORVA_FILTER_EDITOR_HANDLERS(CPropertyPage)

 private:
  // What a message tells of the user's doing: a change of a field, an action that may change
  // the tree (seen by comparing the tree's items before and after), or neither.
  enum class UserEdit { kNone, kField, kTree };
  UserEdit UserEditOf(UINT message, WPARAM wParam, LPARAM lParam) const;
  // The tree's items (hierarchy, texts, images) as one text, to compare.
  std::string TreeItems() const;
};
