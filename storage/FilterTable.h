// CFilterTable: the host's database table of filter rows, one row per condition, as the table
// storage reaches it: one current row whose columns are set and read, written by Update, made
// current by Find, FindSub or the enumeration of a rubric's root rows. Row locks are the table's
// and keep two users from editing one filter at once. The transaction operations come after the
// row operations, so that a host built against the row operations alone keeps its slots; a
// table without transactions keeps their defaults, which do nothing. One thread per table object.
#pragma once

#include "platform/CString.h"
#include "platform/Result.h"
#include "platform/Win32Types.h"

class ORVA_EXPORT CFilterTable {
 public:
  // A table object; a host's table decides what a copy shares.
  CFilterTable() = default;
  CFilterTable(const CFilterTable&) = default;
  CFilterTable& operator=(const CFilterTable&) = default;
  virtual ~CFilterTable() = default;

  // Columns of the current row. SetID(0) makes the row a new one that the next Update inserts.
  virtual void SetID(UINT id) = 0;
  virtual void SetParentID(UINT parent) = 0;
  virtual void SetOrder(UINT order) = 0;
  virtual void SetRubric(const CString& rubric) = 0;
  virtual void SetName(const CString& name) = 0;
  virtual void SetAutomaticName(int automatic) = 0;
  virtual void SetConj(int conj) = 0;
  virtual void SetType(int type) = 0;
  virtual void SetVariable(const CString& variable) = 0;
  virtual void SetIndex(int index) = 0;
  virtual void SetRelation(int relation) = 0;
  // `value` points to the 80 bytes of a parameter block.
  virtual void SetValue(const unsigned char* value) = 0;

  // After Update of a new row, the identifier the table gave it.
  virtual UINT GetID() = 0;
  virtual UINT GetParentID() = 0;
  virtual UINT GetOrder() = 0;
  virtual void GetRubric(CString& rubric) = 0;
  virtual void GetName(CString& name) = 0;
  virtual int GetAutomaticName() = 0;
  virtual int GetConj() = 0;
  virtual int GetType() = 0;
  virtual void GetVariable(CString& variable) = 0;
  virtual int GetIndex() = 0;
  virtual WORD GetRelation() = 0;
  // Copies the 80 bytes of the value column to `value`.
  virtual void GetValue(unsigned char* value) = 0;

  // Inserts a new row or replaces the found one; non-zero on success.
  virtual int Update() = 0;
  // Makes the row with this identifier current; with `lock` non-zero also locks it for this
  // user. Non-zero when found (and locked); 0 while another user holds the row's lock.
  virtual int Find(UINT id, int lock) = 0;
  // Makes current the row of that rubric (compared exactly) with that parent and order.
  virtual int FindSub(const CString& rubric, UINT parent, UINT order) = 0;
  // Ends the work on the current row and releases this user's lock on it, also one taken by an
  // earlier Find of the same row.
  virtual void Release() = 0;
  // Starts (or restarts) the enumeration of the rubric's root rows and makes the first current;
  // non-zero when there is one.
  virtual int EnumFirst(const CString& rubric) = 0;
  // Makes the next root row current; 0 at the end.
  virtual int EnumNext() = 0;
  // Ends the enumeration; the current row's columns stay readable.
  virtual void EnumEnd() = 0;
  // Deletes the current row; non-zero on success.
  virtual int Delete() = 0;

  // A transaction groups the writes of one storage operation: either all of them stay or none.
  // Non-zero on success. When CommitTransaction fails, the rows are as before BeginTransaction.
  // A table may refuse to commit a transaction in which one of its calls failed (a read that
  // FindSub could only report as "no row"). A table without transactions writes each row at once.
  virtual int BeginTransaction() { return 1; }
  virtual int CommitTransaction() { return 1; }
  virtual int RollbackTransaction() { return 1; }

  // A read transaction makes the reads of one storage operation (a filter's root row, then the
  // rows below it) see one state of the table, whatever other users commit meanwhile, so that a
  // loaded filter is a tree that was stored. It writes nothing, and this user's row locks stay
  // as they are. Non-zero on success; it fails while another transaction runs, and so do writes
  // while it runs. EndReadTransaction ends it and returns 0 when one of the calls in it failed (a
  // failed FindSub reads as "no row", so the rows read may lack some). A table without
  // transactions reads each row at once.
  virtual int BeginReadTransaction() { return 1; }
  virtual int EndReadTransaction() { return 1; }

  // Why the last call that failed since the previous TakeFailure did (naming the database, with
  // its reason: read-only, busy past its timeout, disk full), and forgets it; ok when none
  // failed. The table storage names it in its own result. A table that cannot tell keeps this.
  virtual orva::Result TakeFailure() { return {}; }
};
