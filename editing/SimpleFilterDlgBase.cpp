// The simple filter editor's logic: selection, Modify through the condition dialog, names, OK.
#include "editing/SimpleFilterDlgBase.h"

#include "editing/ConditionDlg.h"

// Edits a working tree of conditions through a tree control, where each change goes to the
// condition behind an item and then to the item's text. Selecting an item sets the buttons, Modify
// runs the condition dialog on the selected condition, and OK prepares the tree and hands it over.
// ItemToCondition is the link between the two sides, and an item without a condition is left
// alone.
CSimpleFilterDlgBase::CSimpleFilterDlgBase(DRubric* rubric, CCondition* condition, CRelationsArray* relations,
                                           CWnd* associated)
    : CFilterDlgCommon(rubric, condition, relations, associated) {}

void CSimpleFilterDlgBase::ReformatName(HTREEITEM item) {
  CCondition* condition = ItemToCondition(item);
  if (!condition || !condition->m_automaticName) return;
  condition->FormatAutomaticName(m_rubric, m_relations);
  m_tree.SetItemText(item, condition->GetName());
}

void CSimpleFilterDlgBase::ProcessSelchangedFiltertree(NMTREEVIEW* tree, LRESULT* result) {
  *result = 0;
  const HTREEITEM item = tree->itemNew.hItem;
  if (!ItemToCondition(item)) return;
  m_addButton.EnableWindow(TRUE);
  // The root has no parent item, so Delete is disabled there and the filter keeps its top
  // condition.
  m_deleteButton.EnableWindow(m_tree.GetParentItem(item) != nullptr);
  m_renameButton.EnableWindow(TRUE);
  m_modifyButton.EnableWindow(TRUE);
  ReformatName(item);
}

int CSimpleFilterDlgBase::ProcessOK() {
  if (m_workingTree) m_workingTree->PreProcess(m_rubric, m_relations);
  HandOverWorkingTree();
  return 1;
}

void CSimpleFilterDlgBase::ProcessModify() {
  const HTREEITEM selected = m_tree.GetSelectedItem();
  CCondition* condition = ItemToCondition(selected);
  if (!condition) return;
  CConditionDlg dialog(condition, m_rubric, m_relations, m_associated);
  dialog.SetUseDicoFlags(m_useDicoFlags);
  dialog.SetMatchCounter(GetMatchCounter(), m_workingTree.get(), condition);
  if (dialog.DoModal() != IDOK) return;
  const CCondition* edited = dialog.GetCondition();
  // A group of two tests turned into a single test must lose both, because CopyNoRecurse replaces
  // only the condition's own fields. The items go before the conditions they stand for. A group
  // that stays a group keeps its children.
  if (condition->m_firstChild && edited->GetType() == CCondition::eTest) {
    DeleteChildItems(selected);
    condition->DeleteConjConditions();
  }
  condition->CopyNoRecurse(*edited);
  // Runs after the copy, since the dialog may have changed the automatic-name flag that
  // ReformatName checks.
  ReformatName(selected);
  // A manual name typed in the dialog is shown too, not only an automatic one.
  m_tree.SetItemText(selected, condition->GetName());
}

void CSimpleFilterDlgBase::ProcessDblclkFiltertree(NMHDR*, LRESULT* result) {
  *result = 0;
  UINT flags = 0;
  const HTREEITEM item = m_tree.HitTest(AssociatedToTree(CPoint(m_lastClickX, m_lastClickY)), &flags);
  // TVHT_ONITEM combines the icon, label and state icon bits, so a hit on the icon passes the
  // second test and needs the third to exclude it.
  if (!item || !(flags & TVHT_ONITEM) || (flags & TVHT_ONITEMICON)) return;
  ProcessModify();
  *result = 1;
}
