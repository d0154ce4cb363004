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
#include "dictionary/TestResolution.h"

namespace orva {

class ORVA_EXPORT CConditionProgram {
 public:
  // Records evaluated together, one test at a time (512 measured a little faster than 256, 1024
  // and 2048 on a five-test filter: its selections and bits stay in the first-level cache).
  static constexpr std::size_t kBlockRecords = 512;
  // Records a thread takes at a time on several threads: work goes to whichever thread is
  // free, so a thread that the system deschedules holds back one chunk, not a fixed share.
  static constexpr std::size_t kChunkRecords = 8 * kBlockRecords;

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
  struct SSelection;

  // The children of every group in the order of this call: within a run, consecutive inline
  // tests (pure, cheap) go by how few of the first block's records they keep.
  std::vector<std::uint32_t> OrderFor(const BYTE* records, std::size_t stride, std::size_t count) const;
  std::size_t MatchRange(const BYTE* records, std::size_t stride, std::size_t count, std::size_t first,
                         const std::uint32_t* order, CScratch& scratch, std::size_t* matches) const;
  // Sets `to` (which may be `from`) to the records of `from` that the node accepts; as
  // positions for a test when `byPositions`.
  void Evaluate(std::uint32_t node, const SPass& pass, const SSelection& from, SSelection& to, int level,
                bool byPositions = false) const;
  void EvaluateTest(const STest& test, const SPass& pass, const SSelection& from, SSelection& to,
                    bool byPositions) const;
  void EvaluateGroup(const SNode& group, const SPass& pass, const SSelection& from, SSelection& to, int level) const;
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
