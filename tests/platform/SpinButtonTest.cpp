// The up-down control with a digits-only buddy: range, steps by the user and by the arrow keys,
// the buddy's text, the scroll message to the parent, and refusal through UDN_DELTAPOS.
#include "platform/SpinButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Edit.h"
#include "platform/UserInput.h"
#include "tests/support/NotificationSpy.h"

namespace {

using orva::test::NotificationSpy;
using orva::test::Notified;
using orva::test::WindowText;
using testing::ElementsAre;
using testing::IsEmpty;

// The index box and its up-down control.
constexpr int kIndexEdit = 1020;
constexpr int kSpin = 1022;

class RefusingSpy : public NotificationSpy {
 public:
  bool refuse = false;

 protected:
  // The base class sees the message first, so a refused step is still logged. A nonzero answer to
  // UDN_DELTAPOS cancels the step.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = NotificationSpy::WindowProc(message, wParam, lParam);
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) return refuse;
    return result;
  }
};

class SpinButtonTest : public testing::Test {
 protected:
  // The edit must be created first, because UDS_AUTOBUDDY picks the control just before the spin
  // button. Clearing the spy drops whatever creation reported.
  void SetUp() override {
    ASSERT_TRUE(m_index.Create(WS_VISIBLE | WS_TABSTOP | ES_NUMBER, CRect(222, 257, 262, 278), &m_spy, kIndexEdit));
    ASSERT_TRUE(
        m_spin.Create(WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                      CRect(256, 257, 265, 278), &m_spy, kSpin));
    m_spy.Clear();
  }

  RefusingSpy m_spy;
  CEdit m_index;
  CSpinButtonCtrl m_spin;
  // Members initialise in declaration order, so this must stay below m_spy, whose window handle it
  // takes.
  orva::UserInput m_user{m_spy.m_hWnd};
};

TEST_F(SpinButtonTest, PrecedingControlIsTheBuddyAndTheControlSitsAtItsRightEdge) {
  EXPECT_EQ(m_spin.GetBuddy(), &m_index);
  CRect index, spin;
  m_index.GetWindowRect(&index);
  m_spin.GetWindowRect(&spin);
  EXPECT_EQ(index.right, spin.left);
  // The edit was created with its right edge at 262 and gives up room there, so the pair ends at
  // 262 and not at the 265 asked for the spin button.
  EXPECT_EQ(spin.right, 262);
  EXPECT_EQ(index.Height(), spin.Height());
}

TEST_F(SpinButtonTest, SetRangeByCodeChangesNothingElse) {
  m_index.SetWindowText("7");
  m_spy.Clear();
  m_spin.SetRange(0, 4);
  // Starting at -1 proves that GetRange wrote the 0.
  int lower = -1, upper = -1;
  m_spin.GetRange(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 4);
  EXPECT_EQ(WindowText(m_index), "7");
  EXPECT_THAT(m_spy.Log(), IsEmpty());
}

TEST_F(SpinButtonTest, UserStepsWriteTheBuddyAndScrollTheParentWithinTheRange) {
  m_spin.SetRange(0, 2);
  m_index.SetWindowText("1");
  m_spy.Clear();
  m_user.Step(kSpin, orva::StepArrow::kUp);
  EXPECT_EQ(WindowText(m_index), "2");
  m_user.Step(kSpin, orva::StepArrow::kUp);
  EXPECT_EQ(WindowText(m_index), "2");
  const std::string deltaPos = Notified(kSpin, std::to_string(UDN_DELTAPOS));
  // The first step goes from 1 to 2 and sends the query, code 4 (SB_THUMBPOSITION) with the new
  // position, then code 8 (SB_ENDSCROLL). The second stays at 2, so code 4 is missing.
  EXPECT_THAT(m_spy.LogOf(kSpin),
              ElementsAre(deltaPos, Notified(kSpin, "WM_VSCROLL 4,2"), Notified(kSpin, "WM_VSCROLL 8,2"), deltaPos,
                          Notified(kSpin, "WM_VSCROLL 8,2")))
      << "a step at the end of the range moves nothing and reports no new position";
  EXPECT_EQ(GetFocus(), m_index.m_hWnd) << "the buddy takes the focus";
  // The keys go to the focused edit and reach the spin button through UDS_ARROWKEYS. From 2 they
  // give 1, then 0, and the third stays at the lower limit.
  m_user.Key(VK_DOWN);
  m_user.Key(VK_DOWN);
  m_user.Key(VK_DOWN);
  EXPECT_EQ(WindowText(m_index), "0");
  EXPECT_EQ(m_spin.GetPos(), 0);
}

TEST_F(SpinButtonTest, RefusedDeltaLeavesThePosition) {
  m_spin.SetRange(0, 9);
  m_spin.SetPos(3);
  EXPECT_EQ(WindowText(m_index), "3");
  m_spy.refuse = true;
  m_user.Step(kSpin, orva::StepArrow::kUp);
  EXPECT_EQ(WindowText(m_index), "3");
  EXPECT_EQ(m_spin.GetPos(), 3);
}

TEST_F(SpinButtonTest, PositionIsReadFromTheBuddysText) {
  m_spin.SetRange(0, 9);
  m_index.SetWindowText("5");
  EXPECT_EQ(m_spin.GetPos(), 5);
  m_index.SetWindowText("x");
  // GetPos packs the position into the low word and an error flag into the high word.
  EXPECT_NE(HIWORD(DWORD(m_spin.GetPos())), 0) << "text that is no position is an error";
  m_index.SetWindowText("12");
  BOOL error = FALSE;
  // GetPos32 needs the full width for the position, so it reports the error separately: 12 is a
  // number but lies above the limit of 9.
  m_spin.GetPos32(&error);
  EXPECT_TRUE(error) << "outside the range";
}

}  // namespace
