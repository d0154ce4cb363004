// DRubric: a table of the host dictionary: its variables in dictionary order, the size of its
// mapped record and its handler. The rubric owns its variables.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "dictionary/DicoBase.h"
#include "dictionary/DicoHandler.h"
#include "dictionary/Variable.h"

class ORVA_EXPORT DRubric : public DDicoBase {
 public:
  DRubric(CString ddfName, CString header);

  int GetItemKind() const override { return eDicoRubric; }
  int GetItemImage() const override { return 0; }
  DDicoBase* GetFirstChild(int mode) const override;

  // Appends a variable in dictionary order; the rubric takes it. The record grows to hold it.
  DVariable* AddVariable(std::unique_ptr<DVariable> variable);
  int GetVariableCount() const { return static_cast<int>(m_variables.size()); }
  DVariable* GetVariable(int position) const { return m_variables[std::size_t(position)].get(); }
  // The variable with this DDF name (compared exactly), or null.
  DVariable* FindVariable(const char* ddfName) const;

  // Bytes of one mapped record: the end of the furthest field, or more when the dictionary
  // declares a larger record. SetRecordSize never makes the record shorter than its fields.
  int GetRecordSize() const { return m_recordSize; }
  void SetRecordSize(int size) { m_recordSize = std::max(m_recordSize, size); }
  DDicoHandler* GetDicoHandler() { return &m_handler; }

 private:
  std::vector<std::unique_ptr<DVariable>> m_variables;
  int m_recordSize = 0;
  DDicoHandler m_handler;
};
