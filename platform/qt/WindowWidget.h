// One Qt widget per window of the layer: it takes the window's place and size (times the
// view's scale), draws the window's class from the window's state with QStyle, and hands every
// mouse and key input to the user-input API. Internal to the Qt view.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include "platform/Win32Types.h"

namespace orva::qt {

class CQtView;

// A rectangle of the layer in the view's pixels, `scale` times its size and place.
QRect ToQRect(const RECT& rect, double scale);
// An image of an image list as a Qt image, its transparent pixels clear; null when none.
ORVA_EXPORT QImage ImageOf(HIMAGELIST list, int index);
// The same at `scale` times its size, smoothly interpolated rather than in blocks of pixels,
// with as many pixels as a screen of `devicePixelRatio` (QT_SCALE_FACTOR, a dense screen) shows.
ORVA_EXPORT QImage ScaledImageOf(HIMAGELIST list, int index, double scale, double devicePixelRatio = 1.0);
// The dialogs' font at `scale`: the layer's dialog face at the largest pixel size whose average
// letter is at most one horizontal base unit wide and whose line at most one vertical unit
// high, both times `scale`, so that the templates' rectangles fit the texts drawn in it.
ORVA_EXPORT QFont DialogFont(double scale);

class ORVA_EXPORT CWindowWidget : public QWidget {
 public:
  CWindowWidget(CQtView& view, HWND window, QWidget* parent);
  HWND Window() const { return m_window; }
  // Takes the window's rectangle (a top-level window's place on the screen too), visibility,
  // enabled state (a control's; a disabled top-level window is blocked, not greyed) and text
  // from the layer.
  void Synchronise();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  POINT LayerPoint(const QPointF& position) const;
  void PaintButton(class QPainter& painter);
  void PaintFocusFrame(QPainter& painter, const QRect& area);
  void PaintStatic(QPainter& painter);
  void PaintEdit(QPainter& painter);
  void PaintCombo(QPainter& painter);
  void PaintSpin(QPainter& painter);
  // The white, framed ground of a tree or list view.
  void PaintItemsBackground(QPainter& painter);
  void PaintTree(QPainter& painter);
  void PaintList(QPainter& painter);
  void PaintTabs(QPainter& painter);
  void ChooseComboLine();

  CQtView& m_view;
  HWND m_window;
  std::string m_className;
  bool m_pressed = false;
};

}  // namespace orva::qt
