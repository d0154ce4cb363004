// A modal driver for tests: each modal window that starts runs the next queued step (which acts
// through the user-input API and usually ends the window); message boxes take the next queued
// answer and are recorded with their text, caption and type. A window started with no step
// left, or a box asked with no answer left, is a test failure.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ModalLoop.h"
#include "platform/UserInput.h"

namespace orva::test {

class ScriptedModalDriver : public ModalDriver {
 public:
  using Step = std::function<void(HWND window, UserInput& user)>;
  struct Question {
    std::string text;
    std::string caption;
    UINT type;
  };

  ScriptedModalDriver() : m_scope(*this) {}
  ~ScriptedModalDriver() override;

  void Then(Step step) { m_steps.push_back(std::move(step)); }
  void Answer(int answer) { m_answers.push_back(answer); }

  const std::vector<Question>& Questions() const { return m_questions; }
  // The captions of the modal windows run, in order.
  const std::vector<std::string>& WindowsRun() const { return m_windows; }

  void RunModal(HWND window) override;
  int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override;

 private:
  ModalDriverScope m_scope;
  std::deque<Step> m_steps;
  std::deque<int> m_answers;
  std::vector<Question> m_questions;
  std::vector<std::string> m_windows;
};

}  // namespace orva::test
