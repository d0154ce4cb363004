// The demo host as a program: its screenshots of every dialog and page in both languages, and
// a person's session driven by real X input events (xdotool) on an X display of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/demo/DemoSample.h"
#include "tests/qt/DemoSession.h"
#include "tests/qt/ViewTestHelpers.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {
namespace {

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
  // Each template is shown also with the focus on a button; the message box and the page at
  // scale 2 once.
  struct SShown {
    const char* dialog;
    bool withFocus;
  };
  const SShown shown[] = {{"filter", true},       {"filterlist", true}, {"filterlistpage", true},
                          {"filterpage", true},   {"simplefilter", true}, {"condition", true},
                          {"messagebox", false},  {"filterpage-x2", false}};
  for (const auto& [dialog, withFocus] : shown) {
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
    // The same dialog with the focus on a button: its focus rectangle shows, nothing else moves.
    for (const char* language : {"fr", "de"}) {
      if (!withFocus) continue;
      const std::string name = std::string(dialog) + "-focus-" + language + ".png";
      const std::string path = shots + "/" + name;
      EXPECT_NE(printed.find(path + "\n"), std::string::npos) << path;
      const QImage focused(QString::fromStdString(path));
      const QImage plain(QString::fromStdString(shots + "/" + dialog + "-" + language + ".png"));
      EXPECT_EQ(focused.size(), plain.size()) << path;
      EXPECT_NE(focused, plain) << path << ": the focus shows elsewhere";
      if (std::filesystem::exists(path)) {
        const std::string staged = published + "/." + name + "." + std::to_string(getpid());
        std::filesystem::copy_file(path, staged, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(staged, published + "/" + name);
      }
    }
  }
  const QImage single(QString::fromStdString(shots + "/filterpage-de.png"));
  const QImage twice(QString::fromStdString(shots + "/filterpage-x2-de.png"));
  EXPECT_EQ(twice.size(), single.size() * 2) << "the page at scale 2";
}

TEST(DemoTest, APersonChoosesAStoredFilterWithADoubleClick) {
  if (!HasXTools())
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
