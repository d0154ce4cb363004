// CRelationsArray: a catalogue of relations indexed by relation index, with the iteration that
// offers the relations fitting a variable. Find keeps its position inside the array, so one
// thread at a time iterates; reading rows by index is safe from any thread.
#pragma once

#include <vector>

#include "dictionary/Relation.h"

class DRubric;
class DVariable;

class ORVA_EXPORT CRelationsArray {
 public:
  // An empty catalogue; a copy holds its own rows.
  CRelationsArray() = default;
  CRelationsArray(const CRelationsArray&) = default;
  CRelationsArray& operator=(const CRelationsArray&) = default;
  virtual ~CRelationsArray() = default;

  // Appends a copy of `relation`; returns its relation index.
  int AddRelation(const SRelation* relation);
  int GetSize() const { return static_cast<int>(m_relations.size()); }
  // The row at `index`; `index` must be below GetSize().
  const SRelation& operator[](int index) const { return m_relations[std::size_t(index)]; }

  // Iterates the relation indices that apply to `variable`: pass first = 1 to start, 0 to go
  // on; 0 ends the run. A null variable offers the every-record rows (type -2), a variable with
  // a list text the list-format rows (-3), any other variable the rows of its own type code.
  // The empty row 0, placeholder rows and the end marker are never offered.
  int Find(DRubric* rubric, DVariable* variable, int first);
  // Non-zero when `index` names a row that has a Test (neither the empty row nor a placeholder).
  int IsValidRelation(int index) const;
  // The value type code whose rows Find offers for `variable`.
  static LONG RelationTypeOf(const DVariable* variable);

 private:
  std::vector<SRelation> m_relations;
  int m_findPosition = 0;
  LONG m_findType = 0;
};

// The process-wide catalogue, set by the library at start-up and cleared at shut-down.
ORVA_EXPORT extern CRelationsArray* gDefaultRelationsArray;
// Opaque pointer handed unchanged to the relations' Init and Format functions.
ORVA_EXPORT extern void* gListFormat;
