// The counter over a database table.
#include "sql/TableMatchCounter.h"

#include "relations/Clock.h"

namespace orva::sql {

// Counts a table's rows twice, first all of them and then those the condition tree matches. The
// database does the second count alone when the compiled filter is exact; otherwise the selected
// rows are tested here with Match.
TableMatchCounter::TableMatchCounter(std::unique_ptr<CRecordDatabase> database, std::string table, DRubric& rubric,
                                     CRelationsArray& relations, const CColumnMapping& mapping)
    : m_database(std::move(database)), m_table(std::move(table)), m_rubric(rubric), m_relations(relations),
      m_mapping(mapping) {}

// Stops the worker while the members and the Count override it uses still exist; the base
// destructor would run too late.
TableMatchCounter::~TableMatchCounter() { Stop(); }

MatchCount TableMatchCounter::Count(CCondition& tree, const Superseded& superseded) {
  MatchCount count;
  const SCompiledFilter everything{.where = "1 = 1", .parameters = {}, .exact = true};
  if (!m_database->Count(m_table, m_mapping, everything, count.total, superseded)) return {.counted = false};
  // A tree that cannot be evaluated still reports the total, marked incomplete.
  if (!CanEvaluate(tree, &m_rubric, &m_relations)) return {.complete = false, .total = count.total};
  tree.PreProcess(&m_rubric, &m_relations);
  const SCompiledFilter compiled =
      CompileFilter(tree, m_rubric, m_relations, m_mapping, {m_database->GetDialect(), ClockLocalToday()});
  if (compiled.exact) {
    if (!m_database->Count(m_table, m_mapping, compiled, count.matching, superseded)) return {.counted = false};
    return count;
  }
  CRecordSet selected(m_rubric.GetRecordSize());
  if (!m_database->Select(m_table, m_mapping, compiled, selected)) return {.counted = false};
  for (int i = 0; i < selected.GetCount() && !superseded(); ++i) count.matching += std::uint64_t(tree.Match(selected.GetRecord(i)));
  return count;
}

}  // namespace orva::sql
