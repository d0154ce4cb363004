// The tree filter editor's logic: the tree's selection drives the condition editor's rules,
// which work on the selected item's condition.
#include "editing/FilterDlgBase.h"

#include "resources/ResourceIds.h"

// Connects the filter tree to the condition editor: the selected item's condition is the one the
// fields show and the handlers pass on. Before the selection moves, the old item's test is saved,
// and the move is refused if that fails; the new item then fills the row. Edits in between refresh
// only the automatic name, and the fields reach the working tree on a selection change, an add, a
// drag or OK. OK finally preprocesses that tree and hands it over.
CFilterDlgBase::CFilterDlgBase(DRubric* rubric, CCondition* condition, CRelationsArray* relations, CWnd* associated)
    : CFilterDlgCommon(rubric, condition, relations, associated),
      m_editor(m_editorHost,
               {m_isConjButton, m_isTestButton, m_variableCombo, m_relationCombo, m_indexSpin, m_paramNoneEdit,
                m_variableLabel, m_indexLabel, m_relationLabel, m_paramLabel, m_indexEdit, m_paramEdit,
                m_paramComboList, m_paramComboEdit},
               m_paramWnd, m_paramKindShown) {
  // Lays the fields as they stand over a copy of the tree, leaving the working tree unchanged. It
  // returns true when there is nothing to lay over, such as a selected group, and false when the
  // selected test cannot be read.
  m_readEditedFields = [this](CCondition& copy) {
    const CCondition* selected = SelectedCondition();
    if (!selected || selected->GetType() != CCondition::eTest || !m_workingTree) return true;
    // The copy has nodes of its own, so the node that matches the selected one must be looked up
    // before it can be written.
    CCondition* same = orva::CounterpartIn(copy, *m_workingTree, *selected);
    return !same || m_editor.ReadFieldsInto(*same);
  };
}

CFilterDlgBase::~CFilterDlgBase() = default;

CCondition* CFilterDlgBase::SelectedCondition() const { return ItemToCondition(m_tree.GetSelectedItem()); }

void CFilterDlgBase::RefreshSelectedName() {
  if (HTREEITEM selected = m_tree.GetSelectedItem()) ReformatName(selected);
}

void CFilterDlgBase::DeleteSelectedChildItems() { DeleteChildItems(m_tree.GetSelectedItem()); }

void CFilterDlgBase::FillVariablesControl(CCondition* condition) { m_editor.FillVariablesControl(condition); }
void CFilterDlgBase::SelectVariable(CCondition* condition) { m_editor.SelectVariable(condition); }
void CFilterDlgBase::EnableIndex(DVariable* variable) { m_editor.EnableIndex(variable); }
void CFilterDlgBase::DisableIndex() { m_editor.DisableIndex(); }
void CFilterDlgBase::SetParameterWnd(unsigned short relationIndex) {
  // The selected condition supplies the parameter block that the relation's init receives.
  m_editor.SetParameterWnd(relationIndex, SelectedCondition());
}
void CFilterDlgBase::FillParamControl(CCondition* condition) { m_editor.FillParamControl(condition); }
void CFilterDlgBase::EnableFromConditionType(HTREEITEM item) { m_editor.EnableFromConditionType(ItemToCondition(item)); }
int CFilterDlgBase::SaveTest(HTREEITEM item) { return m_editor.SaveTest(ItemToCondition(item)); }
int CFilterDlgBase::CanDoDDX(CDataExchange* exchange, CWnd& control) { return orva::ConditionEditor::CanDoDDX(exchange, control); }

// The fields show the selected test; a drag starts only once that test was saved, so while a
// drag runs the dragged condition is the one asked about.
int CFilterDlgBase::CanChangeSelection() {
  return m_editor.CanChangeSelection(ItemToCondition(m_dragItem ? m_dragItem : m_tree.GetSelectedItem()));
}

void CFilterDlgBase::ReformatName(HTREEITEM item) {
  CCondition* condition = ItemToCondition(item);
  // A name that is not automatic leaves the item's text alone; the editor would not recompose it
  // either.
  if (!condition || !condition->m_automaticName) return;
  m_editor.ReformatName(condition);
  m_tree.SetItemText(item, condition->GetName());
}

void CFilterDlgBase::ProcessAdd() {
  // The fields are stored before the tree changes. A selected test with no relation chosen stops
  // the add.
  if (HTREEITEM selected = m_tree.GetSelectedItem(); selected && !SaveTest(selected)) return;
  CFilterDlgCommon::ProcessAdd();
}

void CFilterDlgBase::ProcessBegindragFiltertree(NMTREEVIEW* tree, LRESULT* result) {
  *result = 0;
  // The drag works on stored conditions, so the visible edits are saved first; if that fails, no
  // drag starts.
  if (HTREEITEM selected = m_tree.GetSelectedItem(); selected && !SaveTest(selected)) return;
  CFilterDlgCommon::ProcessBegindragFiltertree(tree, result);
}

// Runs while the fields still show the old item, the last moment to store them. A result of 1
// makes the tree keep its selection, which happens when the old test has no relation selected. A
// group passes unchanged.
void CFilterDlgBase::ProcessSelchangingFiltertree(NMTREEVIEW* tree, LRESULT* result) {
  *result = SaveTest(tree->itemOld.hItem) ? 0 : 1;
}

void CFilterDlgBase::ProcessSelchangedFiltertree(NMTREEVIEW* tree, LRESULT* result) {
  *result = 0;
  const HTREEITEM item = tree->itemNew.hItem;
  // Without an item there is no condition whose type the two radio buttons could change.
  m_isTestButton.EnableWindow(item != nullptr);
  m_isConjButton.EnableWindow(item != nullptr);
  CCondition* condition = ItemToCondition(item);
  if (!condition) return;
  // An item without a parent is the root of the filter, which cannot be deleted.
  m_deleteButton.EnableWindow(m_tree.GetParentItem(item) != nullptr);
  m_renameButton.EnableWindow(TRUE);
  const bool group = condition->GetType() == CCondition::eGroup;
  // Setting a check from code does not clear the other radio button, so both are set.
  m_isConjButton.SetCheck(group ? BST_CHECKED : BST_UNCHECKED);
  m_isTestButton.SetCheck(group ? BST_UNCHECKED : BST_CHECKED);
  // The tree already reports the new item as selected, so the handlers this call triggers through
  // SelectedCondition work on the same condition. The order matters: lists first, then the value
  // control, then the value in it.
  FillVariablesControl(condition);
  EnableFromConditionType(item);
  FillParamControl(condition);
  // Comes last because the name is composed from the fields. Refreshes during the filling could
  // run before this condition's value was in its control.
  ReformatName(item);
}

void CFilterDlgBase::ProcessIstest() {
  if (CCondition* condition = SelectedCondition()) m_editor.ProcessIstest(condition);
}

void CFilterDlgBase::ProcessIsconj() {
  if (CCondition* condition = SelectedCondition()) m_editor.ProcessIsconj(condition);
}

void CFilterDlgBase::ProcessSelchangeVariable() {
  if (CCondition* condition = SelectedCondition()) m_editor.ProcessSelchangeVariable(condition);
}

void CFilterDlgBase::ProcessSelchangeRelation() {
  if (CCondition* condition = SelectedCondition()) m_editor.ProcessSelchangeRelation(condition);
}

int CFilterDlgBase::ProcessOK() {
  // Returning 0 keeps the dialog open with the tree still in the editor's hands.
  if (HTREEITEM selected = m_tree.GetSelectedItem(); selected && !SaveTest(selected)) return 0;
  // Runs after the save so that it sees the selected test's final fields, and before the tree is
  // given away.
  m_workingTree->PreProcess(m_rubric, m_relations);
  HandOverWorkingTree();
  return 1;
}

// Like the handlers below, stores nothing: the name is composed from the controls, and the
// condition's fields wait for SaveTest.
void CFilterDlgBase::ProcessKillfocusIndex() { RefreshSelectedName(); }
// The up-down control reports its steps as vertical scrolling, so a click on its arrows updates
// the name without waiting for the index box to lose the focus.
void CFilterDlgBase::ProcessVScroll(UINT, UINT, CScrollBar*) { RefreshSelectedName(); }
void CFilterDlgBase::ProcessKillfocusParamcomboedit() { RefreshSelectedName(); }
void CFilterDlgBase::ProcessKillfocusParamcombolist() { RefreshSelectedName(); }
void CFilterDlgBase::ProcessKillfocusParamdateedit() { RefreshSelectedName(); }
void CFilterDlgBase::ProcessKillfocusParamedit() { RefreshSelectedName(); }
void CFilterDlgBase::ProcessKillfocusParamfloatedit() { RefreshSelectedName(); }
void CFilterDlgBase::ProcessKillfocusParamintedit() { RefreshSelectedName(); }
void CFilterDlgBase::ProcessKillfocusParampicedit() { RefreshSelectedName(); }
void CFilterDlgBase::ProcessKillfocusParamtimeedit() { RefreshSelectedName(); }
void CFilterDlgBase::ProcessSelchangeParamcombolist() { RefreshSelectedName(); }
void CFilterDlgBase::ProcessSelchangeParamcomboedit() { RefreshSelectedName(); }

void CFilterDlgBase::ExchangeControls(CDataExchange* exchange, DialogButtons buttons) {
  DDX_Control(exchange, IDC_INDEXSPIN, m_indexSpin);
  DDX_Control(exchange, IDC_INDEXLABEL, m_indexLabel);
  DDX_Control(exchange, IDC_ISCONJ, m_isConjButton);
  DDX_Control(exchange, IDC_ISTEST, m_isTestButton);
  DDX_Control(exchange, IDC_RELATION, m_relationCombo);
  DDX_Control(exchange, IDC_VARIABLELABEL, m_variableLabel);
  DDX_Control(exchange, IDC_RELATIONLABEL, m_relationLabel);
  DDX_Control(exchange, IDC_PARAMLABEL, m_paramLabel);
  DDX_Control(exchange, IDC_VARIABLE, m_variableCombo);
  DDX_Control(exchange, IDC_ADD, m_addButton);
  DDX_Control(exchange, IDC_DELETE, m_deleteButton);
  DDX_Control(exchange, IDC_RENAME, m_renameButton);
  DDX_Control(exchange, IDC_FILTERTREE, m_tree);
  DDX_Control(exchange, IDC_PARAMNONE, m_paramNoneEdit);
  DDX_Control(exchange, IDC_INDEX, m_indexEdit);
  // The two buttons are exchanged only on request, so a window without them can share this
  // function.
  if (buttons == DialogButtons::kOkAndCancel) {
    DDX_Control(exchange, IDOK, m_okButton);
    DDX_Control(exchange, IDCANCEL, m_cancelButton);
  }
  // While loading, CanDoDDX accepts each of the three value controls, so the first exchange
  // attaches them all. While saving, a disabled one is passed over.
  if (CanDoDDX(exchange, m_paramComboEdit)) DDX_Control(exchange, IDC_PARAMCOMBOEDIT, m_paramComboEdit);
  if (CanDoDDX(exchange, m_paramComboList)) DDX_Control(exchange, IDC_PARAMCOMBOLIST, m_paramComboList);
  if (CanDoDDX(exchange, m_paramEdit)) DDX_Control(exchange, IDC_PARAMEDIT, m_paramEdit);
}
