// For tests that drive the demo host with real input events (ORVA_DEMO_TRACE set): what they
// need to know of the screen, on standard output, one line each: the main window's buttons
// ("button NAME at: X Y"), and each library window as it shows ("shown: CAPTION", then
// "control ID at: X Y" for each of its visible controls, in creation order) and hides
// ("hidden: CAPTION"). Points are the centres, in the screen's pixels; captions UTF-8. In the
// screenshots, each window shown says every text it holds ("text SHOT: TEXT").
#pragma once

#include <QWidget>

#include <string>

#include "platform/WindowObserver.h"

namespace demo {

class CDemoTrace : public orva::WindowObserver {
 public:
  CDemoTrace();
  ~CDemoTrace() override;
  CDemoTrace(const CDemoTrace&) = delete;
  CDemoTrace& operator=(const CDemoTrace&) = delete;

  // Prints the centre of each push button of `window` that has an object name.
  static void TraceButtons(const QWidget& window);
  // Prints "text SHOT: TEXT" (UTF-8, line breaks as spaces) for each text that `window` and the
  // windows in it hold: their window texts, the lines of combo boxes and the items of list views
  // and trees (those of collapsed items too).
  static void TraceTexts(HWND window, const std::string& shot);
  void OnWindowEvent(const orva::WindowEvent& event) override;
};

}  // namespace demo
