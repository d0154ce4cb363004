// The view seam: observers follow every change of every window as it happens (no polling), to
// render it (the Qt view, a screenshot painter) or record it (tests). An observer acts on the
// windows only through the user-input API. User-interface thread only.
#pragma once

#include "platform/Win32Types.h"

namespace orva {

enum class WindowChange {
  kCreated,        // after WM_CREATE succeeded
  kDestroyed,      // after WM_NCDESTROY; the handle is no longer valid
  kText,           // window text
  kEnabled,
  kVisible,
  kChecked,        // button check state
  kItems,          // lines or items inserted, deleted, changed (item: the position or handle)
  kSelection,      // current line or selected item
  kExpansion,      // tree item expanded or collapsed (item: the tree item)
  kDropHighlight,  // tree drop target (item: the tree item or null)
  kLabelEdit,      // label edit began or ended (item: the tree or list item)
  kFocus,          // the window gained the focus (window: null when none has it)
  kCapture,        // the window gained the capture (window: null when released)
  kGeometry,       // rectangle
  kStyle,          // style bits other than visible and disabled
  kValue,          // a control's value that is neither text nor selection (up-down position)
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
