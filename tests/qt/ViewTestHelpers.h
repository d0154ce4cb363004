// Small helpers the view's tests share: the newest top-level window of the layer (the modal
// dialog just shown) and a file's whole text.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "platform/Window.h"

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

}  // namespace orva::test
