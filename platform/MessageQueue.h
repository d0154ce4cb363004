// The posted-message queue of the window system: any thread may post a message to a window; the
// user-interface thread delivers the queued messages, in the order they were posted, when its
// loop asks (a test's modal step, the Qt view once woken). Messages for a window destroyed in
// the meantime are dropped, so a late message never reaches a window that is gone.
#pragma once

#include <chrono>
#include <functional>

#include "platform/WinMessages.h"
#include "platform/Win32Types.h"

// Queues the message for `window` and returns at once; any thread. FALSE for a null window.
ORVA_EXPORT BOOL PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

namespace orva {

// Delivers every message queued so far (SendMessage to each window still alive); messages posted
// while delivering wait for the next call. The number delivered. User-interface thread only.
ORVA_EXPORT int DispatchPostedMessages();
// Waits until a message is queued or `timeout` has passed; whether one is queued. Any thread.
ORVA_EXPORT bool WaitForPostedMessage(std::chrono::milliseconds timeout);
// Called, on the posting thread, after each post: a view wakes its own loop there to call
// DispatchPostedMessages. Null removes it. Returns the one it replaces.
using PostedMessageWakeup = std::function<void()>;
ORVA_EXPORT PostedMessageWakeup SetPostedMessageWakeup(PostedMessageWakeup wakeup);

}  // namespace orva
