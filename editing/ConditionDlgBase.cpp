// The condition dialog's logic: the owned copy, the name box and OK, over the test-row rules.
#include "editing/ConditionDlgBase.h"

#include "editing/NewCondition.h"
#include "resources/ResourceIds.h"

// Edits a private copy of one condition and leaves the caller's object alone. Field events go
// through the Process methods to m_editor, which applies the test-row rules to the copy and comes
// back through EditorHost to refresh the name. ProcessInitDialog fills the controls from the copy,
// and ProcessOK writes them back into it. For the live count, TreeAsItStands builds a separate
// snapshot from the same controls, so counting never alters the condition being edited.
CConditionDlgBase::CConditionDlgBase(CCondition* condition, DRubric* rubric, CRelationsArray* relations,
                                     CDialog* dialog)
    : m_dialog(dialog), m_relations(relations), m_rubric(rubric) {
  SetCondition(condition);
}

CConditionDlgBase::~CConditionDlgBase() { delete m_condition; }

void CConditionDlgBase::SetCondition(CCondition* condition) {
  // Copied before the old copy goes: the condition given may be that copy or one of its children.
  CCondition* copy = condition ? new CCondition(*condition) : orva::NewEditorCondition();
  delete m_condition;
  m_condition = copy;
}

// The editor also arrives here through EditorHost::RefreshName. A manual name skips the rebuild
// and is shown as it stands.
void CConditionDlgBase::FillNameControl() {
  if (m_condition->m_automaticName) ReformatName();
  m_nameEdit.SetWindowText(m_condition->GetName());
}

void CConditionDlgBase::FillVariablesControl() { m_editor.FillVariablesControl(m_condition); }
void CConditionDlgBase::SelectVariable() { m_editor.SelectVariable(m_condition); }
void CConditionDlgBase::EnableIndex(DVariable* variable) { m_editor.EnableIndex(variable); }
void CConditionDlgBase::DisableIndex() { m_editor.DisableIndex(); }
void CConditionDlgBase::SetParameterWnd(unsigned short relationIndex) {
  m_editor.SetParameterWnd(relationIndex, m_condition);
}
void CConditionDlgBase::FillParamControl() { m_editor.FillParamControl(m_condition); }
void CConditionDlgBase::EnableFromConditionType() { m_editor.EnableFromConditionType(m_condition); }
int CConditionDlgBase::SaveTest() { return m_editor.SaveTest(m_condition); }
void CConditionDlgBase::ReformatName() { m_editor.ReformatName(m_condition); }
int CConditionDlgBase::CanChangeSelection() { return m_editor.CanChangeSelection(m_condition); }
int CConditionDlgBase::CanDoDDX(CDataExchange* exchange, CWnd& control) {
  return orva::ConditionEditor::CanDoDDX(exchange, control);
}

void CConditionDlgBase::ProcessSelchangeVariable() { m_editor.ProcessSelchangeVariable(m_condition); }
void CConditionDlgBase::ProcessIstest() { m_editor.ProcessIstest(m_condition); }
void CConditionDlgBase::ProcessIsconj() { m_editor.ProcessIsconj(m_condition); }
void CConditionDlgBase::ProcessSelchangeRelation() { m_editor.ProcessSelchangeRelation(m_condition); }
// From here down to ProcessSelchangeParamcombolist the handlers share one path,
// ProcessFieldChange; being separate virtuals, they let a derived class change the response of a
// single control.
void CConditionDlgBase::ProcessKillfocusIndex() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessVScroll(UINT, UINT, CScrollBar*) { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessKillfocusParamcomboedit() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessKillfocusParamcombolist() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessKillfocusParamdateedit() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessKillfocusParamedit() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessKillfocusParamfloatedit() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessKillfocusParamintedit() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessKillfocusParampicedit() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessKillfocusParamtimeedit() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessSelchangeParamcomboedit() { m_editor.ProcessFieldChange(m_condition); }
void CConditionDlgBase::ProcessSelchangeParamcombolist() { m_editor.ProcessFieldChange(m_condition); }

int CConditionDlgBase::ProcessInitDialog() {
  const bool group = m_condition->GetType() == CCondition::eGroup;
  if (m_dialog) m_dialog->CheckRadioButton(IDC_ISCONJ, IDC_ISTEST, group ? IDC_ISCONJ : IDC_ISTEST);
  FillVariablesControl();
  EnableFromConditionType();
  FillParamControl();
  FillNameControl();
  // Attached last because a count reads the radio buttons and fields through TreeAsItStands, and
  // these must show the condition by then.
  if (m_dialog) m_liveCount.Attach(*m_dialog);
  return 1;
}

void CConditionDlgBase::SetMatchCounter(orva::MatchCounter* counter, const CCondition* tree, const CCondition* place) {
  m_liveCount.SetCounter(counter);
  // Both pointers are set or both are null, so TreeAsItStands needs to test only m_countTree
  // before using either.
  m_countTree = tree && place ? tree : nullptr;
  m_countPlace = m_countTree ? place : nullptr;
}

std::unique_ptr<CCondition> CConditionDlgBase::TreeAsItStands() const {
  auto edited = std::make_unique<CCondition>(*m_condition);
  // The type comes from the radio buttons, since the owned condition may not have caught up with
  // them; only the snapshot is changed.
  edited->SetType(IsTestChecked() ? CCondition::eTest : CCondition::eGroup);
  if (edited->GetType() == CCondition::eTest) {
    // Fields that cannot be read give null rather than a tree with a half-filled test.
    if (!m_editor.ReadFieldsInto(*edited)) return nullptr;
    edited->DeleteConjConditions();
  }
  if (!m_countTree) return edited;
  auto tree = std::make_unique<CCondition>(*m_countTree);
  // m_countPlace points into the caller's tree, so the matching node must be found in the fresh
  // copy; writing through m_countPlace itself would alter the host's conditions. Without a match
  // the condition is counted alone.
  CCondition* place = orva::CounterpartIn(*tree, *m_countTree, *m_countPlace);
  if (!place) return edited;
  // As the simple filter dialog takes the condition back after OK.
  if (edited->GetType() == CCondition::eTest) place->DeleteConjConditions();
  place->CopyNoRecurse(*edited);
  return tree;
}

void CConditionDlgBase::ProcessKillfocusName() {
  CString text;
  m_nameEdit.GetWindowText(text);
  if (text.IsEmpty()) {
    m_condition->m_automaticName = 1;
    FillNameControl();
  } else if (text != m_condition->GetName()) {
    m_condition->SetName(text, 0);
  }
}

// Asks the dialog by control id when one is set, and otherwise the m_isTest member.
bool CConditionDlgBase::IsTestChecked() const {
  if (m_dialog) return m_dialog->IsDlgButtonChecked(IDC_ISTEST) == BST_CHECKED;
  return m_isTest.GetCheck() == BST_CHECKED;
}

int CConditionDlgBase::ProcessOK() {
  m_condition->SetType(IsTestChecked() ? CCondition::eTest : CCondition::eGroup);
  // A group stops here, so its variable, relation and value keep what they held before.
  if (m_condition->GetType() == CCondition::eGroup) return 1;
  DVariable* variable = m_editor.SelectedVariable();
  // With nothing selected the test loses its variable name, and m_arrayIndex keeps its earlier
  // value.
  if (m_variable.GetCurSel() < 0) {
    m_condition->SetVariable(CString());
  } else {
    m_condition->SetVariable(variable ? variable->GetDDFName() : CString());
    m_condition->m_arrayIndex = m_editor.IndexFor(variable);
  }
  const int selected = m_editor.SelectedRelation();
  // The fallback is chosen before the cast: a selection of -1 cast straight to WORD would become
  // relation 65535.
  m_condition->m_relation = WORD(selected < 0 ? 1 : selected);
  const SRelation* row = m_editor.RelationRow(m_condition->m_relation);
  // A relation without a Get leaves m_param as it was. The result of Get is not looked at, so OK
  // goes through whatever it returns.
  if (row && row->get) row->get(m_paramWnd, m_condition->m_param, variable, row->userValue);
  return 1;
}
