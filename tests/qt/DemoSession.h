// What the tests that run the demo host as a program share: an X server of their own (Xvfb),
// the demo started in the background with its standard output to a file, the lines it prints
// waited for by polling (never by a fixed sleep), and a person's input through xdotool with a
// time limit on every command. A test that fails stops the demo and the server, whatever state
// the demo is in.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Win32Types.h"
#include "tests/qt/ViewTestHelpers.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {

// An X server of the test's own (Xvfb), so that no other test's windows come between the
// input events and the demo; stopped at the end. Display() is empty when it could not start.
class PrivateDisplay {
 public:
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

// The demo started in the background with its standard output to `output`, on `display` (or,
// with none, the process's own display, offscreen without one), in `language` whatever the
// locale of the tests; `trace` sets ORVA_DEMO_TRACE. Killed at the end unless it has ended.
class DemoProcess {
 public:
  DemoProcess(const std::vector<std::string>& args, const std::string& output, bool trace,
              const std::string& display = std::string(), LANGID language = kLangFrench);
  ~DemoProcess();
  DemoProcess(const DemoProcess&) = delete;
  DemoProcess& operator=(const DemoProcess&) = delete;
  // Waits for the demo to end; its exit code, or -1 when a signal ended it.
  int Wait();

 private:
  pid_t m_pid = -1;
  bool m_waited = false;
};

// The lines of the file as it is now.
std::vector<std::string> Lines(const std::string& path);

using LineTest = std::function<bool(const std::string& line)>;
LineTest Exactly(const std::string& wanted);
LineTest StartsWith(const std::string& prefix);

// Waits up to 30 seconds until the growing file holds `count` lines that `accept` takes, and
// returns the last of them; empty when they did not come.
std::string AwaitLine(const std::string& path, const LineTest& accept, int count = 1, int seconds = 30);

// The "X Y" of a line "... at: X Y".
std::string PointIn(const std::string& line);
// The "X Y" of control `id` in the latest block the demo's trace printed for a window whose
// "shown: " line begins with `captionStart`; empty when there is none.
std::string ControlPoint(const std::string& path, const std::string& captionStart, int id);

// A person at the keyboard and the mouse of one X display, through xdotool; each command is
// given 30 seconds, so that nothing the demo does can hold the test.
class XInput {
 public:
  explicit XInput(std::string display) : m_display(std::move(display)) {}
  // Whether the command succeeded.
  bool Run(const std::string& xdotoolArguments) const;
  // The id of a visible window whose name matches `pattern` and that is not `other` (a window
  // of the same name that is going), waiting up to 30 seconds for it to be mapped; empty when
  // none came.
  std::string AwaitWindow(const std::string& pattern, const std::string& other = std::string()) const;
  bool Focus(const std::string& window) const { return Run("windowfocus --sync " + window); }
  bool Keys(const std::string& keys) const { return Run("key --delay 40 " + keys); }
  bool Type(const std::string& text) const;
  // The server takes the pointer's move before the click that follows it on the same
  // connection; no waiting for the move (which never ends when the pointer is there already).
  bool Click(const std::string& point) const { return Run("mousemove " + point + " click 1"); }
  // Waits up to 30 seconds for `window` to have the keyboard's focus.
  bool AwaitFocus(const std::string& window) const;
  // Asks the window to close as a window manager does for its title bar's close box: the
  // WM_DELETE_WINDOW message of the WM_PROTOCOLS client messages, sent to the window itself.
  // Whether the server took it.
  bool RequestClose(const std::string& window) const;

 private:
  std::string m_display;
};

// Whether the machine has the X server and xdotool the sessions need.
bool HasXTools();

}  // namespace orva::test
