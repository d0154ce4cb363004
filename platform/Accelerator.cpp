// Accelerator matching: virtual keys against WM_KEYDOWN/WM_SYSKEYDOWN with the modifiers that
// are down, characters against WM_CHAR.
#include "platform/Accelerator.h"

#include "platform/Window.h"

namespace {

// Builds the held modifiers from the same bits that ACCEL::fVirt uses, so Matches can compare the
// two directly.
BYTE ModifiersDown() {
  BYTE modifiers = 0;
  if (GetKeyState(int(VK_SHIFT)) & 0x8000) modifiers |= FSHIFT;
  if (GetKeyState(int(VK_CONTROL)) & 0x8000) modifiers |= FCONTROL;
  if (GetKeyState(int(VK_MENU)) & 0x8000) modifiers |= FALT;
  return modifiers;
}

bool Matches(const ACCEL& entry, const MSG& message) {
  if (entry.fVirt & FVIRTKEY) {
    const bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    // The modifiers must be equal, not merely included: an entry for Ctrl+S does not match while
    // Shift is down too.
    return keyDown && entry.key == message.wParam &&
           (entry.fVirt & (FSHIFT | FCONTROL | FALT)) == ModifiersDown();
  }
  // Modifier flags of a character entry are ignored.
  return message.message == WM_CHAR && entry.key == message.wParam;
}

}  // namespace

int TranslateAccelerator(HWND window, HACCEL table, LPMSG message) {
  if (!IsWindow(window) || !table || !message) return FALSE;
  // The first matching entry wins, so table order decides between duplicates.
  for (const ACCEL& entry : GetAcceleratorEntries(table)) {
    if (!Matches(entry, *message)) continue;
    // SendMessage returns only after the window has handled the command; its result is dropped.
    SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return TRUE;
  }
  return FALSE;
}
