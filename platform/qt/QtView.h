// The Qt view of the window layer: every top-level window of the layer is shown as a Qt window
// whose controls are drawn with the desktop's style (QStyle) from the layer's own state, and
// every mouse and key input is turned into a call of the user-input API. The layer stays the
// one source of state; the view keeps none of its own. It also runs modal dialogs as modal Qt
// windows and message boxes as Qt message boxes. One per process, on the Qt GUI thread.
#pragma once

#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>

#include "platform/ImageList.h"
#include "platform/ModalLoop.h"
#include "platform/Win32Types.h"
#include "platform/WindowObserver.h"

namespace orva::qt {

class CWindowWidget;

// Windows-1252 text of the layer to Qt's and back (the only conversion at this edge).
ORVA_EXPORT QString ToQt(const char* ansi);
ORVA_EXPORT std::string FromQt(const QString& text);

class ORVA_EXPORT CQtView : public WindowObserver, public ModalDriver {
 public:
  // `scale` multiplies the layer's pixels (1 on most screens; Qt scales for the device pixel
  // ratio on its own). Shows the top-level windows that exist already.
  explicit CQtView(double scale = 1.0);
  ~CQtView() override;
  CQtView(const CQtView&) = delete;
  CQtView& operator=(const CQtView&) = delete;

  double Scale() const { return m_scale; }
  // The view of this process, or null.
  static CQtView* Current();
  // The Qt widget that shows `window`, or null.
  QWidget* WidgetOf(HWND window) const;
  // The top-level window `window` belongs to, drawn as it is now.
  QImage Grab(HWND window);
  // The window that shows the drag image over the windows while a drag goes on.
  QWidget* DragImage() const { return m_dragImage.get(); }

  void OnWindowEvent(const WindowEvent& event) override;
  void RunModal(HWND dialog) override;
  int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override;

 private:
  friend class CWindowWidget;
  void Show(HWND window);
  void Forget(HWND window);
  void FollowDragImage(const DragImageState& state);

  double m_scale;
  // The style every widget of the view draws with (it outlives them).
  std::unique_ptr<QStyle> m_style;
  std::map<HWND, CWindowWidget*> m_widgets;
  std::map<HWND, std::unique_ptr<QWidget>> m_topLevels;
  std::unique_ptr<QLabel> m_dragImage;
  ModalDriverScope m_driverScope;
};

}  // namespace orva::qt
