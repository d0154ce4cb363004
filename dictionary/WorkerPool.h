// CWorkerPool: the threads that share a batch evaluation, started once and then kept parked,
// so that a call on several threads does not pay for starting and joining them each time.
// Callable from any thread, by several at once; a child process after fork starts afresh.
#pragma once

#include <cstddef>
#include <functional>

namespace orva {

class CWorkerPool {
 public:
  // Runs `work` on this thread and, at the same time, on up to `helpers` of the pool's threads
  // (fewer when the system gives no more); returns once every run of it has returned. `work`
  // hands out its own pieces (the caller's run alone must finish the job), may run on threads
  // that join late, and must not throw.
  static void Run(const std::function<void()>& work, std::size_t helpers);
};

}  // namespace orva
