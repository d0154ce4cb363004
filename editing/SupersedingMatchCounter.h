// The part that the library's ready counters share: one worker thread, started by the first
// request, that counts the newest request only. A request that a newer one supersedes before
// the worker takes it is never counted; one superseded while it is counted is abandoned at the
// next point the count checks. Neither is answered.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "editing/MatchCounter.h"

namespace orva {

// A counter whose one worker counts only the newest request.
class ORVA_EXPORT SupersedingMatchCounter : public MatchCounter {
 public:
  SupersedingMatchCounter() = default;
  // Derived classes call Stop() first in their destructors: the worker must not count on a
  // half-destroyed counter.
  ~SupersedingMatchCounter() override;
  SupersedingMatchCounter(const SupersedingMatchCounter&) = delete;
  SupersedingMatchCounter& operator=(const SupersedingMatchCounter&) = delete;

  void CountMatches(std::unique_ptr<CCondition> tree, MatchCountReply reply) final;

 protected:
  // Whether the count being made has been superseded; Count checks it between parts of its work.
  using Superseded = std::function<bool()>;
  // Counts `tree` on the worker thread; an answer given after `superseded` turned true is dropped.
  virtual MatchCount Count(CCondition& tree, const Superseded& superseded) = 0;
  // Ends the worker, leaving a pending request unanswered; idempotent.
  void Stop();

 private:
  void Work();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::unique_ptr<CCondition> m_pendingTree;
  MatchCountReply m_pendingReply;
  std::atomic<std::uint64_t> m_latest{0};
  bool m_stopping = false;
  std::thread m_worker;
};

// Whether every test of `tree` can be evaluated over the rubric's records (ResolveTest).
ORVA_EXPORT bool CanEvaluate(const CCondition& tree, const DRubric* rubric, const CRelationsArray* relations);

}  // namespace orva
