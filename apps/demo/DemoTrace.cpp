// The demo's trace of its windows for the end-to-end tests.
#include "apps/demo/DemoTrace.h"

#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/ComboBox.h"
#include "platform/ComboBoxEx.h"
#include "platform/Encoding.h"
#include "platform/ListView.h"
#include "platform/TreeView.h"
#include "platform/Window.h"
#include "platform/WindowStyles.h"
#include "platform/qt/QtView.h"

namespace demo {

namespace {

void PrintCentre(const char* what, const QWidget& widget) {
  // Global coordinates let a test aim the pointer on the screen without knowing where the window
  // stands.
  const QPoint centre = widget.mapToGlobal(widget.rect().center());
  std::printf("%s at: %d %d\n", what, centre.x(), centre.y());
}

// The window's text as the layer holds it (Windows-1252).
std::string WindowTextOf(HWND window) {
  // The length leaves out the terminating null, so the buffer gets one byte more; the resize then
  // cuts the text to the count copied. For "Et" that is 3 bytes, then 2.
  std::string text(std::size_t(GetWindowTextLength(window)) + 1, '\0');
  text.resize(std::size_t(GetWindowText(window, text.data(), int(text.size()))));
  return text;
}

std::string CaptionOf(HWND window) { return orva::AnsiToUtf8(WindowTextOf(window)); }

// The visible controls of `window` and of the child dialogs in it (a sheet's page), in creation order.
void TraceControls(const orva::qt::CQtView& view, HWND window) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const QWidget* widget = view.WidgetOf(child);
    // Skipping a hidden child also skips everything inside it, as the recursion below is not
    // reached.
    if (!widget || !IsWindowVisible(child)) continue;
    PrintCentre(("control " + std::to_string(GetDlgCtrlID(child))).c_str(), *widget);
    TraceControls(view, child);
  }
}

// Takes its own copy because the line breaks are replaced in place. Each text must stay on one
// output line; a CR LF pair becomes two spaces.
void PrintText(const std::string& shot, std::string ansi) {
  if (ansi.empty()) return;
  std::replace(ansi.begin(), ansi.end(), '\n', ' ');
  std::replace(ansi.begin(), ansi.end(), '\r', ' ');
  std::printf("text %s: %s\n", shot.c_str(), orva::AnsiToUtf8(ansi).c_str());
}

// The item `item` of `tree` and those below it, then its next siblings.
void TraceTreeItems(HWND tree, HTREEITEM item, const std::string& shot) {
  // Siblings are walked by the loop and children by recursion, so the call depth follows the
  // nesting of the tree, not its length. A null item ends the walk at once, which covers leaves
  // and an empty tree.
  for (; item; item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(item)))) {
    char text[260] = {};
    TVITEM info{};
    info.mask = TVIF_TEXT | TVIF_HANDLE;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = int(sizeof text);
    // An item whose text cannot be read prints nothing, but its children are still visited.
    if (SendMessage(tree, TVM_GETITEM, 0, LPARAM(&info))) PrintText(shot, text);
    TraceTreeItems(tree, reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(item))),
                   shot);
  }
}

// The texts of the items of one control, by its class.
void TraceItems(HWND control, const std::string& shot) {
  if (orva::IsWindowClass(control, WC_COMBOBOX) || orva::IsWindowClass(control, WC_COMBOBOXEX)) {
    const int count = int(SendMessage(control, CB_GETCOUNT));
    for (int line = 0; line < count; ++line) {
      std::string text(std::size_t(SendMessage(control, CB_GETLBTEXTLEN, WPARAM(line))) + 1, '\0');
      text.resize(std::size_t(SendMessage(control, CB_GETLBTEXT, WPARAM(line), LPARAM(text.data()))));
      PrintText(shot, text);
    }
  } else if (orva::IsWindowClass(control, WC_LISTVIEW)) {
    const int count = int(SendMessage(control, LVM_GETITEMCOUNT));
    for (int index = 0; index < count; ++index) {
      char text[260] = {};
      // The zeroed structure leaves iSubItem at 0, so the text asked for is that of the first
      // column.
      LVITEM item{};
      item.pszText = text;
      item.cchTextMax = int(sizeof text);
      SendMessage(control, LVM_GETITEMTEXT, WPARAM(index), LPARAM(&item));
      PrintText(shot, text);
    }
  } else if (orva::IsWindowClass(control, WC_TREEVIEW)) {
    TraceTreeItems(control, reinterpret_cast<HTREEITEM>(SendMessage(control, TVM_GETNEXTITEM, TVGN_ROOT, 0)), shot);
  }
}

// Goes depth first: a control's own text, then its items, then its child windows. Unlike
// TraceControls it does not test visibility, so texts of hidden controls are printed too.
void TraceTextsBelow(HWND window, const std::string& shot) {
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    PrintText(shot, WindowTextOf(child));
    TraceItems(child, shot);
    TraceTextsBelow(child, shot);
  }
}

}  // namespace

void CDemoTrace::TraceTexts(HWND window, const std::string& shot) {
  PrintText(shot, WindowTextOf(window));
  TraceTextsBelow(window, shot);
  // Output to a pipe is usually buffered in blocks; flushing lets a waiting test read the lines
  // now.
  std::fflush(stdout);
}

CDemoTrace::CDemoTrace() { orva::AddWindowObserver(*this); }

// The observer was registered by reference, so it has to be removed before this object goes away.
CDemoTrace::~CDemoTrace() { orva::RemoveWindowObserver(*this); }

void CDemoTrace::TraceButtons(const QWidget& window) {
  // Buttons without an object name are left out, since a test could not tell them apart by this
  // output.
  for (const QPushButton* button : window.findChildren<QPushButton*>())
    if (!button->objectName().isEmpty()) PrintCentre(("button " + button->objectName().toStdString()).c_str(), *button);
  std::fflush(stdout);
}

void CDemoTrace::OnWindowEvent(const orva::WindowEvent& event) {
  const orva::qt::CQtView* view = orva::qt::CQtView::Current();
  // Visibility changes of child controls are ignored; only a window that is its own top-level
  // ancestor is reported, and only while a view exists to locate its widgets.
  if (event.change != orva::WindowChange::kVisible || !view || GetAncestorTopLevel(event.window) != event.window)
    return;
  // The event says that visibility changed, not which way, so the current state decides. The title
  // comes before the control lines, which lets a reader assign them to this window.
  if (IsWindowVisible(event.window)) {
    std::printf("shown: %s\n", CaptionOf(event.window).c_str());
    TraceControls(*view, event.window);
  } else {
    std::printf("hidden: %s\n", CaptionOf(event.window).c_str());
  }
  std::fflush(stdout);
}

}  // namespace demo
