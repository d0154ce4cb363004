// CRegistryTransaction: a scope over RegBeginTransaction that rolls back unless committed, so a
// failed step anywhere in a run of registry writes leaves the hive as it was before the run; or,
// for reading, over RegBeginReadTransaction, so a run of reads sees one state of the hive.
#pragma once

#include "platform/Registry.h"

class CRegistryTransaction {
 public:
  enum class Access { kReadWrite, kRead };

  // Begins a transaction on the hive of `key`; Began() tells whether it did.
  explicit CRegistryTransaction(HKEY key, Access access = Access::kReadWrite)
      : m_key(key),
        m_open((access == Access::kRead ? RegBeginReadTransaction(key) : RegBeginTransaction(key)) == ERROR_SUCCESS) {}
  CRegistryTransaction(const CRegistryTransaction&) = delete;
  CRegistryTransaction& operator=(const CRegistryTransaction&) = delete;
  ~CRegistryTransaction() {
    if (m_open) RegRollbackTransaction(m_key);
  }

  bool Began() const { return m_open; }
  // ERROR_SUCCESS when every write is stored; the transaction is over either way.
  LONG Commit() {
    if (!m_open) return ERROR_TRANSACTION_NOT_ACTIVE;
    m_open = false;
    return RegCommitTransaction(m_key);
  }

 private:
  HKEY m_key;
  bool m_open;
};
