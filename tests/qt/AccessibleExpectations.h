// What a control of a dialog template is to a screen reader, read from the template alone:
// its role, its name (its caption, or the nearest label before it) and whether it takes the
// focus. The tests compare the view's accessible interfaces with it.
#pragma once

#include <QAccessible>

#include <string>

#include "platform/DialogTemplate.h"

namespace orva::test {

inline std::string Stripped(std::string caption) {
  std::erase(caption, '&');
  return caption;
}

// What the template says a control is for a screen reader.
inline QAccessible::Role ExpectedRole(const DialogItemTemplate& item) {
  switch (item.controlClass) {
    case ControlClass::kButton:
      switch (item.style & BS_TYPEMASK) {
        case BS_GROUPBOX: return QAccessible::Grouping;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return QAccessible::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return QAccessible::RadioButton;
        default: return QAccessible::PushButton;
      }
    case ControlClass::kStatic: return QAccessible::StaticText;
    case ControlClass::kEdit: return QAccessible::EditableText;
    case ControlClass::kComboBox:
    case ControlClass::kComboBoxEx: return QAccessible::ComboBox;
    case ControlClass::kTreeView: return QAccessible::Tree;
    case ControlClass::kListView: return QAccessible::List;
    case ControlClass::kUpDown: return QAccessible::SpinBox;
  }
  return QAccessible::NoRole;
}

// A button or label is named by its caption; any other control by the nearest label before it.
inline std::string ExpectedName(const DialogTemplate& dialog, std::size_t index) {
  const ControlClass kind = dialog.items[index].controlClass;
  if (kind == ControlClass::kButton || kind == ControlClass::kStatic) return Stripped(dialog.items[index].text);
  for (std::size_t at = index; at-- > 0;)
    if (dialog.items[at].controlClass == ControlClass::kStatic) return Stripped(dialog.items[at].text);
  return std::string();
}

inline bool ExpectedFocusable(const DialogItemTemplate& item) {
  const QAccessible::Role role = ExpectedRole(item);
  return role != QAccessible::StaticText && role != QAccessible::Grouping && role != QAccessible::SpinBox;
}

}  // namespace orva::test
