// The demo's trace of its windows for the end-to-end tests.
#include "apps/demo/DemoTrace.h"

#include <QPushButton>

#include <cstdio>
#include <string>

#include "platform/Encoding.h"
#include "platform/Window.h"
#include "platform/qt/QtView.h"

namespace demo {

namespace {

void PrintCentre(const char* what, const QWidget& widget) {
  const QPoint centre = widget.mapToGlobal(widget.rect().center());
  std::printf("%s at: %d %d\n", what, centre.x(), centre.y());
}

std::string CaptionOf(HWND window) {
  std::string text(std::size_t(GetWindowTextLength(window)) + 1, '\0');
  text.resize(std::size_t(GetWindowText(window, text.data(), int(text.size()))));
  return orva::AnsiToUtf8(text);
}

// The visible controls of `window` and of the child dialogs in it (a sheet's page), in creation order.
void TraceControls(const orva::qt::CQtView& view, HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const QWidget* widget = view.WidgetOf(child);
    if (!widget || !IsWindowVisible(child)) continue;
    PrintCentre(("control " + std::to_string(GetDlgCtrlID(child))).c_str(), *widget);
    TraceControls(view, child);
  }
}

}  // namespace

CDemoTrace::CDemoTrace() { orva::AddWindowObserver(*this); }

CDemoTrace::~CDemoTrace() { orva::RemoveWindowObserver(*this); }

void CDemoTrace::TraceButtons(const QWidget& window) {
  for (const QPushButton* button : window.findChildren<QPushButton*>())
    if (!button->objectName().isEmpty()) PrintCentre(("button " + button->objectName().toStdString()).c_str(), *button);
  std::fflush(stdout);
}

void CDemoTrace::OnWindowEvent(const orva::WindowEvent& event) {
  const orva::qt::CQtView* view = orva::qt::CQtView::Current();
  if (event.change != orva::WindowChange::kVisible || !view || GetAncestorTopLevel(event.window) != event.window)
    return;
  if (IsWindowVisible(event.window)) {
    std::printf("shown: %s\n", CaptionOf(event.window).c_str());
    TraceControls(*view, event.window);
  } else {
    std::printf("hidden: %s\n", CaptionOf(event.window).c_str());
  }
  std::fflush(stdout);
}

}  // namespace demo
