// The rules that bind one row of test controls (variable picker IDC_VARIABLE, index IDC_INDEX with
// its up-down IDC_INDEXSPIN, relation list IDC_RELATION, value controls IDC_PARAMNONE,
// IDC_PARAMEDIT, IDC_PARAMCOMBOLIST, IDC_PARAMCOMBOEDIT) to a condition and to the relation
// catalogue. Written once, used by the condition dialog and the tree filter editor, which own the
// controls and the state and tell the editor what differs. User-interface thread.
#pragma once

#include "controls/VariableComboEx.h"
#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "platform/SpinButton.h"
#include "platform/Static.h"

namespace orva {

// The control wrappers of the test row, members of the editor class (attached by its data
// exchange). The editor never owns them; each must outlive it.
struct ConditionRowControls {
  CButton& isConj;             // IDC_ISCONJ
  CButton& isTest;             // IDC_ISTEST
  CVariableComboEx& variable;  // IDC_VARIABLE
  CComboBox& relation;         // IDC_RELATION
  CSpinButtonCtrl& indexSpin;  // IDC_INDEXSPIN
  CEdit& paramNone;            // IDC_PARAMNONE
  CStatic& variableLabel;      // IDC_VARIABLELABEL
  CStatic& indexLabel;         // IDC_INDEXLABEL
  CStatic& relationLabel;      // IDC_RELATIONLABEL
  CStatic& paramLabel;         // IDC_PARAMLABEL
  CEdit& index;                // IDC_INDEX
  CEdit& paramEdit;            // IDC_PARAMEDIT
  CComboBox& paramComboList;   // IDC_PARAMCOMBOLIST
  CComboBox& paramComboEdit;   // IDC_PARAMCOMBOEDIT
};

// What differs between the editors that use the rules: where the rubric, the catalogue and the
// options live, how a refreshed name is shown, and the virtual handlers the rules call back (so
// that a class derived from an editor sees its own overrides run).
class ORVA_EXPORT ConditionEditorHost {
 public:
  // The rubric whose variables are offered.
  virtual DRubric* EditorRubric() const = 0;
  // Null is taken as an empty catalogue: nothing is offered.
  virtual CRelationsArray* EditorRelations() const = 0;
  // Fill(rubric, kDicoAttrHidden, false) when true (hidden variables and those not for this
  // country and global macros left out), Fill(rubric, 0, true) otherwise.
  virtual bool EditorUsesDicoFlags() const = 0;

  // "Refresh the name" of the rules: the condition dialog runs FillNameControl (name box IDC_NAME),
  // the tree editor ReformatName(selected item) (the item's text).
  virtual void RefreshName(CCondition* condition) = 0;
  // The editor's virtual ProcessSelchangeVariable and ProcessSelchangeRelation.
  virtual void CallSelchangeVariable() = 0;
  virtual void CallSelchangeRelation() = 0;
  // After EnableFromConditionType enabled or disabled the row (the tree editor enables Add).
  virtual void ConditionTypeEnabled(CCondition* condition) { (void)condition; }
  // After ProcessIstest deleted the sub-conditions of `condition` (the tree editor deletes the
  // item's children).
  virtual void SubConditionsDeleted(CCondition* condition) { (void)condition; }

 protected:
  ~ConditionEditorHost() = default;
};

// The rules. Every operation takes the current condition: the dialog's own copy, or the selected
// tree item's condition (null when no item is selected: nothing is read or written then, and the
// row is shown as for a condition that is not a test).
class ORVA_EXPORT ConditionEditor {
 public:
  // `parameterWnd` and `kindShown` are the editor class's members (in the order its layout
  // gives); the editor reads and writes them. After construction they must be null and 0.
  ConditionEditor(ConditionEditorHost& host, const ConditionRowControls& controls, CWnd*& parameterWnd,
                  DWORD& kindShown);
  ConditionEditor(const ConditionEditor&) = delete;
  ConditionEditor& operator=(const ConditionEditor&) = delete;

  // Empties the picker; for a test fills it from the rubric (nothing without a rubric), adds the
  // every-variable entry (no icon, null item data) and selects the condition's variable; for a
  // group or no condition only empties the relation row (through ProcessSelchangeVariable).
  void FillVariablesControl(CCondition* condition);
  // Selects the condition's variable (the every-variable entry for an empty name; the selection
  // stays when the rubric lacks it), runs ProcessSelchangeVariable, then shows the condition's
  // index when the index box is enabled.
  void SelectVariable(CCondition* condition);
  // For an array (element count above 1): index box and up-down enabled, range 0 .. count - 1;
  // otherwise (or null) DisableIndex.
  void EnableIndex(DVariable* variable);
  // Index box disabled showing "0", up-down disabled with range 0 .. 0.
  void DisableIndex();

  // Refills the relation list with the relations that fit the selected variable and selects the
  // condition's relation when the condition is on that variable (else relation 0, or 1 when 0
  // is not valid; the first line when the choice is not listed).
  void ProcessSelchangeVariable(CCondition* condition);
  // Shows the value control of the selected relation (none when nothing is selected).
  void ProcessSelchangeRelation(CCondition* condition);

  // Puts the value control of relation `relationIndex` in place. The control is kept as it is
  // (content and items, no Init) only when the relation has the same parameter kind, Init
  // function and user value as the row that last prepared it and, for a row with an Init, the
  // picker shows the same variable (an Init prepares the control for its variable: the choices
  // of a list, the length of a text). Otherwise the control in place is hidden, the new one
  // shown, enabled, emptied and prepared by the row's Init with `condition`'s block (null
  // without a condition). A kind above 7 keeps the previous control. An index outside the
  // catalogue counts as a row with no parameter and no functions.
  void SetParameterWnd(WORD relationIndex, CCondition* condition);
  // Shows the condition's value in the control in place (the row's Set); nothing for a group.
  void FillParamControl(CCondition* condition);
  // Enables the picker, the labels and the relation list for a test, disables them otherwise,
  // and shows the value control of the condition's relation (none for a group, whose index is
  // disabled too).
  void EnableFromConditionType(CCondition* condition);

  // Writes the controls into a test: the value through the row's Get (80 zero bytes when it reads
  // nothing), the variable and its index (kept within the variable), the relation; then
  // refreshes the name. Non-zero on success; 0, writing nothing, when no relation is selected.
  // A group (or no condition) succeeds unchanged.
  int SaveTest(CCondition* condition);
  // Writes the controls into `test` as SaveTest does, refreshing no name: the filter as it
  // stands while the user edits. False when the row cannot be read as it stands: no relation
  // selected (nothing written), or a value that the row's Get does not read (80 zero bytes).
  bool ReadFieldsInto(CCondition& test) const;
  // For an automatically named condition, the name the fields give: for a group the group text;
  // for a test the variable's header, "[index]" for an array, the relation's name and the value
  // (read from the value control when its Get reads one, else the condition's block), single
  // spaces between the parts that are not empty. Stored as an automatic name.
  void ReformatName(CCondition* condition);

  // The radio button IDC_ISTEST was clicked: a group becomes a test; with sub-conditions, after the
  // question of string IDS_CHANGETYPE (on No the group stays and IDC_ISCONJ is checked again).
  void ProcessIstest(CCondition* condition);
  // The radio button IDC_ISCONJ was clicked: a test becomes a group; its test fields stay.
  void ProcessIsconj(CCondition* condition);
  // The index, the up-down control or a value control changed or lost the focus: the name follows.
  void ProcessFieldChange(CCondition* condition);

  // 1 for a group or a relation without Get; 0 when no relation is selected; otherwise whether
  // the row's Get reads the value control. Nothing is stored.
  int CanChangeSelection(CCondition* condition);
  // Whether `control` takes part in data exchange: always when loading, when saving only if its
  // window exists and is enabled.
  static int CanDoDDX(CDataExchange* exchange, CWnd& control);

  // The variable of the picker's selected entry; null when none or for the every-variable entry.
  DVariable* SelectedVariable() const;
  // The relation index of the selected line of the relation list, or -1 when none is selected.
  int SelectedRelation() const;
  // The array index to store for `variable`: the index box read as a decimal integer, kept
  // within 0 .. count - 1; 0 for a scalar variable or none.
  int IndexFor(DVariable* variable) const;
  // The catalogue row at `index`, or null outside the catalogue (or without one).
  const SRelation* RelationRow(int index) const;

 private:
  bool IsTest(const CCondition* condition) const;
  CWnd& ControlInPlace() const;
  void PrepareParameterWnd(DWORD kind);
  void ChangeType(CCondition* condition, CCondition::Type type);

  ConditionEditorHost& m_host;
  ConditionRowControls m_controls;
  CWnd*& m_parameterWnd;
  DWORD& m_kindShown;
  // What prepared the control in place, to tell whether another row may keep it.
  RelInitFunction m_preparedInit = nullptr;
  long m_preparedUserValue = 0;
  DVariable* m_preparedVariable = nullptr;
};

}  // namespace orva
