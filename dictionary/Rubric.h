// DRubric: a table of the host dictionary: its variables in dictionary order, the size of its
// mapped record and its handler. The rubric owns its variables.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "dictionary/DicoBase.h"
#include "dictionary/DicoHandler.h"
#include "dictionary/RecordLayout.h"
#include "dictionary/Variable.h"

class ORVA_EXPORT DRubric : public DDicoBase {
 public:
  // A rubric without variables, named `ddfName` and shown as `header` (Windows-1252).
  DRubric(CString ddfName, CString header);

  // The dictionary item's kind (eDicoRubric), image (0) and, in browse mode, first variable.
  int GetItemKind() const override { return eDicoRubric; }
  int GetItemImage() const override { return 0; }
  DDicoBase* GetFirstChild(int mode) const override;

  // Appends a variable in dictionary order; the rubric takes it. A layout offset of
  // VariableLayout::kAfterLast places it right after the previous variable (at 0 for the first).
  // The record grows to hold it. Nothing else is checked: fields may share bytes on purpose
  // (PlaceVariable is the checked form).
  DVariable* AddVariable(std::unique_ptr<DVariable> variable);
  // Appends a variable as AddVariable does after checking its layout: a known type code, a
  // capacity of at least 1 (0 takes the type's own size; the text kinds need one), an element
  // count of at least 1, a name no variable has, and bytes that no other variable takes and that
  // end within the declared record size (SetRecordSize) or kMaxRecordSize. A refused variable
  // is destroyed; the result names it and the byte ranges at fault.
  orva::Result PlaceVariable(std::unique_ptr<DVariable> variable);
  int GetVariableCount() const { return static_cast<int>(m_variables.size()); }
  DVariable* GetVariable(int position) const { return m_variables[std::size_t(position)].get(); }
  // The variable with this DDF name (compared exactly), or null.
  DVariable* FindVariable(const char* ddfName) const;

  // Bytes of one mapped record: the end of the furthest field, or more when the dictionary
  // declares a larger record. SetRecordSize never makes the record shorter than its fields;
  // the variables placed after it must end within `size` bytes.
  int GetRecordSize() const { return m_recordSize; }
  void SetRecordSize(int size) {
    m_recordSize = std::max(m_recordSize, size);
    m_layout.DeclareSize(m_recordSize);
  }
  DDicoHandler* GetDicoHandler() { return &m_handler; }

 private:
  // The offset that VariableLayout::kAfterLast stands for.
  int NextOffset() const;
  // Links the variable after the last one, takes it and grows the record to hold it.
  void Append(std::unique_ptr<DVariable> variable);

  std::vector<std::unique_ptr<DVariable>> m_variables;
  orva::RecordLayout m_layout;
  int m_recordSize = 0;
  DDicoHandler m_handler;
};
