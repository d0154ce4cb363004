// orvafilters-demo: the library in use on the bundled sample. With --screenshots DIR it
// renders each dialog and page in both languages to PNG files and prints their paths.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "apps/demo/DemoSample.h"
#include "apps/demo/DemoScreenshots.h"
#include "relations/Catalogue.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (!gDefaultRelationsArray) {
    std::fprintf(stderr, "orvafilters-demo: the relation catalogue is not built\n");
    return 2;
  }
  std::string samples = "samples", screenshots;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--samples") == 0) samples = argv[i + 1];
    else if (std::strcmp(argv[i], "--screenshots") == 0) screenshots = argv[i + 1];
  }
  demo::SSample sample;
  std::string error;
  if (!demo::LoadSample(samples, sample, error)) {
    std::fprintf(stderr, "orvafilters-demo: %s\n", error.c_str());
    return 2;
  }
  if (!screenshots.empty()) return demo::WriteScreenshots(sample, screenshots);
  std::fprintf(stderr, "usage: orvafilters-demo [--samples DIR] --screenshots DIR\n");
  return 2;
}
