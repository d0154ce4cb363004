// CConditionAppender: appends children to a group in constant time each. The sibling ring has
// no back link, so finding a group's last child walks the ring; the appender finds it once and
// then keeps it, which makes building a group of n children linear (the loaders, the deep copy).
// Valid while only the appender adds to the group's ring.
#pragma once

#include "dictionary/Condition.h"

class ORVA_EXPORT CConditionAppender {
 public:
  // Finds the group's current last child, if any (one walk of its ring).
  explicit CConditionAppender(CCondition& group);

  // Takes `child` out of its ring (at once when it is alone) and links it after the last child.
  void Append(CCondition* child);

 private:
  CCondition& m_group;
  CCondition* m_last;
};
