// Accelerator translation: a key down that matches an entry of a table (LoadAccelerators in
// platform/Resources.h) becomes WM_COMMAND with the entry's command (high word 1, no control).
#pragma once

#include "platform/Resources.h"
#include "platform/WinMessages.h"

// TRUE when the message was a key of the table and the command was sent to `window`.
ORVA_EXPORT int TranslateAccelerator(HWND window, HACCEL table, LPMSG message);
