// The scaled metrics of the view's style.
#include "platform/qt/ScaledStyle.h"

#include <cmath>

namespace orva::qt {

// Multiplies the base style's indicator sizes and label gaps for check boxes and radio buttons by
// the scale, rounding to nearest (13 at 1.5 gives 20), and passes other metrics on unchanged.
int CScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  const int size = QProxyStyle::pixelMetric(metric, option, widget);
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
      return int(std::lround(size * m_scale));
    default:
      return size;
  }
}

}  // namespace orva::qt
