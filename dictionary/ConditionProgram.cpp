// Building a program from a filter tree, checking the tree against it, and evaluating it over
// blocks of records: each test narrows a selection of the block's records still possible (a
// bit per record while many are, their positions once few are); an "or" starts a new run on
// the records no earlier run accepted; a group recurses on its selection. The result is,
// record for record, what CCondition::Match gives.
#include "dictionary/ConditionProgram.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "dictionary/WorkerPool.h"

namespace orva {

struct CConditionProgram::SNode {
  enum class Kind : std::uint8_t { kTest, kGroup, kNever } kind = Kind::kNever;
  bool oneRun = false;         // a group whose children are all joined by "and"
  std::uint32_t end = 0;       // one past the last node of its sub-tree
  std::uint32_t test = 0;      // in m_tests, for Kind::kTest
  std::uint32_t children = 0;  // a group's first slot in m_children and m_runStarts
  std::uint32_t childCount = 0;
};

// One evaluation of a block: where its records are and how many, the order of each group's
// children for this call, and the scratch selections.
struct CConditionProgram::SPass {
  const BYTE* records;
  std::size_t stride;
  std::size_t size;
  const std::uint32_t* order;
  CScratch& scratch;
};

namespace {

// The set bits of a word, in a few instructions where the processor is not known to count
// them itself (std::popcount would then call a library routine once per word).
std::size_t CountBits(std::uint64_t word) {
  word -= (word >> 1) & 0x5555555555555555;
  word = (word & 0x3333333333333333) + ((word >> 2) & 0x3333333333333333);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return std::size_t((word * 0x0101010101010101) >> 56);
}

constexpr std::size_t kCacheLine = 64;

}  // namespace

// Some of a block's records, in one of two forms: a bit per record (record r is bit r % 64 of
// word r / 64, no bit past the block), the form of the cheap tests and of the "or" bookkeeping
// while many records are in; or their positions in increasing order, once so few are in that
// testing only them costs less than testing whole words.
struct CConditionProgram::SSelection {
  static_assert(kBlockRecords <= std::size_t(UINT16_MAX) + 1, "a block's positions must fit 16 bits");
  static_assert(kBlockRecords % 64 == 0, "a block must fill whole words of bits");
  static constexpr std::size_t kWords = kBlockRecords / 64;
  // Below one record in this many of the block, the bits give way to positions (counted on
  // filters of 5, 20 and 100 tests: 3 to 16 differ by under 1%, 2 costs up to 17% more).
  static constexpr std::size_t kSparseShare = 8;

  std::uint64_t bits[kWords];
  std::uint16_t positions[kBlockRecords];
  std::size_t count;
  bool dense;

  void SetEvery(std::size_t size) {
    const std::size_t full = size / 64;
    std::fill(bits, bits + full, ~std::uint64_t(0));
    if (full < kWords) {
      bits[full] = (std::uint64_t(1) << (size % 64)) - 1;
      std::fill(bits + full + 1, bits + kWords, 0);
    }
    count = size;
    dense = true;
  }
  void SetNone() {
    count = 0;
    dense = false;
  }
  // Bits set: counts them, and turns to positions when few are set.
  void SettleBits(std::size_t size) {
    count = 0;
    for (std::uint64_t word : bits) count += CountBits(word);
    dense = count * kSparseShare >= size;
    if (!dense) WritePositions(positions);
  }
  // Writes the records of the bits to `out`, in order; returns how many.
  std::size_t WritePositions(std::uint16_t* out) const {
    std::size_t written = 0;
    for (std::size_t word = 0; word < kWords; ++word)
      for (std::uint64_t set = bits[word]; set != 0; set &= set - 1)
        out[written++] = std::uint16_t(word * 64 + std::size_t(std::countr_zero(set)));
    return written;
  }
  void CopyFrom(const SSelection& other) {
    if (&other == this) return;
    count = other.count;
    dense = other.dense;
    if (dense)
      std::copy_n(other.bits, kWords, bits);
    else
      std::copy_n(other.positions, count, positions);
  }
  // Adds the records of this selection to `accepted`.
  void AddTo(std::uint64_t* accepted) const {
    if (dense)
      for (std::size_t word = 0; word < kWords; ++word) accepted[word] |= bits[word];
    else
      for (std::size_t k = 0; k < count; ++k) accepted[positions[k] / 64] |= std::uint64_t(1) << (positions[k] % 64);
  }
  // Sets this selection to the records of `from` that are not in `accepted`; may be `from`.
  void SetWithout(const SSelection& from, const std::uint64_t* accepted, std::size_t size) {
    if (from.dense) {
      for (std::size_t word = 0; word < kWords; ++word) bits[word] = from.bits[word] & ~accepted[word];
      SettleBits(size);
      return;
    }
    std::size_t left = 0;
    for (std::size_t k = 0; k < from.count; ++k) {
      const std::uint16_t record = from.positions[k];
      positions[left] = record;
      left += ((accepted[record / 64] >> (record % 64)) & 1) ^ 1;
    }
    count = left;
    dense = false;
  }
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

// What one thread's evaluation of a block works in: the selections (the block's own, and per
// group level the records that no run has accepted yet and the run being narrowed) and the
// records it asks the cache for ahead.
class CConditionProgram::CScratch {
 public:
  explicit CScratch(int levels) : m_selections(1 + 2 * std::size_t(levels + 1)) {}
  SSelection& Block() { return m_selections[0]; }
  // The records to bring into the cache while this block is tested (the next block's, so
  // that its first test does not wait for the memory), asked for a share before each test:
  // all at once, the requests would fill the memory queue and stall the tests (8% slower).
  void Ahead(const BYTE* bytes, std::size_t size, std::size_t shares) {
    m_ahead = bytes;
    m_aheadSize = size;
    m_aheadDone = 0;
    m_aheadShare = std::max(kCacheLine, (size / shares + kCacheLine - 1) / kCacheLine * kCacheLine);
  }
  void BringIn(bool all = false) {
    const std::size_t end = all ? m_aheadSize : std::min(m_aheadSize, m_aheadDone + m_aheadShare);
    for (; m_aheadDone < end; m_aheadDone += kCacheLine) __builtin_prefetch(m_ahead + m_aheadDone, 0, 3);
  }
  SSelection& Remaining(int level) { return m_selections[1 + 2 * std::size_t(level)]; }
  SSelection& Run(int level) { return m_selections[2 + 2 * std::size_t(level)]; }

 private:
  std::vector<SSelection> m_selections;
  const BYTE* m_ahead = nullptr;
  std::size_t m_aheadSize = 0, m_aheadDone = 0, m_aheadShare = 0;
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
    program.m_nodes[index].kind = SNode::Kind::kTest;
    program.m_nodes[index].test = std::uint32_t(program.m_tests.size());
    program.m_tests.push_back(test);
  }

  void AddGroup(const CCondition& condition, std::uint32_t index, int depth) {
    program.m_nodes[index].kind = SNode::Kind::kGroup;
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

void CConditionProgram::Evaluate(std::uint32_t index, const SPass& pass, const SSelection& from, SSelection& to,
                                 int level, bool byPositions) const {
  const SNode& node = m_nodes[index];
  if (node.kind == SNode::Kind::kTest)
    EvaluateTest(m_tests[node.test], pass, from, to, byPositions);
  else if (node.kind == SNode::Kind::kGroup)
    EvaluateGroup(node, pass, from, to, level);
  else
    to.SetNone();
}

void CConditionProgram::EvaluateTest(const STest& test, const SPass& pass, const SSelection& from, SSelection& to,
                                     bool byPositions) const {
  pass.scratch.BringIn();
  const BYTE* fields = pass.records + test.fieldOffset;
  if (from.dense && !byPositions && test.inlined && test.inlined->mark) {
    test.inlined->mark(test.operand, fields, pass.stride, pass.size, from.bits, to.bits);
    std::fill(to.bits + (pass.size + 63) / 64, to.bits + SSelection::kWords, 0);  // past a short block
    to.SettleBits(pass.size);
    return;
  }
  // By positions: those of the bits, or none at all for the whole block.
  const std::uint16_t* positions = from.positions;
  if (from.dense) positions = from.count == pass.size ? nullptr : (from.WritePositions(to.positions), to.positions);
  const std::size_t count = from.count;
  to.dense = false;
  if (test.inlined) {
    to.count = test.inlined->narrow(test.operand, fields, pass.stride, positions, to.positions, count);
    return;
  }
  to.count = NarrowSelection(pass.records, pass.stride, positions, to.positions, count, [&test](const BYTE* record) {
    return test.test(record, test.variable, test.arrayIndex, test.block, test.userValue) != 0;
  });
}

void CConditionProgram::EvaluateGroup(const SNode& group, const SPass& pass, const SSelection& from, SSelection& to,
                                      int level) const {
  const std::uint32_t* children = pass.order + group.children;
  const std::uint32_t childCount = group.childCount;
  if (group.oneRun) {
    if (childCount == 0) return to.CopyFrom(from);  // an empty group takes every record
    // The block's result is read as positions: the root's last test writes them itself,
    // which costs less than testing by bits and reading the bits back.
    const auto lastOfRoot = [&](std::uint32_t slot) { return level == 0 && slot + 1 == childCount; };
    Evaluate(children[0], pass, from, to, level + 1, lastOfRoot(0));
    for (std::uint32_t slot = 1; slot < childCount && to.count > 0; ++slot)
      Evaluate(children[slot], pass, to, to, level + 1, lastOfRoot(slot));
    return;
  }
  // The records that no run has accepted yet (still all of `from` at first), and the run being
  // narrowed: each run's first test reads straight from what is left, with no copy.
  const SSelection* left = &from;
  SSelection& remaining = pass.scratch.Remaining(level);
  SSelection& run = pass.scratch.Run(level);
  std::uint64_t accepted[SSelection::kWords] = {};
  const auto runStarts = m_runStarts.begin() + group.children;
  std::uint32_t slot = 0;
  while (slot < childCount && left->count > 0) {
    Evaluate(children[slot], pass, *left, run, level + 1);
    for (++slot; slot < childCount && !runStarts[slot]; ++slot)
      if (run.count > 0) Evaluate(children[slot], pass, run, run, level + 1);
    if (run.count == 0) continue;
    run.AddTo(accepted);
    if (slot == childCount) break;  // no later run needs what is left
    remaining.SetWithout(*left, accepted, pass.size);
    left = &remaining;
  }
  // The accepted records are records of `from`; `to` may be `from`, read no more from here on.
  std::copy_n(accepted, SSelection::kWords, to.bits);
  to.SettleBits(pass.size);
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
    return m_nodes[node].kind == SNode::Kind::kTest && m_tests[m_nodes[node].test].inlined != nullptr;
  };
  struct SRanked {
    std::size_t dropped;
    int cost;
    std::uint32_t node;
  };
  std::vector<SRanked> stretch;
  for (const SNode& group : m_nodes) {
    if (group.kind != SNode::Kind::kGroup) continue;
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
  SSelection& selection = scratch.Block();
  std::size_t found = 0;
  for (std::size_t start = 0; start < count; start += kBlockRecords) {
    const std::size_t size = std::min(kBlockRecords, count - start);
    const SPass pass{records + start * stride, stride, size, order, scratch};
    // The next block streams in while this one is tested: the tests after a block's first run
    // on records in the cache and would leave the memory idle (15% less time on five tests).
    // A lone test reads its records as one stream, which the processor brings in by itself.
    const std::size_t next = start + size < count && m_tests.size() > 1 ? std::min(kBlockRecords, count - start - size) : 0;
    scratch.Ahead(pass.records + size * stride, next * stride, std::max<std::size_t>(1, m_tests.size()));
    selection.SetEvery(size);
    Evaluate(0, pass, selection, selection, 0);
    scratch.BringIn(true);
    if (selection.dense) {
      for (std::size_t word = 0; word * 64 < size; ++word) {
        const std::size_t base = first + start + word * 64;
        const std::uint64_t bits = selection.bits[word];
        if (bits == ~std::uint64_t(0)) {  // common where most records pass: no bit to look for
          for (std::size_t bit = 0; bit < 64; ++bit) matches[found + bit] = base + bit;
          found += 64;
          continue;
        }
        for (std::uint64_t set = bits; set != 0; set &= set - 1)
          matches[found++] = base + std::size_t(std::countr_zero(set));
      }
    } else {
      // Read once: for all the compiler knows, a match written could change the selection.
      const std::size_t kept = selection.count;
      const std::uint16_t* positions = selection.positions;
      for (std::size_t k = 0; k < kept; ++k) matches[found + k] = first + start + positions[k];
      found += kept;
    }
  }
  return found;
}

std::size_t CConditionProgram::MatchMany(const void* records, std::size_t stride, std::size_t count,
                                         std::size_t* matches, unsigned threads) const {
  // Below this many records per thread, handing work to another thread costs more than it saves.
  constexpr std::size_t kRecordsPerThread = 32 * kBlockRecords;
  const BYTE* bytes = static_cast<const BYTE*>(records);
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, count / kRecordsPerThread));
  try {
    const std::vector<std::uint32_t> order = OrderFor(bytes, stride, count);
    if (parts == 1) {
      CScratch scratch(m_groupLevels);
      return MatchRange(bytes, stride, count, 0, order.data(), scratch, matches);
    }
    // Each chunk writes its matches from its own first position on. They are closed up in
    // chunk order while later chunks are still evaluated, by whichever thread finds the next
    // ones done (one at a time, the others go on evaluating), so that no thread moves them all
    // at the end: a chunk's matches land below the next chunk's first position, clear of what
    // the threads are still writing.
    const std::size_t chunks = (count + kChunkRecords - 1) / kChunkRecords;
    std::vector<std::size_t> found(chunks, 0);
    std::vector<std::atomic<bool>> done(chunks);
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<bool> failed{false};
    std::mutex closing;
    std::size_t closed = 0;  // chunks closed up, under `closing`
    std::size_t total = 0;   // their matches, under `closing`
    auto closeUp = [&] {
      while (closing.try_lock()) {
        std::size_t chunk = closed;
        for (; chunk < chunks && done[chunk].load(std::memory_order_acquire); ++chunk) {
          std::memmove(matches + total, matches + chunk * kChunkRecords, found[chunk] * sizeof *matches);
          total += found[chunk];
        }
        closed = chunk;
        closing.unlock();
        // A chunk done while the lock was held, whose thread found it taken, is seen here.
        if (chunk == chunks || !done[chunk].load(std::memory_order_acquire)) return;
      }
    };
    auto work = [&]() noexcept {
      try {
        CScratch scratch(m_groupLevels);
        for (std::size_t chunk; (chunk = nextChunk.fetch_add(1, std::memory_order_relaxed)) < chunks;) {
          const std::size_t begin = chunk * kChunkRecords;
          found[chunk] = MatchRange(bytes + begin * stride, stride, std::min(kChunkRecords, count - begin), begin,
                                    order.data(), scratch, matches + begin);
          done[chunk].store(true, std::memory_order_release);
          closeUp();
        }
      } catch (const std::bad_alloc&) {
        failed = true;
        nextChunk = chunks;  // the others stop at their next chunk
      }
    };
    CWorkerPool::Run(work, parts - 1);
    if (failed) return CCondition::kMatchManyFailed;
    closeUp();  // every chunk is done: what no thread closed up is closed up here
    return total;
  } catch (const std::bad_alloc&) {
    return CCondition::kMatchManyFailed;
  }
}

}  // namespace orva
