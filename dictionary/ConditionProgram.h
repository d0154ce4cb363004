// CConditionProgram: a filter tree prepared for evaluation over many records at once. It holds
// its own copy of what each test needs (parameter block, Test function, user value, variable,
// array index, field offset, inline comparison), so evaluating never reads the tree; a record
// of each condition's fields lets a caller check, before use, that the tree still stands as
// it was prepared. Immutable once built: any number of threads may evaluate one program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/InlineComparison.h"

namespace orva {

// What PreProcess resolves for one test: its variable and its row's Test (null when the test
// can match no record).
struct SResolvedTest {
  DVariable* variable = nullptr;  // the rubric's variable of the test's DDF name
  RelTestFunction test = nullptr;  // the row's Test, or null
  long userValue = 0;              // the row's user value, handed to Test
  LONG rowType = 0;                // the value type code of the row
};

// Resolves a test condition against a rubric and a catalogue, as PreProcess does.
ORVA_EXPORT SResolvedTest ResolveTest(const CCondition& test, DRubric* rubric, CRelationsArray* relations);

class ORVA_EXPORT CConditionProgram {
 public:
  // Records evaluated together, one test at a time.
  static constexpr std::size_t kBlockRecords = 1024;

  // Resolves every test of the tree afresh against `rubric` and `relations`, which must outlive
  // the program. Null when memory runs out.
  static std::shared_ptr<const CConditionProgram> Build(const CCondition& root, DRubric* rubric,
                                                        CRelationsArray* relations);
  // A program of the resolutions that the tree's conditions hold from their last PreProcess.
  static std::shared_ptr<const CConditionProgram> FromResolved(const CCondition& root);

  // Whether `root` still has exactly the shape and the fields this program was built from.
  bool Describes(const CCondition& root) const;
  // A program of `root` as it stands, resolved against this program's rubric and catalogue.
  std::shared_ptr<const CConditionProgram> Rebuilt(const CCondition& root) const;

  // Writes the positions of the matching records, in increasing order, to `matches` (room for
  // `count`) and returns how many there are; CCondition::kMatchManyFailed when scratch memory
  // could not be had. Record i starts at records + i * stride. `threads` 0 means one per core.
  std::size_t MatchMany(const void* records, std::size_t stride, std::size_t count, std::size_t* matches,
                        unsigned threads) const;

 private:
  struct SNode;
  struct STest;
  struct SShape;
  class CScratch;
  struct SBuilder;
  struct SPass;

  // The children of every group in the order of this call: within a run, consecutive inline
  // tests (pure, cheap) go by how few of the first block's records they keep.
  std::vector<std::uint32_t> OrderFor(const BYTE* records, std::size_t stride, std::size_t count) const;
  std::size_t MatchRange(const BYTE* records, std::size_t stride, std::size_t count, std::size_t first,
                         const std::uint32_t* order, std::size_t* matches) const;
  std::size_t Evaluate(std::uint32_t node, const SPass& pass, std::uint16_t* selection, std::size_t count,
                       int level) const;
  std::size_t EvaluateGroup(const SNode& group, const SPass& pass, std::uint16_t* selection, std::size_t count,
                            int level) const;
  bool DescribesAt(const CCondition& condition, std::uint32_t& node, int depth) const;

  std::vector<SNode> m_nodes;    // the conditions in tree order
  std::vector<STest> m_tests;    // the resolved tests
  std::vector<SShape> m_shapes;  // the fields of each condition as built, for Describes
  std::vector<std::uint32_t> m_children;  // each group's children, in tree order
  std::vector<bool> m_runStarts;          // beside m_children: the child starts an "or" run
  DRubric* m_rubric = nullptr;
  CRelationsArray* m_relations = nullptr;
  int m_groupLevels = 0;  // deepest nesting of groups: the scratch levels an evaluation needs
};

}  // namespace orva
