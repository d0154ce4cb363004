// Qt's key events as the user-input API takes them: the virtual key (letters and digits too, so
// that Alt+letter reaches a dialog's mnemonics), the modifiers held, and the text the keyboard
// layout typed in the layer's Windows-1252 bytes. Internal to the Qt view.
#pragma once

#include <QKeyEvent>

#include <string>

#include "platform/Win32Types.h"

namespace orva::qt {

// The user-input API's modifiers (kShift, kControl, kAlt) of Qt's.
unsigned LayerModifiers(Qt::KeyboardModifiers modifiers);

struct SLayerKey {
  UINT virtualKey = 0;  // 0: a key with text only
  unsigned modifiers = 0;
  std::string text;     // printable characters only; empty for none
};

// The key press `event` for UserInput::KeyPress. Shift+Tab, which Qt reports as its own key
// (Backtab), is Tab with Shift held.
SLayerKey LayerKeyOf(const QKeyEvent& event);

}  // namespace orva::qt
