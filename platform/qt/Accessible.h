// What screen readers read of the view: every widget that shows a layer window answers Qt's
// accessibility (role, name, value, states, actions, children such as tree items) from the
// layer's own state, and the layer's window events reach Qt's accessibility layer as they
// happen. Internal to the Qt view; Qt GUI thread only.
#pragma once

#include <string>

#include "platform/Win32Types.h"
#include "platform/WindowObserver.h"

class QWidget;

namespace orva::qt {

class CQtView;

// Registers the interfaces of the view's widgets with Qt's accessibility factory (once).
ORVA_EXPORT void InstallAccessibleFactory();

// The name assistive technology gives `window`: its caption without the "&" of its mnemonic,
// or, for a control without a caption of its own (edit box, combo box, list, tree, up-down),
// the caption of the nearest label before it in creation (tab) order.
ORVA_EXPORT std::string AccessibleNameOf(HWND window);

// Tells Qt's accessibility layer what `event` changed in `view`'s windows.
ORVA_EXPORT void TellAccessibility(const CQtView& view, const WindowEvent& event);

// Qt may have made a plain interface for a window's widget while the widget was being built
// (a control made inside a shown window); that one goes, so that the next query makes the
// window's own. For the view, once the widget is whole.
ORVA_EXPORT void RenewAccessibleInterface(QWidget& widget);

// When the Qt window of a top-level layer window gains Qt's focus, the layer's focused control
// is announced again after it, so that a screen reader follows the control, not the window.
ORVA_EXPORT void FollowLayerFocus(QWidget& topLevel);

}  // namespace orva::qt
