// The drawing of each window class with QStyle, and the input handed to the layer.
#include "platform/qt/WindowWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/ComboBoxEx.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"
#include "platform/PropertySheet.h"
#include "platform/SpinButton.h"
#include "platform/Static.h"
#include "platform/TreeView.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowStyles.h"
#include "platform/qt/ItemReading.h"
#include "platform/qt/KeyTranslation.h"
#include "platform/qt/QtView.h"
#include "platform/qt/TopLevelWindow.h"

namespace orva::qt {

namespace {

// Paints each window of the layer with the Qt style and turns Qt's mouse, key, move and close
// events into calls on the layer. Synchronise copies place, title, enabled state and visibility
// into the widget, while the painters ask the layer for text, selection and focus afresh at each
// paint. paintEvent picks the painter by the class name read once in the constructor. Input
// positions pass through LayerPoint, the way back from ToQRect. Handing input over can destroy the
// window and with it the widget, so the handlers check the handle before they go on.
std::string TextOf(HWND window) {
  // The extra byte is room for the terminator, which GetWindowText writes but does not count: for
  // "OK" the buffer has 3 bytes, the call returns 2, and the resize cuts the terminator off.
  std::string text(std::size_t(GetWindowTextLength(window)) + 1, '\0');
  text.resize(std::size_t(GetWindowText(window, text.data(), int(text.size()))));
  return text;
}

using orva::StyleOf;

// The style sizes the arrows of combo boxes and spin buttons by the dots per inch of the
// option's font metrics: those of a screen of the view's density draw them at its scale.
QFontMetrics MetricsAtScale(const QWidget& widget, double scale) {
  // The one-pixel image is never drawn on; it only carries a density for the metrics. At 96 dots
  // per inch and scale 1.5 it gets 144 / 0.0254, rounded to 5669 dots per metre.
  QImage device(1, 1, QImage::Format_ARGB32);
  constexpr double kInchesPerMetre = 1 / 0.0254;
  device.setDotsPerMeterX(int(std::lround(widget.logicalDpiX() * scale * kInchesPerMetre)));
  device.setDotsPerMeterY(int(std::lround(widget.logicalDpiY() * scale * kInchesPerMetre)));
  return QFontMetrics(widget.font(), &device);
}

}  // namespace

// Width and height are scaled from their own difference, not from the scaled right and bottom
// edges, so rectangles of equal size stay equal wherever they stand. Left 3 and right 8 at scale
// 1.5 give x 4 and width 7, both cut towards zero. moveEvent relies on this same rounding to
// recognise a place that Synchronise set.
QRect ToQRect(const RECT& rect, double scale) {
  return QRect(int(rect.left * scale), int(rect.top * scale), int((rect.right - rect.left) * scale),
               int((rect.bottom - rect.top) * scale));
}

// Tries pixel sizes downwards from the scaled unit height and keeps the first, thus the largest,
// whose mean letter width and line height both fit the layer's font units. With a unit height of
// 13 at scale 2 the search would start at 26. If no size fits, the last one tried, 2, stays set.
QFont DialogFont(double scale) {
  static const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const SIZE units = ControlFontUnits();
  QFont font(QString::fromLatin1(kDialogFontFace));
  for (int pixels = int(units.cy * scale); pixels > 1; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetricsF metrics(font);
    // The mean is taken over the 52 letters of both cases and compared unrounded, so a font
    // slightly too wide is refused and text does not outgrow the controls laid out in these units.
    if (metrics.horizontalAdvance(kLetters) / kLetters.size() <= units.cx * scale && metrics.height() <= units.cy * scale)
      break;
  }
  return font;
}

// Scales straight to device pixels, then marks the result with the device pixel ratio so that Qt
// draws it at its logical size. A 16-pixel icon at scale 1.5 on a ratio of 2 becomes 48 pixels and
// covers 24 logical ones. A null image comes back as it is.
QImage ScaledImageOf(HIMAGELIST list, int index, double scale, double devicePixelRatio) {
  const QImage image = ImageOf(list, index);
  if (image.isNull() || scale * devicePixelRatio == 1.0) return image;
  QImage scaled = image.scaled(image.size() * (scale * devicePixelRatio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(devicePixelRatio);
  return scaled;
}

// Gives a null image for a null list, a negative index, an index without pixels or an empty
// picture, so the painters can pass on whatever image number an item holds.
QImage ImageOf(HIMAGELIST list, int index) {
  const ImagePixels* pixels = list && index >= 0 ? GetImageListPixels(list, index) : nullptr;
  if (!pixels || pixels->cx <= 0 || pixels->cy <= 0) return QImage();
  QImage image(pixels->cx, pixels->cy, QImage::Format_ARGB32);
  for (int y = 0; y < pixels->cy; ++y) {
    for (int x = 0; x < pixels->cx; ++x) {
      const std::size_t at = std::size_t(y) * std::size_t(pixels->cx) + std::size_t(x);
      const COLORREF colour = pixels->colours[at];
      // An empty mask means that the whole picture is opaque; otherwise the mask has an entry per
      // pixel, row by row like the colours.
      const bool clear = !pixels->transparent.empty() && pixels->transparent[at];
      // A COLORREF keeps red in its lowest byte and blue in the third, the reverse of Qt's order,
      // so the channels are taken out one by one: 0x0000FF becomes opaque red.
      image.setPixel(x, y, qRgba(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF),
                                 clear ? 0 : 255));
    }
  }
  return image;
}

CWindowWidget::CWindowWidget(CQtView& view, HWND window, QWidget* parent)
    : QWidget(parent), m_view(view), m_window(window) {
  char name[64] = {};
  GetClassName(window, name, int(sizeof name));
  m_className = name;
  // Closing must not delete the widget: CQtView holds the top-level ones in m_topLevels and
  // removes widgets itself in Forget.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Qt does not hand a widget's style down to its children, so each widget sets it; setStyle does
  // not take ownership either.
  setStyle(view.m_style.get());
  // Children never take Qt's focus, so key events reach the top-level widget and the layer alone
  // decides which control they go to. This is also why the painters ask GetFocus instead of Qt.
  setFocusPolicy(parent ? Qt::NoFocus : Qt::StrongFocus);
  // Children inherit this font from their top-level widget, so the search in DialogFont runs once
  // per window.
  if (!parent) setFont(DialogFont(view.Scale()));
  setMouseTracking(false);
  Synchronise();
}

// Runs at construction, on most window events and again from ShowTopLevel after a change of window
// flags. It only reads the layer and sets the widget, so calling it again is harmless.
void CWindowWidget::Synchronise() {
  RECT rect{};
  GetWindowRect(m_window, &rect);
  const double scale = m_view.Scale();
  // Both tests are needed: GetParent also returns the owner of an owned dialog, which has no
  // parent widget and must be placed on the screen like any top-level window.
  if (HWND parent = GetParent(m_window); parent && parentWidget()) {
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    // GetWindowRect gives screen positions, while Qt places a child relative to its parent: a
    // control at 110 to 160 in a parent whose client area starts at 100 goes to 10 to 60.
    rect.left -= origin.x, rect.right -= origin.x, rect.top -= origin.y, rect.bottom -= origin.y;
    // A combo box's rectangle holds its dropped list too; the widget is the closed box.
    if (COMBOBOXINFO parts; GetComboBoxInfo(m_window, &parts))
      rect.bottom = rect.top + std::max(parts.rcItem.bottom, parts.rcButton.bottom);
    setGeometry(ToQRect(rect, scale));
  } else {
    setGeometry(ToQRect(rect, scale));
    setWindowTitle(ToQt(TextOf(m_window).c_str()));
  }
  const DWORD style = StyleOf(m_window);
  // A top-level window that the layer disables (a modal window's owner) keeps its controls drawn
  // as they are; IsBlockedInput keeps its input away.
  if (parentWidget()) {
    setEnabled(!(style & WS_DISABLED));
    // Only children follow the visible bit here. CQtView shows and hides top-level widgets, since
    // their modality has to be set before they appear.
    setVisible(style & WS_VISIBLE);
  }
  // Repaints even when the geometry is unchanged, since the event may concern text or other state
  // that only the painters read.
  update();
}

POINT CWindowWidget::LayerPoint(const QPointF& position) const {
  const double scale = m_view.Scale();
  return POINT{LONG(position.x() / scale), LONG(position.y() / scale)};
}

// ---- Drawing ---------------------------------------------------------------------------------

void CWindowWidget::paintEvent(QPaintEvent*) {
  // A class without a painter of its own gets the plain window colour; child controls are widgets
  // themselves and paint over it.
  QPainter painter(this);
  if (m_className == WC_BUTTON) PaintButton(painter);
  else if (m_className == WC_STATIC) PaintStatic(painter);
  else if (m_className == WC_EDIT) PaintEdit(painter);
  else if (m_className == WC_COMBOBOX || m_className == WC_COMBOBOXEX) PaintCombo(painter);
  else if (m_className == UPDOWN_CLASS) PaintSpin(painter);
  else if (m_className == WC_TREEVIEW) PaintTree(painter);
  else if (m_className == WC_LISTVIEW) PaintList(painter);
  else if (m_className == WC_TABCONTROL) PaintTabs(painter);
  else painter.fillRect(rect(), palette().window());
}

void CWindowWidget::PaintButton(QPainter& painter) {
  // Button types are numbers within the masked bits, not separate flags, so they are compared as a
  // whole.
  const DWORD type = StyleOf(m_window) & BS_TYPEMASK;
  const QString text = ToQt(TextOf(m_window).c_str());
  if (type == BS_GROUPBOX) {
    QStyleOptionGroupBox option;
    option.initFrom(this);
    option.text = text;
    // The check box that Qt can put in a group box's title is left out of the parts drawn.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = Qt::AlignLeft;
    option.lineWidth = 1;
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    return;
  }
  QStyleOptionButton option;
  option.initFrom(this);
  option.text = text;
  const bool focused = GetFocus() == m_window;
  // The second flag tells the style that the focus came by keyboard; styles may hide their focus
  // mark without it.
  if (focused) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    // The default push button is the one the layer marks so (the focused push button, or the
    // dialog's default while the focus is elsewhere).
    if (type == BS_DEFPUSHBUTTON) option.features |= QStyleOptionButton::DefaultButton;
    option.state |= m_pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    if (focused) PaintFocusFrame(painter, style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this));
    return;
  }
  // Any answer other than BST_CHECKED, the undetermined state included, is drawn as not checked.
  option.state |= SendMessage(m_window, BM_GETCHECK) == BST_CHECKED ? QStyle::State_On : QStyle::State_Off;
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  // Group boxes and push buttons have returned by now; whatever type remains and is not a radio
  // button is drawn as a check box.
  const QStyle::ControlElement control = radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox;
  QRect focusArea;
  if (!(StyleOf(m_window) & BS_MULTILINE)) {
    style()->drawControl(control, &option, &painter, this);
    focusArea = style()->subElementRect(radio ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect,
                                        &option, this);
  } else {
    // The style draws one line; a multi-line button wraps its text beside the indicator, centred
    // in its height as the desktop's buttons do.
    const QRect contents = style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, this);
    // With its text cleared the style draws the indicator alone; the local `text` still holds the
    // words for drawText below.
    option.text.clear();
    style()->drawControl(control, &option, &painter, this);
    constexpr int kFlags = Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // drawText reports the area the wrapped lines really took in focusArea, so the focus frame
    // hugs the text and not the whole contents rectangle; the next line widens it by a pixel on
    // each side.
    painter.drawText(contents, kFlags, text, &focusArea);
    focusArea.adjust(-1, -1, 1, 1);
  }
  if (focused && !text.isEmpty()) PaintFocusFrame(painter, focusArea);
}

// The focus rectangle as the desktop's style draws it, so that the focus shows on every control
// whatever the style does for its focused state.
void CWindowWidget::PaintFocusFrame(QPainter& painter, const QRect& area) {
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  // Must follow initFrom, which fills in the rectangle of the whole widget.
  focus.rect = area;
  focus.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  focus.backgroundColor = palette().color(QPalette::Window);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void CWindowWidget::PaintStatic(QPainter& painter) {
  const DWORD style = StyleOf(m_window);
  int flags = Qt::TextWordWrap | Qt::AlignTop;
  flags |= (style & SS_CENTER) ? Qt::AlignHCenter : (style & SS_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  // Without SS_NOPREFIX an ampersand marks the mnemonic, so "&Name" shows as Name with its N
  // underlined; with it the ampersand is drawn as typed.
  flags |= (style & SS_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(rect(), flags, ToQt(TextOf(m_window).c_str()));
}

void CWindowWidget::PaintEdit(QPainter& painter) {
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
  const bool readOnly = StyleOf(m_window) & ES_READONLY;
  if (readOnly) frame.state |= QStyle::State_ReadOnly;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
  const QRect area = rect().adjusted(4, 0, -4, 0);
  const QString text = ToQt(TextOf(m_window).c_str());
  DWORD start = 0, end = 0;
  // The layer writes both ends through the pointers. They count Windows-1252 bytes, and as each
  // such character is one QChar too, they can cut the QString directly.
  SendMessage(m_window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  const QFontMetrics metrics(font());
  const bool focused = GetFocus() == m_window;
  if (focused && start != end) {
    // The highlight runs between the widths of the text before each end: for "Name" with 1 to 3
    // selected, from the width of "N" to that of "Nam". It is filled before the text is drawn, or
    // it would cover it.
    const int left = metrics.horizontalAdvance(text.left(int(start)));
    const int right = metrics.horizontalAdvance(text.left(int(end)));
    painter.fillRect(QRect(area.left() + left, area.top() + 3, right - left, area.height() - 6), palette().highlight());
  }
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, text);
  if (focused) {
    // The caret stands at the end of the selection, which is the insertion point when nothing is
    // selected.
    const int caret = area.left() + metrics.horizontalAdvance(text.left(int(end)));
    painter.drawLine(caret, area.top() + 3, caret, area.bottom() - 3);
  }
}

void CWindowWidget::PaintCombo(QPainter& painter) {
  QStyleOptionComboBox option;
  option.initFrom(this);
  option.editable = (StyleOf(m_window) & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
  // Replaces the metrics that initFrom took from the widget, so it has to come after that call.
  option.fontMetrics = MetricsAtScale(*this, m_view.Scale());
  option.currentText = ToQt(TextOf(m_window).c_str());
  if (GetFocus() == m_window) option.state |= QStyle::State_HasFocus;
  if (m_className == WC_COMBOBOXEX) {
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_IMAGE;
    // Item -1 stands for the selection field of an extended combo box, not for a line of its list.
    // If the query fails, the box is drawn without an icon.
    item.iItem = -1;
    if (SendMessage(m_window, CBEM_GETITEM, 0, LPARAM(&item))) {
      const QImage image = ScaledImageOf(reinterpret_cast<HIMAGELIST>(SendMessage(m_window, CBEM_GETIMAGELIST)),
                                         item.iImage, m_view.Scale(), devicePixelRatioF());
      option.currentIcon = QIcon(QPixmap::fromImage(image));
      // The logical size, not the pixel count: a 48-pixel image with a ratio of 2 asks the style
      // for a 24-pixel icon.
      option.iconSize = image.deviceIndependentSize().toSize();
    }
  }
  // The frame goes first, as its background would cover the icon and text that the label draws.
  style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
  style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, this);
}

void CWindowWidget::PaintSpin(QPainter& painter) {
  const QRect up(0, 0, width(), height() / 2);
  // The lower button takes the odd pixel, so the two fill the control without a gap: a height of
  // 21 gives 10 above and 11 below.
  const QRect down(0, height() / 2, width(), height() - height() / 2);
  for (const auto& [area, arrow] : {std::pair{up, QStyle::PE_IndicatorArrowUp}, std::pair{down, QStyle::PE_IndicatorArrowDown}}) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = area;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
    QStyleOption indicator;
    indicator.initFrom(this);
    indicator.rect = area.adjusted(2, 1, -2, -1);
    indicator.fontMetrics = MetricsAtScale(*this, m_view.Scale());
    style()->drawPrimitive(arrow, &indicator, &painter, this);
  }
}

void CWindowWidget::PaintItemsBackground(QPainter& painter) {
  // This fills the whole widget, so PaintTree and PaintList call it before they draw any item.
  painter.fillRect(rect(), palette().base());
  QStyleOptionFrame frame;
  frame.initFrom(this);
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
}

void CWindowWidget::PaintTree(QPainter& painter) {
  const double scale = m_view.Scale();
  PaintItemsBackground(painter);
  const DWORD style = StyleOf(m_window);
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessage(m_window, TVM_GETIMAGELIST, TVSIL_NORMAL));
  const bool focused = GetFocus() == m_window;
  const HTREEITEM focusMark = focused ? TreeFocusMarkItem(m_window) : nullptr;
  QPen dotted(palette().color(QPalette::Mid));
  dotted.setStyle(Qt::DotLine);
  // The rectangle of a part of the item's row, as the layer's hit tests use it; empty when none.
  auto partRect = [this](HTREEITEM item, UINT part) {
    RECT rect{};
    // The message takes the item's handle from the first bytes of the rectangle that it then fills
    // with the answer.
    std::memcpy(&rect, &item, sizeof item);
    // On failure the rectangle could still hold the bytes of the handle, so an empty one is
    // returned; the callers take empty to mean that the item has no such part.
    if (!SendMessage(m_window, kTreeGetPartRect, part, LPARAM(&rect))) return RECT{};
    return rect;
  };
  auto next = [this](HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(SendMessage(m_window, TVM_GETNEXTITEM, relation, LPARAM(item)));
  };
  for (HTREEITEM item = next(nullptr, TVGN_FIRSTVISIBLE); item; item = next(item, TVGN_NEXTVISIBLE)) {
    const STreeItemInfo info = TreeItemInfo(m_window, item);
    const QRect label = ToQRect(partRect(item, TVHT_ONITEMLABEL), scale);
    const QRect icon = ToQRect(partRect(item, TVHT_ONITEMICON), scale);
    const QRect button = ToQRect(partRect(item, TVHT_ONITEMBUTTON), scale);
    const int imageLeft = icon.isEmpty() ? label.left() : icon.left();
    // The x of the vertical line: the middle of the expand button or, without one, 10 layer pixels
    // left of the image. With the image at 40 and scale 1.5 that is 25.
    const int column = button.isEmpty() ? imageLeft - int(10 * scale) : button.center().x();
    const int middle = label.center().y();
    const bool hasChildren = info.hasChildren;
    const bool isRoot = !next(item, TVGN_PARENT);
    // Items at the root have lines only with TVS_LINESATROOT; deeper items need just TVS_HASLINES.
    if ((style & TVS_HASLINES) && (!isRoot || (style & TVS_LINESATROOT))) {
      painter.setPen(dotted);
      painter.drawLine(column, middle, imageLeft - 1, middle);
      // The line starts at the top of the row if a sibling or parent stands above, and reaches the
      // bottom only if a sibling follows. A last child thus gets a corner, and a first root item
      // starts at its middle.
      painter.drawLine(column, next(item, TVGN_PREVIOUS) || !isRoot ? label.top() : middle, column,
                       next(item, TVGN_NEXT) ? label.bottom() : middle);
      // The lines of the ancestors that have siblings below.
      for (HTREEITEM ancestor = next(item, TVGN_PARENT); ancestor; ancestor = next(ancestor, TVGN_PARENT)) {
        const bool ancestorIsRoot = !next(ancestor, TVGN_PARENT);
        // An ancestor without a later sibling has nothing further down to connect to, so its
        // column stays blank in this row.
        if (!next(ancestor, TVGN_NEXT) || (ancestorIsRoot && !(style & TVS_LINESATROOT))) continue;
        const QRect ancestorButton = ToQRect(partRect(ancestor, TVHT_ONITEMBUTTON), scale);
        const QRect ancestorIcon = ToQRect(partRect(ancestor, TVHT_ONITEMICON), scale);
        const int ancestorColumn = ancestorButton.isEmpty() ? ancestorIcon.left() - int(10 * scale) : ancestorButton.center().x();
        painter.drawLine(ancestorColumn, label.top(), ancestorColumn, label.bottom());
      }
    }
    if ((style & TVS_HASBUTTONS) && hasChildren && !button.isEmpty()) {
      const int half = int(4 * scale);  // the box is 9 pixels wide at scale 1, centred on the line
      const QRect box(column - half, middle - half, 2 * half + 1, 2 * half + 1);
      painter.setPen(palette().color(QPalette::Dark));
      painter.fillRect(box, palette().base());
      // drawRect outlines one pixel more than the given size, so the rectangle is shrunk to keep
      // the outline inside the box.
      painter.drawRect(box.adjusted(0, 0, -1, -1));
      painter.drawLine(box.left() + 2, middle, box.right() - 2, middle);
      // The upright stroke turns the minus into a plus, for an item that is not expanded.
      if (!(info.state & TVIS_EXPANDED)) painter.drawLine(column, box.top() + 2, column, box.bottom() - 2);
    }
    const int image = info.image;
    if (images && !icon.isEmpty()) painter.drawImage(icon.topLeft(), ScaledImageOf(images, image, scale, devicePixelRatioF()));
    // A drop target is always highlighted; a selected item only while the tree has the focus or
    // its style keeps the selection shown.
    const bool highlighted = (info.state & TVIS_DROPHILITED) ||
                             ((info.state & TVIS_SELECTED) && (focused || (style & TVS_SHOWSELALWAYS)));
    if (highlighted) painter.fillRect(label, palette().highlight());
    painter.setPen(palette().color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(label.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQt(info.text.c_str()));
    // The focused tree marks its selected item, or its first one while none is selected.
    if (focused && item == focusMark) PaintFocusFrame(painter, label);
  }
}

void CWindowWidget::PaintList(QPainter& painter) {
  const double scale = m_view.Scale();
  PaintItemsBackground(painter);
  const DWORD style = StyleOf(m_window);
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessage(m_window, LVM_GETIMAGELIST, LVSIL_SMALL));
  const bool focused = GetFocus() == m_window;
  const int count = int(SendMessage(m_window, LVM_GETITEMCOUNT));
  // The focused list marks its focused item, selected or not, or its first one.
  const int focusMark = focused ? ListFocusMarkItem(m_window) : -1;
  for (int index = 0; index < count; ++index) {
    // LVM_GETITEMRECT reads from `left` which part is wanted and then overwrites the rectangle, so
    // each one starts with its code and serves for a single call.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0}, icon{LVIR_ICON, 0, 0, 0}, label{LVIR_LABEL, 0, 0, 0};
    // The bounds serve only as a test: an item whose rectangle the layer cannot give is skipped.
    if (!SendMessage(m_window, LVM_GETITEMRECT, WPARAM(index), LPARAM(&bounds))) continue;
    SendMessage(m_window, LVM_GETITEMRECT, WPARAM(index), LPARAM(&icon));
    SendMessage(m_window, LVM_GETITEMRECT, WPARAM(index), LPARAM(&label));
    const SListItemInfo item = ListItemInfo(m_window, index);
    const bool selected = (item.state & LVIS_SELECTED) && (focused || (style & LVS_SHOWSELALWAYS));
    const QRect labelRect = ToQRect(label, scale);
    if (selected) painter.fillRect(labelRect, palette().highlight());
    if (images) painter.drawImage(ToQRect(icon, scale).topLeft(), ScaledImageOf(images, item.image, scale, devicePixelRatioF()));
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(labelRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQt(item.text.c_str()));
    if (index == focusMark) PaintFocusFrame(painter, labelRect);
  }
}

void CWindowWidget::PaintTabs(QPainter& painter) {
  const int count = int(SendMessage(m_window, TCM_GETITEMCOUNT));
  const int current = int(SendMessage(m_window, TCM_GETCURSEL));
  // The tabs where the layer's hit tests find them; the frame below their row.
  auto tabRect = [this](int index) {
    RECT rect{};
    SendMessage(m_window, TCM_GETITEMRECT, WPARAM(index), LPARAM(&rect));
    return ToQRect(rect, m_view.Scale());
  };
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  // Starts the frame on the last pixel row of the first tab, as QRect's bottom is top + height -
  // 1: a tab at 0 with height 20 puts it at 19. Without tabs the frame fills the widget.
  frame.rect = rect().adjusted(0, count ? tabRect(0).bottom() : 0, 0, 0);
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
  for (int index = 0; index < count; ++index) {
    CString text;
    SendMessage(m_window, TCM_GETITEMTEXT, WPARAM(index), LPARAM(&text));
    QStyleOptionTab tab;
    tab.initFrom(this);
    tab.text = ToQt(text.GetString());
    tab.shape = QTabBar::RoundedNorth;
    tab.rect = tabRect(index);
    if (index == current) tab.state |= QStyle::State_Selected;
    style()->drawControl(QStyle::CE_TabBarTab, &tab, &painter, this);
  }
}

// ---- Input -----------------------------------------------------------------------------------

void CWindowWidget::ChooseComboLine() {
  // Stands in for the dropped list: a menu below the closed box with an action per line, each
  // carrying its index. mousePressEvent calls it once the layer reports the list as dropped.
  QMenu menu(this);
  const int count = int(SendMessage(m_window, CB_GETCOUNT));
  for (int index = 0; index < count; ++index) {
    std::string text(std::size_t(SendMessage(m_window, CB_GETLBTEXTLEN, WPARAM(index))) + 1, '\0');
    SendMessage(m_window, CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()));
    QAction* action = menu.addAction(ToQt(text.c_str()));
    action->setData(index);
  }
  menu.setMinimumWidth(width());
  QPointer<CWindowWidget> alive(this);
  QAction* chosen = menu.exec(mapToGlobal(QPoint(0, height())));
  if (!alive || !IsWindow(m_window)) return;
  if (!chosen) {
    SendMessage(m_window, CB_SHOWDROPDOWN, FALSE);  // the list closed without a choice
    return;
  }
  // The choice goes through the user-input API by control ID, as a person's choice would, and not
  // as a bare change of the selection.
  UserInput(GetAncestorTopLevel(m_window)).ChooseLine(GetDlgCtrlID(m_window), chosen->data().toInt());
}

void CWindowWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // MouseDown may destroy the window and this widget with it, so the check after it reads this
  // local copy and not the member.
  const HWND window = m_window;
  m_pressed = true;
  UserInput(GetAncestorTopLevel(window))
      .MouseDown(window, LayerPoint(event->position()), LayerModifiers(event->modifiers()));
  if (!IsWindow(window)) return;
  // The layer decides whether the press dropped a combo box's list down; the view shows it.
  if (COMBOBOXINFO parts; GetComboBoxInfo(window, &parts) && (parts.stateButton & STATE_SYSTEM_PRESSED)) {
    // The menu takes over the mouse, so the release may not arrive here; left set, the flag would
    // make later moves count as a drag.
    m_pressed = false;
    ChooseComboLine();
    return;
  }
  update();
}

void CWindowWidget::mouseMoveEvent(QMouseEvent* event) {
  // Moves matter only between a press and its release, as in a drag.
  if (!m_pressed) return;
  UserInput(GetAncestorTopLevel(m_window)).MouseMove(m_window, LayerPoint(event->position()), LayerModifiers(event->modifiers()));
}

void CWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  // A release without a recorded press is dropped, for example after a press that opened a combo
  // box's list.
  if (event->button() != Qt::LeftButton || !m_pressed) return;
  m_pressed = false;
  const HWND window = m_window;
  UserInput(GetAncestorTopLevel(window)).MouseUp(window, LayerPoint(event->position()), LayerModifiers(event->modifiers()));
  // A click that no second click follows in time may begin a label edit.
  if (m_className == WC_TREEVIEW || m_className == WC_LISTVIEW) {
    QPointer<CWindowWidget> alive(this);
    // The timer does not look for a second click itself; it only tells the layer that the time is
    // over. With `this` as its context, Qt drops the call if the widget is deleted first.
    QTimer::singleShot(QApplication::doubleClickInterval(), this, [alive, window, this] {
      if (!alive || !IsWindow(window)) return;
      SendMessage(window, kClickTimeElapsed);
        });
  }
  // A living handle means a living widget here, since CQtView deletes the widget when the layer
  // reports the window destroyed.
  if (IsWindow(window)) update();
}

void CWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const POINT point = LayerPoint(event->position());
  // Qt sends this event in place of the second press, so the flag is set here too; otherwise
  // mouseReleaseEvent would ignore the release that follows.
  m_pressed = true;
  DeliverInput(MSG{m_window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(WORD(point.x), WORD(point.y)), 0, point});
}

void CWindowWidget::keyPressEvent(QKeyEvent* event) {
  // Children refuse the focus, so this runs on the top-level widget, and UserInput gets the
  // top-level window without a search for it.
  UserInput input(m_window);
  if (event->matches(QKeySequence::Paste)) {
    // Pasted text arrives as typed keys, converted to the layer's Windows-1252 first.
    input.TypeKeys(FromQt(QApplication::clipboard()->text()).c_str());
    return;
  }
  const SLayerKey key = LayerKeyOf(*event);
  // A key with neither a code nor text is dropped. One with a code only passes null for its text,
  // not an empty string.
  if (key.virtualKey || !key.text.empty())
    input.KeyPress(key.virtualKey, key.modifiers, key.text.empty() ? nullptr : key.text.c_str());
}

bool CWindowWidget::event(QEvent* event) {
  if (IsBlockedInput(m_window, *event)) {
    // An event left unaccepted would travel on to the parent widget; accepting it ends it here.
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

// A window that the user moves (through the desktop's window manager) stands there in the layer
// too, so that the dialogs it opens are centred over it.
void CWindowWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Children are placed by the layer alone, so their moves have nothing to report.
  if (parentWidget() || !IsWindow(m_window)) return;
  RECT rect{};
  GetWindowRect(m_window, &rect);
  const double scale = m_view.Scale();
  // Only a place other than the layer's own (rounded as Synchronise puts it) comes back.
  if (geometry().topLeft() == ToQRect(rect, scale).topLeft()) return;
  // Rounding to nearest makes the place survive the way back: 100 at scale 1.5 is stored as 67,
  // which ToQRect turns into 100 again. Cutting it to 66 would give 99 and shift the window.
  SetWindowPos(m_window, nullptr, int(std::lround(geometry().left() / scale)), int(std::lround(geometry().top() / scale)), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
}

void CWindowWidget::closeEvent(QCloseEvent* event) {
  // Qt hides a window whose close event stays accepted; ignored, it remains on screen until
  // CQtView hides or forgets it.
  event->ignore();  // the layer decides: a dialog closed from its title bar is cancelled
  if (IsWindow(m_window)) UserInput(m_window).Close();
}

}  // namespace orva::qt
