// orvafilters-demo: the library in use on the bundled sample, in a main window over its
// records. With --screenshots DIR it renders each dialog and page in both languages to PNG
// files instead and prints their paths (--scale S: as on a screen of S times the density).
// With ORVA_DEMO_TRACE set it prints what tests that drive it with real input need to know of
// the screen (apps/demo/DemoTrace.h).
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "apps/demo/DemoSample.h"
#include "apps/demo/DemoScreenshots.h"
#include "apps/demo/DemoTrace.h"
#include "apps/demo/DemoWindow.h"
#include "platform/qt/QtView.h"
#include "relations/Catalogue.h"

namespace {

// The storage the demo uses, holding the sample filter the first time it is opened.
StorageNameResult OpenDemoStorage(const std::string& name, demo::SSample& sample) {
  StorageNameResult opened = OpenNamedStorage(name);
  if (!opened) return opened;
  CString entry;
  UINT id = 0;
  if (!opened.storage->EnumFilters(0, sample.rubric->GetDDFName(), entry, id)) {
    std::unique_ptr<CCondition> filter = demo::SampleFilter(*sample.rubric);
    filter->SetName(demo::SampleFilterName(), 0);
    UINT newId = 0;
    // A storage that refuses it (one the user may only read, say) is still shown, with the reason.
    if (!opened.storage->SaveFilter(sample.rubric->GetDDFName(), newId, filter.get()))
      std::fprintf(stderr, "orvafilters-demo: the sample filter was not saved: %s\n",
                   opened.storage->LastResult().message.c_str());
  }
  return opened;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (!gDefaultRelationsArray) {
    std::fprintf(stderr, "orvafilters-demo: the relation catalogue is not built\n");
    return 2;
  }
  std::string samples = "samples", screenshots, storageName;
  double scale = 1.0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--samples") == 0) samples = argv[i + 1];
    else if (std::strcmp(argv[i], "--screenshots") == 0) screenshots = argv[i + 1];
    else if (std::strcmp(argv[i], "--storage") == 0) storageName = argv[i + 1];
    else if (std::strcmp(argv[i], "--scale") == 0) scale = std::atof(argv[i + 1]);
  }
  if (!(scale >= 1.0 && scale <= 4.0)) {
    std::fprintf(stderr, "orvafilters-demo: --scale takes a number from 1 to 4\n");
    return 2;
  }
  demo::SSample sample;
  if (const orva::Result loaded = demo::LoadSample(samples, sample); !loaded) {
    std::fprintf(stderr, "orvafilters-demo: %s\n", loaded.message.c_str());
    return 2;
  }
  if (!screenshots.empty()) return demo::WriteScreenshots(sample, screenshots, scale);
  if (storageName.empty()) storageName = "sqlite:" + samples + "/generated/filters.db";
  StorageNameResult storage = OpenDemoStorage(storageName, sample);
  if (!storage) {
    std::fprintf(stderr, "orvafilters-demo: %s\n", storage.message.c_str());
    return 2;
  }
  orva::qt::CQtView view;
  demo::CDemoWindow window(sample, storageName, std::move(storage));
  window.show();
  std::optional<demo::CDemoTrace> trace;
  if (std::getenv("ORVA_DEMO_TRACE")) {
    trace.emplace();
    QTimer::singleShot(0, &window, [&window] { demo::CDemoTrace::TraceButtons(window); });
  }
  const int exitCode = application.exec();
  if (const orva::Result closed = window.CloseStorage(); !closed) {
    std::fprintf(stderr, "orvafilters-demo: %s\n", closed.message.c_str());
    return 2;
  }
  return exitCode;
}
