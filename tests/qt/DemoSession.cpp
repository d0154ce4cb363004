// The demo host run as a program under a private X server, and xdotool's input.
#include "tests/qt/DemoSession.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace orva::test {

PrivateDisplay::PrivateDisplay() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    close(pipeEnds[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string descriptor = std::to_string(pipeEnds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  // The server writes its number and then a newline, apart: the pipe is read up to the newline,
  // for a read that took only the first digits would have this side connect to another server,
  // and the server, its newline refused, end.
  std::string digits;
  bool whole = false;
  for (char ch = 0; !whole && digits.size() < 16;) {
    const ssize_t got = read(pipeEnds[0], &ch, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (ch == '\n') whole = !digits.empty();
    else digits += ch;
  }
  close(pipeEnds[0]);
  if (!whole) return;
  // The number comes once the server listens; its socket is waited for all the same, a loaded
  // machine may be slow to let a client in.
  const std::string socketPath = "/tmp/.X11-unix/X" + digits;
  for (int tries = 0; tries < 100; ++tries) {
    const int client = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool connected = connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(client);
    // A client's whole handshake, not only the socket: a loaded machine has been seen to let
    // the socket in while the demo's connection was still refused.
    const std::string handshake = "DISPLAY=:" + digits + " xdotool getdisplaygeometry >/dev/null 2>&1";
    if (connected && std::system(handshake.c_str()) == 0) {
      m_display = ":" + digits;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

PrivateDisplay::~PrivateDisplay() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  waitpid(m_pid, nullptr, 0);
}

DemoProcess::DemoProcess(const std::vector<std::string>& args, const std::string& output, bool trace,
                         const std::string& display, LANGID language) {
  m_pid = fork();
  if (m_pid != 0) return;
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(out, 1);
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  // On an X display the demo shows real windows; only without one does Qt render offscreen.
  if (std::getenv("DISPLAY")) unsetenv("QT_QPA_PLATFORM");
  else setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (trace) setenv("ORVA_DEMO_TRACE", "1", 1);
  // The demo takes its language from the first locale variable set of LC_ALL, LC_MESSAGES, LANG.
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", language == kLangSwissGerman ? "de_CH.UTF-8" : "fr_CH.UTF-8", 1);
  // Under LeakSanitizer, the bus connection libdbus keeps for the process is not ours to free.
  const std::string leaks = std::string(std::getenv("LSAN_OPTIONS") ? std::getenv("LSAN_OPTIONS") : "") +
                            ":suppressions=" ORVA_SOURCE_DIR "/tests/qt/ThirdPartyLeaks.supp";
  setenv("LSAN_OPTIONS", leaks.c_str(), 1);
  std::vector<char*> argv{const_cast<char*>(ORVAFILTERS_DEMO_EXE)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

DemoProcess::~DemoProcess() {
  if (m_pid > 0 && !m_waited) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
}

int DemoProcess::Wait() {
  int status = 0;
  waitpid(m_pid, &status, 0);
  m_waited = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Lines(const std::string& path) {
  std::istringstream text(ReadFile(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

LineTest Exactly(const std::string& wanted) {
  return [wanted](const std::string& line) { return line == wanted; };
}

LineTest StartsWith(const std::string& prefix) {
  return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
}

std::string AwaitLine(const std::string& path, const LineTest& accept, int count, int seconds) {
  for (int tries = 0; tries < seconds * 10; ++tries) {
    int found = 0;
    for (const std::string& line : Lines(path))
      if (accept(line) && ++found == count) return line;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::string();
}

std::string PointIn(const std::string& line) {
  const std::size_t at = line.find(" at: ");
  return at == std::string::npos ? std::string() : line.substr(at + 5);
}

std::string ControlPoint(const std::string& path, const std::string& captionStart, int id) {
  const std::vector<std::string> lines = Lines(path);
  const std::string shown = "shown: " + captionStart;
  const std::string control = "control " + std::to_string(id) + " at: ";
  std::string point;
  bool inBlock = false;
  for (const std::string& line : lines) {
    if (line.rfind("shown: ", 0) == 0) inBlock = line.rfind(shown, 0) == 0;
    else if (inBlock && line.rfind(control, 0) == 0) point = PointIn(line);
  }
  return point;
}

bool XInput::Run(const std::string& xdotoolArguments) const {
  const std::string command = "DISPLAY=" + m_display + " timeout 30 xdotool " + xdotoolArguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string XInput::AwaitWindow(const std::string& pattern, const std::string& other) const {
  const std::string command =
      "DISPLAY=" + m_display + " timeout 30 xdotool search --onlyvisible --name '" + pattern + "' 2>/dev/null";
  for (int tries = 0; tries < 300; ++tries) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[64] = {};
    while (pipe && std::fgets(line, sizeof line, pipe.get()))
      if (std::string window(line, std::strcspn(line, "\n")); window != other) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::string();
}

bool XInput::AwaitFocus(const std::string& window) const {
  const std::string command = "DISPLAY=" + m_display + " timeout 30 xdotool getwindowfocus 2>/dev/null";
  for (int tries = 0; tries < 300; ++tries) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[64] = {};
    if (pipe && std::fgets(line, sizeof line, pipe.get()) && std::string(line, std::strcspn(line, "\n")) == window)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool XInput::Type(const std::string& text) const { return Run("type --delay 40 '" + text + "'"); }

bool XInput::RequestClose(const std::string& window) const {
  const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
      xcb_connect(m_display.c_str(), nullptr), xcb_disconnect);
  if (xcb_connection_has_error(connection.get())) return false;
  const auto atom = [&connection](const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> reply(
        xcb_intern_atom_reply(connection.get(),
                              xcb_intern_atom(connection.get(), 0, uint16_t(std::strlen(name)), name), nullptr),
        std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  };
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = xcb_window_t(std::stoul(window));
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  if (message.type == XCB_ATOM_NONE || message.data.data32[0] == XCB_ATOM_NONE) return false;
  // Checked, so that a window already gone says so instead of the message going nowhere.
  const xcb_void_cookie_t sent = xcb_send_event_checked(connection.get(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                                        reinterpret_cast<const char*>(&message));
  const std::unique_ptr<xcb_generic_error_t, void (*)(void*)> error(xcb_request_check(connection.get(), sent),
                                                                     std::free);
  return !error;
}

bool HasXTools() { return std::system("command -v xdotool >/dev/null && command -v Xvfb >/dev/null") == 0; }

}  // namespace orva::test
