// Typing into a single-line text (edit boxes and the edit part of combo boxes): the rules of
// Win32's edit control for one typed character or one deletion. Internal to the layer.
#pragma once

#include <string>

#include "platform/Win32Types.h"

namespace orva::detail {

struct EditText {
  std::string text;
  int selectionStart = 0;
  int selectionEnd = 0;
};

enum class TypingResult { kUnchanged, kChanged, kRefused, kLimitReached };

// `ch` is a character (backspace deletes); `style` gives ES_READONLY, ES_NUMBER, ES_UPPERCASE
// and ES_LOWERCASE. The limit stops only what would make the text longer than `limit`.
TypingResult TypeCharacter(EditText& edit, char ch, DWORD style, UINT limit);
// The Delete key: removes the selection, or the character after the caret.
TypingResult DeleteForward(EditText& edit, DWORD style);
// Caret keys (Home, End, Left, Right) collapse the selection; FALSE for other keys.
bool MoveCaret(EditText& edit, UINT virtualKey);
void SelectText(EditText& edit, int start, int end);

}  // namespace orva::detail
