// Modal windows and their owners: while a modal dialog, a modal property sheet or a message box
// runs, its owner and every owner above it take no input; before the modal window goes they are
// enabled again, the window that was active is active again and the owner's control that had
// the focus gets it back. Also where a dialog opens that its template does not place: centred
// over its owner, or over the screen (the layer's desktop, which a view sets to its own).
// User-interface thread only.
#pragma once

#include <vector>

#include "platform/Export.h"
#include "platform/Win32Types.h"

namespace orva {

// The desktop's work area, in the layer's screen coordinates; 1024 x 768 at (0, 0) until a
// view sets its screen's.
ORVA_EXPORT RECT ScreenRect();
ORVA_EXPORT void SetScreenRect(const RECT& rect);

// The rectangle of a top-level window of `size` centred over `owner` (the top-level window
// that holds it), or over the screen when there is none, then moved as little as it takes to
// lie on the screen (its left and top edges win when it is larger than the screen).
ORVA_EXPORT RECT CentredPlace(SIZE size, HWND owner);

// One modal run, from before the modal window shows to before it goes. Made, it disables
// `owner` (a top-level window, or null) and each window above it in the owner chain, those that
// are enabled; ended (End or the destructor, once), it enables them again, nearest last, makes
// the window active that was (the owner when that one is gone or was the modal window) and gives
// the focus to `restoreFocus` when it still exists outside the modal window. `modalWindow` is
// null for a message box, which the driver shows.
class ORVA_EXPORT ModalSession {
 public:
  ModalSession(HWND modalWindow, HWND owner, HWND restoreFocus);
  ~ModalSession();
  ModalSession(const ModalSession&) = delete;
  ModalSession& operator=(const ModalSession&) = delete;

  void End();

 private:
  HWND m_window;
  HWND m_owner;
  HWND m_restoreFocus;
  HWND m_previousActive;
  std::vector<HWND> m_disabled;
  bool m_ended = false;
};

// Whether `window` runs modally now (its session has begun and not ended): a view makes the
// window modal before it shows it.
ORVA_EXPORT bool IsModalWindow(HWND window);

}  // namespace orva
