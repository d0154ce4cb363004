// The default relation catalogue: the library's static table of 200 relations (the relation
// index is a row's position, a persistent numbering), the catalogue built from it, and the
// library's start-up and shut-down. Start-up and shut-down run on the thread that loads or
// unloads the library; rows may be read from any thread once built.
#pragma once

#include "dictionary/RelationsArray.h"

// String ids of the relation names (the library's string table).
enum : LONG {
  IDS_REL_ALL = 10618,
  IDS_REL_NONE = 10619,
  IDS_REL_EQUAL = 10620,
  IDS_REL_DIFFERENT = 10621,
  IDS_REL_LESS = 10622,
  IDS_REL_LESS_OR_EQUAL = 10623,
  IDS_REL_GREATER = 10624,
  IDS_REL_GREATER_OR_EQUAL = 10625,
  IDS_REL_FROM = 10627,
  IDS_REL_BEFORE = 10628,
  IDS_REL_AFTER = 10629,
  IDS_REL_IS = 10630,
  IDS_REL_IS_NOT = 10631,
  IDS_REL_STARTS_WITH = 10632,
  IDS_REL_UNTIL_DATE = 10633,
  IDS_REL_UNTIL_TIME = 10634,
  IDS_REL_IN_QUARTER = 10635,
  IDS_REL_CONTAINS = 10637,
  IDS_REL_FROM_TODAY = 10638,
};

// The process-wide default catalogue: rows 0 to 199 of the default table, in table order.
class ORVA_EXPORT CDefaultRelationsArray : public CRelationsArray {
 public:
  // The 200 rows of the default table; a copy holds its own rows.
  CDefaultRelationsArray();
  CDefaultRelationsArray(const CDefaultRelationsArray&) = default;
  CDefaultRelationsArray& operator=(const CDefaultRelationsArray&) = default;
  ~CDefaultRelationsArray() override = default;
};

extern "C" {

// Builds the default catalogue into gDefaultRelationsArray, after writing the library's module
// into the name module of every row from 1 to the end marker. Does nothing when
// gDefaultRelationsArray is already set; leaves it null when allocation fails.
ORVA_EXPORT void InitORVAFilters();
// Deletes gDefaultRelationsArray and sets it to null; does nothing when it is null.
ORVA_EXPORT void ExitORVAFilters();

}  // extern "C"

namespace orva {

// The rows of the default table; the relation index of a row is its position (persistent).
constexpr int kDefaultRelationCount = 200;

// The default table: rows 0 to 199 and the end marker (all fields 0) at kDefaultRelationCount.
// Its module fields are written by InitORVAFilters; nothing else changes it.
ORVA_EXPORT const SRelation* DefaultRelationTable();

// Names of a default row's Init, Get, Set and Format functions; empty texts where it has none.
struct SRelationFunctionNames {
  const char* init;    // the Init function's name
  const char* get;     // the Get function's name
  const char* set;     // the Set function's name
  const char* format;  // the Format function's name
};
// The names for row `index` of the default table; empty names outside 0 to 199.
ORVA_EXPORT const SRelationFunctionNames& DefaultRelationFunctionNames(int index);

}  // namespace orva
