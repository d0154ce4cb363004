// The demo host as a program: its screenshots of every dialog and page in both languages, the
// texts its dialogs show in Swiss German, and a person's session driven by real X input events
// (xdotool) on an X display of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/demo/DemoSample.h"
#include "platform/Encoding.h"
#include "platform/Resources.h"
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

// The words of a text (UTF-8), without the mnemonic marks: runs of letters and digits.
std::set<QString> Words(const std::string& text) {
  std::set<QString> words;
  QString word;
  for (const QChar character : QString::fromStdString(text).remove(QLatin1Char('&')) + QLatin1Char(' ')) {
    if (character.isLetterOrNumber()) {
      word += character;
    } else if (!word.isEmpty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

// The texts of the demo's sample data that the dialogs may show, in the user-interface language
// in use (UTF-8), in the same order in every language: the headers of the rubric and its
// variables, the list text and the sample filter's name.
std::vector<std::string> SampleTexts(demo::SSample& sample) {
  std::vector<std::string> texts{AnsiToUtf8(sample.rubric->GetHeader().str())};
  for (DDicoBase* item = sample.rubric->GetFirstChild(eDicoBrowse); item; item = item->GetNextItem()) {
    texts.push_back(AnsiToUtf8(item->GetHeader().str()));
    const CString& list = static_cast<DVariable*>(item)->GetStringTable();
    if (!list.IsEmpty()) texts.push_back(AnsiToUtf8(list.str()));
  }
  texts.push_back(AnsiToUtf8(demo::SampleFilterName()));
  return texts;
}

// The names of the sample filter's conditions, as built in the user-interface language in use.
std::vector<std::string> SampleConditionNames(demo::SSample& sample) {
  std::vector<std::string> names;
  const std::unique_ptr<CCondition> filter = demo::SampleFilter(*sample.rubric);
  std::vector<const CCondition*> pending{filter.get()};
  while (!pending.empty()) {
    const CCondition* condition = pending.back();
    pending.pop_back();
    names.push_back(AnsiToUtf8(condition->GetName().str()));
    for (const CCondition& child : condition->Children()) pending.push_back(&child);
  }
  return names;
}

std::set<QString> WordsOf(const std::vector<std::string>& texts) {
  std::set<QString> words;
  for (const std::string& text : texts) words.merge(Words(text));
  return words;
}

// The screenshots in Swiss German show the host's sample data in German: every text of the
// sample has its German, and no word of the sample's French texts that its German ones lack is
// in any text of the dialogs, lists or trees shown. Each variable's header shows in the
// screenshots of its language, so the texts traced are the ones that count.
TEST(DemoTest, TheSwissGermanDialogsShowTheSampleDataInGerman) {
  TemporaryDirectory directory;
  const std::string folder = SampleFolder(directory);
  DemoProcess demo({"--samples", folder, "--screenshots", directory.File("screenshots")}, directory.File("out"), true);
  ASSERT_EQ(demo.Wait(), 0) << ReadFile(directory.File("out"));
  // The texts of each language's shots, by shot: "text filter-de: ...".
  std::map<std::string, std::map<std::string, std::vector<std::string>>> shown;
  for (const std::string& line : Lines(directory.File("out"))) {
    const std::size_t colon = line.find(": ");
    if (line.rfind("text ", 0) != 0 || colon == std::string::npos) continue;
    const std::string shot = line.substr(5, colon - 5);
    shown[shot.substr(shot.rfind('-') + 1)][shot].push_back(line.substr(colon + 2));
  }
  ASSERT_EQ(shown.size(), 2u) << ReadFile(directory.File("out"));

  demo::SSample sample;
  const orva::Result loaded = demo::LoadSample(folder, sample);
  ASSERT_TRUE(loaded) << loaded.message;
  const LANGID before = GetUILanguage();
  SetUILanguage(kLangFrench);
  const std::vector<std::string> frenchTexts = SampleTexts(sample);
  std::set<QString> french = WordsOf(frenchTexts);
  french.merge(WordsOf(SampleConditionNames(sample)));  // with the values they test, as a person writes them
  SetUILanguage(kLangSwissGerman);
  const std::vector<std::string> germanTexts = SampleTexts(sample);
  SetUILanguage(before);
  // Each text of the sample has its German (a missing one would show the French).
  ASSERT_EQ(frenchTexts.size(), germanTexts.size());
  for (std::size_t i = 0; i < frenchTexts.size(); ++i)
    EXPECT_NE(frenchTexts[i], germanTexts[i]) << "the sample has no German for \"" << frenchTexts[i] << "\"";
  // The French words: those of the French texts, less numbers and the words the German texts
  // share with them ("kg", say).
  const std::set<QString> german = WordsOf(germanTexts);
  std::set<QString> frenchOnly;
  for (const QString& word : french)
    if (!german.count(word) && std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); }))
      frenchOnly.insert(word);
  ASSERT_FALSE(frenchOnly.empty());

  // The variable picker lists every variable: each header shows in its language.
  for (const auto& [language, id] : {std::pair{"fr", kLangFrench}, std::pair{"de", kLangSwissGerman}}) {
    std::set<std::string> texts;
    for (const auto& [shot, lines] : shown[language]) texts.insert(lines.begin(), lines.end());
    SetUILanguage(id);
    for (DDicoBase* item = sample.rubric->GetFirstChild(eDicoBrowse); item; item = item->GetNextItem()) {
      const std::string header = AnsiToUtf8(item->GetHeader().str());
      EXPECT_TRUE(texts.count(header)) << language << ": " << header;
    }
  }
  SetUILanguage(before);
  for (const QString& word : frenchOnly) {
    for (const auto& [shot, texts] : shown["de"])
      for (const std::string& text : texts)
        EXPECT_FALSE(Words(text).count(word)) << shot << " shows \"" << text << "\", with the French \""
                                              << word.toStdString() << "\" of the sample";
  }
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
