// How the Qt view shows a top-level window of the layer, mirroring the layer's modality (the
// window stands where the layer puts it, as the widget's Synchronise keeps it): as a dialog window that stays above its owner's window (or, with no
// owner in the layer, above the host's active window), application modal when the layer runs it
// modally. The modality is set before the window shows, since Qt ignores a change made after.
// While the layer holds a top-level window disabled, its Qt window takes no input. Internal to
// the Qt view; Qt GUI thread only.
#pragma once

#include <QEvent>
#include <QWidget>

#include "platform/Win32Types.h"

namespace orva::qt {

class CQtView;
class CWindowWidget;

// Makes the layer's desktop the work area of Qt's primary screen, in the layer's pixels.
void TakeScreenFromQt(double scale);

// Shows `widget`, the Qt window of the layer's top-level `window`, as the layer's state says.
void ShowTopLevel(const CQtView& view, HWND window, CWindowWidget& widget);

// Whether `event` is input a person gives (mouse, keys, wheel) that a window of the layer's
// `window` must not take now: its top-level window is disabled in the layer (a modal window
// runs over it) or is a dialog that has ended.
bool IsBlockedInput(HWND window, const QEvent& event);

}  // namespace orva::qt
