// The view seam: observers follow every change of every window as it happens (no polling), to
// render it (the Qt view, a screenshot painter) or record it (tests). An observer acts on the
// windows only through the user-input API. User-interface thread only.
#pragma once

#include "platform/Win32Types.h"

namespace orva {

enum class WindowChange {
  Created,        // after WM_CREATE succeeded
  Destroyed,      // after WM_NCDESTROY; the handle is no longer valid
  Text,           // window text
  Enabled,
  Visible,
  Checked,        // button check state
  Items,          // lines or items inserted, deleted, changed (item: the position or handle)
  Selection,      // current line or selected item
  Expansion,      // tree item expanded or collapsed (item: the tree item)
  DropHighlight,  // tree drop target (item: the tree item or null)
  LabelEdit,      // label edit began or ended (item: the tree or list item)
  Focus,          // the window gained the focus (window: null when none has it)
  Capture,        // the window gained the capture (window: null when released)
  Geometry,       // rectangle
  Style,          // style bits other than visible and disabled
  Value,          // a control's value that is neither text nor selection (up-down position)
};

struct WindowEvent {
  WindowChange change;
  HWND window;
  LPARAM item = 0;
};

class ORVA_EXPORT WindowObserver {
 public:
  virtual ~WindowObserver() = default;
  virtual void OnWindowEvent(const WindowEvent& event) = 0;
};

// Observers are told in the order they were added; an observer may remove itself while told.
ORVA_EXPORT void AddWindowObserver(WindowObserver& observer);
ORVA_EXPORT void RemoveWindowObserver(WindowObserver& observer);
// For window classes: tells every observer.
ORVA_EXPORT void NotifyWindowObservers(const WindowEvent& event);

}  // namespace orva
