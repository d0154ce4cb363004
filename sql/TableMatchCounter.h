// A ready counter over a database table of a rubric's records (SQLite or PostgreSQL, in the
// columns of a CColumnMapping), for record sets too big for memory: the filter is compiled to
// SQL and the database counts. A filter the compiler cannot express exactly has its selected
// rows read back and tested with Match. Counts run on the counter's worker thread, which alone
// uses the database; a newer request stops a count in progress (SQLite interrupts it, the
// PostgreSQL server is asked to cancel it).
#pragma once

#include <memory>
#include <string>

#include "editing/SupersedingMatchCounter.h"
#include "sql/RecordDatabase.h"

namespace orva::sql {

// The counter over a database table, as the file comment says.
class ORVA_EXPORT TableMatchCounter final : public SupersedingMatchCounter {
 public:
  // The rubric, the catalogue and the mapping belong to the host and outlive the counter; the
  // database is the counter's from now on.
  TableMatchCounter(std::unique_ptr<CRecordDatabase> database, std::string table, DRubric& rubric,
                    CRelationsArray& relations, const CColumnMapping& mapping);
  ~TableMatchCounter() override;

 private:
  MatchCount Count(CCondition& tree, const Superseded& superseded) override;

  std::unique_ptr<CRecordDatabase> m_database;
  std::string m_table;
  DRubric& m_rubric;
  CRelationsArray& m_relations;
  const CColumnMapping& m_mapping;
};

}  // namespace orva::sql
