// The test-row rules shared by the condition dialog and the tree filter editor.
#include "editing/ConditionEditor.h"

#include <algorithm>
#include <cstring>

#include "dictionary/AutomaticName.h"
#include "platform/ModalLoop.h"
#include "relations/NumberText.h"
#include "resources/ResourceIds.h"

namespace orva {

// Moves a test between a condition's stored fields and one row of controls. Filling runs from the
// variable to the index and relation list and then to the value control. A new selection rebuilds
// what depends on it, through the host's callbacks. Reading goes the other way, with the selected
// relation's get turning the value control into the parameter block. The control in place and its
// kind are the host's members, held by reference, while the three prepared fields record what last
// set that control up. A value can be shown only once its control is in place, so
// FillVariablesControl, EnableFromConditionType and FillParamControl run in that order.
ConditionEditor::ConditionEditor(ConditionEditorHost& host, const ConditionRowControls& controls,
                                 CWnd*& parameterWnd, DWORD& kindShown)
    : m_host(host), m_controls(controls), m_parameterWnd(parameterWnd), m_kindShown(kindShown) {}

bool ConditionEditor::IsTest(const CCondition* condition) const {
  return condition && condition->GetType() == CCondition::eTest;
}

const SRelation* ConditionEditor::RelationRow(int index) const {
  const CRelationsArray* relations = m_host.EditorRelations();
  if (!relations || index < 0 || index >= relations->GetSize()) return nullptr;
  return &(*relations)[index];
}

DVariable* ConditionEditor::SelectedVariable() const {
  const int selection = m_controls.variable.GetCurSel();
  if (selection < 0) return nullptr;
  return static_cast<DVariable*>(m_controls.variable.GetItemDataPtr(selection));
}

int ConditionEditor::SelectedRelation() const {
  const int selection = m_controls.relation.GetCurSel();
  if (selection < 0) return -1;
  // The item data is the catalogue index stored by ProcessSelchangeVariable, not the line number.
  // The low word is enough because m_relation is written as a WORD too.
  return LOWORD(m_controls.relation.GetItemData(selection));
}

int ConditionEditor::IndexFor(DVariable* variable) const {
  // Leaving early also keeps the clamp below valid: a count of 0 would give it an upper bound of
  // -1, under its lower bound.
  if (!variable || variable->GetElementCount() <= 1) return 0;
  CString text;
  m_controls.index.GetWindowText(text);
  // For 5 elements, "9" becomes 4 and "-3" becomes 0.
  return std::clamp(int(ReadSignedText32(text)), 0, int(variable->GetElementCount()) - 1);
}

void ConditionEditor::FillVariablesControl(CCondition* condition) {
  m_controls.variable.ResetContent();
  if (!IsTest(condition)) {
    // The picker is empty by now, so the handler takes its early exit, which clears the relation
    // list and resets the index.
    m_host.CallSelchangeVariable();
    return;
  }
  if (DRubric* rubric = m_host.EditorRubric()) {
    if (m_host.EditorUsesDicoFlags()) m_controls.variable.Fill(rubric, kDicoAttrHidden, false);
    else m_controls.variable.Fill(rubric, 0, true);
  }
  const int position = m_controls.variable.AddString(CCondition::DefaultAllVarsString(), HICON(nullptr));
  // SelectedVariable returns this null as it stands, and ReadFieldsInto turns it into an empty
  // variable name.
  if (position >= 0) m_controls.variable.SetItemDataPtr(position, nullptr);
  SelectVariable(condition);
}

void ConditionEditor::SelectVariable(CCondition* condition) {
  if (!condition) return;
  const CString& name = condition->GetVariable();
  if (name.IsEmpty()) {
    m_controls.variable.SelectString(-1, CCondition::DefaultAllVarsString());
  } else {
    const int count = m_controls.variable.GetCount();
    for (int position = 0; position < count; ++position) {
      const auto* variable = static_cast<const DVariable*>(m_controls.variable.GetItemDataPtr(position));
      // The null check skips the every-variable entry, which carries no variable to compare.
      if (variable && variable->GetDDFName() == name) {
        m_controls.variable.SetCurSel(position);
        break;
      }
    }
  }
  // Selecting a line from code sends no change notification, so the handler has to be called by
  // hand.
  m_host.CallSelchangeVariable();
  // The index is written only now because the handler above resets the box to "0". An enabled box
  // means that an array is selected. The name was last composed with index 0, hence the second
  // refresh.
  if (m_controls.index.IsWindowEnabled()) {
    CString text;
    text.Format("%d", condition->m_arrayIndex);
    m_controls.index.SetWindowText(text);
    m_host.RefreshName(condition);
  }
}

void ConditionEditor::EnableIndex(DVariable* variable) {
  if (!variable || variable->GetElementCount() <= 1) {
    DisableIndex();
    return;
  }
  m_controls.index.EnableWindow(TRUE);
  m_controls.indexSpin.EnableWindow(TRUE);
  // The range is passed as 16-bit values. With 40000 elements the up-down stops at 32767, while
  // IndexFor still accepts a typed index up to 39999.
  const int upper = std::min(int(variable->GetElementCount()) - 1, 0x7FFF);
  m_controls.indexSpin.SetRange(0, short(upper));
}

void ConditionEditor::DisableIndex() {
  m_controls.index.EnableWindow(FALSE);
  m_controls.index.SetWindowText("0");
  m_controls.indexSpin.EnableWindow(FALSE);
  m_controls.indexSpin.SetRange(0, 0);
}

void ConditionEditor::ProcessSelchangeVariable(CCondition* condition) {
  m_controls.relation.ResetContent();
  // Resetting first gives each exit below a consistent row and makes a change from one array to
  // another start again at index 0.
  DisableIndex();
  if (!IsTest(condition) || m_controls.variable.GetCount() <= 0 || m_controls.variable.GetCurSel() < 0) {
    m_host.CallSelchangeRelation();
    return;
  }
  DVariable* variable = SelectedVariable();
  EnableIndex(variable);
  CRelationsArray* relations = m_host.EditorRelations();
  if (relations) {
    DRubric* rubric = m_host.EditorRubric();
    // The first call passes 1 to start the search and later calls pass 0 to continue it. A result
    // of 0 ends the loop, so row 0 never gets a line of its own.
    for (int index = relations->Find(rubric, variable, 1); index != 0; index = relations->Find(rubric, variable, 0)) {
      const int position = m_controls.relation.AddString(LoadRelationName((*relations)[index]));
      if (position >= 0) m_controls.relation.SetItemData(position, DWORD_PTR(index));
    }
  }
  // The every-variable entry matches a condition whose variable name is empty.
  const bool onThisVariable = variable ? variable->GetDDFName() == condition->GetVariable()
                                       : condition->GetVariable().IsEmpty();
  // The stored relation counts only for its own variable. If the condition has relation 5 on one
  // variable and the user picks another, the choice drops to 0, then to 1 if the catalogue rejects
  // 0.
  int choice = onThisVariable ? int(condition->m_relation) : 0;
  if (!relations || !relations->IsValidRelation(choice)) choice = 1;
  int line = 0;
  for (int position = 0; position < m_controls.relation.GetCount(); ++position) {
    if (LOWORD(m_controls.relation.GetItemData(position)) == choice) {
      line = position;
      break;
    }
  }
  // With an empty list nothing can be selected, so SelectedRelation gives -1 and the relation
  // handler falls back to row 0.
  m_controls.relation.SetCurSel(line);
  m_host.CallSelchangeRelation();
  m_host.RefreshName(condition);
}

void ConditionEditor::ProcessSelchangeRelation(CCondition* condition) {
  const int relation = SelectedRelation();
  if (relation < 0) {
    SetParameterWnd(0, condition);
    return;
  }
  SetParameterWnd(WORD(relation), condition);
  m_host.RefreshName(condition);
}

// A null m_parameterWnd stands for the paramNone box, so the code that hides and shows controls
// needs no special case. The rows' init, get and set functions still receive the null pointer
// itself.
CWnd& ConditionEditor::ControlInPlace() const {
  return m_parameterWnd ? *m_parameterWnd : static_cast<CWnd&>(m_controls.paramNone);
}

void ConditionEditor::PrepareParameterWnd(DWORD kind) {
  switch (kind) {
    case eParamNone:
      m_parameterWnd = nullptr;
      break;
    case eParamEditCombo:
      m_parameterWnd = &m_controls.paramComboEdit;
      m_controls.paramComboEdit.ResetContent();
      m_controls.paramComboEdit.SetWindowText("");
      // A limit of 0 lifts the restriction to the system maximum; it does not forbid typing.
      m_controls.paramComboEdit.LimitText(0);
      break;
    case eParamList:
      m_parameterWnd = &m_controls.paramComboList;
      m_controls.paramComboList.ResetContent();
      break;
    case eParamText:
    case eParamDate:
    case eParamTime:
    case eParamInteger:
    case eParamReal:
      m_parameterWnd = &m_controls.paramEdit;
      m_controls.paramEdit.SetWindowText("");
      // Restores the default length, since the init of an earlier relation may have set a shorter
      // one in this shared box.
      m_controls.paramEdit.SetLimitText(kDefaultEditLimit);
      break;
    default:  // an unknown kind keeps the control in place as it is
      break;
  }
}

void ConditionEditor::SetParameterWnd(WORD relationIndex, CCondition* condition) {
  static const SRelation kNoRelation{};
  const SRelation* found = RelationRow(relationIndex);
  const SRelation& row = found ? *found : kNoRelation;
  DVariable* variable = SelectedVariable();
  // Without an init, nothing in the control was prepared for a particular variable, so a different
  // variable does not matter.
  const bool sameVariable = !row.init || variable == m_preparedVariable;
  // Returning here preserves what the user typed when moving between two relations of the same
  // kind, init and user value on one variable.
  if (DWORD(row.kind) == m_kindShown && row.init == m_preparedInit && row.userValue == m_preparedUserValue &&
      sameVariable)
    return;
  // Taken before PrepareParameterWnd changes the pointer. Hiding comes before showing because both
  // may be the same control, which must end up visible and enabled.
  CWnd& previous = ControlInPlace();
  previous.ShowWindow(SW_HIDE);
  previous.EnableWindow(FALSE);
  m_kindShown = DWORD(row.kind);
  PrepareParameterWnd(m_kindShown);
  CWnd& shown = ControlInPlace();
  shown.ShowWindow(SW_SHOW);
  shown.EnableWindow(TRUE);
  // PrepareParameterWnd left the control alone for such a kind, so the record of what prepared it
  // must stay as well.
  if (m_kindShown > eParamReal) return;
  m_preparedInit = row.init;
  m_preparedUserValue = row.userValue;
  m_preparedVariable = variable;
  // A row with no test, or only the placeholder, skips its init, and its control stays as
  // PrepareParameterWnd left it.
  if (row.test && row.test != kPlaceholderTest && row.init) {
    CString index;
    m_controls.index.GetWindowText(index);
    row.init(m_host.EditorRubric(), variable, int(ReadSignedText32(index)), m_parameterWnd,
             condition ? condition->m_param : nullptr, gListFormat, row.userValue);
  }
}

// Works from the stored relation, not the selected line, so the control for that relation must
// already be in place. ChangeType and the tree's selection handler both call
// EnableFromConditionType first for this reason.
void ConditionEditor::FillParamControl(CCondition* condition) {
  if (!condition || condition->GetType() == CCondition::eGroup) return;
  const SRelation* row = RelationRow(condition->m_relation);
  if (row && row->set) row->set(m_parameterWnd, condition->m_param, row->userValue);
}

void ConditionEditor::EnableFromConditionType(CCondition* condition) {
  const BOOL test = IsTest(condition) ? TRUE : FALSE;
  // The index box and its up-down are left out because they depend on the variable being an array,
  // which EnableIndex decides.
  CWnd* const row[] = {&m_controls.variable,      &m_controls.variableLabel, &m_controls.indexLabel,
                       &m_controls.relationLabel, &m_controls.paramLabel,    &m_controls.relation};
  for (CWnd* control : row) control->EnableWindow(test);
  if (test) {
    SetParameterWnd(condition->m_relation, condition);
  } else {
    SetParameterWnd(0, condition);
    if (condition && condition->GetType() == CCondition::eGroup) DisableIndex();
  }
  m_host.ConditionTypeEnabled(condition);
}

int ConditionEditor::SaveTest(CCondition* condition) {
  if (!IsTest(condition)) return 1;
  if (SelectedRelation() < 0) return 0;
  // The result is ignored on purpose of the contract: with a relation selected, an unreadable
  // value still counts as saved, with a zeroed block.
  ReadFieldsInto(*condition);
  m_host.RefreshName(condition);
  return 1;
}

bool ConditionEditor::ReadFieldsInto(CCondition& test) const {
  DVariable* variable = SelectedVariable();
  const int relationIndex = SelectedRelation();
  if (relationIndex < 0) return false;
  const SRelation* row = RelationRow(relationIndex);
  // A relation without a get has no value to read. It counts as read, and the old block stays
  // untouched.
  const bool read = !row || !row->get || row->get(m_parameterWnd, test.m_param, variable, row->userValue);
  // Clears whatever a failed get may have left half written.
  if (!read) std::memset(test.m_param, 0, sizeof test.m_param);
  test.SetVariable(variable ? variable->GetDDFName() : CString());
  test.m_arrayIndex = IndexFor(variable);
  test.m_relation = WORD(relationIndex);
  return read;
}

void ConditionEditor::ReformatName(CCondition* condition) {
  if (!condition || !condition->m_automaticName) return;
  if (condition->GetType() == CCondition::eGroup) {
    condition->SetName(CCondition::DefaultConjString(), 1);
    return;
  }
  DVariable* variable = SelectedVariable();
  const int relationIndex = SelectedRelation();
  const SRelation* row = relationIndex >= 0 ? RelationRow(relationIndex) : nullptr;
  // The value is read into a scratch block so that composing a name never changes the stored one.
  // If the get fails, the name shows the last stored value.
  BYTE scratch[kParamBlockSize] = {};
  const BYTE* value = condition->m_param;
  if (row && row->get && row->get(m_parameterWnd, scratch, variable, row->userValue)) value = scratch;
  condition->SetName(ComposeAutomaticName(variable, IndexFor(variable), row, value), 1);
}

void ConditionEditor::ChangeType(CCondition* condition, CCondition::Type type) {
  // The type has to change first, because each later step looks at it to decide between filling
  // the row and disabling it.
  condition->SetType(type);
  FillVariablesControl(condition);
  EnableFromConditionType(condition);
  FillParamControl(condition);
  m_host.RefreshName(condition);
}

void ConditionEditor::ProcessIstest(CCondition* condition) {
  if (!condition || IsTest(condition)) return;
  if (condition->m_firstChild) {
    if (AfxMessageBox(IDS_CHANGETYPE, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // The click has already moved the check mark, so refusing means putting both buttons back.
      m_controls.isTest.SetCheck(BST_UNCHECKED);
      m_controls.isConj.SetCheck(BST_CHECKED);
      return;
    }
    // The children go while the condition is still a group; the host then drops what it displays
    // for them.
    condition->DeleteConjConditions();
    m_host.SubConditionsDeleted(condition);
  }
  ChangeType(condition, CCondition::eTest);
}

void ConditionEditor::ProcessIsconj(CCondition* condition) {
  if (!condition || condition->GetType() == CCondition::eGroup) return;
  ChangeType(condition, CCondition::eGroup);
}

void ConditionEditor::ProcessFieldChange(CCondition* condition) { m_host.RefreshName(condition); }

int ConditionEditor::CanChangeSelection(CCondition* condition) {
  if (!condition || condition->GetType() == CCondition::eGroup) return 1;
  const int relationIndex = SelectedRelation();
  if (relationIndex < 0) return 0;
  const SRelation* row = RelationRow(relationIndex);
  if (!row || !row->get) return 1;
  // The value is read only to learn whether it can be, so the result goes into a block that is
  // thrown away.
  BYTE scratch[kParamBlockSize] = {};
  return row->get(m_parameterWnd, scratch, SelectedVariable(), row->userValue);
}

int ConditionEditor::CanDoDDX(CDataExchange* exchange, CWnd& control) {
  if (!exchange->m_bSaveAndValidate) return 1;
  // SetParameterWnd disables the control it hides, which keeps that control out of a saving
  // exchange.
  return control.GetSafeHwnd() && control.IsWindowEnabled() ? 1 : 0;
}

}  // namespace orva
