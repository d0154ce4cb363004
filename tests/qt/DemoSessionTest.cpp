// A person's whole sessions with the demo host, on an X display of their own, by real input
// events (xdotool, and the close request a window manager sends for a title bar's close box) on
// the real windows: with the mouse over modal dialogs, the owner below takes no click, no
// mnemonic and no close, Escape and the title bar's close end only the top dialog, and the owner
// takes input again once they are gone; by the keyboard alone, a filter built in the editor,
// chosen in the list and counted by the main window as the command-line tool counts it from the
// storage, and the list opened again and closed by its title bar without a change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/WinMessages.h"
#include "resources/ResourceIds.h"
#include "tests/qt/DemoSession.h"
#include "tests/support/PrivateHive.h"
#include "tests/support/RunOrvafilter.h"

namespace orva::test {
namespace {

// What a session needs of the demo's texts in one language.
struct SessionTexts {
  const char* name;
  LANGID language;
  const char* list;        // how the list's caption begins
  const char* listWindow;  // a pattern of xdotool's that finds the list's window (ASCII)
  const char* editor;      // the caption of the editor of a new filter
  const char* chooseKey;   // the main window's mnemonic that opens the list
  const char* ownerKeys;   // every mnemonic of the main window
};

constexpr SessionTexts kFrench{"French", kLangFrench, "Filtres disponibles", "^Filtres disponibles", "Nouveau filtre",
                               "alt+c", "alt+c alt+o alt+s alt+p"};
constexpr SessionTexts kSwissGerman{"SwissGerman", kLangSwissGerman, "Verfügbare Filter", "Filter auf Tabelle",
                                    "Neuer Filter", "alt+w", "alt+w alt+e alt+b"};
// The keyboard's session is French.
constexpr const char* kList = kFrench.list;
constexpr const char* kEditor = kFrench.editor;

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
    m_storage = StorageName();
    m_demo = std::make_unique<DemoProcess>(std::vector<std::string>{"--samples", m_folder, "--storage", m_storage},
                                           m_output, true, m_display.Display(), Texts().language);
    ASSERT_FALSE(AwaitLine(m_output, Exactly("count: 3000")).empty()) << ReadFile(m_output);
    m_main = m_x.AwaitWindow("^ORVAFilters");
    ASSERT_FALSE(m_main.empty()) << ReadFile(m_output);
  }

  virtual std::string StorageName() const { return "xml:" + m_directory.File("filters.xml"); }
  virtual const SessionTexts& Texts() const { return kFrench; }

  PrivateDisplay m_display;
  XInput m_x{m_display.Display()};
  TemporaryDirectory m_directory;
  std::string m_folder, m_output, m_storage, m_main;
  std::unique_ptr<DemoProcess> m_demo;
};

// The same session in each language of the dialogs.
class DemoSessionOverModalDialogs : public DemoSession, public testing::WithParamInterface<SessionTexts> {
 protected:
  const SessionTexts& Texts() const override { return GetParam(); }
};

TEST_P(DemoSessionOverModalDialogs, ModalDialogsBlockTheirOwnersAndEndOneAtATime) {
  const SessionTexts& texts = Texts();
  const std::string choose = PointIn(AwaitLine(m_output, StartsWith("button choose at: ")));
  const std::string condition = PointIn(AwaitLine(m_output, StartsWith("button condition at: ")));
  ASSERT_FALSE(choose.empty() || condition.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Focus(m_main));
  ASSERT_TRUE(m_x.Keys(texts.chooseKey));
  const std::string list = m_x.AwaitWindow(texts.listWindow);
  ASSERT_FALSE(list.empty()) << ReadFile(m_output);

  // The owner while the list runs: a click on two of its buttons, then its mnemonics with the
  // keyboard's focus forced onto it.
  ASSERT_TRUE(m_x.Click(choose));
  ASSERT_TRUE(m_x.Click(condition));
  ASSERT_TRUE(m_x.Focus(m_main));
  ASSERT_TRUE(m_x.Keys(texts.ownerKeys));
  ASSERT_TRUE(m_x.Focus(list));

  // New opens the editor over the list; the list below takes no click while it runs.
  const std::string newButton = ControlPoint(m_output, texts.list, IDC_NEW);
  const std::string cancelButton = ControlPoint(m_output, texts.list, IDCANCEL);
  ASSERT_FALSE(newButton.empty() || cancelButton.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Click(newButton));
  const std::string firstEditor = m_x.AwaitWindow(texts.editor);
  ASSERT_FALSE(firstEditor.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Click(cancelButton));
  ASSERT_TRUE(m_x.Click(newButton));
  // Escape ends the editor only: the list, still there, opens it again, and Escape ends that one.
  ASSERT_TRUE(m_x.AwaitFocus(firstEditor)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Keys("Escape"));
  ASSERT_FALSE(AwaitLine(m_output, Exactly(std::string("hidden: ") + texts.editor)).empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Click(newButton));
  const std::string editor = m_x.AwaitWindow(texts.editor, firstEditor);
  ASSERT_FALSE(editor.empty()) << ReadFile(m_output);
  ASSERT_FALSE(AwaitLine(m_output, Exactly(std::string("shown: ") + texts.editor), 2).empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.AwaitFocus(editor)) << ReadFile(m_output);
  // The title bar's close of the list below does nothing (a disabled window takes no close); the
  // editor's own ends the editor alone. The server hands the demo the two requests in the order
  // they were sent, so the list's has been dealt with once the editor has gone.
  ASSERT_TRUE(m_x.RequestClose(list));
  ASSERT_TRUE(m_x.RequestClose(editor));
  ASSERT_FALSE(AwaitLine(m_output, Exactly(std::string("hidden: ") + texts.editor), 2).empty()) << ReadFile(m_output);
  // The list takes input again: its own title bar's close ends it.
  ASSERT_TRUE(m_x.AwaitFocus(list)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.RequestClose(list));
  ASSERT_FALSE(AwaitLine(m_output, StartsWith(std::string("hidden: ") + texts.list)).empty()) << ReadFile(m_output);

  const std::vector<std::string> windows = WindowLines(m_output);
  ASSERT_FALSE(windows.empty());
  const std::string listCaption = windows.front().substr(std::string("shown: ").size());
  EXPECT_THAT(windows,
              testing::ElementsAre("shown: " + listCaption, std::string("shown: ") + texts.editor,
                                   std::string("hidden: ") + texts.editor, std::string("shown: ") + texts.editor,
                                   std::string("hidden: ") + texts.editor, "hidden: " + listCaption))
      << "nothing the owner was given opened a window, nor did the clicks and the close on the list below the "
         "editor";
  const std::vector<std::string> lines = Lines(m_output);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), StartsWith("count: ")), 1) << "no filter was applied";
  // The owner takes input again once the dialogs are gone: its mnemonic opens the list anew.
  ASSERT_TRUE(m_x.Focus(m_main));
  ASSERT_TRUE(m_x.Keys(texts.chooseKey));
  ASSERT_FALSE(AwaitLine(m_output, StartsWith(std::string("shown: ") + texts.list), 2).empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Keys("Escape"));
  EXPECT_FALSE(AwaitLine(m_output, StartsWith(std::string("hidden: ") + texts.list), 2).empty()) << ReadFile(m_output);
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoSessionOverModalDialogs, testing::Values(kFrench, kSwissGerman),
                         [](const testing::TestParamInfo<SessionTexts>& info) { return std::string(info.param.name); });

// A database storage, which the tool reads while the demo still runs (an XML file is written only
// when the demo closes its storage).
class DemoSessionByKeys : public DemoSession {
 protected:
  std::string StorageName() const override { return "sqlite:" + m_directory.File("filters.db"); }
  // Sends the keys and the text in turn; the text goes to the control that has the focus.
  bool KeysThenType(const std::string& keys, const std::string& text) const {
    return m_x.Keys(keys) && m_x.Type(text);
  }
};

TEST_F(DemoSessionByKeys, AFilterBuiltAndChosenWithKeysIsCountedAsTheToolCountsIt) {
  ASSERT_TRUE(m_x.Focus(m_main));
  ASSERT_TRUE(m_x.Keys("alt+c"));
  const std::string list = m_x.AwaitWindow(kList);
  ASSERT_FALSE(list.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.AwaitFocus(list)) << ReadFile(m_output);
  // With no filter chosen Rename is off, and its letter, shared with New, presses New. The
  // first editor is closed by its title bar; the list takes the keys again.
  ASSERT_TRUE(m_x.Keys("alt+n"));
  const std::string closed = m_x.AwaitWindow(kEditor);
  ASSERT_FALSE(closed.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.AwaitFocus(closed)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.RequestClose(closed));
  ASSERT_FALSE(AwaitLine(m_output, Exactly(std::string("hidden: ") + kEditor)).empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.AwaitFocus(list)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Keys("alt+n"));
  const std::string editor = m_x.AwaitWindow(kEditor, closed);
  ASSERT_FALSE(editor.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.AwaitFocus(editor)) << ReadFile(m_output);

  // The root made a group and named; a test of a text under it; then a sub-group of a test of a
  // number and one of a truth value, the second joined to the first by "ou". In the sorted
  // lists a letter chooses the first line it begins, and Down the line after.
  ASSERT_TRUE(m_x.Keys("alt+g F2"));
  ASSERT_TRUE(m_x.Type("Clavier"));
  ASSERT_TRUE(m_x.Keys("Return alt+u"));
  ASSERT_TRUE(KeysThenType("alt+b", "V") && KeysThenType("alt+r", "E") && KeysThenType("alt+v", "Basel"));
  ASSERT_TRUE(m_x.Keys("alt+u alt+g alt+u"));
  ASSERT_TRUE(KeysThenType("alt+b", "Q") && KeysThenType("alt+r", "E") && KeysThenType("Down alt+v", "150"));
  ASSERT_TRUE(m_x.Keys("alt+u"));
  ASSERT_TRUE(KeysThenType("alt+b", "P") && KeysThenType("alt+r", "E") && KeysThenType("alt+v", "V"));
  ASSERT_TRUE(m_x.Keys("F4 Return"));
  ASSERT_FALSE(AwaitLine(m_output, Exactly(std::string("hidden: ") + kEditor), 2).empty()) << ReadFile(m_output);

  // Back in the list the new filter is chosen; Enter ends the list with it.
  ASSERT_TRUE(m_x.AwaitFocus(list)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Keys("Return"));
  const std::string counted = AwaitLine(m_output, StartsWith("count: "), 2);
  ASSERT_FALSE(counted.empty()) << ReadFile(m_output);

  // The list opened again and closed by its title bar applies nothing: the main window counts
  // anew only for a filter chosen, before it takes the next key.
  ASSERT_TRUE(m_x.AwaitFocus(m_main)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Keys("alt+c"));
  ASSERT_FALSE(AwaitLine(m_output, StartsWith(std::string("shown: ") + kList), 2).empty()) << ReadFile(m_output);
  const std::string reopened = m_x.AwaitWindow(kList, list);
  ASSERT_FALSE(reopened.empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.AwaitFocus(reopened)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.RequestClose(reopened));
  ASSERT_FALSE(AwaitLine(m_output, StartsWith(std::string("hidden: ") + kList), 2).empty()) << ReadFile(m_output);
  ASSERT_TRUE(m_x.AwaitFocus(m_main)) << ReadFile(m_output);
  ASSERT_TRUE(m_x.Keys("alt+c"));
  ASSERT_FALSE(AwaitLine(m_output, StartsWith(std::string("shown: ") + kList), 3).empty()) << ReadFile(m_output);
  const std::vector<std::string> lines = Lines(m_output);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), StartsWith("count: ")), 2) << ReadFile(m_output);

  const std::string storage = StorageName();
  const ToolRun shown = RunOrvafilter({"filters", "show", "--storage", storage, "--rubric", "ORDERS", "--filter",
                                       "Clavier", "--dictionary", m_directory.File("dictionary.xml")});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  std::istringstream tree(shown.out);
  std::vector<std::string> outline;
  for (std::string line; std::getline(tree, line);) outline.push_back(line);
  EXPECT_THAT(outline, testing::ElementsAre(
                                    "Clavier | (group)",
                                    "  Ville Est différent de Basel | CITY | Est différent de | Basel",
                                    "  and | <Groupe> | (group)",
                                    "    Quantité Est inférieur à 150 | QUANTITY | Est inférieur à | 150",
                                    "    or | Payée Est Vrai | PAID | Est | Vrai"));
  const ToolRun eval = RunOrvafilter({"eval", "--dictionary", m_directory.File("dictionary.xml"), "--data",
                                      m_directory.File("generated/orders.csv"), "--storage", storage, "--rubric",
                                      "ORDERS", "--filter", "Clavier", "--count"});
  ASSERT_EQ(eval.exitCode, 0) << eval.err;
  EXPECT_EQ("count: " + eval.out.substr(0, eval.out.find('\n')), counted);
  EXPECT_NE(counted, "count: 3000") << "the filter leaves some records out";
}

}  // namespace
}  // namespace orva::test
