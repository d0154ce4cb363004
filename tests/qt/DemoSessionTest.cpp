// A person's whole sessions with the demo host, on an X display of their own, by real input
// events (xdotool) on the real windows: with the mouse over modal dialogs, the owner below takes
// no click and no mnemonic, Escape ends only the top dialog, and the owner takes input again
// once they are gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinMessages.h"
#include "resources/ResourceIds.h"
#include "tests/qt/DemoSession.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {
namespace {

constexpr const char* kList = "Filtres disponibles";
constexpr const char* kEditor = "Nouveau filtre";

// The windows' comings and goings that the demo's trace printed, in order.
std::vector<std::string> WindowLines(const std::string& output) {
  std::vector<std::string> lines;
  for (const std::string& line : Lines(output))
    if (line.rfind("shown: ", 0) == 0 || line.rfind("hidden: ", 0) == 0) lines.push_back(line);
  return lines;
}

class DemoSession : public testing::Test {
 protected:
  void SetUp() override {
    if (!HasXTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps installs them)";
    ASSERT_FALSE(m_display.Display().empty()) << "Xvfb did not start";
    m_folder = SampleFolder(m_directory);
    m_output = m_directory.File("out");
    m_storage = "xml:" + m_directory.File("filters.xml");
    m_demo = std::make_unique<DemoProcess>(std::vector<std::string>{"--samples", m_folder, "--storage", m_storage},
                                           m_output, true, m_display.Display());
    ASSERT_FALSE(AwaitLine(m_output, Exactly("count: 3000")).empty()) << ReadFile(m_output);
    m_main = m_x.AwaitWindow("^ORVAFilters");
    ASSERT_FALSE(m_main.empty()) << ReadFile(m_output);
  }

  PrivateDisplay m_display;
  XInput m_x{m_display.Display()};
  TemporaryDirectory m_directory;
  std::string m_folder, m_output, m_storage, m_main;
  std::unique_ptr<DemoProcess> m_demo;
};

TEST_F(DemoSession, ModalDialogsBlockTheirOwnersAndEndOneAtATime) {
  const std::string choose = PointIn(AwaitLine(m_output, StartsWith("button choose at: ")));
  const std::string condition = PointIn(AwaitLine(m_output, StartsWith("button condition at: ")));
  ASSERT_FALSE(choose.empty() || condition.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Focus(m_main));
  ASSERT_TRUE(m_x.Keys("alt+c"));
  const std::string list = m_x.AwaitWindow(kList);
  ASSERT_FALSE(list.empty()) << ReadFile(m_output);

  // The owner while the list runs: a click on two of its buttons, then its mnemonics with the
  // keyboard's focus forced onto it.
  ASSERT_TRUE(m_x.Click(choose));
  ASSERT_TRUE(m_x.Click(condition));
  ASSERT_TRUE(m_x.Focus(m_main));
  ASSERT_TRUE(m_x.Keys("alt+c alt+o alt+s alt+p"));
  ASSERT_TRUE(m_x.Focus(list));

  // New opens the editor over the list; the list below takes no click while it runs.
  const std::string newButton = ControlPoint(m_output, kList, IDC_NEW);
  const std::string cancelButton = ControlPoint(m_output, kList, IDCANCEL);
  ASSERT_FALSE(newButton.empty() || cancelButton.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Click(newButton));
  const std::string firstEditor = m_x.AwaitWindow(kEditor);
  ASSERT_FALSE(firstEditor.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Click(cancelButton));
  ASSERT_TRUE(m_x.Click(newButton));
  // Escape ends the editor only: the list, still there, opens it again, and Escape ends that one.
  ASSERT_TRUE(m_x.AwaitFocus(firstEditor)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Keys("Escape"));
  ASSERT_FALSE(AwaitLine(m_output, Exactly(std::string("hidden: ") + kEditor)).empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Click(newButton));
  const std::string editor = m_x.AwaitWindow(kEditor, firstEditor);
  ASSERT_FALSE(editor.empty()) << ReadFile(m_output);
  ASSERT_FALSE(AwaitLine(m_output, Exactly(std::string("shown: ") + kEditor), 2).empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.AwaitFocus(editor)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Keys("Escape"));
  ASSERT_FALSE(AwaitLine(m_output, Exactly(std::string("hidden: ") + kEditor), 2).empty()) << ReadFile(m_output);
  // Escape then ends the list.
  ASSERT_TRUE(m_x.Keys("Escape"));
  ASSERT_FALSE(AwaitLine(m_output, StartsWith(std::string("hidden: ") + kList)).empty()) << ReadFile(m_output);

  const std::vector<std::string> windows = WindowLines(m_output);
  ASSERT_FALSE(windows.empty());
  const std::string listCaption = windows.front().substr(std::string("shown: ").size());
  EXPECT_THAT(windows, testing::ElementsAre("shown: " + listCaption, std::string("shown: ") + kEditor,
                                            std::string("hidden: ") + kEditor, std::string("shown: ") + kEditor,
                                            std::string("hidden: ") + kEditor, "hidden: " + listCaption))
      << "nothing the owner was given opened a window, nor did the clicks on the list below the editor";
  const std::vector<std::string> lines = Lines(m_output);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), StartsWith("count: ")), 1) << "no filter was applied";
  // The owner takes input again once the dialogs are gone: its mnemonic opens the list anew.
  ASSERT_TRUE(m_x.Focus(m_main));
  ASSERT_TRUE(m_x.Keys("alt+c"));
  ASSERT_FALSE(AwaitLine(m_output, StartsWith(std::string("shown: ") + kList), 2).empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Keys("Escape"));
  EXPECT_FALSE(AwaitLine(m_output, StartsWith(std::string("hidden: ") + kList), 2).empty()) << ReadFile(m_output);
}

}  // namespace
}  // namespace orva::test
