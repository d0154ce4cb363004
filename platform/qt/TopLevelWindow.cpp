// The top-level windows of the Qt view: their place, stacking and modality from the layer.
#include "platform/qt/TopLevelWindow.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

#include "platform/Modality.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/qt/QtView.h"
#include "platform/qt/WindowWidget.h"

namespace orva::qt {

void TakeScreenFromQt(double scale) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || scale <= 0) return;
  const QRect area = screen->availableGeometry();
  SetScreenRect({LONG(area.left() / scale), LONG(area.top() / scale), LONG((area.left() + area.width()) / scale),
                 LONG((area.top() + area.height()) / scale)});
}

namespace {

// The Qt window that the Qt window of `window` stays above: its owner's in the layer; for a
// window without an owner there (a host's Qt window opened it), the host's active window.
QWindow* TransientParentOf(const CQtView& view, HWND window, const QWidget& widget) {
  const HWND owner = GetAncestorTopLevel(GetWindow(window, GW_OWNER));
  QWidget* above = owner ? view.WidgetOf(owner) : QApplication::activeWindow();
  if (!above || above == &widget) return nullptr;
  above->winId();
  return above->windowHandle();
}

}  // namespace

void ShowTopLevel(const CQtView& view, HWND window, CWindowWidget& widget) {
  const Qt::WindowModality modality = IsModalWindow(window) ? Qt::ApplicationModal : Qt::NonModal;
  if (widget.isVisible() && widget.windowModality() == modality) return;
  widget.hide();
  // A change of the window's flags makes Qt forget its place and title: the layer's come back.
  widget.setWindowFlag(Qt::Dialog);
  widget.setWindowModality(modality);
  widget.Synchronise();
  widget.winId();
  if (QWindow* handle = widget.windowHandle()) handle->setTransientParent(TransientParentOf(view, window, widget));
  widget.show();
  widget.raise();
  if (modality != Qt::NonModal) widget.activateWindow();
}

bool IsBlockedInput(HWND window, const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return !TopLevelTakesInput(GetAncestorTopLevel(window));
    default:
      return false;
  }
}

}  // namespace orva::qt
