// Qt keys to virtual keys, modifiers and typed text.
#include "platform/qt/KeyTranslation.h"

#include <utility>

#include "platform/UserInput.h"
#include "platform/qt/QtView.h"

namespace orva::qt {

unsigned LayerModifiers(Qt::KeyboardModifiers modifiers) {
  unsigned result = kNoModifier;
  if (modifiers & Qt::ShiftModifier) result |= kShift;
  if (modifiers & Qt::ControlModifier) result |= kControl;
  if (modifiers & Qt::AltModifier) result |= kAlt;
  return result;
}

namespace {

// The virtual key of a Qt key, or 0 for a key that only types text.
UINT VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return UINT('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return UINT('0' + (key - Qt::Key_0));
  static const std::pair<int, UINT> kKeys[] = {
      {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Escape, VK_ESCAPE},
      {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},  {Qt::Key_Backspace, VK_BACK},
      {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Left, VK_LEFT},    {Qt::Key_Right, VK_RIGHT},
      {Qt::Key_Up, VK_UP},         {Qt::Key_Down, VK_DOWN},    {Qt::Key_Home, VK_HOME},
      {Qt::Key_End, VK_END},       {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
      {Qt::Key_F1, VK_F1},         {Qt::Key_F2, VK_F2},        {Qt::Key_F3, VK_F3},
      {Qt::Key_F4, VK_F4},         {Qt::Key_F5, VK_F5},        {Qt::Key_Space, VK_SPACE}};
  for (const auto& [qtKey, virtualKey] : kKeys)
    if (qtKey == key) return virtualKey;
  return 0;
}

// The printable part of a key's text: the control characters that Qt reports for Return,
// Escape, Backspace or Delete are the key's own, which the layer derives from the virtual key.
QString PrintableText(const QString& text) {
  QString printable;
  for (const QChar ch : text)
    if (ch.isPrint()) printable += ch;
  return printable;
}

}  // namespace

SLayerKey LayerKeyOf(const QKeyEvent& event) {
  SLayerKey key;
  key.virtualKey = VirtualKey(event.key());
  key.modifiers = LayerModifiers(event.modifiers());
  if (event.key() == Qt::Key_Backtab) key.modifiers |= kShift;
  key.text = FromQt(PrintableText(event.text()));
  return key;
}

}  // namespace orva::qt
