// One accessible interface class per window class of the layer, and the events that follow
// the layer's window events. Every answer is read from the layer when asked; the interfaces
// keep nothing but the window (and the item) they stand for. Actions a screen reader asks for
// are done a moment later through the user-input API, as a person's click would be, so that a
// button that opens a modal dialog does not hold the reader's call.
#include "platform/qt/Accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/ComboBoxEx.h"
#include "platform/Dialog.h"
#include "platform/DialogKeyboard.h"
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
#include "platform/qt/QtView.h"
#include "platform/qt/WindowWidget.h"

namespace orva::qt {

namespace {

// No window class answers WM_GETTEXT itself: the stored text is what the window shows.
std::string WindowTextOf(HWND window) { return StoredWindowText(window); }

// "&&" stands for "&"; a single "&" marks the mnemonic and is not read.
std::string WithoutMnemonic(const std::string& caption) {
  std::string text;
  for (std::size_t at = 0; at < caption.size(); ++at) {
    // The increment steps past the marker, so the character after it is copied even when it is
    // another "&": "Save && E&xit" becomes "Save & Exit". A lone "&" at the end is dropped.
    if (caption[at] == '&' && ++at == caption.size()) break;
    text += caption[at];
  }
  return text;
}

// Tells whether a window's text is its name. For other child controls, such as edit boxes and
// lists, the text is a value and the name comes from a label.
bool HasOwnCaption(HWND window) {
  return !GetParent(window) || IsWindowClass(window, WC_BUTTON) || IsWindowClass(window, WC_STATIC) ||
         IsWindowClass(window, WC_DIALOG);
}

// The caption that names `window`, with its "&".
std::string NamingCaption(HWND window) {
  // Without a caption of its own, a control takes the nearest static before it among its siblings,
  // passing over other controls between them. With no such static the name is empty.
  if (HasOwnCaption(window)) return WindowTextOf(window);
  for (HWND previous = GetWindow(window, GW_HWNDPREV); previous; previous = GetWindow(previous, GW_HWNDPREV))
    if (IsWindowClass(previous, WC_STATIC)) return WindowTextOf(previous);
  return std::string();
}

// Null when there is no view, no window or no widget for it; the helpers that tell events accept
// the null interface that follows from this.
QWidget* ViewWidgetOf(HWND window) {
  const CQtView* view = CQtView::Current();
  return view && window ? view->WidgetOf(window) : nullptr;
}

// Qt makes the interface on the first query, through Factory, then caches and owns it; callers
// must not delete the pointer.
QAccessibleInterface* InterfaceOf(HWND window) {
  QWidget* widget = ViewWidgetOf(window);
  return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// Runs `act` once the current call has returned, if `window` still exists then.
void Later(HWND window, std::function<void(UserInput&)> act) {
  // A zero timer runs from the event loop, after the caller has its answer. The window can be gone
  // by then, hence the test. Callers capture handles, ids and indexes and not their interface,
  // which may be deleted in between.
  QTimer::singleShot(0, qApp, [window, act = std::move(act)] {
    if (!IsWindow(window)) return;
    UserInput input(GetAncestorTopLevel(window));
    act(input);
  });
}

// The bits set by `mark` say which states changed, not their new values; a client reads those from
// state(). This is why callers set `disabled` even when a window has just been enabled.
void TellState(QAccessibleInterface* iface, void (*mark)(QAccessible::State&)) {
  if (!iface) return;
  QAccessible::State changed;
  mark(changed);
  QAccessibleStateChangeEvent event(iface, changed);
  QAccessible::updateAccessibility(&event);
}

void Tell(QAccessibleInterface* iface, QAccessible::Event type) {
  if (!iface) return;
  QAccessibleEvent event(iface, type);
  QAccessible::updateAccessibility(&event);
}

// ---- Items: tree items, list items, tabs ------------------------------------------------------

// The interfaces of a control's items, which are not Qt objects: made when first asked for and
// kept (registered with Qt, which hands out their ids) until the item or the control goes, so
// that a client sees one object per item.
class CItemInterfaces {
 public:
  CItemInterfaces() = default;
  CItemInterfaces(const CItemInterfaces&) = delete;
  CItemInterfaces& operator=(const CItemInterfaces&) = delete;
  ~CItemInterfaces() {
    // Qt owns registered interfaces, so they are deleted by id. The items hold a plain pointer to
    // their control's interface, and this ties their lifetime to it.
    for (const auto& [key, id] : m_ids) QAccessible::deleteAccessibleInterface(id);
  }
  QAccessibleInterface* Get(LPARAM key, const std::function<QAccessibleInterface*()>& make) {
    // Returns the registered object again, which keeps pointers and ids stable for clients.
    // Existence is not tested here: the ItemInterface methods do that before they call.
    if (const auto found = m_ids.find(key); found != m_ids.end()) return QAccessible::accessibleInterface(found->second);
    QAccessibleInterface* made = make();
    m_ids[key] = QAccessible::registerAccessibleInterface(made);
    return made;
  }
  // Drops the interfaces of items that are gone.
  void Prune() {
    // An entry stays while its interface calls itself valid. For numbered items that depends on
    // the index: after one of three tabs is deleted, indexes 0 and 1 stay and answer for whichever
    // tabs now have those numbers, while index 2 is dropped.
    for (auto it = m_ids.begin(); it != m_ids.end();) {
      QAccessibleInterface* iface = QAccessible::accessibleInterface(it->second);
      if (iface && iface->isValid()) {
        ++it;
        continue;
      }
      QAccessible::deleteAccessibleInterface(it->second);
      // erase returns the next position, so the loop advances either here or by the increment
      // above, not both.
      it = m_ids.erase(it);
    }
  }

 private:
  std::map<LPARAM, QAccessible::Id> m_ids;
};

// What the control's interface offers its items' interfaces.
class CItemsOwner {
 public:
  virtual ~CItemsOwner() = default;
  // The interface of item `key` (a tree item's handle, a list item's or tab's index); null when
  // there is no such item.
  virtual QAccessibleInterface* ItemInterface(LPARAM key) = 0;
  // Called when the control's items changed, so that clients are not left with interfaces of
  // deleted items.
  virtual void PruneItems() = 0;
};

// The part of an item interface that every kind shares: it lives inside its control.
class CAccessibleItem : public QAccessibleInterface {
 public:
  // `control` must outlive the item; it does because the control's interface owns the item through
  // its CItemInterfaces.
  CAccessibleItem(QAccessibleInterface* control, HWND window) : m_control(control), m_window(window) {}
  // Items have no QObject behind them, so Qt has to reach them by id and through parent and child.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_control->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  // The control's own states that its items share.
  QAccessible::State ControlState() const {
    QAccessible::State state;
    state.disabled = !IsWindowEnabled(m_window);
    state.invisible = !IsWindowVisible(m_window);
    return state;
  }
  // An item is named by its text and described by what its image says, if anything.
  static QString ItemText(QAccessible::Text type, const std::string& text, HIMAGELIST images, int image) {
    if (type == QAccessible::Name) return ToQt(text.c_str());
    if (type == QAccessible::Description) return ToQt(GetImageListDescription(images, image).c_str());
    return QString();
  }
  // Turns a rectangle in the window's own coordinates into screen pixels: scaled by the view, then
  // moved by the widget's position on the screen. Without a widget it is empty. A widget found
  // means that a current view exists, so the view is used untested.
  QRect OnScreen(const RECT& rect) const {
    QWidget* widget = ViewWidgetOf(m_window);
    if (!widget) return QRect();
    return ToQRect(rect, CQtView::Current()->Scale()).translated(widget->mapToGlobal(QPoint(0, 0)));
  }

  QAccessibleInterface* m_control;
  HWND m_window;
};

HTREEITEM NextTreeItem(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, LPARAM(item)));
}

// The items below `parent` (the roots for null), in order.
std::vector<HTREEITEM> TreeChildren(HWND tree, HTREEITEM parent) {
  // Reads the list afresh with one message per item. Callers that need both the count and an
  // element should hold on to the vector.
  std::vector<HTREEITEM> children;
  for (HTREEITEM item = parent ? NextTreeItem(tree, parent, TVGN_CHILD) : NextTreeItem(tree, nullptr, TVGN_ROOT); item;
       item = NextTreeItem(tree, item, TVGN_NEXT))
    children.push_back(item);
  return children;
}

// Mirrors the tree's nesting: a root's parent is the control and a nested item's parent is another
// item. Both directions go through the owner's ItemInterface, so each item is represented by one
// object whichever way a client reaches it.
class CAccessibleTreeItem : public CAccessibleItem {
 public:
  CAccessibleTreeItem(QAccessibleInterface* tree, HWND window, HTREEITEM item) : CAccessibleItem(tree, window), m_item(item) {}
  bool isValid() const override { return IsWindow(m_window) && TreeItemInfo(m_window, m_item).exists; }
  QAccessibleInterface* parent() const override {
    HTREEITEM parentItem = NextTreeItem(m_window, m_item, TVGN_PARENT);
    return parentItem ? Owner()->ItemInterface(LPARAM(parentItem)) : m_control;
  }
  QAccessibleInterface* child(int index) const override {
    const std::vector<HTREEITEM> children = TreeChildren(m_window, m_item);
    return index >= 0 && std::size_t(index) < children.size() ? Owner()->ItemInterface(LPARAM(children[std::size_t(index)]))
                                                             : nullptr;
  }
  int childCount() const override { return int(TreeChildren(m_window, m_item).size()); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // An interface of another kind casts to null, which ends the loop at once and gives -1. Items
    // are compared by handle.
    const auto* item = dynamic_cast<const CAccessibleTreeItem*>(child);
    const std::vector<HTREEITEM> children = TreeChildren(m_window, m_item);
    for (std::size_t at = 0; item && at < children.size(); ++at)
      if (children[at] == item->m_item) return int(at);
    return -1;
  }
  QString text(QAccessible::Text type) const override {
    const STreeItemInfo info = TreeItemInfo(m_window, m_item);
    return ItemText(type, info.text, reinterpret_cast<HIMAGELIST>(SendMessage(m_window, TVM_GETIMAGELIST, TVSIL_NORMAL)), info.image);
  }
  QRect rect() const override {
    RECT part{};
    // The message takes the item's handle in the first bytes of the rectangle that it then fills
    // with the result, as Win32's TVM_GETITEMRECT does. memcpy writes the pointer there without
    // breaking the aliasing rules.
    std::memcpy(&part, &m_item, sizeof m_item);
    if (!SendMessage(m_window, kTreeGetPartRect, TVHT_ONITEMLABEL, LPARAM(&part))) return QRect();
    return OnScreen(part);
  }
  QAccessible::Role role() const override { return QAccessible::TreeItem; }
  QAccessible::State state() const override {
    const STreeItemInfo info = TreeItemInfo(m_window, m_item);
    QAccessible::State state = ControlState();
    state.selectable = true;
    state.selected = (info.state & TVIS_SELECTED) != 0;
    // The tree window holds the focus as a whole, so its selected item is reported as the focused
    // one.
    state.focused = state.selected && GetFocus() == m_window;
    state.expandable = info.hasChildren;
    // An item without children is neither expanded nor collapsed, even if its expanded bit is
    // still set.
    state.expanded = info.hasChildren && (info.state & TVIS_EXPANDED);
    state.collapsed = info.hasChildren && !(info.state & TVIS_EXPANDED);
    // An item under a collapsed one is not shown.
    for (HTREEITEM ancestor = NextTreeItem(m_window, m_item, TVGN_PARENT); ancestor;
         ancestor = NextTreeItem(m_window, ancestor, TVGN_PARENT))
      if (!(TreeItemInfo(m_window, ancestor).state & TVIS_EXPANDED)) state.invisible = true;
    return state;
  }

 private:
  CItemsOwner* Owner() const { return dynamic_cast<CItemsOwner*>(m_control); }
  HTREEITEM m_item;
};

class CAccessibleListItem : public CAccessibleItem {
 public:
  CAccessibleListItem(QAccessibleInterface* list, HWND window, int index) : CAccessibleItem(list, window), m_index(index) {}
  bool isValid() const override { return IsWindow(m_window) && ListItemInfo(m_window, m_index).exists; }
  QAccessibleInterface* parent() const override { return m_control; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text type) const override {
    const SListItemInfo info = ListItemInfo(m_window, m_index);
    return ItemText(type, info.text, reinterpret_cast<HIMAGELIST>(SendMessage(m_window, LVM_GETIMAGELIST, LVSIL_SMALL)), info.image);
  }
  QRect rect() const override {
    // LVM_GETITEMRECT reads from `left` which part is wanted and then overwrites the rectangle
    // with that part.
    RECT label{LVIR_LABEL, 0, 0, 0};
    if (!SendMessage(m_window, LVM_GETITEMRECT, WPARAM(m_index), LPARAM(&label))) return QRect();
    return OnScreen(label);
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    const SListItemInfo info = ListItemInfo(m_window, m_index);
    QAccessible::State state = ControlState();
    state.selectable = true;
    state.selected = (info.state & LVIS_SELECTED) != 0;
    // The list keeps its focused line apart from the selected ones, so both the focus bit and the
    // window's focus are needed here; a selected line need not be the focused one.
    state.focused = GetFocus() == m_window && (info.state & LVIS_FOCUSED);
    return state;
  }

 private:
  int m_index;
};

std::string TabText(HWND tabs, int index) {
  // The message carries the address of a CString that the tab control fills, so the text needs no
  // fixed buffer.
  CString text;
  SendMessage(tabs, TCM_GETITEMTEXT, WPARAM(index), LPARAM(&text));
  return text.GetString();
}

class CAccessibleTab : public CAccessibleItem, public QAccessibleActionInterface {
 public:
  CAccessibleTab(QAccessibleInterface* tabs, HWND window, int index) : CAccessibleItem(tabs, window), m_index(index) {}
  bool isValid() const override { return IsWindow(m_window) && m_index < SendMessage(m_window, TCM_GETITEMCOUNT); }
  QAccessibleInterface* parent() const override { return m_control; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text type) const override {
    return type == QAccessible::Name ? ToQt(WithoutMnemonic(TabText(m_window, m_index)).c_str()) : QString();
  }
  QRect rect() const override {
    RECT tab{};
    if (!SendMessage(m_window, TCM_GETITEMRECT, WPARAM(m_index), LPARAM(&tab))) return QRect();
    return OnScreen(tab);
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override {
    QAccessible::State state = ControlState();
    state.selectable = true;
    state.selected = SendMessage(m_window, TCM_GETCURSEL) == m_index;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast is needed because the action interface is a second base at its own address;
    // converting `this` straight to void* would give Qt a wrong pointer.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name != pressAction()) return;
    // Copied into locals so that the delayed call does not depend on this object, which pruning
    // may have deleted by then.
    const int index = m_index, id = GetDlgCtrlID(m_window);
    Later(m_window, [index, id](UserInput& input) { input.ChooseTab(index, id); });
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  int m_index;
};

// ---- Windows ------------------------------------------------------------------------------------

// The part every window's interface shares: name, common states, the focused descendant.
class CAccessibleWindow : public QAccessibleWidget {
 public:
  CAccessibleWindow(CWindowWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role), m_window(widget->Window()) {}
  bool isValid() const override { return QAccessibleWidget::isValid() && IsWindow(m_window); }
  QString text(QAccessible::Text type) const override {
    switch (type) {
      case QAccessible::Name: return ToQt(AccessibleNameOf(m_window).c_str());
      case QAccessible::Value: return Value();
      // Uses the caption that names the window, so an edit box after the label "&Name" reports
      // "Alt+N". The "&" has to be still present here, which is why NamingCaption keeps it.
      case QAccessible::Accelerator: {
        const char letter = MnemonicOf(NamingCaption(m_window).c_str());
        return letter ? QStringLiteral("Alt+") + ToQt(std::string(1, letter).c_str()).toUpper() : QString();
      }
      default: return QString();
    }
  }
  // Ignored, so a client cannot rename a control or replace its text this way.
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::State state() const override {
    QAccessible::State state;
    state.disabled = !IsWindowEnabled(m_window);
    state.invisible = !IsWindowVisible(m_window);
    state.focusable = Focusable();
    state.focused = GetFocus() == m_window;
    // Runs last, so a derived class can add to the common states or override them.
    AddStates(state);
    return state;
  }
  QAccessibleInterface* focusChild() const override {
    const HWND focus = GetFocus();
    // Answers from the layer's focus. The result may lie several levels below this window and is
    // null when the focus is elsewhere.
    return focus && IsChild(m_window, focus) ? InterfaceOf(focus) : nullptr;
  }
  // A control that takes the focus takes it when asked (the layer's focus, not Qt's).
  QStringList actionNames() const override { return Focusable() ? QStringList{setFocusAction()} : QStringList(); }
  void doAction(const QString& name) override {
    // The focus is set during the call, without the delay used for clicks. A hidden or disabled
    // window ignores the request.
    if (name == setFocusAction() && Focusable() && Enabled()) SetFocus(m_window);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 protected:
  virtual QString Value() const { return QString(); }
  virtual bool Focusable() const { return false; }
  virtual void AddStates(QAccessible::State&) const {}
  bool Enabled() const { return IsWindowEnabled(m_window) && IsWindowVisible(m_window); }

  HWND m_window;
};

class CAccessibleDialog : public CAccessibleWindow {
 public:
  // A dialog inside another (a sheet's page) is a page; one owned by another is a dialog still.
  explicit CAccessibleDialog(CWindowWidget* widget)
      : CAccessibleWindow(widget, (StyleOf(widget->Window()) & WS_CHILD) ? QAccessible::PropertyPage : QAccessible::Dialog) {}

 protected:
  // Keys go to the active window.
  void AddStates(QAccessible::State& state) const override { state.active = widget()->isWindow() && widget()->isActiveWindow(); }
};

class CAccessibleStatic : public CAccessibleWindow {
 public:
  explicit CAccessibleStatic(CWindowWidget* widget) : CAccessibleWindow(widget, QAccessible::StaticText) {}
};

class CAccessibleButton : public CAccessibleWindow {
 public:
  explicit CAccessibleButton(CWindowWidget* widget) : CAccessibleWindow(widget, QAccessible::PushButton) {}
  // The kind may change with the style (a push button made the default one).
  QAccessible::Role role() const override {
    // Read from the style on each call, since the interface outlives style changes. Styles not
    // listed count as push buttons.
    switch (Kind()) {
      case BS_GROUPBOX: return QAccessible::Grouping;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE: return QAccessible::CheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return QAccessible::RadioButton;
      default: return QAccessible::PushButton;
    }
  }
  QStringList actionNames() const override {
    const QAccessible::Role kind = role();
    if (kind == QAccessible::Grouping) return {};
    return QStringList{kind == QAccessible::PushButton ? pressAction() : toggleAction()} + CAccessibleWindow::actionNames();
  }
  void doAction(const QString& name) override {
    if (name != pressAction() && name != toggleAction()) return CAccessibleWindow::doAction(name);
    // Refuses an action that does not fit the kind: toggling a push button, pressing a check box,
    // or either on a group box, which offers none.
    if (!actionNames().contains(name)) return;
    // A click through the input layer lets the button change its own check state and notify its
    // parent, as it would for a person.
    Later(m_window, [window = m_window](UserInput& input) { input.Click(window); });
  }

 protected:
  bool Focusable() const override { return Kind() != BS_GROUPBOX; }
  void AddStates(QAccessible::State& state) const override {
    const QAccessible::Role kind = role();
    if (kind == QAccessible::CheckBox || kind == QAccessible::RadioButton) {
      state.checkable = true;
      const LRESULT check = SendMessage(m_window, BM_GETCHECK);
      state.checked = check == LRESULT(BST_CHECKED);
      // Checked and mixed exclude each other: a three-state box in its third state reports mixed
      // and not checked.
      state.checkStateMixed = check == LRESULT(BST_INDETERMINATE);
    }
    state.defaultButton = Kind() == BS_DEFPUSHBUTTON;
  }

 private:
  DWORD Kind() const { return StyleOf(m_window) & BS_TYPEMASK; }
};

// A window whose text a reader reads character by character: an edit box, a combo box's line.
class CAccessibleTextWindow : public CAccessibleWindow, public QAccessibleTextInterface {
 public:
  // A constructor does not reach overrides in classes derived from this one, so Value here is this
  // class's own version. An override further down would leave the first comparison working from a
  // different text.
  CAccessibleTextWindow(CWindowWidget* widget, QAccessible::Role role) : CAccessibleWindow(widget, role), m_toldText(Value()) {}
  // Tells what changed since the text last told, from the first character that differs (a
  // reader says what was typed or removed, not the whole box again).
  void TellTextChange() {
    const QString text = Value();
    // Counts the characters both texts share at the start. From "cat" to "cart" that is 2, so the
    // event reports "t" removed and "rt" inserted at offset 2.
    qsizetype same = 0;
    while (same < text.size() && same < m_toldText.size() && text[same] == m_toldText[same]) ++same;
    QAccessibleTextUpdateEvent event(this, int(same), m_toldText.mid(same), text.mid(same));
    // The new text becomes the base for the next comparison; without this, each later event would
    // repeat earlier changes.
    m_toldText = text;
    QAccessible::updateAccessibility(&event);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return CAccessibleWindow::interface_cast(type);
  }
  // The text as the user sees it; offsets are characters (one a byte of the layer's text).
  void selection(int index, int* start, int* end) const override {
    const auto [from, to] = Selection();
    *start = *end = 0;
    // There is at most one selection, so other indexes and an empty selection give 0, 0.
    if (index == 0 && from != to) *start = from, *end = to;
  }
  int selectionCount() const override {
    const auto [from, to] = Selection();
    return from != to ? 1 : 0;
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Clears the selection by setting both its ends to the caret, which leaves the caret where it
  // was.
  void removeSelection(int) override { setCursorPosition(cursorPosition()); }
  void setSelection(int, int start, int end) override { Select(start, end); }
  // The selection's second value serves as the caret; when nothing is selected both values are the
  // caret.
  int cursorPosition() const override { return Selection().second; }
  void setCursorPosition(int position) override { Select(position, position); }
  // A negative `end` reads to the end of the text, because a length of -1 means the rest for mid.
  QString text(int start, int end) const override { return Value().mid(start, end < 0 ? -1 : end - start); }
  int characterCount() const override { return int(Value().size()); }
  // Positions of single characters are not known here: an empty rectangle and an offset of -1 tell
  // the client so.
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }
  using CAccessibleWindow::text;

 protected:
  QString Value() const override { return ToQt(WindowTextOf(m_window).c_str()); }
  bool Focusable() const override { return true; }
  // The selected characters, or the caret twice; a line that cannot be edited has neither.
  virtual std::pair<int, int> Selection() const { return {0, 0}; }
  virtual void Select(int, int) {}

 private:
  QString m_toldText;
};

class CAccessibleEdit : public CAccessibleTextWindow {
 public:
  explicit CAccessibleEdit(CWindowWidget* widget) : CAccessibleTextWindow(widget, QAccessible::EditableText) {}

 protected:
  void AddStates(QAccessible::State& state) const override {
    state.readOnly = (StyleOf(m_window) & ES_READONLY) != 0;
    state.editable = !state.readOnly;
  }
  std::pair<int, int> Selection() const override {
    DWORD start = 0, end = 0;
    // The ends come back through two pointers as full 32-bit values, not packed into 16 bits each
    // in the return value.
    SendMessage(m_window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return {int(start), int(end)};
  }
  void Select(int start, int end) override { SendMessage(m_window, EM_SETSEL, WPARAM(start), LPARAM(end)); }
};

// The closed box's line is read as its value and as text.
class CAccessibleCombo : public CAccessibleTextWindow {
 public:
  explicit CAccessibleCombo(CWindowWidget* widget) : CAccessibleTextWindow(widget, QAccessible::ComboBox) {}
  QStringList actionNames() const override { return QStringList{showMenuAction()} + CAccessibleTextWindow::actionNames(); }
  // As a click on the arrow: the view opens the list there.
  void doAction(const QString& name) override {
    if (name != showMenuAction()) return CAccessibleTextWindow::doAction(name);
    COMBOBOXINFO parts;
    if (!GetComboBoxInfo(m_window, &parts)) return;
    const double scale = CQtView::Current()->Scale();
    const CPoint centre = CRect(parts.rcButton).CenterPoint();
    // The arrow's rectangle is in the layer's units and the event needs widget coordinates: a
    // centre of (109, 10) at scale 1.5 becomes (163.5, 15).
    const QPointF arrow(centre.x * scale, centre.y * scale);
    // The widget may be deleted before the timer fires; the QPointer turns null then. Later is not
    // used, because this press goes to the widget itself and not through UserInput.
    QPointer<QWidget> shown(widget());
    QTimer::singleShot(0, qApp, [shown, arrow] {
      if (!shown) return;
      QMouseEvent press(QEvent::MouseButtonPress, arrow, shown->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(shown, &press);
    });
  }

 protected:
  void AddStates(QAccessible::State& state) const override {
    state.hasPopup = true;
    state.expandable = true;
    state.expanded = SendMessage(m_window, CB_GETDROPPEDSTATE) != 0;
    state.collapsed = !state.expanded;
    // The kind takes two bits, so they are masked and compared as a number. A drop-down list is
    // the kind whose line cannot be typed into.
    state.editable = (StyleOf(m_window) & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
  }
};

class CAccessibleSpin : public CAccessibleWindow, public QAccessibleValueInterface {
 public:
  explicit CAccessibleSpin(CWindowWidget* widget) : CAccessibleWindow(widget, QAccessible::SpinBox) {}
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return CAccessibleWindow::interface_cast(type);
  }
  QVariant currentValue() const override { return Position(); }
  // Sets the position at once by message, unlike the increase and decrease actions, which step
  // through the input layer.
  void setCurrentValue(const QVariant& value) override { SendMessage(m_window, UDM_SETPOS32, 0, LPARAM(value.toInt())); }
  QVariant maximumValue() const override { return Range().second; }
  QVariant minimumValue() const override { return Range().first; }
  QVariant minimumStepSize() const override { return 1; }
  QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
  void doAction(const QString& name) override {
    // Without this test an unknown name would fall to the second branch below and step down.
    if (!actionNames().contains(name)) return;
    const StepArrow arrow = name == increaseAction() ? StepArrow::kUp : StepArrow::kDown;
    const int id = GetDlgCtrlID(m_window);
    Later(m_window, [id, arrow](UserInput& input) { input.Step(id, arrow); });
  }

 protected:
  QString Value() const override { return QString::number(Position()); }

 private:
  int Position() const { return int(SendMessage(m_window, UDM_GETPOS32)); }
  std::pair<int, int> Range() const {
    int low = 0, high = 0;
    SendMessage(m_window, UDM_GETRANGE32, WPARAM(&low), LPARAM(&high));
    // An up-down control may have its limits reversed so that the up arrow lowers the value. A
    // range of 100 to 0 is reported as minimum 0 and maximum 100.
    return {std::min(low, high), std::max(low, high)};
  }
};

// A control whose children are its items, then the windows inside it (a label edit box).
class CAccessibleItemsControl : public CAccessibleWindow, public CItemsOwner {
 public:
  using CAccessibleWindow::CAccessibleWindow;
  // Items take the first indexes and child widgets follow: with three items and an open label edit
  // box, indexes 0 to 2 are items and 3 is the box. child and indexOfChild must keep to the same
  // split.
  int childCount() const override { return ItemCount() + QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    const int items = ItemCount();
    if (index < 0) return nullptr;
    // The const is cast away because asking for an item may create and cache its interface; the
    // control itself does not change.
    if (index < items) return const_cast<CAccessibleItemsControl*>(this)->ItemInterface(ItemKey(index));
    return QAccessibleWidget::child(index - items);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const int items = ItemCount();
    for (int index = 0; index < items; ++index)
      if (const_cast<CAccessibleItemsControl*>(this)->ItemInterface(ItemKey(index)) == child) return index;
    // Comparing pointers above works because each key keeps one interface. What is not an item is
    // looked up among the widgets and moved past the items, with -1 kept as it is.
    const int widgetIndex = QAccessibleWidget::indexOfChild(child);
    return widgetIndex < 0 ? -1 : items + widgetIndex;
  }
  void PruneItems() override { m_items.Prune(); }

 protected:
  bool Focusable() const override { return true; }
  // The control's own (top-level) items and the key of each.
  virtual int ItemCount() const = 0;
  virtual LPARAM ItemKey(int index) const { return index; }
  QAccessibleInterface* Item(LPARAM key, const std::function<QAccessibleInterface*()>& make) { return m_items.Get(key, make); }

 private:
  CItemInterfaces m_items;
};

class CAccessibleTree : public CAccessibleItemsControl {
 public:
  explicit CAccessibleTree(CWindowWidget* widget) : CAccessibleItemsControl(widget, QAccessible::Tree) {}
  QAccessibleInterface* ItemInterface(LPARAM key) override {
    const auto item = reinterpret_cast<HTREEITEM>(key);
    // Tested before the cache is used, so a handle that is no longer in the tree gets null and not
    // an interface kept from before.
    if (!TreeItemInfo(m_window, item).exists) return nullptr;
    return Item(key, [this, item] { return new CAccessibleTreeItem(this, m_window, item); });
  }

 protected:
  // Counts the roots alone; deeper items are children of their parent item and are reached through
  // it.
  int ItemCount() const override { return int(TreeChildren(m_window, nullptr).size()); }
  LPARAM ItemKey(int index) const override {
    const std::vector<HTREEITEM> roots = TreeChildren(m_window, nullptr);
    return std::size_t(index) < roots.size() ? LPARAM(roots[std::size_t(index)]) : 0;
  }
};

// A control whose items are numbered from 0: a list view's lines, a tab control's tabs.
template <class ItemClass, QAccessible::Role kRole, UINT kCountMessage>
class CAccessibleNumberedItems : public CAccessibleItemsControl {
 public:
  explicit CAccessibleNumberedItems(CWindowWidget* widget) : CAccessibleItemsControl(widget, kRole) {}
  QAccessibleInterface* ItemInterface(LPARAM key) override {
    const int index = int(key);
    // The key is the position, so the range test stands for existence; it also refuses the
    // negative index that a control may send for no item.
    if (index < 0 || index >= ItemCount()) return nullptr;
    return Item(key, [this, index] { return new ItemClass(this, m_window, index); });
  }

 protected:
  int ItemCount() const override { return int(SendMessage(m_window, kCountMessage)); }
};
using CAccessibleList = CAccessibleNumberedItems<CAccessibleListItem, QAccessible::List, LVM_GETITEMCOUNT>;
using CAccessibleTabs = CAccessibleNumberedItems<CAccessibleTab, QAccessible::PageTabList, TCM_GETITEMCOUNT>;

// Each window class and the interface that answers for it.
struct SInterfaceClass {
  const char* className;
  QAccessibleInterface* (*make)(CWindowWidget*);
};
template <class Interface>
QAccessibleInterface* Make(CWindowWidget* widget) {
  return new Interface(widget);
}
// Factory takes the first entry whose class matches. A window class missing here gets the plain
// CAccessibleWindow, which has a name and the common states but no value, items or focus action.
const SInterfaceClass kInterfaceClasses[] = {
    {WC_DIALOG, Make<CAccessibleDialog>},   {WC_STATIC, Make<CAccessibleStatic>},
    {WC_BUTTON, Make<CAccessibleButton>},   {WC_EDIT, Make<CAccessibleEdit>},
    {WC_COMBOBOX, Make<CAccessibleCombo>},  {WC_COMBOBOXEX, Make<CAccessibleCombo>},
    {UPDOWN_CLASS, Make<CAccessibleSpin>},  {WC_TREEVIEW, Make<CAccessibleTree>},
    {WC_LISTVIEW, Make<CAccessibleList>},   {WC_TABCONTROL, Make<CAccessibleTabs>},
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* widget = dynamic_cast<CWindowWidget*>(object);
  // Null tells Qt that this factory does not answer for the object, so Qt goes on to its own. That
  // includes a widget whose window does not exist yet; RenewAccessibleInterface corrects the
  // interface cached in such a case.
  if (!widget || !IsWindow(widget->Window())) return nullptr;
  for (const SInterfaceClass& entry : kInterfaceClasses)
    if (IsWindowClass(widget->Window(), entry.className)) return entry.make(widget);
  return new CAccessibleWindow(widget, QAccessible::Client);
}

QAccessibleInterface* ItemOf(HWND window, LPARAM key) {
  // The cast fails for controls without items and for a null interface, and both give null.
  auto* owner = dynamic_cast<CItemsOwner*>(InterfaceOf(window));
  return owner ? owner->ItemInterface(key) : nullptr;
}

// The layer tells the item of a tree, list or tab control that changed; its interface is the
// one to tell (tree items by handle, the others by index).
QAccessibleInterface* ChangedItem(const WindowEvent& event) {
  if (IsWindowClass(event.window, WC_TREEVIEW) || IsWindowClass(event.window, WC_LISTVIEW) ||
      IsWindowClass(event.window, WC_TABCONTROL))
    return ItemOf(event.window, event.item);
  return nullptr;
}

// A label's new text renames the controls it names.
void TellRenamed(HWND window) {
  Tell(InterfaceOf(window), QAccessible::NameChanged);
  if (!IsWindowClass(window, WC_STATIC)) return;
  // Walks forward to the next static, the reverse of the search in NamingCaption: in the order
  // label, edit, button, edit, label, both edits are told and the button is not, as it has its own
  // caption.
  for (HWND next = GetWindow(window, GW_HWNDNEXT); next && !IsWindowClass(next, WC_STATIC); next = GetWindow(next, GW_HWNDNEXT))
    if (!HasOwnCaption(next)) Tell(InterfaceOf(next), QAccessible::NameChanged);
}

void TellValue(HWND window) {
  QAccessibleInterface* iface = InterfaceOf(window);
  if (!iface) return;
  // The text event goes first and also brings the remembered text up to date. A combo box gets
  // both events, since its line is read as text and as value.
  if (auto* text = dynamic_cast<CAccessibleTextWindow*>(iface)) text->TellTextChange();
  if (iface->role() == QAccessible::EditableText) return;  // a box's value is its text alone
  QAccessibleValueChangeEvent event(iface, iface->text(QAccessible::Value));
  QAccessible::updateAccessibility(&event);
}

class CFocusFollower : public QObject {
 public:
  explicit CFocusFollower(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Qt knows which top-level window is active, while the layer knows which control has the
    // focus. The delay lets the layer settle its focus first, and GetFocus is read when the timer
    // fires.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::WindowActivate)
      QTimer::singleShot(0, this, [] { Tell(InterfaceOf(GetFocus()), QAccessible::Focus); });
    // The filter only watches; returning true would keep the event from the window.
    return false;
  }
};

}  // namespace

void InstallAccessibleFactory() {
  // The static's initializer runs once, so repeated calls do not install the factory again.
  static const bool installed = (QAccessible::installFactory(Factory), true);
  (void)installed;
}

std::string AccessibleNameOf(HWND window) { return WithoutMnemonic(NamingCaption(window)); }

void RenewAccessibleInterface(QWidget& widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
  // An interface that Factory did not make is removed from Qt's cache, so the next query asks the
  // factories again. One of this layer's own is kept, along with the item interfaces it holds.
  if (iface && !dynamic_cast<CAccessibleWindow*>(iface)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

// The filter is a child of the widget and goes with it. Call this once per top-level window, since
// each call adds another filter and so another focus event.
void FollowLayerFocus(QWidget& topLevel) { topLevel.installEventFilter(new CFocusFollower(&topLevel)); }

void TellAccessibility(const CQtView& view, const WindowEvent& event) {
  // Events without a window, such as the focus leaving all windows, and windows that the view does
  // not show have nobody to tell.
  if (!event.window || !view.WidgetOf(event.window)) return;
  const HWND window = event.window;
  switch (event.change) {
    case WindowChange::kFocus: Tell(InterfaceOf(window), QAccessible::Focus); break;
    case WindowChange::kText:
      // The same change means a new name for a captioned window and a new value for the others.
      if (HasOwnCaption(window)) TellRenamed(window);
      else TellValue(window);
      break;
    case WindowChange::kEnabled:
      TellState(InterfaceOf(window), [](QAccessible::State& s) { s.disabled = true; });
      break;
    case WindowChange::kVisible:
      TellState(InterfaceOf(window), [](QAccessible::State& s) { s.invisible = true; });
      break;
    case WindowChange::kChecked:
      TellState(InterfaceOf(window), [](QAccessible::State& s) { s.checked = true; });
      break;
    case WindowChange::kStyle:
      // The event does not say which style bits changed, so both states that come from style bits
      // are marked and the client reads them again.
      TellState(InterfaceOf(window), [](QAccessible::State& s) { s.defaultButton = s.readOnly = true; });
      break;
    case WindowChange::kValue: TellValue(window); break;
    case WindowChange::kSelection:
      // Trees, lists and tabs name the item concerned. When there is none, as for a combo box, the
      // change is told as a new value.
      if (QAccessibleInterface* item = ChangedItem(event)) {
        Tell(item, QAccessible::Selection);
        TellState(item, [](QAccessible::State& s) { s.selected = true; });
      } else {
        TellValue(window);
      }
      break;
    case WindowChange::kExpansion:
      // Both flags flip together when an item opens or closes. For an item that no longer exists
      // the interface is null and nothing is told.
      TellState(ChangedItem(event), [](QAccessible::State& s) { s.expanded = s.collapsed = true; });
      break;
    case WindowChange::kItems:
      if (auto* owner = dynamic_cast<CItemsOwner*>(InterfaceOf(window))) {
        // Pruned before the event, because a client may answer the reorder by walking the children
        // at once.
        owner->PruneItems();
        Tell(InterfaceOf(window), QAccessible::ObjectReorder);
      }
      break;
    // The remaining changes, such as geometry, capture and the drop highlight, send no event from
    // here.
    default: break;
  }
}

}  // namespace orva::qt
