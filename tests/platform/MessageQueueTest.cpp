// The posted-message queue: messages wait for the loop and arrive in the order posted, from any
// thread; a window destroyed meanwhile gets nothing; a message posted while the queue is being
// delivered waits for the next delivery; the view's wake-up runs on the posting thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/Window.h"

namespace {

// Posts messages to windows of one recording class and compares what the procedure logged with
// what was posted. PostMessage leaves a message in the queue, DispatchPostedMessages delivers and
// returns how many it delivered, and the procedure appends to a log shared by the tests. The
// fixture registers the class before a window can be made, then empties the queue and the log.
constexpr UINT kPing = WM_APP + 1;
constexpr UINT kPostAgain = WM_APP + 2;

struct Received {
  HWND window;
  WPARAM value;
};
// Static because the window procedure is a plain function that gets no fixture; SetUp clears it
// between tests.
std::vector<Received>& Log() {
  static std::vector<Received> log;
  return log;
}

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPing) {
    Log().push_back({window, wParam});
    return 0;
  }
  // Runs inside a delivery, so the kPing joins the queue being emptied; it keeps wParam so the
  // test can recognise it.
  if (message == kPostAgain) {
    PostMessage(window, kPing, wParam);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class MessageQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterWindowClass("QueueRecorder", &RecordingProcedure);
    orva::DispatchPostedMessages();  // nothing left over from another test
    // After the delivery above, which may itself have logged something.
    Log().clear();
  }
  void TearDown() override {
    for (HWND window : m_windows)
      if (IsWindow(window)) DestroyWindow(window);
    // The thread test's wake-up refers to that test's locals, so it must not stay set for the next
    // one.
    orva::SetPostedMessageWakeup({});
  }
  HWND NewWindow() {
    HWND window = CreateWindowEx(0, "QueueRecorder", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr, nullptr);
    m_windows.push_back(window);
    return window;
  }
  std::vector<HWND> m_windows;
};

TEST_F(MessageQueueTest, MessagesWaitForTheLoopAndArriveInTheOrderPosted) {
  const HWND first = NewWindow();
  const HWND second = NewWindow();
  EXPECT_TRUE(PostMessage(first, kPing, 1));
  EXPECT_TRUE(PostMessage(second, kPing, 2));
  EXPECT_TRUE(PostMessage(first, kPing, 3));
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(orva::DispatchPostedMessages(), 3);
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[0].window, first);
  EXPECT_EQ(Log()[0].value, 1u);
  EXPECT_EQ(Log()[1].window, second);
  EXPECT_EQ(Log()[2].value, 3u);
  EXPECT_EQ(orva::DispatchPostedMessages(), 0);
}

TEST_F(MessageQueueTest, AWindowDestroyedBeforeDeliveryGetsNothing) {
  const HWND gone = NewWindow();
  const HWND kept = NewWindow();
  PostMessage(gone, kPing, 1);
  PostMessage(kept, kPing, 2);
  DestroyWindow(gone);
  // Two messages were queued; the one for the destroyed window is not counted either.
  EXPECT_EQ(orva::DispatchPostedMessages(), 1);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].window, kept);
  EXPECT_FALSE(PostMessage(nullptr, kPing, 3));
}

TEST_F(MessageQueueTest, AMessagePostedWhileDeliveringWaitsForTheNextDelivery) {
  const HWND window = NewWindow();
  PostMessage(window, kPostAgain, 7);
  EXPECT_EQ(orva::DispatchPostedMessages(), 1);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(orva::DispatchPostedMessages(), 1);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].value, 7u);
}

TEST_F(MessageQueueTest, AnotherThreadsPostsWakeTheWaiterAndTheViewOnThatThread) {
  const HWND window = NewWindow();
  std::atomic<int> wakeups{0};
  std::thread::id wokenOn;
  orva::SetPostedMessageWakeup([&] {
    wokenOn = std::this_thread::get_id();
    ++wakeups;
  });
  // Nothing is queued and the timeout is zero, so this returns false without waiting.
  EXPECT_FALSE(orva::WaitForPostedMessage(std::chrono::milliseconds(0)));
  std::thread::id poster;
  std::thread thread([&] {
    poster = std::this_thread::get_id();
    for (WPARAM value = 0; value < 100; ++value) PostMessage(window, kPing, value);
  });
  EXPECT_TRUE(orva::WaitForPostedMessage(std::chrono::seconds(10)));
  // The wait may end after the first post. Joining guarantees that all 100 are queued, and that
  // the thread's writes to poster and wokenOn can be read here.
  thread.join();
  EXPECT_EQ(orva::DispatchPostedMessages(), 100);
  ASSERT_EQ(Log().size(), 100u);
  for (WPARAM value = 0; value < 100; ++value) EXPECT_EQ(Log()[value].value, value);
  // One wake-up for each post, even while earlier messages are still waiting.
  EXPECT_EQ(wakeups.load(), 100);
  EXPECT_EQ(wokenOn, poster);
}

}  // namespace
