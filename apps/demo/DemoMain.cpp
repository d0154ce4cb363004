// orvafilters-demo: the library's dialogs in real windows. With --screenshots DIR it renders
// each dialog of the library in both languages to DIR/NAME-LANG.png and prints the paths.
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "platform/qt/QtView.h"
#include "relations/Catalogue.h"
#include "resources/ResourceIds.h"

namespace {

struct SDialogShot {
  const char* name;
  UINT templateId;
};

const SDialogShot kShots[] = {
    {"filter", IDD_FILTER},          {"filterlist", IDD_FILTERLIST}, {"filterlistpage", IDD_FILTERLISTPAGE},
    {"filterpage", IDD_FILTERPAGE},  {"simplefilter", IDD_SIMPLEFILTER}, {"condition", IDD_CONDITION},
};

struct SLanguage {
  const char* name;
  LANGID id;
};

const SLanguage kLanguages[] = {{"fr", 1036}, {"de", 2055}};

int WriteScreenshots(const QString& directory) {
  QDir().mkpath(directory);
  orva::qt::CQtView view;
  for (const SLanguage& language : kLanguages) {
    orva::SetUILanguage(language.id);
    for (const SDialogShot& shot : kShots) {
      CDialog dialog;
      if (!dialog.Create(shot.templateId)) {
        std::fprintf(stderr, "orvafilters-demo: cannot create dialog %u\n", shot.templateId);
        return 2;
      }
      const QString path = directory + "/" + shot.name + "-" + language.name + ".png";
      if (!view.Grab(dialog.GetSafeHwnd()).save(path)) {
        std::fprintf(stderr, "orvafilters-demo: cannot write %s\n", path.toUtf8().constData());
        return 2;
      }
      std::printf("%s\n", path.toUtf8().constData());
      dialog.DestroyWindow();
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (!gDefaultRelationsArray) {
    std::fprintf(stderr, "orvafilters-demo: the relation catalogue is not built\n");
    return 2;
  }
  if (argc == 3 && std::strcmp(argv[1], "--screenshots") == 0) return WriteScreenshots(QString::fromLocal8Bit(argv[2]));
  std::fprintf(stderr, "usage: orvafilters-demo --screenshots DIR\n");
  return 2;
}
