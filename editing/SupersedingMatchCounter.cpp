// The worker of the ready counters: the newest request only, answered unless superseded.
#include "editing/SupersedingMatchCounter.h"

#include "dictionary/TestResolution.h"

namespace orva {

// Passes requests from the caller to one worker thread through a single pending slot guarded by
// the mutex. A counter raised by each accepted request and by Stop tells a running count that it
// is out of date. After Stop, new requests are ignored.
SupersedingMatchCounter::~SupersedingMatchCounter() { Stop(); }

void SupersedingMatchCounter::Stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    // Makes a running count look superseded, so the join below need not wait for a full count.
    ++m_latest;
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
}

void SupersedingMatchCounter::CountMatches(std::unique_ptr<CCondition> tree, MatchCountReply reply) {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    // Replaces a request still waiting: if three arrive while the worker is busy, only the third
    // is counted.
    m_pendingTree = std::move(tree);
    m_pendingReply = std::move(reply);
    ++m_latest;
    if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
  }
  m_wake.notify_all();
}

void SupersedingMatchCounter::Work() {
  for (;;) {
    std::unique_ptr<CCondition> tree;
    MatchCountReply reply;
    std::uint64_t request = 0;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stopping || m_pendingTree; });
      if (m_stopping) return;
      tree = std::move(m_pendingTree);
      reply = std::move(m_pendingReply);
      // Read under the same lock as the tree, so the number belongs to it. If this is 5 and
      // another request makes m_latest 6, this count is superseded.
      request = m_latest;
    }
    const Superseded superseded = [this, request] { return m_latest.load() != request; };
    // Runs without the mutex, so CountMatches can accept a newer request meanwhile.
    const MatchCount count = Count(*tree, superseded);
    if (!superseded() && reply) reply(count);
  }
}

bool CanEvaluate(const CCondition& tree, const DRubric* rubric, const CRelationsArray* relations) {
  if (tree.GetType() != CCondition::eGroup) return ResolveTest(tree, rubric, relations).reason == Unresolved::kNone;
  // A group without children passes.
  for (const CCondition& child : tree.Children())
    if (!CanEvaluate(child, rubric, relations)) return false;
  return true;
}

}  // namespace orva
