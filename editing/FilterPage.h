// CFilterPage: the tree filter editor as a property page (template IDD_FILTERPAGE) of a host's sheet.
// Leaving the page (another tab, or the sheet's OK) saves the selected test and hands the tree
// over; activating it again takes the tree back; the sheet's Cancel takes it back for good, so
// that GetCondition() gives null and the page destroys its tree. A change the user makes to the
// fields or the tree marks the page modified, so that the sheet's Apply enables. Dynamically
// creatable as "CFilterPage". User-interface thread only.
#pragma once

#include "editing/FilterDlgBase.h"
#include "editing/FilterEditorMessages_p.h"
#include "platform/PropertySheet.h"

class ORVA_EXPORT CFilterPage : public CPropertyPage, public CFilterDlgBase {
  DECLARE_DYNCREATE(CFilterPage)

 public:
  explicit CFilterPage(DRubric* rubric = nullptr, CCondition* condition = nullptr,
                       CRelationsArray* relations = gDefaultRelationsArray);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Refuses to be left while the selected test cannot be saved.
  BOOL OnKillActive() override;
  void OnReset() override;
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()
  ORVA_FILTER_EDITOR_HANDLERS(CPropertyPage)

 private:
  // What a message tells of the user's doing: a change of a field, an action that may change
  // the tree (seen by comparing the tree's items before and after), or neither.
  enum class UserEdit { eNone, eField, eTree };
  UserEdit UserEditOf(UINT message, WPARAM wParam, LPARAM lParam) const;
  // The tree's items (hierarchy, texts, images) as one text, to compare.
  std::string TreeItems() const;
};
