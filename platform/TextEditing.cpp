// Single-line typing rules shared by the edit box and the editable combo box.
#include "platform/TextEditing.h"

#include <algorithm>

#include "platform/CString.h"
#include "platform/WinMessages.h"

namespace orva::detail {
namespace {

// Applies one typed character, deletion, caret key or selection request to an EditText.
// TypeCharacter and DeleteForward check the style first, widen an empty selection by one character
// when they delete, and let ReplaceSelection make the change. ReplaceSelection takes the two
// selection ends in either order and leaves the caret after the inserted text.
void ReplaceSelection(EditText& edit, const std::string& with) {
  const int start = std::min(edit.selectionStart, edit.selectionEnd);
  const int end = std::max(edit.selectionStart, edit.selectionEnd);
  edit.text.replace(std::size_t(start), std::size_t(end - start), with);
  edit.selectionStart = edit.selectionEnd = start + int(with.size());
}

bool HasSelection(const EditText& edit) { return edit.selectionStart != edit.selectionEnd; }

}  // namespace

void SelectText(EditText& edit, int start, int end) {
  const int length = int(edit.text.size());
  // A negative start collapses the selection to a caret at the end of the text.
  if (start < 0) {
    edit.selectionStart = edit.selectionEnd = length;
    return;
  }
  if (end < 0 || end > length) end = length;
  edit.selectionStart = std::min(start, length);
  edit.selectionEnd = end;
}

TypingResult TypeCharacter(EditText& edit, char ch, DWORD style, UINT limit) {
  if (style & ES_READONLY) return TypingResult::kRefused;
  if (ch == '\b') {
    if (!HasSelection(edit)) {
      if (edit.selectionStart == 0) return TypingResult::kUnchanged;
      // Backspace without a selection selects the character before the caret, so that
      // ReplaceSelection removes it.
      edit.selectionStart -= 1;
    }
    ReplaceSelection(edit, "");
    return TypingResult::kChanged;
  }
  // The cast keeps bytes from 0x80 up from comparing as negative where char is signed.
  if (static_cast<unsigned char>(ch) < 0x20) return TypingResult::kRefused;
  if ((style & ES_NUMBER) && (ch < '0' || ch > '9')) return TypingResult::kRefused;
  const int selected = std::abs(edit.selectionEnd - edit.selectionStart);
  // Selected characters are about to go, so they do not count: 5 characters with 2 selected and
  // limit 4 give 5 - 2 + 1 = 4, which fits.
  if (edit.text.size() - std::size_t(selected) + 1 > limit) return TypingResult::kLimitReached;
  if (style & ES_UPPERCASE) ch = UpperAnsi(ch);
  if (style & ES_LOWERCASE) ch = LowerAnsi(ch);
  ReplaceSelection(edit, std::string(1, ch));
  return TypingResult::kChanged;
}

TypingResult DeleteForward(EditText& edit, DWORD style) {
  if (style & ES_READONLY) return TypingResult::kRefused;
  if (!HasSelection(edit)) {
    if (edit.selectionEnd >= int(edit.text.size())) return TypingResult::kUnchanged;
    edit.selectionEnd += 1;
  }
  ReplaceSelection(edit, "");
  return TypingResult::kChanged;
}

bool MoveCaret(EditText& edit, UINT virtualKey) {
  const int length = int(edit.text.size());
  // Movement starts at selectionEnd: Left with 2 to 5 selected puts the caret at 4.
  int caret = edit.selectionEnd;
  switch (virtualKey) {
    case VK_HOME: caret = 0; break;
    case VK_END: caret = length; break;
    case VK_LEFT: caret = std::max(0, caret - 1); break;
    case VK_RIGHT: caret = std::min(length, caret + 1); break;
    default: return false;
  }
  edit.selectionStart = edit.selectionEnd = caret;
  return true;
}

}  // namespace orva::detail
