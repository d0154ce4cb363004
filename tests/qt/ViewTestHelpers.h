// Small helpers the view's tests share: the newest top-level window of the layer (the modal
// dialog just shown), a file's whole text and a folder holding a copy of the sample dictionary.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Window.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {

inline HWND NewestTopLevel() {
  HWND newest = nullptr;
  for (HWND window = GetFirstTopLevelWindow(); window; window = GetNextTopLevelWindow(window)) newest = window;
  return newest;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A copy of the sample dictionary in `directory`, as the demo's --samples folder.
inline std::string SampleFolder(const TemporaryDirectory& directory) {
  std::filesystem::copy_file(ORVA_SOURCE_DIR "/samples/dictionary.xml", directory.File("dictionary.xml"));
  return directory.Path();
}

}  // namespace orva::test
