// CConditionDlgBase: the logic of the condition dialog, which edits one condition on its own:
// its name (box IDC_NAME), whether it is a test or a group, and a test's variable, index, relation
// and value. It owns a copy of the condition from SetCondition to its destruction; the caller
// reads the edited copy with GetCondition before the object goes. User-interface thread only.
#pragma once

#include "editing/ConditionEditor.h"
#include "editing/LiveMatchCount.h"

class ORVA_EXPORT CConditionDlgBase {
 public:
  // Copies `condition`, as SetCondition.
  explicit CConditionDlgBase(CCondition* condition = nullptr, DRubric* rubric = nullptr,
                             CRelationsArray* relations = gDefaultRelationsArray, CDialog* dialog = nullptr);
  virtual ~CConditionDlgBase();
  CConditionDlgBase(const CConditionDlgBase&) = delete;
  CConditionDlgBase& operator=(const CConditionDlgBase&) = delete;

  // Destroys the owned copy, then owns a copy of `condition` with its sub-conditions (when
  // null, a new every-record test: NewEditorCondition).
  void SetCondition(CCondition* condition);
  // The owned copy; it stays the dialog's and dies with it.
  CCondition* GetCondition() const { return m_condition; }
  void SetRubric(DRubric* rubric) { m_rubric = rubric; }
  DRubric* GetRubric() const { return m_rubric; }
  void SetRelationsArray(CRelationsArray* relations) { m_relations = relations; }
  CRelationsArray* GetRelationsArray() const { return m_relations; }
  // The dialog whose radio buttons IDC_ISCONJ and IDC_ISTEST are set and read.
  void SetDlg(CDialog* dialog) { m_dialog = dialog; }
  void SetUseDicoFlags(bool useDicoFlags) { m_useDicoFlags = useDicoFlags; }
  bool GetUseDicoFlags() const { return m_useDicoFlags; }

  // For an automatically named condition rebuilds the name from the fields; then the name box
  // shows the condition's name. Every field change ends with it.
  void FillNameControl();

  // The rules of the test row on the owned condition.
  void FillVariablesControl();
  void SelectVariable();
  void EnableIndex(DVariable* variable);
  void DisableIndex();
  void SetParameterWnd(unsigned short relationIndex);
  void FillParamControl();
  void EnableFromConditionType();
  // Writes the fields into the condition; 0 when no relation is selected. Not used by the
  // dialog's own flow (OK writes the fields itself); offered to hosts.
  int SaveTest();
  void ReformatName();
  int CanChangeSelection();
  int CanDoDDX(CDataExchange* exchange, CWnd& control);

  // The operations behind the dialog's controls (the dialog's On... handlers call them): a
  // variable or relation chosen, the test/group switch, the index, and a value control left or
  // changed.
  virtual void ProcessSelchangeVariable();
  virtual void ProcessIstest();
  virtual void ProcessIsconj();
  virtual void ProcessSelchangeRelation();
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
  virtual void ProcessSelchangeParamcomboedit();
  virtual void ProcessSelchangeParamcombolist();
  // Checks the radio button of the condition's type, fills the row and the name box; 1.
  virtual int ProcessInitDialog();
  // An empty name box brings the automatic name back; a text other than the name becomes the
  // condition's manual name.
  virtual void ProcessKillfocusName();
  // Writes the fields into the condition: the type from the radio buttons, then for a test the
  // variable, the relation (1 when none is selected) and the value read by the relation's Get,
  // whatever it returns. Always 1: OK never fails.
  virtual int ProcessOK();

 protected:
  CEdit m_nameEdit;                // IDC_NAME
  CButton m_isConj;                // IDC_ISCONJ
  CButton m_isTest;                // IDC_ISTEST
  CButton m_okButton;              // 1
  CButton m_cancelButton;          // 2
  CVariableComboEx m_variable;     // IDC_VARIABLE
  CComboBox m_relation;            // IDC_RELATION
  CSpinButtonCtrl m_indexSpin;     // IDC_INDEXSPIN
  CEdit m_paramNone;               // IDC_PARAMNONE
  CStatic m_variableLabel;         // IDC_VARIABLELABEL
  CStatic m_indexLabel;            // IDC_INDEXLABEL
  CStatic m_relationLabel;         // IDC_RELATIONLABEL
  CStatic m_paramLabel;            // IDC_PARAMLABEL
  CEdit m_index;                   // IDC_INDEX
  CEdit m_paramEdit;               // IDC_PARAMEDIT
  CComboBox m_paramComboList;      // IDC_PARAMCOMBOLIST
  CComboBox m_paramComboEdit;      // IDC_PARAMCOMBOEDIT
  CDialog* m_dialog;                      // the dialog that carries the logic
  CCondition* m_condition = nullptr;   // the condition edited (the dialog's copy)
  CRelationsArray* m_relations;        // the catalogue offered
  DRubric* m_rubric;                   // the rubric whose variables are offered
  bool m_useDicoFlags = true;          // offer only the variables the dictionary's flags allow
  CWnd* m_paramWnd = nullptr;          // the value control in place, null for none
  DWORD m_paramKindShown = 0;               // the ParamKind of the value control in place

 private:
  class EditorHost final : public orva::ConditionEditorHost {
   public:
    explicit EditorHost(CConditionDlgBase& owner) : m_owner(owner) {}
    DRubric* EditorRubric() const override { return m_owner.m_rubric; }
    CRelationsArray* EditorRelations() const override { return m_owner.m_relations; }
    bool EditorUsesDicoFlags() const override { return m_owner.m_useDicoFlags; }
    void RefreshName(CCondition*) override { m_owner.FillNameControl(); }
    void CallSelchangeVariable() override { m_owner.ProcessSelchangeVariable(); }
    void CallSelchangeRelation() override { m_owner.ProcessSelchangeRelation(); }

   private:
    CConditionDlgBase& m_owner;
  };

  // Whether radio button IDC_ISTEST (a single condition) is checked.
  bool IsTestChecked() const;

  EditorHost m_editorHost{*this};
  orva::ConditionEditor m_editor{m_editorHost,
                                 {m_isConj, m_isTest, m_variable, m_relation, m_indexSpin, m_paramNone,
                                  m_variableLabel, m_indexLabel, m_relationLabel, m_paramLabel, m_index,
                                  m_paramEdit, m_paramComboList, m_paramComboEdit},
                                 m_paramWnd,
                                 m_paramKindShown};

 public:
  // A host's match counter (null, the default: none), set before the window is created, and
  // where the condition stands: `tree` holds `place`, the condition this dialog edits a copy
  // of (null: the condition is counted alone). With a counter and a template that has the
  // status label IDC_MATCHCOUNT, the dialog shows how many records the tree matches with the
  // condition as it stands in its place. The caller keeps the tree alive while the dialog runs.
  void SetMatchCounter(orva::MatchCounter* counter, const CCondition* tree = nullptr,
                       const CCondition* place = nullptr);
  orva::MatchCounter* GetMatchCounter() const { return m_liveCount.GetCounter(); }

 private:
  // The tree with the condition as it stands in its place; null when it cannot be read.
  std::unique_ptr<CCondition> TreeAsItStands() const;

  const CCondition* m_countTree = nullptr;
  const CCondition* m_countPlace = nullptr;
  orva::LiveMatchCount m_liveCount{[this] { return TreeAsItStands(); }};
};
