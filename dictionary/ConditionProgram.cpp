// Building a program from a filter tree, checking the tree against it, and evaluating it over
// blocks of records: each test narrows a selection of the block's records still possible; an
// "or" starts a new run on the records no earlier run accepted; a group recurses on its
// selection. The result is, record for record, what CCondition::Match gives.
#include "dictionary/ConditionProgram.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"

namespace orva {

struct CConditionProgram::SNode {
  enum Kind : std::uint8_t { eTest, eGroup, eNever } kind = eNever;
  bool oneRun = false;         // a group whose children are all joined by "and"
  std::uint32_t end = 0;       // one past the last node of its sub-tree
  std::uint32_t test = 0;      // in m_tests, for eTest
  std::uint32_t children = 0;  // a group's first slot in m_children and m_runStarts
  std::uint32_t childCount = 0;
};

// One evaluation of a block: where its records are, the order of each group's children for
// this call, and the scratch selections.
struct CConditionProgram::SPass {
  const BYTE* records;
  std::size_t stride;
  const std::uint32_t* order;
  CScratch& scratch;
};

struct CConditionProgram::STest {
  RelTestFunction test;
  long userValue;
  DVariable* variable;
  int arrayIndex;
  std::ptrdiff_t fieldOffset;
  const SInlineComparison* inlined;
  BYTE block[kParamBlockSize];
  alignas(8) BYTE operand[kInlineOperandSize];
};

// The fields of a condition that its evaluation depends on, as they were when built.
struct CConditionProgram::SShape {
  int type;
  bool orJoined;
  int arrayIndex;
  WORD relation;
  CString variable;
  BYTE param[kParamBlockSize];
};

// The selections of one block: one pair per group level, and per level a bit per record of
// the records its runs accepted.
class CConditionProgram::CScratch {
 public:
  // A selection names a block's records by 16-bit positions, and the accepted records fill
  // whole 64-bit words.
  static_assert(kBlockRecords <= std::size_t(UINT16_MAX) + 1, "a block's positions must fit 16 bits");
  static_assert(kBlockRecords % 64 == 0, "a block must fill whole words of accepted bits");
  static constexpr std::size_t kWords = kBlockRecords / 64;

  explicit CScratch(int levels)
      : m_selections(kBlockRecords * (1 + 2 * std::size_t(levels + 1))), m_accepted(kWords * std::size_t(levels + 1), 0) {}
  std::uint16_t* Block() { return m_selections.data(); }
  std::uint16_t* Remaining(int level) { return m_selections.data() + kBlockRecords * (1 + 2 * std::size_t(level)); }
  std::uint16_t* Run(int level) { return Remaining(level) + kBlockRecords; }
  std::uint64_t* Accepted(int level) { return m_accepted.data() + kWords * std::size_t(level); }

 private:
  std::vector<std::uint16_t> m_selections;
  std::vector<std::uint64_t> m_accepted;
};

struct CConditionProgram::SBuilder {
  CConditionProgram& program;
  bool fresh;  // resolve against the program's rubric and catalogue, else take the tree's own
  int groupLevel = 0;

  std::uint32_t Add(const CCondition& condition, int depth) {
    const auto index = std::uint32_t(program.m_nodes.size());
    program.m_nodes.push_back({});
    SShape shape{condition.m_type, condition.m_conj != CCondition::eAnd, condition.m_arrayIndex,
                 condition.m_relation, condition.m_variable, {}};
    std::memcpy(shape.param, condition.m_param, kParamBlockSize);
    program.m_shapes.push_back(std::move(shape));
    if (depth <= kMaxConditionDepth) {
      if (condition.m_type == CCondition::eTest)
        AddTest(condition, index);
      else
        AddGroup(condition, index, depth);
    }
    program.m_nodes[index].end = std::uint32_t(program.m_nodes.size());
    return index;
  }

  void AddTest(const CCondition& condition, std::uint32_t index) {
    const SResolvedTest resolved =
        fresh ? ResolveTest(condition, program.m_rubric, program.m_relations)
              : SResolvedTest{condition.m_resolvedVariable, condition.m_resolvedTest, condition.m_resolvedUserValue, 0};
    if (!resolved.test) return;
    STest test{resolved.test, resolved.userValue, resolved.variable, condition.m_arrayIndex, 0, nullptr, {}, {}};
    std::memcpy(test.block, condition.m_param, kParamBlockSize);
    if (resolved.variable)
      test.fieldOffset = std::ptrdiff_t(resolved.variable->GetOffset()) +
                         std::ptrdiff_t(condition.m_arrayIndex) * resolved.variable->GetCapacity();
    const SInlineComparison* inlined = FindInlineComparison(resolved.test);
    if (inlined && inlined->prepare(test.block, resolved.variable, test.operand)) test.inlined = inlined;
    program.m_nodes[index].kind = SNode::eTest;
    program.m_nodes[index].test = std::uint32_t(program.m_tests.size());
    program.m_tests.push_back(test);
  }

  void AddGroup(const CCondition& condition, std::uint32_t index, int depth) {
    program.m_nodes[index].kind = SNode::eGroup;
    bool oneRun = true;
    ++groupLevel;
    program.m_groupLevels = std::max(program.m_groupLevels, groupLevel);
    std::vector<std::uint32_t> children;
    std::vector<bool> runStarts;
    for (const CCondition& child : condition.Children()) {
      const bool startsRun = &child != condition.m_firstChild && child.m_conj != CCondition::eAnd;
      oneRun = oneRun && !startsRun;
      runStarts.push_back(startsRun);
      children.push_back(Add(child, depth + 1));
    }
    --groupLevel;
    SNode& node = program.m_nodes[index];
    node.oneRun = oneRun;
    node.children = std::uint32_t(program.m_children.size());
    node.childCount = std::uint32_t(children.size());
    program.m_children.insert(program.m_children.end(), children.begin(), children.end());
    program.m_runStarts.insert(program.m_runStarts.end(), runStarts.begin(), runStarts.end());
  }
};

std::shared_ptr<const CConditionProgram> CConditionProgram::Build(const CCondition& root, DRubric* rubric,
                                                                  CRelationsArray* relations) {
  try {
    auto program = std::make_shared<CConditionProgram>();
    program->m_rubric = rubric;
    program->m_relations = relations;
    SBuilder{*program, true}.Add(root, 1);
    return program;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::shared_ptr<const CConditionProgram> CConditionProgram::FromResolved(const CCondition& root) {
  try {
    auto program = std::make_shared<CConditionProgram>();
    SBuilder{*program, false}.Add(root, 1);
    return program;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::shared_ptr<const CConditionProgram> CConditionProgram::Rebuilt(const CCondition& root) const {
  return Build(root, m_rubric, m_relations);
}

bool CConditionProgram::Describes(const CCondition& root) const {
  std::uint32_t node = 0;
  return DescribesAt(root, node, 1) && node == m_nodes.size();
}

bool CConditionProgram::DescribesAt(const CCondition& condition, std::uint32_t& node, int depth) const {
  if (node >= m_nodes.size()) return false;
  const std::uint32_t index = node++;
  if (depth > kMaxConditionDepth) return m_nodes[index].end == node;
  const SShape& shape = m_shapes[index];
  if (shape.type != condition.m_type || shape.orJoined != (condition.m_conj != CCondition::eAnd)) return false;
  if (condition.m_type == CCondition::eTest)
    return shape.relation == condition.m_relation && shape.arrayIndex == condition.m_arrayIndex &&
           shape.variable == condition.m_variable && std::memcmp(shape.param, condition.m_param, kParamBlockSize) == 0 &&
           m_nodes[index].end == node;
  for (const CCondition& child : condition.Children())
    if (!DescribesAt(child, node, depth + 1)) return false;
  return m_nodes[index].end == node;
}

std::size_t CConditionProgram::Evaluate(std::uint32_t index, const SPass& pass, const std::uint16_t* from,
                                        std::uint16_t* to, std::size_t count, int level) const {
  const SNode& node = m_nodes[index];
  if (node.kind == SNode::eNever) return 0;
  if (node.kind == SNode::eGroup) return EvaluateGroup(node, pass, from, to, count, level);
  const STest& test = m_tests[node.test];
  if (test.inlined)
    return test.inlined->narrow(test.operand, pass.records + test.fieldOffset, pass.stride, from, to, count);
  return NarrowSelection(pass.records, pass.stride, from, to, count, [&test](const BYTE* record) {
    return test.test(record, test.variable, test.arrayIndex, test.block, test.userValue) != 0;
  });
}

std::size_t CConditionProgram::EvaluateGroup(const SNode& group, const SPass& pass, const std::uint16_t* from,
                                             std::uint16_t* to, std::size_t count, int level) const {
  const std::uint32_t* children = pass.order + group.children;
  const std::uint32_t childCount = group.childCount;
  if (group.oneRun) {
    if (childCount == 0) return KeepEvery(from, to, count);  // an empty group takes every record
    count = Evaluate(children[0], pass, from, to, count, level + 1);
    for (std::uint32_t slot = 1; slot < childCount && count > 0; ++slot)
      count = Evaluate(children[slot], pass, to, to, count, level + 1);
    return count;
  }
  // The records that no run has accepted yet (null: still all of `from`), and the run being
  // narrowed: each run's first test reads straight from what is left, with no copy.
  const std::uint16_t* left = from;
  std::uint16_t* remaining = pass.scratch.Remaining(level);
  std::uint16_t* run = pass.scratch.Run(level);
  std::uint64_t* accepted = pass.scratch.Accepted(level);
  const auto runStarts = m_runStarts.begin() + group.children;
  std::size_t leftCount = count;
  std::uint32_t slot = 0;
  while (slot < childCount && leftCount > 0) {
    std::size_t kept = Evaluate(children[slot], pass, left, run, leftCount, level + 1);
    for (++slot; slot < childCount && !runStarts[slot]; ++slot)
      if (kept > 0) kept = Evaluate(children[slot], pass, run, run, kept, level + 1);
    if (kept == 0) continue;
    for (std::size_t k = 0; k < kept; ++k) accepted[run[k] / 64] |= std::uint64_t(1) << (run[k] % 64);
    if (slot == childCount) break;  // no later run needs what is left
    std::size_t stillLeft = 0;
    for (std::size_t k = 0; k < leftCount; ++k) {
      const std::uint16_t record = left ? left[k] : std::uint16_t(k);
      remaining[stillLeft] = record;
      stillLeft += ((accepted[record / 64] >> (record % 64)) & 1) ^ 1;
    }
    left = remaining;
    leftCount = stillLeft;
  }
  // The accepted records are records of `from`: read back in order, the bits cleared.
  std::size_t kept = 0;
  for (std::size_t word = 0; word < CScratch::kWords; ++word) {
    for (std::uint64_t bits = accepted[word]; bits != 0; bits &= bits - 1)
      to[kept++] = std::uint16_t(word * 64 + std::size_t(std::countr_zero(bits)));
    accepted[word] = 0;
  }
  return kept;
}

std::vector<std::uint32_t> CConditionProgram::OrderFor(const BYTE* records, std::size_t stride,
                                                       std::size_t count) const {
  std::vector<std::uint32_t> order = m_children;
  const std::size_t sample = std::min(kBlockRecords, count);
  std::vector<std::uint16_t> selection(sample);
  // How many of the sample's records a node keeps: measured only for an inline test.
  auto kept = [&](std::uint32_t node) -> std::size_t {
    const STest& test = m_tests[m_nodes[node].test];
    return test.inlined->narrow(test.operand, records + test.fieldOffset, stride, nullptr, selection.data(), sample);
  };
  auto isInline = [this](std::uint32_t node) {
    return m_nodes[node].kind == SNode::eTest && m_tests[m_nodes[node].test].inlined != nullptr;
  };
  struct SRanked {
    std::size_t dropped;
    int cost;
    std::uint32_t node;
  };
  std::vector<SRanked> stretch;
  for (const SNode& group : m_nodes) {
    if (group.kind != SNode::eGroup) continue;
    // Stretches of inline tests inside one run, each sorted; the run's first slot keeps its mark.
    for (std::uint32_t slot = 0; slot < group.childCount;) {
      std::uint32_t end = slot;
      while (end < group.childCount && isInline(order[group.children + end]) &&
             (end == slot || !m_runStarts[group.children + end]))
        ++end;
      if (end - slot > 1) {
        stretch.clear();
        for (std::uint32_t at = slot; at < end; ++at) {
          const std::uint32_t node = order[group.children + at];
          stretch.push_back({sample - kept(node), m_tests[m_nodes[node].test].inlined->cost, node});
        }
        // Cost over the share dropped, lowest first: the order that costs least when the
        // tests drop records independently.
        std::stable_sort(stretch.begin(), stretch.end(), [](const SRanked& a, const SRanked& b) {
          return std::uint64_t(a.cost) * b.dropped < std::uint64_t(b.cost) * a.dropped;
        });
        for (std::uint32_t at = slot; at < end; ++at) order[group.children + at] = stretch[at - slot].node;
      }
      slot = std::max(end, slot + 1);
    }
  }
  return order;
}

std::size_t CConditionProgram::MatchRange(const BYTE* records, std::size_t stride, std::size_t count,
                                          std::size_t first, const std::uint32_t* order, CScratch& scratch,
                                          std::size_t* matches) const {
  std::uint16_t* selection = scratch.Block();
  std::size_t found = 0;
  for (std::size_t start = 0; start < count; start += kBlockRecords) {
    const std::size_t size = std::min(kBlockRecords, count - start);
    const SPass pass{records + start * stride, stride, order, scratch};
    const std::size_t kept = Evaluate(0, pass, nullptr, selection, size, 0);
    for (std::size_t k = 0; k < kept; ++k) matches[found++] = first + start + selection[k];
  }
  return found;
}

std::size_t CConditionProgram::MatchMany(const void* records, std::size_t stride, std::size_t count,
                                         std::size_t* matches, unsigned threads) const {
  // Below this many records per thread, starting a thread costs more than it saves.
  constexpr std::size_t kRecordsPerThread = 32 * kBlockRecords;
  // Work is handed out in chunks of whole blocks to whichever thread is free, so a thread that
  // the system deschedules holds back one chunk, not a fixed share of the call.
  constexpr std::size_t kChunkRecords = 8 * kBlockRecords;
  const BYTE* bytes = static_cast<const BYTE*>(records);
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, count / kRecordsPerThread));
  try {
    const std::vector<std::uint32_t> order = OrderFor(bytes, stride, count);
    if (parts == 1) {
      CScratch scratch(m_groupLevels);
      return MatchRange(bytes, stride, count, 0, order.data(), scratch, matches);
    }
    // Each chunk writes its matches from its own first position on; the chunks are then closed
    // up in order.
    const std::size_t chunks = (count + kChunkRecords - 1) / kChunkRecords;
    std::vector<std::size_t> found(chunks, 0);
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<bool> failed{false};
    auto work = [&]() noexcept {
      try {
        CScratch scratch(m_groupLevels);
        for (std::size_t chunk; (chunk = nextChunk.fetch_add(1, std::memory_order_relaxed)) < chunks;) {
          const std::size_t begin = chunk * kChunkRecords;
          found[chunk] = MatchRange(bytes + begin * stride, stride, std::min(kChunkRecords, count - begin), begin,
                                    order.data(), scratch, matches + begin);
        }
      } catch (const std::bad_alloc&) {
        failed = true;
        nextChunk = chunks;  // the others stop at their next chunk
      }
    };
    {
      // Declared after what the workers read, so that leaving this scope, by an exception too,
      // joins them before any of it goes.
      std::vector<std::jthread> workers;
      workers.reserve(parts - 1);
      for (std::size_t part = 1; part < parts; ++part) {
        try {
          workers.emplace_back(work);
        } catch (const std::system_error&) {
          break;  // no more threads to be had: those running and this one share the chunks
        }
      }
      work();
    }
    if (failed) return CCondition::kMatchManyFailed;
    std::size_t total = 0;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      std::memmove(matches + total, matches + chunk * kChunkRecords, found[chunk] * sizeof *matches);
      total += found[chunk];
    }
    return total;
  } catch (const std::bad_alloc&) {
    return CCondition::kMatchManyFailed;
  }
}

}  // namespace orva
