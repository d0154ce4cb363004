// DDicoHandler: the lock that brackets every walk over a rubric's items. Counted: Lock and
// UnLock nest; the count tells whether a walk is in progress.
#pragma once

class DDicoHandler {
 public:
  // Adds `level` to the count, takes it away again, and reads it.
  void Lock(int level) { m_locks += level; }
  void UnLock(int level) { m_locks -= level; }
  int LockCount() const { return m_locks; }

 private:
  int m_locks = 0;
};
