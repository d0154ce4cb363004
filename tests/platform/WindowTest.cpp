// The window core: handles, the parent-child tree, destruction, focus and capture, message
// routing through a wrapper's message map, and the view seam's events.
#include "platform/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Edit.h"
#include "platform/UserInput.h"
#include "platform/WindowObserver.h"
#include "tests/support/NotificationSpy.h"

namespace {

using orva::test::NotificationSpy;
using orva::WindowChange;
using testing::ElementsAre;

// Records the events of every window without a filter, so a test should create it after the
// windows it does not want to see.
class EventRecorder : public orva::WindowObserver {
 public:
  EventRecorder() { orva::AddWindowObserver(*this); }
  ~EventRecorder() override { orva::RemoveWindowObserver(*this); }
  void OnWindowEvent(const orva::WindowEvent& event) override { events.push_back({event.change, event.window}); }
  std::vector<std::pair<WindowChange, HWND>> events;
};

TEST(Window, ChildrenKeepCreationOrderAndAreFoundById) {
  NotificationSpy parent;
  CEdit first, second;
  first.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7);
  second.Create(WS_VISIBLE, CRect(5, 20, 25, 30), &parent, 8);
  // The first child created is the first in the list and the next one follows it.
  EXPECT_EQ(::GetWindow(parent, GW_CHILD), first.m_hWnd);
  EXPECT_EQ(::GetWindow(first, GW_HWNDNEXT), second.m_hWnd);
  EXPECT_EQ(parent.GetDlgItem(8)->m_hWnd, second.m_hWnd);
  EXPECT_EQ(parent.GetDlgItem(9), nullptr);
  EXPECT_EQ(second.GetDlgCtrlID(), 8);
  EXPECT_EQ(second.GetParent(), &parent);
  CRect rect;
  second.GetClientRect(&rect);
  // The client rectangle starts at (0, 0) whatever the position in the parent: 25 - 5 = 20 wide
  // and 30 - 20 = 10 high.
  EXPECT_EQ(rect, CRect(0, 0, 20, 10));
}

TEST(Window, DestroyingAParentDestroysItsChildrenAndInvalidatesHandles) {
  const int before = orva::CountWindows();
  HWND child = nullptr;
  {
    NotificationSpy parent;
    CEdit edit;
    edit.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7);
    // Copied because the wrapper's own handle becomes null when the window is destroyed.
    child = edit.m_hWnd;
    parent.DestroyWindow();
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(edit.m_hWnd, nullptr) << "the wrapper is detached when its window goes";
  }
  // Counted after the inner block, so the wrappers' destructors have run as well and must not have
  // left a window behind.
  EXPECT_EQ(orva::CountWindows(), before);
  // A message to a destroyed window returns 0 and does not reach the old wrapper.
  EXPECT_EQ(SendMessage(child, WM_GETTEXTLENGTH), 0);
}

TEST(Window, WindowFromPointFindsTheVisibleControlOnTop) {
  NotificationSpy parent;
  parent.MoveWindow(100, 50, 300, 200);
  CEdit shown, hidden, below;
  shown.Create(WS_VISIBLE, CRect(10, 10, 60, 30), &parent, 7);
  // Covers the same area as the first control but is not visible, so it must be passed over both
  // before and after the first one is hidden.
  hidden.Create(0, CRect(10, 10, 60, 30), &parent, 8);
  below.Create(WS_VISIBLE | WS_DISABLED, CRect(10, 40, 60, 60), &parent, 9);
  // The point is in screen coordinates: less the parent's origin (100, 50) it is (15, 15), inside
  // the control that starts at (10, 10).
  EXPECT_EQ(WindowFromPoint({115, 65}), shown.m_hWnd);
  shown.ShowWindow(SW_HIDE);
  EXPECT_EQ(WindowFromPoint({115, 65}), parent.m_hWnd);
  EXPECT_EQ(WindowFromPoint({115, 95}), below.m_hWnd) << "a disabled window is still the one under the point";
  // One pixel left of the parent's edge at x 100.
  EXPECT_EQ(WindowFromPoint({99, 65}), nullptr);
}

TEST(Window, EnabledIsTheWindowsOwnStateButADisabledHolderBlocksInput) {
  NotificationSpy parent;
  CWnd page;
  // A plain child window acts as the page, so the edit box is a grandchild of the parent and its
  // holder can be disabled apart from it.
  page.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 5);
  CEdit edit;
  edit.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &page, 7);
  page.EnableWindow(FALSE);
  EXPECT_TRUE(edit.IsWindowEnabled()) << "Windows answers from the control's own style";
  orva::UserInput(parent).Type(7, "abc");
  EXPECT_EQ(orva::test::WindowText(edit), "") << "a control on a disabled page takes no input";
  page.EnableWindow(TRUE);
  // The same typing works once the page is enabled, which shows that the empty text above came
  // from the disabled holder.
  orva::UserInput(parent).Type(7, "abc");
  EXPECT_EQ(orva::test::WindowText(edit), "abc");
}

TEST(Window, VisibleFollowsTheAncestors) {
  NotificationSpy parent;
  CEdit edit;
  edit.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7);
  parent.ShowWindow(SW_HIDE);
  EXPECT_FALSE(edit.IsWindowVisible());
  // Hiding the parent does not touch the child's own style bit, so the two answers differ.
  EXPECT_TRUE(edit.GetStyle() & WS_VISIBLE);
}

TEST(Window, ObserversFollowEveryChange) {
  NotificationSpy parent;
  // Made after the parent and destroyed before it, so neither end of the parent's life appears in
  // the list.
  EventRecorder recorder;
  CEdit edit;
  edit.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7);
  const HWND handle = edit.m_hWnd;
  edit.SetWindowText("a");
  edit.EnableWindow(FALSE);
  // The window is already disabled, so this call must add no event; the list has one kEnabled
  // before kVisible and one after it.
  edit.EnableWindow(FALSE);
  edit.ShowWindow(SW_HIDE);
  edit.EnableWindow(TRUE);
  edit.SetFocus();
  edit.SetCapture();
  // Focus and capture events carry the window that gains them, so a release is reported with a
  // null window.
  ReleaseCapture();
  edit.MoveWindow(1, 1, 5, 5);
  // The window still has the focus, so the loss of it is reported first and kDestroyed comes last.
  edit.DestroyWindow();
  EXPECT_THAT(recorder.events,
              ElementsAre(std::pair{WindowChange::kCreated, handle}, std::pair{WindowChange::kText, handle},
                          std::pair{WindowChange::kEnabled, handle}, std::pair{WindowChange::kVisible, handle},
                          std::pair{WindowChange::kEnabled, handle}, std::pair{WindowChange::kFocus, handle},
                          std::pair{WindowChange::kCapture, handle}, std::pair{WindowChange::kCapture, HWND(nullptr)},
                          std::pair{WindowChange::kGeometry, handle}, std::pair{WindowChange::kFocus, HWND(nullptr)},
                          std::pair{WindowChange::kDestroyed, handle}));
}

TEST(Window, DestroyingTheFocusedControlSendsItsKillFocusFirst) {
  NotificationSpy parent;
  CEdit edit;
  edit.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7);
  edit.SetFocus();
  // Drops what creating and focusing the control has logged, so the one entry left comes from the
  // destruction.
  parent.Clear();
  edit.DestroyWindow();
  EXPECT_THAT(parent.Log(), ElementsAre("7:EN_KILLFOCUS"));
  EXPECT_EQ(GetFocus(), nullptr);
}

// A wrapper with a message map: commands by id and code, reflection to the sender first.
constexpr int kAcceleratorCommand = 1029;
// Each handler leaves its own text in the list, so the order of the calls and the entry that
// matched can be read from it.
class Host : public CWnd {
 public:
  std::vector<std::string> calls;
  void OnFirstChange() { calls.push_back("first change"); }
  void OnCommandRange(UINT id) { calls.push_back("command " + std::to_string(id)); }
  void OnAccelerator() { calls.push_back("accelerator"); }
  DECLARE_MESSAGE_MAP()
};

// EN_CHANGE is mapped for control 7 alone, while the range entry takes EN_KILLFOCUS from 7 to 9
// and passes the id on.
BEGIN_MESSAGE_MAP(Host, CWnd)
  ON_EN_CHANGE(7, &Host::OnFirstChange)
  ON_COMMAND(kAcceleratorCommand, &Host::OnAccelerator)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 7, 9, &Host::OnCommandRange)
END_MESSAGE_MAP()

class ReflectingEdit : public CEdit {
 public:
  int changes = 0;
  // Runs in the control that sent the notification, not in its parent.
  void OnReflectedChange() { ++changes; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingEdit, CEdit)
  ON_CONTROL_REFLECT(EN_CHANGE, &ReflectingEdit::OnReflectedChange)
END_MESSAGE_MAP()

TEST(MessageMap, RoutesCommandsByIdAndCodeAndReflectsToTheSenderFirst) {
  // The result is not checked because a missing class would make CreateEx fail in the assertion
  // below.
  const BOOL registered = RegisterWindowClass("OrvaTestHost", &DefWindowProc);
  (void)registered;
  Host host;
  ASSERT_TRUE(host.CreateEx(0, "OrvaTestHost", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  CEdit first;
  ReflectingEdit second;
  first.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &host, 7);
  second.Create(WS_VISIBLE, CRect(0, 0, 10, 10), &host, 8);
  first.SetWindowText("x");
  // Sends EN_CHANGE from control 8, which the sender handles itself; it adds nothing to the host's
  // list.
  second.SetWindowText("y");
  first.SetFocus();
  // Moving the focus from 7 to 8 sends EN_KILLFOCUS for 7, which arrives through the range entry
  // as "command 7".
  second.SetFocus();
  // A high word of 1 and no control handle mark the command as coming from an accelerator.
  host.SendMessage(WM_COMMAND, MAKEWPARAM(kAcceleratorCommand, 1), 0);
  EXPECT_THAT(host.calls, ElementsAre("first change", "command 7", "accelerator"));
  EXPECT_EQ(second.changes, 1);
}

// Records the mouse messages it receives, with their points.
class MouseRecorder : public CWnd {
 public:
  std::vector<std::string> messages;

 protected:
  void OnMouseMove(UINT, CPoint point) { Record("move", point); }
  void OnLButtonUp(UINT, CPoint point) { Record("up", point); }
  // Takes the capture on the press, so later moves and the release come here even when they happen
  // over another window.
  void OnLButtonDown(UINT, CPoint point) {
    Record("down", point);
    SetCapture();
  }
  void OnCaptureChanged(CWnd* gaining) {
    // The log shows the id of the window that gains the capture, or 0 when it is simply released.
    messages.push_back("capture to " + std::to_string(gaining ? gaining->GetDlgCtrlID() : 0));
  }
  void Record(const char* what, CPoint point) {
    messages.push_back(std::string(what) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MouseRecorder, CWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

TEST(Window, CaptureChangeTellsTheWindowLosingIt) {
  NotificationSpy parent;
  MouseRecorder first, second;
  ASSERT_TRUE(first.Create("OrvaTestParent", "", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 7));
  ASSERT_TRUE(second.Create("OrvaTestParent", "", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 8));
  first.SetCapture();
  // SetCapture returns the window that held the capture before.
  EXPECT_EQ(second.SetCapture(), &first);
  EXPECT_EQ(GetCapture(), second.m_hWnd);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_THAT(first.messages, ElementsAre("capture to 8"));
  // The second window is told once, at the release; gaining the capture sends it nothing.
  EXPECT_THAT(second.messages, ElementsAre("capture to 0"));
}

TEST(Window, CaptureRoutesTheMouseToTheCapturingWindowInItsCoordinates) {
  NotificationSpy parent;
  MouseRecorder dragged, other;
  ASSERT_TRUE(dragged.Create("OrvaTestParent", "", WS_VISIBLE, CRect(10, 10, 60, 60), &parent, 1));
  ASSERT_TRUE(other.Create("OrvaTestParent", "", WS_VISIBLE, CRect(100, 10, 150, 60), &parent, 2));
  orva::UserInput user(parent);
  user.MouseDown(dragged, {5, 5});
  user.MouseMove(other, {1, 2});
  user.MouseUp(other, {1, 2});
  // The point (1, 2) in the other window is converted through the parent: x is 100 + 1 - 10 = 91
  // and y is 10 + 2 - 10 = 2.
  EXPECT_THAT(dragged.messages, ElementsAre("down 5,5", "move 91,2", "up 91,2"));
  EXPECT_TRUE(other.messages.empty());
  // The recorder does not let go on the button's release, so the capture is ended here, after the
  // comparison, where the extra "capture to 0" entry no longer matters.
  ReleaseCapture();
}

class CreatableWindow : public CWnd {
  DECLARE_DYNCREATE(CreatableWindow)
};
// Supplies the runtime class with its name and a creation function, which the lookup by name and
// CreateObject below depend on.
IMPLEMENT_DYNCREATE(CreatableWindow, CWnd)

TEST(RuntimeClass, DynamicCreationAndKindOf) {
  const CRuntimeClass* runtimeClass = CRuntimeClass::FromName("CreatableWindow");
  ASSERT_EQ(runtimeClass, RUNTIME_CLASS(CreatableWindow));
  // The created object belongs to the caller.
  std::unique_ptr<CObject> object(runtimeClass->CreateObject());
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CWnd)));
  // IsKindOf follows the chain of base classes, so it holds for CWnd's own base too, but not for
  // CEdit, which is a sibling.
  EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_FALSE(object->IsKindOf(RUNTIME_CLASS(CEdit)));
  EXPECT_EQ(RUNTIME_CLASS(CEdit)->CreateObject(), nullptr) << "CEdit is not dynamically creatable";
}

}  // namespace
