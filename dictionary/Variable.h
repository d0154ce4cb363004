// DVariable: a field of a rubric: value type code, element capacity in bytes, element count,
// offset in the rubric's mapped record, precision and an optional list text (in each
// user-interface language the host gives one for).
#pragma once

#include "dictionary/DicoBase.h"
#include "platform/Win32Types.h"

/// Where a field lies in the mapped record and how its value is read.
struct VariableLayout {
  /// The offset that places a field right after the previous variable of its rubric.
  static constexpr int kAfterLast = -1;
  signed char type = 0;         ///< value type code
  int capacity = 0;             ///< bytes of one element (0 in DRubric::PlaceVariable: the type's own size)
  WORD elementCount = 1;        ///< above 1: an array
  int offset = kAfterLast;      ///< of element 0 in the mapped record, or kAfterLast
  BYTE precision = 0;           ///< decimals shown for real numbers
};

class ORVA_EXPORT DVariable : public DDicoBase {
 public:
  // A variable named `ddfName`, shown as `header` (Windows-1252), laid out as `layout` (its
  // offset kAfterLast until a rubric places it), with the list text of a list-format variable.
  DVariable(CString ddfName, CString header, const VariableLayout& layout, CString stringTable = CString());

  // The layout's value type code, element capacity in bytes, element count and offset.
  virtual signed char GetType() const { return m_layout.type; }
  virtual int GetCapacity() const { return m_layout.capacity; }
  virtual WORD GetElementCount() const { return m_layout.elementCount; }
  int GetOffset() const { return m_layout.offset; }
  // Number of decimals; both arguments are unused and kept for the callers' form.
  BYTE GetPrecision(void* context, int flags) const;
  // The list text of a list-format variable in the user-interface language in use, empty
  // otherwise.
  const CString& GetStringTable() const { return m_stringTable.Get(); }
  // The list text shown while the user-interface language is `language`: the item values of
  // the variable's own list with their texts in that language. False, changing nothing, when
  // that language has one already.
  bool AddStringTable(LANGID language, CString stringTable) {
    return m_stringTable.Add(language, std::move(stringTable));
  }

  // The dictionary item's kind (eDicoVariable) and its image in the variable picker.
  int GetItemKind() const override { return eDicoVariable; }
  int GetItemImage() const override { return m_image; }
  void SetItemImage(int image) { m_image = image; }

  // Address of element `index` of this field in `record`: record + offset + index * capacity.
  const BYTE* GetFieldAdrInMappedRecord(const void* record, int index) const {
    return static_cast<const BYTE*>(record) + m_layout.offset + index * m_layout.capacity;
  }
  BYTE* GetFieldAdrInMappedRecord(void* record, int index) const {
    return static_cast<BYTE*>(record) + m_layout.offset + index * m_layout.capacity;
  }

 private:
  friend class DRubric;
  VariableLayout m_layout;
  DLanguageText m_stringTable;
  int m_image = 0;
};
