// Dialog templates: a dialog's caption, size, style, font and its controls in creation order
// (which is the tab order), each with id, class, text, rectangle in dialog units and style
// bits. A module holds one template per id and language; the window layer creates dialogs from them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/Win32Types.h"
#include "platform/WindowStyles.h"

namespace orva {

// A rectangle in dialog units: position and size, as resource scripts give it.
struct DialogRect {
  SHORT x;
  SHORT y;
  SHORT cx;
  SHORT cy;

  friend bool operator==(const DialogRect&, const DialogRect&) = default;
};

// The window class of a control; the kind within a class (push button or radio button, drop-down
// list or editable combo box) is in the class's style bits.
enum class ControlClass {
  kButton,      // BS_* kinds
  kStatic,      // labels
  kEdit,        // ES_*
  kComboBox,    // CBS_*
  kComboBoxEx,  // extended combo box with images; CBS_*
  kTreeView,    // TVS_*
  kListView,    // LVS_*
  kUpDown,      // UDS_*
};

// Id of controls that no code addresses (labels, group boxes).
constexpr int IDC_STATIC = -1;

// One control of a template. Its initial state is in `style`: WS_VISIBLE (absent: hidden),
// WS_DISABLED, WS_TABSTOP, WS_GROUP (starts a group, e.g. of radio buttons).
struct DialogItemTemplate {
  int id;
  ControlClass controlClass;
  std::string text;  // Windows-1252
  DialogRect rect;
  DWORD style;
};

// A dialog template in one language.
struct ORVA_EXPORT DialogTemplate {
  UINT id;
  LANGID language;
  std::string caption;  // Windows-1252
  DialogRect rect;      // the size; the position is where the dialog is placed, usually 0, 0
  DWORD style;          // WS_POPUP | WS_CAPTION | ... for dialogs, WS_CHILD for property pages
  std::string fontName;
  WORD pointSize;
  std::vector<DialogItemTemplate> items;  // creation order = tab order

  // The first item with `id`, or null.
  const DialogItemTemplate* FindItem(int id) const;
};

// The source form of a template, written once for both languages: UTF-8 texts; a null German
// text means the German template shows the French one, an all-zero German rectangle means the
// French rectangle.
struct LocalizedDialogItem {
  int id;
  ControlClass controlClass;
  const char* french;
  const char* german;
  DialogRect rect;
  DialogRect germanRect;
  DWORD style;
};

struct LocalizedDialog {
  UINT id;
  const char* french;
  const char* german;
  DialogRect rect;
  DWORD style;
  const char* fontName;
  WORD pointSize;
  std::span<const LocalizedDialogItem> items;
};

// The template of `dialog` in `language` (1036 or 2055), texts converted to Windows-1252.
ORVA_EXPORT DialogTemplate MakeDialogTemplate(const LocalizedDialog& dialog, LANGID language);

// Template `id` from the first module of the resource chain that has it in the current
// user-interface language, else from the first that has it in French; null when none has it.
ORVA_EXPORT const DialogTemplate* FindResourceDialogTemplate(UINT id);

}  // namespace orva
