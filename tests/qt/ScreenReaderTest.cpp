// The demo host read by a real accessibility client: on a private X display and a private D-Bus
// session with the desktop's accessibility bus, a client on the library screen readers use
// (screen-reader-client.py) opens each of the library's dialogs, finds every control of its
// template with its role and name, follows the focus by its events as X key events press Tab,
// reads the filter list's lines, and hears a line chosen with the arrows selected, a radio button
// it pressed checked, the box that disables, and the text typed into a box.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Resources.h"
#include "platform/qt/QtView.h"
#include "resources/ResourceIds.h"
#include "tests/qt/AccessibleExpectations.h"
#include "tests/qt/ViewTestHelpers.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {
namespace {

const char* RoleWord(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton: return "PushButton";
    case QAccessible::CheckBox: return "CheckBox";
    case QAccessible::RadioButton: return "RadioButton";
    case QAccessible::EditableText: return "EditableText";
    case QAccessible::ComboBox: return "ComboBox";
    case QAccessible::SpinBox: return "SpinBox";
    case QAccessible::List: return "List";
    case QAccessible::Tree: return "Tree";
    case QAccessible::StaticText: return "StaticText";
    case QAccessible::Grouping: return "Grouping";
    default: return "";
  }
}

// Every template's controls in both languages, as the client expects to read them.
std::string WriteExpectations(const std::string& path) {
  QJsonObject languages;
  for (LANGID language : {kLangFrench, kLangSwissGerman}) {
    SetUILanguage(language);
    QJsonObject templates;
    for (UINT id : {IDD_FILTER, IDD_FILTERLIST, IDD_FILTERLISTPAGE, IDD_FILTERPAGE, IDD_SIMPLEFILTER, IDD_CONDITION}) {
      const DialogTemplate* dialog = FindResourceDialogTemplate(id);
      QJsonArray controls;
      for (std::size_t index = 0; dialog && index < dialog->items.size(); ++index) {
        // The status label of the live count reads the count, which the demo's records decide.
        if (dialog->items[index].id == IDC_MATCHCOUNT) continue;
        controls.append(QJsonObject{{"role", RoleWord(ExpectedRole(dialog->items[index]))},
                                    {"name", qt::ToQt(ExpectedName(*dialog, index).c_str())},
                                    {"input", ExpectedFocusable(dialog->items[index])}});
      }
      templates[QString::number(id)] = controls;
    }
    languages[QString::number(language)] = templates;
  }
  SetUILanguage(kLangFrench);
  std::ofstream(path) << QJsonDocument(languages).toJson().toStdString();
  return path;
}

TEST(ScreenReaderTest, AClientOnTheAccessibilityBusReadsEveryDialogAndFollowsTab) {
  if (std::system("command -v Xvfb && command -v xdotool && command -v dbus-run-session && "
                  "test -x /usr/libexec/at-spi-bus-launcher && /usr/bin/python3 -c 'import pyatspi'") != 0)
    GTEST_SKIP() << "Xvfb, xdotool, dbus-run-session, at-spi2-core or python3-pyatspi is missing "
                    "(scripts/install-deps installs them)";
  TemporaryDirectory directory;
  const std::string samples = SampleFolder(directory);
  const std::string expectations = WriteExpectations(directory.File("expectations.json"));
  for (const char* language : {"1036", "2055"}) {
    SCOPED_TRACE(language);
    const std::string output = directory.File(std::string("client-") + language + ".txt");
    // A display and a session bus of the test's own: no other test's windows or listeners.
    const std::string command = std::string("env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS ") +
                                ORVA_SOURCE_DIR "/scripts/x-display dbus-run-session -- /usr/bin/python3 " ORVA_SOURCE_DIR
                                "/tests/qt/screen-reader-client.py " +
                                expectations + " " ORVAFILTERS_DEMO_EXE " " + samples + " " + language + " >" +
                                output + " 2>&1";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77) GTEST_SKIP() << "the accessibility bus did not start:\n" << ReadFile(output);
    EXPECT_EQ(code, 0) << ReadFile(output);
    std::printf("%s", ReadFile(output).c_str());  // what the client read, for the test log
  }
}

}  // namespace
}  // namespace orva::test
