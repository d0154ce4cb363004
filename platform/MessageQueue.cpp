// The posted-message queue: one queue for the process, guarded for posting threads.
#include "platform/MessageQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/Window.h"

namespace {

// Hands messages from posting threads to the thread that dispatches them. Posting appends under
// the mutex, then signals the condition variable and runs the wakeup callback; dispatching sends
// the queued messages in order. The one static Queue holds all shared state, and its mutex guards
// both the messages and the callback.
struct PostedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct Queue {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<PostedMessage> messages;
  orva::PostedMessageWakeup wakeup;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return FALSE;
  Queue& queue = TheQueue();
  orva::PostedMessageWakeup wakeup;
  {
    std::lock_guard lock(queue.mutex);
    queue.messages.push_back({window, message, wParam, lParam});
    // Copied here and called after unlocking, so that a callback which posts or replaces the
    // wakeup does not block on this mutex.
    wakeup = queue.wakeup;
  }
  queue.posted.notify_all();
  if (wakeup) wakeup();
  return TRUE;
}

namespace orva {

int DispatchPostedMessages() {
  Queue& queue = TheQueue();
  std::deque<PostedMessage> due;
  {
    std::lock_guard lock(queue.mutex);
    due.swap(queue.messages);
  }
  int delivered = 0;
  for (const PostedMessage& posted : due) {
    // Checked just before each send, because the handler of an earlier message may have destroyed
    // this window.
    if (!IsWindow(posted.window)) continue;
    SendMessage(posted.window, posted.message, posted.wParam, posted.lParam);
    ++delivered;
  }
  return delivered;
}

bool WaitForPostedMessage(std::chrono::milliseconds timeout) {
  Queue& queue = TheQueue();
  std::unique_lock lock(queue.mutex);
  return queue.posted.wait_for(lock, timeout, [&] { return !queue.messages.empty(); });
}

PostedMessageWakeup SetPostedMessageWakeup(PostedMessageWakeup wakeup) {
  Queue& queue = TheQueue();
  std::lock_guard lock(queue.mutex);
  std::swap(queue.wakeup, wakeup);
  return wakeup;
}

}  // namespace orva
