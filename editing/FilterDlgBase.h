// CFilterDlgBase: the tree filter editor's logic. The condition tree of CFilterDlgCommon, and
// below it the fields of the selected condition, edited by the condition editor's rules; the
// selected test is saved back into its condition before the selection moves, before Add,
// before a drag and on OK. CFilterDlg and CFilterPage carry it. User-interface thread only.
#pragma once

#include "controls/VariableComboEx.h"
#include "editing/ConditionEditor.h"
#include "editing/FilterDlgCommon.h"
#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "platform/SpinButton.h"
#include "platform/Static.h"

class ORVA_EXPORT CFilterDlgBase : public CFilterDlgCommon {
 public:
  // The logic of a tree editor on a copy of `condition` (null: a new filter) of `rubric`'s
  // variables with `relations`, carried by the window `associated`.
  CFilterDlgBase(DRubric* rubric = nullptr, CCondition* condition = nullptr,
                 CRelationsArray* relations = gDefaultRelationsArray, CWnd* associated = nullptr);
  ~CFilterDlgBase() override;

  // Saves the selected test first; nothing when it cannot be saved (no relation selected).
  void ProcessAdd() override;
  // Saves the selected test first; no drag starts when it cannot be saved.
  void ProcessBegindragFiltertree(NMTREEVIEW* tree, LRESULT* result) override;
  // Refuses the move (result 1) when the old item's test cannot be saved.
  virtual void ProcessSelchangingFiltertree(NMTREEVIEW* tree, LRESULT* result);
  // Shows the fields of the newly selected condition.
  virtual void ProcessSelchangedFiltertree(NMTREEVIEW* tree, LRESULT* result);
  virtual void ProcessIstest();
  virtual void ProcessIsconj();
  virtual void ProcessSelchangeVariable();
  virtual void ProcessSelchangeRelation();
  // Saves the selected test, pre-processes the working tree and hands it over; 0, handing
  // nothing over, when the selected test cannot be saved.
  virtual int ProcessOK();
  // The index and the value controls: the name follows.
  virtual void ProcessKillfocusIndex();
  virtual void ProcessVScroll(UINT code, UINT position, CScrollBar* scrollBar);
  virtual void ProcessKillfocusParamcomboedit();
  virtual void ProcessKillfocusParamcombolist();
  virtual void ProcessKillfocusParamdateedit();
  virtual void ProcessKillfocusParamedit();
  virtual void ProcessKillfocusParamfloatedit();
  virtual void ProcessKillfocusParamintedit();
  virtual void ProcessKillfocusParampicedit();
  virtual void ProcessKillfocusParamtimeedit();
  virtual void ProcessSelchangeParamcombolist();
  virtual void ProcessSelchangeParamcomboedit();

 protected:
  // The automatic name from the fields, also shown as the item's text.
  void ReformatName(HTREEITEM item) override;
  void FillVariablesControl(CCondition* condition);
  void SelectVariable(CCondition* condition);
  void EnableIndex(DVariable* variable);
  void DisableIndex();
  void SetParameterWnd(unsigned short relationIndex);
  void FillParamControl(CCondition* condition);
  void EnableFromConditionType(HTREEITEM item);
  // Writes the fields into the item's test; 0 when no relation is selected.
  int SaveTest(HTREEITEM item);
  // Whether the test being dragged (while a drag runs), else the selected one, could be saved.
  int CanChangeSelection();
  static int CanDoDDX(CDataExchange* exchange, CWnd& control);
  // Attaches the controls of the template to the members, OK and Cancel only where the
  // template has them (the dialog; the page has not).
  enum class DialogButtons { kOkAndCancel, kNone };
  void ExchangeControls(CDataExchange* exchange, DialogButtons buttons);

  // The controls of the editor's template, attached by ExchangeControls: the test/group switch,
  // OK and Cancel, the variable, relation and index fields with their labels, and the value
  // controls; the value control in place and its ParamKind.
  CButton m_isConjButton;
  CButton m_isTestButton;
  CButton m_okButton;
  CButton m_cancelButton;
  CVariableComboEx m_variableCombo;
  CComboBox m_relationCombo;
  CSpinButtonCtrl m_indexSpin;
  CEdit m_paramNoneEdit;
  CStatic m_variableLabel;
  CStatic m_indexLabel;
  CStatic m_relationLabel;
  CStatic m_paramLabel;
  CEdit m_indexEdit;
  CEdit m_paramEdit;
  CComboBox m_paramComboEdit;
  CComboBox m_paramComboList;
  CWnd* m_paramWnd = nullptr;
  DWORD m_paramKindShown = 0;

 private:
  CCondition* SelectedCondition() const;
  void RefreshSelectedName();

  // What the condition editor's rules ask of this editor. A member rather than a second base,
  // so that this class's virtual operations keep their order.
  class EditorHost : public orva::ConditionEditorHost {
   public:
    explicit EditorHost(CFilterDlgBase& owner) : m_owner(owner) {}
    DRubric* EditorRubric() const override { return m_owner.m_rubric; }
    CRelationsArray* EditorRelations() const override { return m_owner.m_relations; }
    bool EditorUsesDicoFlags() const override { return m_owner.m_useDicoFlags; }
    void RefreshName(CCondition*) override { m_owner.RefreshSelectedName(); }
    void CallSelchangeVariable() override { m_owner.ProcessSelchangeVariable(); }
    void CallSelchangeRelation() override { m_owner.ProcessSelchangeRelation(); }
    void ConditionTypeEnabled(CCondition*) override { m_owner.m_addButton.EnableWindow(TRUE); }
    void SubConditionsDeleted(CCondition*) override { m_owner.DeleteSelectedChildItems(); }

   private:
    CFilterDlgBase& m_owner;
  };
  void DeleteSelectedChildItems();

  EditorHost m_editorHost{*this};
  orva::ConditionEditor m_editor;
};
