// The screenshots: each dialog runs modally under the Qt view; once it is shown, a step of the
// user-input API puts it in its typical state, the view renders it, Tab takes the focus to a
// button and the view renders it again, and Cancel ends it.
#include "apps/demo/DemoScreenshots.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "editing/ConditionDlg.h"
#include "editing/FilterDlg.h"
#include "editing/FilterPage.h"
#include "editing/SimpleFilterDlg.h"
#include "filterlist/FilterListDlg.h"
#include "filterlist/FilterListPage.h"
#include "platform/Button.h"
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
    const char* const names[] = {"Gen\xE8ve et montants \xE9lev\xE9s", "Commandes du 2e trimestre", "Clients h\xF4teliers"};
    for (const char* name : names) {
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
  dialog.DoModal();
}

// Runs `page` as the one page of a property sheet.
void RunInSheet(CPropertyPage& page) {
  CPropertySheet sheet("Commandes");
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
       RunInSheet(page);
     },
     SelectFirstFilter},
    {"filter", RunEditor<CFilterDlg>, SelectSecondCondition},
    {"filterpage",
     [](SSample& sample) {
       const std::unique_ptr<CCondition> filter = SampleFilter(*sample.rubric);
       CFilterPage page(sample.rubric, filter.get());
       page.SetUseDicoFlags(false);
       RunInSheet(page);
     },
     SelectSecondCondition},
    {"simplefilter", RunEditor<CSimpleFilterDlg>, SelectSecondCondition},
    {"condition",
     [](SSample& sample) {
       std::unique_ptr<CCondition> test = FirstTest(*sample.rubric);
       CConditionDlg dialog(test.get(), sample.rubric);
       dialog.SetUseDicoFlags(false);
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

}  // namespace

int WriteScreenshots(SSample& sample, const std::string& directory) {
  const QString folder = QString::fromStdString(directory);
  QDir().mkpath(folder);
  orva::qt::CQtView view;
  int status = 0;
  for (const SShownLanguage& language : kShownLanguages) {
    orva::SetUILanguage(language.id);
    for (const SShot& shot : kShots) {
      const QString path = folder + "/" + shot.name + "-" + language.name + ".png";
      const QString focusPath = folder + "/" + shot.name + "-focus-" + language.name + ".png";
      bool written = false;
      QTimer::singleShot(0, [&] {
        const HWND window = NewestTopLevel();
        orva::UserInput user(window);
        shot.prepare(user);
        QApplication::processEvents();
        written = view.Grab(window).save(path);
        TabToAButton(user);
        QApplication::processEvents();
        written = written && view.Grab(window).save(focusPath);
        user.Close();
      });
      shot.run(sample);
      if (!written) {
        std::fprintf(stderr, "orvafilters-demo: cannot write %s\n", path.toUtf8().constData());
        status = 2;
        continue;
      }
      std::printf("%s\n%s\n", path.toUtf8().constData(), focusPath.toUtf8().constData());
    }
  }
  return status;
}

}  // namespace demo
