// The demo host as a program: its screenshots of every dialog and page in both languages, and
// a person's session driven by real X input events (xdotool) on an X display of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/demo/DemoSample.h"
#include "tests/qt/ViewTestHelpers.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {
namespace {

// An X server of the test's own (Xvfb), so that no other test's windows come between the
// input events and the demo; stopped at the end. Display() is empty when it could not start.
class PrivateDisplay {
 public:
  PrivateDisplay() {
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
    char number[16] = {};
    const ssize_t got = read(pipeEnds[0], number, sizeof number - 1);
    close(pipeEnds[0]);
    if (got <= 0) return;
    const std::string digits(number, std::size_t(got - (number[got - 1] == '\n' ? 1 : 0)));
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
  ~PrivateDisplay() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

// The demo started in the background with its standard output to a file; stopped at the end.
class DemoProcess {
 public:
  DemoProcess(const std::vector<std::string>& args, const std::string& output, bool trace,
              const std::string& display = std::string()) {
    m_pid = fork();
    if (m_pid != 0) return;
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    // On an X display the demo shows real windows; only without one does Qt render offscreen.
    if (std::getenv("DISPLAY")) unsetenv("QT_QPA_PLATFORM");
    else setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (trace) setenv("ORVA_DEMO_TRACE", "1", 1);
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
  ~DemoProcess() {
    if (m_pid > 0 && !m_waited) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  int Wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_waited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_pid = -1;
  bool m_waited = false;
};

// Waits up to 30 seconds for a line of the growing file that `accept` takes (given the line),
// and returns it; empty when none came.
template <typename Accept>
std::string AwaitLine(const std::string& path, Accept accept) {
  for (int tries = 0; tries < 300; ++tries) {
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);)
      if (accept(line)) return line;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::string();
}

auto Exactly(const std::string& wanted) {
  return [wanted](const std::string& line) { return line == wanted; };
}

std::string SampleFolder(const TemporaryDirectory& directory) {
  std::filesystem::copy_file(ORVA_SOURCE_DIR "/samples/dictionary.xml", directory.File("dictionary.xml"));
  return directory.Path();
}

// The screenshots are checked where the demo wrote them, then published to build/screenshots
// for a person to look at (each file renamed into place, so that runs side by side never see
// half a file).
TEST(DemoTest, RendersEveryDialogAndPageInBothLanguages) {
  TemporaryDirectory directory;
  const std::string shots = directory.File("screenshots");
  DemoProcess demo({"--samples", SampleFolder(directory), "--screenshots", shots}, directory.File("out"), false);
  ASSERT_EQ(demo.Wait(), 0) << ReadFile(directory.File("out"));
  const std::string printed = ReadFile(directory.File("out"));
  const std::string published = ORVA_BINARY_DIR "/screenshots";
  std::filesystem::create_directories(published);
  for (const char* dialog : {"filter", "filterlist", "filterlistpage", "filterpage", "simplefilter", "condition"}) {
    for (const char* language : {"fr", "de"}) {
      const std::string name = std::string(dialog) + "-" + language + ".png";
      const std::string path = shots + "/" + name;
      EXPECT_NE(printed.find(path + "\n"), std::string::npos) << path;
      const QImage image(QString::fromStdString(path));
      EXPECT_GT(image.width(), 200) << path;
      EXPECT_GT(image.height(), 60) << path;
      const std::string staged = published + "/." + name + "." + std::to_string(getpid());
      std::filesystem::copy_file(path, staged, std::filesystem::copy_options::overwrite_existing);
      std::filesystem::rename(staged, published + "/" + name);
    }
    EXPECT_NE(QImage(QString::fromStdString(shots + "/" + dialog + "-fr.png")),
              QImage(QString::fromStdString(shots + "/" + dialog + "-de.png")))
        << dialog << ": the two languages show other texts";
  }
}

TEST(DemoTest, APersonChoosesAStoredFilterWithADoubleClick) {
  if (std::system("command -v xdotool >/dev/null && command -v Xvfb >/dev/null") != 0)
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps installs them)";
  const PrivateDisplay display;
  ASSERT_FALSE(display.Display().empty()) << "Xvfb did not start";
  const std::string x = "DISPLAY=" + display.Display() + " ";
  TemporaryDirectory directory;
  const std::string folder = SampleFolder(directory);
  const std::string output = directory.File("out");
  DemoProcess demo({"--samples", folder}, output, true, display.Display());
  ASSERT_FALSE(AwaitLine(output, Exactly("count: 3000")).empty()) << ReadFile(output);

  // The main window: its mnemonic Alt+C opens the filter list.
  const std::string focus = x + "xdotool search --sync --onlyvisible --name ORVAFilters | head -n 1 | " + x +
                            "xargs -r xdotool windowfocus --sync";
  ASSERT_EQ(std::system(focus.c_str()), 0);
  ASSERT_EQ(std::system((x + "xdotool key alt+c").c_str()), 0);
  const std::string prefix = "first filter at: ";
  const std::string item =
      AwaitLine(output, [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  ASSERT_FALSE(item.empty()) << ReadFile(output);
  const std::string click = x + "xdotool mousemove " + item.substr(prefix.size()) + " click --repeat 2 --delay 60 1";
  ASSERT_EQ(std::system(click.c_str()), 0);

  // The count the main window shows is the one of the stored filter over the sample records.
  demo::SSample sample;
  const orva::Result loaded = demo::LoadSample(folder, sample);
  ASSERT_TRUE(loaded) << loaded.message;
  const std::unique_ptr<CCondition> filter = demo::SampleFilter(*sample.rubric);
  int expected = 0;
  for (int i = 0; i < sample.records->GetCount(); ++i) expected += filter->Match(sample.records->GetRecord(i));
  ASSERT_LT(expected, 3000);
  EXPECT_FALSE(AwaitLine(output, Exactly("count: " + std::to_string(expected))).empty()) << ReadFile(output);
}

}  // namespace
}  // namespace orva::test
