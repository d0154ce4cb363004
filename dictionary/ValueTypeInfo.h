// The field layouts of the value type codes that have relations: the bytes one element takes
// in a mapped record, or 0 for the text kinds whose capacity the dictionary chooses. Read by
// the dictionary file (capacity checks) and the record file (cell reading and writing).
#pragma once

#include "platform/Export.h"

namespace orva {

// The layout of one value type code.
struct ValueTypeInfo {
  signed char type;  // the value type code
  int fixedSize;     // bytes of one element; 0 for texts (capacity chosen per variable)
  const char* name;  // for messages: "int32", "date", ...
};

// The layout of `type`, or null when the code has no relations (3, 8, 10, 11, 17, 25, the
// pseudo codes and codes above 30).
ORVA_EXPORT const ValueTypeInfo* FindValueType(int type);

}  // namespace orva
