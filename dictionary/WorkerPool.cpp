// The pool behind CWorkerPool: a queue of calls that still want helpers, parked threads that
// take them, and a replacement of the whole pool in a child process, whose copy of the
// parent's pool has no threads and may have its lock held by a thread that is not there.
#include "dictionary/WorkerPool.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace orva {
namespace {

struct SCall {
  SCall(const std::function<void()>& work, std::size_t wanted) : work(&work), wanted(wanted) {}
  const std::function<void()>* work;
  std::size_t wanted;       // helpers still to take it
  std::size_t running = 0;  // helpers running it
  std::condition_variable finished;
};

class CPool {
 public:
  void Run(const std::function<void()>& work, std::size_t helpers) {
    SCall call(work, helpers);
    {
      std::lock_guard lock(m_mutex);
      StartThreads(std::min(helpers, MaxThreads()));
      m_calls.push_back(&call);
    }
    m_wake.notify_all();
    work();
    // This thread's run returned, so the work is all taken: threads that have not started it
    // need not, and those running it are waited for.
    std::unique_lock lock(m_mutex);
    call.wanted = 0;
    m_calls.erase(std::find(m_calls.begin(), m_calls.end(), &call));
    call.finished.wait(lock, [&call] { return call.running == 0; });
  }

 private:
  static std::size_t MaxThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

  // Under m_mutex. A thread the system refuses leaves the work to those there are.
  void StartThreads(std::size_t threads) {
    for (; m_threads < threads; ++m_threads) {
      try {
        std::thread([this] { Serve(); }).detach();
      } catch (const std::system_error&) {
        return;
      }
    }
  }

  SCall* Wanting() const {
    for (SCall* call : m_calls)
      if (call->wanted > 0) return call;
    return nullptr;
  }

  void Serve() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return Wanting() != nullptr; });
      SCall* call = Wanting();
      --call->wanted;
      ++call->running;
      lock.unlock();
      (*call->work)();
      lock.lock();
      // The caller waits for this under the lock held here, so the call still stands.
      if (--call->running == 0) call->finished.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<SCall*> m_calls;
  std::size_t m_threads = 0;
};

// Never destroyed: its parked threads still wait on it while the process exits.
std::atomic<CPool*> gPool{nullptr};

void ForgetPoolInChild() { gPool.store(nullptr); }

CPool& Pool() {
  static std::once_flag registered;
  std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, ForgetPoolInChild); });
  CPool* pool = gPool.load();
  if (pool) return *pool;
  auto* fresh = new CPool;
  if (gPool.compare_exchange_strong(pool, fresh)) return *fresh;
  delete fresh;  // another thread's came first
  return *pool;
}

}  // namespace

void CWorkerPool::Run(const std::function<void()>& work, std::size_t helpers) {
  if (helpers == 0) return work();
  Pool().Run(work, helpers);
}

}  // namespace orva
