// What the counter tests share: the answers a counter gave, by request number, in the order
// they came, and a wait for one of them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "editing/MatchCounter.h"

namespace orva::test {

class MatchCountAnswers {
 public:
  // The reply of request `request`: any thread may call it.
  MatchCountReply For(int request) {
    return [this, request](const MatchCount& count) {
      std::lock_guard lock(m_mutex);
      m_answers.push_back({request, count});
      m_changed.notify_all();
    };
  }
  // The answer to `request`, once it came (a minute at most); none when it did not.
  std::optional<MatchCount> WaitFor(int request) {
    std::unique_lock lock(m_mutex);
    std::optional<MatchCount> found;
    m_changed.wait_for(lock, std::chrono::seconds(60), [&] {
      for (const auto& [number, count] : m_answers)
        if (number == request) found = count;
      return found.has_value();
    });
    return found;
  }
  std::vector<std::pair<int, MatchCount>> Taken() {
    std::lock_guard lock(m_mutex);
    return m_answers;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::pair<int, MatchCount>> m_answers;
};

}  // namespace orva::test
