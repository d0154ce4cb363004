// The desktop's style at the view's scale: the indicators of radio buttons and check boxes, and
// the gap to their text, as large as the text beside them on a screen of the view's density.
#pragma once

#include <QProxyStyle>

namespace orva::qt {

class CScaledStyle : public QProxyStyle {
 public:
  // Over the application's style; `scale` as the view's (1: the style's own sizes).
  explicit CScaledStyle(double scale) : m_scale(scale) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

 private:
  double m_scale;
};

}  // namespace orva::qt
