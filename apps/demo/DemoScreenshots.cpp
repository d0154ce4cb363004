// The screenshots: each dialog runs modally under the Qt view; once it is shown, a step of the
// user-input API puts it in its typical state, the view renders it, Tab takes the focus to a
// button and the view renders it again, and Cancel ends it.
#include "apps/demo/DemoScreenshots.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "apps/demo/DemoTrace.h"
#include "apps/demo/DemoWindow.h"
#include "editing/ConditionDlg.h"
#include "editing/FilterDlg.h"
#include "editing/FilterPage.h"
#include "editing/RecordSetMatchCounter.h"
#include "editing/SimpleFilterDlg.h"
#include "filterlist/FilterListDlg.h"
#include "filterlist/FilterListPage.h"
#include "platform/Button.h"
#include "platform/MessageQueue.h"
#include "platform/ModalLoop.h"
#include "platform/PropertySheet.h"
#include "storage/FilterXMLStorage.h"
#include "platform/Resources.h"
#include "platform/TreeView.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/qt/QtView.h"
#include "resources/ResourceIds.h"

namespace demo {

namespace {

struct SShownLanguage {
  const char* name;
  LANGID id;
};
const SShownLanguage kShownLanguages[] = {{"fr", 1036}, {"de", 2055}};

// The counter over the sample's records that every editor shown gets, as the demo gives its own.
orva::MatchCounter* gShotCounter = nullptr;

// Lets the shown editor's count arrive, so that the picture shows it rather than its pending mark.
void SettleCount(HWND window) {
  const HWND label = GetDlgItem(window, IDC_MATCHCOUNT);
  for (int round = 0; label && IsWindowVisible(label) && round < 200; ++round) {
    orva::DispatchPostedMessages();
    if (!std::strstr(orva::StoredWindowText(label), "...")) return;
    orva::WaitForPostedMessage(std::chrono::milliseconds(10));
  }
}

// The second condition of the tree (the first test after the root's first), to show a test selected.
HTREEITEM SecondCondition(HWND tree) {
  auto next = [tree](HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, LPARAM(item)));
  };
  HTREEITEM first = next(next(nullptr, TVGN_ROOT), TVGN_CHILD);
  return first ? next(first, TVGN_NEXT) : nullptr;
}

void SelectSecondCondition(orva::UserInput& user) {
  const HWND tree = user.Control(IDC_FILTERTREE);
  if (HTREEITEM item = tree ? SecondCondition(tree) : nullptr) user.ClickTreeItem(IDC_FILTERTREE, item);
}

struct SShot {
  const char* name;
  // Runs the dialog modally; returns when it has ended.
  std::function<void(SSample&)> run;
  // Puts the shown dialog in its typical state.
  std::function<void(orva::UserInput&)> prepare;
};

std::unique_ptr<CCondition> FirstTest(DRubric& rubric) {
  std::unique_ptr<CCondition> filter = SampleFilter(rubric);
  return std::make_unique<CCondition>(*filter->m_firstChild);
}

// A list of filters to show: an XML file in a temporary folder holding three sample filters.
class CShownFilters {
 public:
  explicit CShownFilters(DRubric& rubric) {
    char pattern[] = "/tmp/orva-shots-XXXXXX";
    if (mkdtemp(pattern)) m_directory = pattern;
    m_path = m_directory + "/filters.xml";
    m_storage.Open(m_path.data());
    // Windows-1252 names, in the language the dialogs are shown in: the sample filter's, then
    // two more.
    const char* const french[] = {"Commandes du 2e trimestre", "Clients h\xF4teliers"};
    const char* const german[] = {"Bestellungen des 2. Quartals", "Hotelkunden"};
    const char* const* more = orva::GetUILanguage() == kLangSwissGerman ? german : french;
    for (const char* name : {SampleFilterName(), more[0], more[1]}) {
      std::unique_ptr<CCondition> filter = SampleFilter(rubric);
      filter->SetName(name, 0);
      UINT id = 0;
      m_storage.SaveFilter(rubric.GetDDFName(), id, filter.get());
    }
  }
  ~CShownFilters() {
    m_storage.Close();
    std::filesystem::remove_all(m_directory);
  }
  CFilterStorage* Storage() { return &m_storage; }

 private:
  std::string m_directory;
  std::string m_path;
  CFilterXMLStorage m_storage;
};

void SelectFirstFilter(orva::UserInput& user) { user.ClickListItem(IDC_FILTERLIST, 0); }

// Runs a tree editor (the dialog or the simple one) on the sample filter, of which it edits a copy.
template <class Editor>
void RunEditor(SSample& sample) {
  const std::unique_ptr<CCondition> filter = SampleFilter(*sample.rubric);
  Editor dialog(sample.rubric, filter.get());
  dialog.SetUseDicoFlags(false);
  dialog.SetMatchCounter(gShotCounter);
  dialog.DoModal();
}

// Runs `page` as the one page of a property sheet.
void RunInSheet(CPropertyPage& page, const DRubric& rubric) {
  CPropertySheet sheet(rubric.GetHeader());
  sheet.AddPage(&page);
  sheet.DoModal();
}

const SShot kShots[] = {
    {"filterlist",
     [](SSample& sample) {
       CShownFilters filters(*sample.rubric);
       CFilterListDlg dialog(sample.rubric, filters.Storage(), gDefaultRelationsArray, 1, 0);
       dialog.DoModal();
     },
     SelectFirstFilter},
    {"filterlistpage",
     [](SSample& sample) {
       CShownFilters filters(*sample.rubric);
       CFilterListPage page(sample.rubric, filters.Storage());
       RunInSheet(page, *sample.rubric);
     },
     SelectFirstFilter},
    {"filter", RunEditor<CFilterDlg>, SelectSecondCondition},
    {"filterpage",
     [](SSample& sample) {
       const std::unique_ptr<CCondition> filter = SampleFilter(*sample.rubric);
       CFilterPage page(sample.rubric, filter.get());
       page.SetUseDicoFlags(false);
       page.SetMatchCounter(gShotCounter);
       RunInSheet(page, *sample.rubric);
     },
     SelectSecondCondition},
    {"simplefilter", RunEditor<CSimpleFilterDlg>, SelectSecondCondition},
    {"condition",
     [](SSample& sample) {
       std::unique_ptr<CCondition> test = FirstTest(*sample.rubric);
       CConditionDlg dialog(test.get(), sample.rubric);
       dialog.SetUseDicoFlags(false);
       dialog.SetMatchCounter(gShotCounter);
       dialog.DoModal();
     },
     [](orva::UserInput&) {}},
};

// Tabs on, as a person does, to the next button (push button, radio button or check box) of
// the shown dialog: where its focus rectangle shows.
void TabToAButton(orva::UserInput& user) {
  for (int tabs = 0; tabs < 40; ++tabs) {
    user.Key(VK_TAB);
    if (orva::IsWindowClass(GetFocus(), WC_BUTTON)) return;
  }
}

// The layer's newest top-level window: the modal one just shown.
HWND NewestTopLevel() {
  HWND newest = nullptr;
  for (HWND window = orva::GetFirstTopLevelWindow(); window; window = orva::GetNextTopLevelWindow(window))
    newest = window;
  return newest;
}

const SShot& FilterPageShot() {
  for (const SShot& shot : kShots)
    if (std::strcmp(shot.name, "filterpage") == 0) return shot;
  return kShots[0];
}

// Runs the dialog of `shot`; once it is shown, puts it in its state, renders it to `path` (and,
// given `focusPath`, once more with the focus on a button, telling in `focusWritten`) and
// closes it. True when the picture was written.
bool WriteShot(orva::qt::CQtView& view, const SShot& shot, SSample& sample, const QString& path,
               const QString* focusPath = nullptr, bool* focusWritten = nullptr) {
  bool written = false;
  QTimer::singleShot(0, [&] {
    const HWND window = NewestTopLevel();
    orva::UserInput user(window);
    shot.prepare(user);
    SettleCount(window);
    if (std::getenv("ORVA_DEMO_TRACE")) CDemoTrace::TraceTexts(window, QFileInfo(path).completeBaseName().toStdString());
    QApplication::processEvents();
    written = view.Grab(window).save(path);
    if (focusPath) {  // the same window once more, with the focus on a button
      TabToAButton(user);
      QApplication::processEvents();
      *focusWritten = view.Grab(window).save(*focusPath);
    }
    user.Close();
  });
  shot.run(sample);
  return written;
}

// The question the filter list asks before it deletes a filter, as the view shows it; answered No.
bool WriteMessageBoxShot(const QString& path) {
  bool written = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    QApplication::processEvents();
    written = box->grab().save(path);
    box->button(QMessageBox::No)->click();
  });
  AfxMessageBox(IDS_CONFIRMDELETEFILTER, MB_YESNO | MB_ICONQUESTION);
  return written;
}

}  // namespace

int WriteScreenshots(SSample& sample, const std::string& directory, double scale) {
  const QString folder = QString::fromStdString(directory);
  QDir().mkpath(folder);
  int status = 0;
  orva::RecordSetMatchCounter counter(*sample.records, *sample.rubric, *gDefaultRelationsArray);
  gShotCounter = &counter;
  // Each picture written is printed; one that could not be written fails the run.
  auto report = [&status](const QString& path, bool written) {
    if (written) {
      std::printf("%s\n", path.toUtf8().constData());
      return;
    }
    std::fprintf(stderr, "orvafilters-demo: cannot write %s\n", path.toUtf8().constData());
    status = 2;
  };
  {
    orva::qt::CQtView view(scale);
    for (const SShownLanguage& language : kShownLanguages) {
      orva::SetUILanguage(language.id);
      AfxSetAppName(orva::qt::FromQt(DemoTitle()).c_str());
      for (const SShot& shot : kShots) {
        const QString path = folder + "/" + shot.name + "-" + language.name + ".png";
        const QString focusPath = folder + "/" + shot.name + "-focus-" + language.name + ".png";
        bool focusWritten = false;
        report(path, WriteShot(view, shot, sample, path, &focusPath, &focusWritten));
        report(focusPath, focusWritten);
      }
      const QString path = folder + "/messagebox-" + language.name + ".png";
      report(path, WriteMessageBoxShot(path));
    }
  }
  // The tree filter page on a screen of twice the density.
  orva::qt::CQtView view(2.0);
  for (const SShownLanguage& language : kShownLanguages) {
    orva::SetUILanguage(language.id);
    const QString path = folder + "/filterpage-x2-" + language.name + ".png";
    report(path, WriteShot(view, FilterPageShot(), sample, path));
  }
  gShotCounter = nullptr;
  return status;
}

}  // namespace demo
