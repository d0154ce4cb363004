// The Init of the number, date and time rows: their edit box needs no preparation, but hosts
// name each of these functions, so every one exists.
#include "relations/RelationFunctions.h"

#define ORVA_NOOP_INIT(name) \
  void name(DRubric*, DVariable*, int, const CWnd*, const BYTE*, void*, long) {}

ORVA_NOOP_INIT(RelIntInit)
ORVA_NOOP_INIT(RelInt8Init)
ORVA_NOOP_INIT(RelInt16Init)
ORVA_NOOP_INIT(RelInt32Init)
ORVA_NOOP_INIT(RelInt64Init)
ORVA_NOOP_INIT(RelUInt8Init)
ORVA_NOOP_INIT(RelUInt16Init)
ORVA_NOOP_INIT(RelUInt32Init)
ORVA_NOOP_INIT(RelUInt64Init)
ORVA_NOOP_INIT(RelDoubleInit)
ORVA_NOOP_INIT(RelFloatInit)
ORVA_NOOP_INIT(RelDecimal32Init)
ORVA_NOOP_INIT(RelDecimal64Init)
ORVA_NOOP_INIT(RelCurrencyInit)
ORVA_NOOP_INIT(RelDateInit)
ORVA_NOOP_INIT(RelTimeInit)
