// The view's bookkeeping: a widget per window, kept in step by the layer's window events, and
// the modal seam run as Qt modal windows and message boxes.
#include "platform/qt/QtView.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "platform/Dialog.h"
#include "platform/Encoding.h"
#include "platform/ImageList.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "platform/qt/Accessible.h"
#include "platform/qt/ScaledStyle.h"
#include "platform/qt/TopLevelWindow.h"
#include "platform/qt/WindowWidget.h"

namespace orva::qt {

QString ToQt(const char* ansi) { return QString::fromStdString(AnsiToUtf8(ansi ? ansi : "")); }
std::string FromQt(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

namespace {
CQtView* gCurrentView = nullptr;
}  // namespace

CQtView* CQtView::Current() { return gCurrentView; }

CQtView::CQtView(double scale)
    : m_scale(scale), m_style(std::make_unique<CScaledStyle>(scale)), m_driverScope(*this) {
  gCurrentView = this;
  m_dragImage = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_dragImage->setAttribute(Qt::WA_TranslucentBackground);
  SetDragImageObserver([this](const DragImageState& state) { FollowDragImage(state); });
  TakeScreenFromQt(m_scale);
  InstallAccessibleFactory();
  AddWindowObserver(*this);
  // Messages posted from any thread are delivered on this one, once Qt's loop gets to them.
  SetPostedMessageWakeup([] { QMetaObject::invokeMethod(qApp, [] { DispatchPostedMessages(); }, Qt::QueuedConnection); });
  for (HWND window = GetFirstTopLevelWindow(); window; window = GetNextTopLevelWindow(window)) Show(window);
}

CQtView::~CQtView() {
  gCurrentView = nullptr;
  SetDragImageObserver({});
  SetPostedMessageWakeup({});
  RemoveWindowObserver(*this);
  m_widgets.clear();
  m_topLevels.clear();
}

QWidget* CQtView::WidgetOf(HWND window) const {
  const auto found = m_widgets.find(window);
  return found == m_widgets.end() ? nullptr : found->second;
}

// A widget for `window` and, below it, for each of its children, in creation order.
void CQtView::Show(HWND window) {
  if (m_widgets.count(window)) return;
  // An owned top-level window (a dialog opened from a dialog) is a window of its own, not drawn
  // inside its owner's.
  const HWND parent = (GetWindowLongPtr(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
  QWidget* parentWidget = parent ? WidgetOf(parent) : nullptr;
  if (parent && !parentWidget) return;  // shown with its parent
  auto* widget = new CWindowWidget(*this, window, parentWidget);
  m_widgets[window] = widget;
  RenewAccessibleInterface(*widget);
  if (!parentWidget) {
    m_topLevels[window].reset(widget);
    widget->setAttribute(Qt::WA_QuitOnClose, false);
    FollowLayerFocus(*widget);
  }
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) Show(child);
  if (!parentWidget && (GetWindowLongPtr(window, GWL_STYLE) & WS_VISIBLE)) ShowTopLevel(*this, window, *widget);
}

void CQtView::Forget(HWND window) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  // The window's own widget and those of its children go with it.
  for (auto it = m_widgets.begin(); it != m_widgets.end();) {
    if (it->second == widget || widget->isAncestorOf(it->second)) it = m_widgets.erase(it);
    else ++it;
  }
  if (!m_topLevels.erase(window)) delete widget;
}

void CQtView::OnWindowEvent(const WindowEvent& event) {
  TellAccessibility(*this, event);
  if (event.change == WindowChange::kCreated) {
    Show(event.window);
    return;
  }
  if (event.change == WindowChange::kDestroyed) {
    Forget(event.window);
    return;
  }
  if (event.change == WindowChange::kFocus) {
    for (auto& [window, widget] : m_widgets) widget->update();
    return;
  }
  auto* widget = static_cast<CWindowWidget*>(WidgetOf(event.window));
  if (!widget) return;
  widget->Synchronise();
  if (!widget->parentWidget() && event.change == WindowChange::kVisible) {
    if (GetWindowLongPtr(event.window, GWL_STYLE) & WS_VISIBLE) ShowTopLevel(*this, event.window, *widget);
    else widget->hide();
  }
  // A tree or list repaints its items; an edit box inside one (a label edit) does too.
  if (QWidget* parent = widget->parentWidget()) parent->update();
}

void CQtView::RunModal(HWND dialog) {
  Show(dialog);
  auto* widget = static_cast<CWindowWidget*>(WidgetOf(dialog));
  if (!widget) return;
  ShowTopLevel(*this, dialog, *widget);
  widget->activateWindow();
  // The loop of a modal window: events one batch at a time until the dialog has ended, however
  // it ended (its own buttons, or code acting through the layer).
  while (IsWindow(dialog) && !IsDialogEnded(dialog)) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (QWidget* still = WidgetOf(dialog)) {
    // The window below takes the keyboard back, as a desktop gives it to a closed dialog's owner.
    QWindow* below = still->windowHandle() ? still->windowHandle()->transientParent() : nullptr;
    still->hide();
    if (below) below->requestActivate();
  }
}

int CQtView::MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) {
  // Over its owner's window, or over the host's when the layer gives it no owner.
  QMessageBox box(owner ? WidgetOf(GetAncestorTopLevel(owner)) : QApplication::activeWindow());
  // An empty title would show the program's file name; the application's name stands instead.
  box.setWindowTitle(ToQt(caption.IsEmpty() ? AfxGetAppName() : caption.GetString()));
  box.setText(ToQt(text.GetString()));
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct SButton { QMessageBox::StandardButton button; int answer; };
  std::vector<SButton> buttons;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNOCANCEL:
      buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
      break;
    default: buttons = {{QMessageBox::Ok, IDOK}};
  }
  for (const SButton& button : buttons)
    box.addButton(button.button)->setText(ToQt(MessageBoxButtonLabel(button.answer).GetString()));
  const std::size_t defaultIndex = ((type & MB_DEFMASK) >> 8) < buttons.size() ? (type & MB_DEFMASK) >> 8 : 0;
  box.setDefaultButton(buttons[defaultIndex].button);
  box.exec();
  for (const SButton& button : buttons)
    if (box.clickedButton() == box.button(button.button)) return button.answer;
  return MessageBoxCloseAnswer(type);
}

// The drag image stands at the cursor less its hot spot, over the window the drag is entered in.
void CQtView::FollowDragImage(const DragImageState& state) {
  QWidget* over = state.lockWindow ? WidgetOf(state.lockWindow) : nullptr;
  if (!state.list || !state.shown || !over) {
    m_dragImage->hide();
    return;
  }
  const QImage image = ScaledImageOf(state.list, state.image, m_scale, m_dragImage->devicePixelRatioF());
  m_dragImage->setPixmap(QPixmap::fromImage(image));
  m_dragImage->resize(image.deviceIndependentSize().toSize());
  const QPoint cursor(int((state.position.x - state.hotSpot.x) * m_scale), int((state.position.y - state.hotSpot.y) * m_scale));
  m_dragImage->move(over->mapToGlobal(cursor));
  m_dragImage->show();
}

QImage CQtView::Grab(HWND window) {
  QWidget* widget = WidgetOf(GetAncestorTopLevel(window));
  if (!widget) return QImage();
  return widget->grab().toImage();
}

}  // namespace orva::qt
