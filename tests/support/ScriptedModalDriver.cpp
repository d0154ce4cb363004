// The scripted modal driver of the tests.
#include "tests/support/ScriptedModalDriver.h"

#include <gtest/gtest.h>

#include "tests/support/NotificationSpy.h"

namespace orva::test {

// Serves modal windows and message boxes from two separate first-in, first-out queues, so the
// order of a step relative to an answer is not checked. An empty queue is reported at the call
// that needed it, and the destructor reports what is left over, so a script has to match the run
// exactly.
ScriptedModalDriver::~ScriptedModalDriver() {
  EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " scripted modal steps were never run";
  EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " message-box answers were never asked for";
}

void ScriptedModalDriver::RunModal(HWND window) {
  const std::string caption = WindowText(window).str();
  m_windows.push_back(caption);
  if (m_steps.empty()) {
    ADD_FAILURE() << "modal window \"" << caption << "\" started with no scripted step";
    return;
  }
  // The step leaves the queue before it runs, so one that opens a nested modal window hands that
  // window the next step.
  Step step = std::move(m_steps.front());
  m_steps.pop_front();
  UserInput user(window);
  step(window, user);
}

int ScriptedModalDriver::MessageBox(HWND, const CString& text, const CString& caption, UINT type) {
  m_questions.push_back({text.str(), caption.str(), type});
  if (m_answers.empty()) {
    ADD_FAILURE() << "message box \"" << text.str() << "\" asked with no answer queued";
    return MessageBoxCloseAnswer(type);
  }
  const int answer = m_answers.front();
  m_answers.pop_front();
  EXPECT_TRUE(IsMessageBoxAnswer(type, answer)) << "answer " << answer << " is not a button of \"" << text.str() << "\"";
  return answer;
}

}  // namespace orva::test
