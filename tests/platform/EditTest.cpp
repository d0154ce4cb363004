// Edit boxes through their wrapper and the user-input API: limits, styles that refuse typing,
// change and focus notifications.
#include "platform/Edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/UserInput.h"
#include "tests/support/NotificationSpy.h"

namespace {

using orva::test::NotificationSpy;
using orva::test::Notified;
using orva::test::WindowText;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The edit boxes the tests make: a plain one, a number box, and another to take the focus.
constexpr int kEditTestEdit = 1005;
constexpr int kNumberEdit = 1020;
constexpr int kOtherEdit = 1027;

// The spy window is the parent of both boxes and logs what they notify. m_spy must stay declared
// before m_user, whose initialiser reads the spy's window handle. Destruction runs in reverse
// order, so the boxes go before their parent.
class EditTest : public testing::Test {
 protected:
  // The last digit of the id picks the position: 1005 spans y 50 to 58 and 1027 spans 70 to 78, so
  // the two boxes used together do not overlap. Ids ending in the same digit would. A failed
  // Create is reported but does not end the test.
  CEdit& Make(CEdit& edit, UINT id, DWORD style = 0) {
    EXPECT_TRUE(edit.Create(style | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(0, 10 * int(id % 10), 80, 10 * int(id % 10) + 8), &m_spy, id));
    return edit;
  }

  NotificationSpy m_spy;
  CEdit m_edit;
  CEdit m_other;
  orva::UserInput m_user{m_spy.m_hWnd};
};

TEST_F(EditTest, DefaultLimitIsWin32sAndZeroMeansLargest) {
  Make(m_edit, kEditTestEdit);
  EXPECT_EQ(m_edit.GetLimitText(), 32767u);
  m_edit.LimitText(10);
  EXPECT_EQ(m_edit.GetLimitText(), 10u);
  m_edit.LimitText(0);
  EXPECT_EQ(m_edit.GetLimitText(), 0x7FFFFFFEu);
  m_edit.SetLimitText(32767);
  EXPECT_EQ(m_edit.GetLimitText(), 32767u);
}

TEST_F(EditTest, LimitStopsTypingButNotCode) {
  Make(m_edit, kEditTestEdit);
  // One character short of the default limit of 32767, so the "a" still fits and the "b" is
  // refused.
  m_edit.SetWindowText(std::string(32766, 'x').c_str());
  m_edit.SetFocus();
  m_user.TypeKeys("ab");
  EXPECT_EQ(WindowText(m_edit).GetLength(), 32767);
  // Setting the text leaves the caret at the start, which is why the "a" lands before the x's.
  EXPECT_EQ(WindowText(m_edit).Left(2), "ax");
  m_edit.LimitText(2);
  m_edit.SetWindowText("longer than two");
  EXPECT_EQ(WindowText(m_edit), "longer than two");
  // Type replaces what the box holds, unlike TypeKeys, which inserts at the caret. The old text
  // goes and the first two of the five digits fit.
  m_user.Type(kEditTestEdit, "12345");
  EXPECT_EQ(WindowText(m_edit), "12");
  EXPECT_THAT(m_spy.LogOf(kEditTestEdit), testing::Contains(Notified(kEditTestEdit, "EN_MAXTEXT")));
}

// One row pairs the keystrokes sent with the text the box should then hold. PrintTo makes a
// failure show the row's name instead of its raw bytes.
struct RefusalCase {
  const char* name;
  DWORD style;
  const char* typed;
  const char* shown;
  friend void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }
};

class TypingStyles : public EditTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(TypingStyles, StyleFiltersWhatTheUserTypes) {
  Make(m_edit, kNumberEdit, GetParam().style);
  m_user.Type(kNumberEdit, GetParam().typed);
  EXPECT_EQ(WindowText(m_edit), GetParam().shown);
  EXPECT_EQ(GetFocus(), m_edit.m_hWnd) << "the box takes the focus in every style";
}

// ES_NUMBER drops the letter, hyphen and space of "1a-2 3" one by one and keeps "123". In the last
// row \b acts as a key that removes the "c" before "d" arrives. The names become part of the test
// names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Edit, TypingStyles,
    testing::Values(RefusalCase{"Plain", 0, "a1-b", "a1-b"}, RefusalCase{"DigitsOnly", ES_NUMBER, "1a-2 3", "123"},
                    RefusalCase{"ReadOnly", ES_READONLY, "abc", ""}, RefusalCase{"Uppercase", ES_UPPERCASE, "\xE9t\xE9", "\xC9T\xC9"},
                    RefusalCase{"BackspaceDeletes", 0, "abc\bd", "abd"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(EditTest, DigitsOnlyDoesNotCheckTextSetByCode) {
  Make(m_edit, kNumberEdit, ES_NUMBER);
  m_edit.SetWindowText("-12x");
  EXPECT_EQ(WindowText(m_edit), "-12x");
}

TEST_F(EditTest, SetWindowTextNotifiesChangeAsTypingDoes) {
  Make(m_edit, kEditTestEdit);
  m_edit.SetWindowText("abc");
  // The match covers the whole log, so creating the box must not have notified anything.
  EXPECT_THAT(m_spy.Log(), ElementsAreArray(Notified(kEditTestEdit, {"EN_UPDATE", "EN_CHANGE"})));
  m_spy.Clear();
  m_edit.SetFocus();
  m_user.TypeKeys("d");
  EXPECT_THAT(m_spy.Log(), ElementsAreArray(Notified(kEditTestEdit, {"EN_SETFOCUS", "EN_UPDATE", "EN_CHANGE"})));
  EXPECT_EQ(WindowText(m_edit), "dabc");
  EXPECT_TRUE(m_edit.GetModify());
}

TEST_F(EditTest, ClickingAnotherBoxKillsTheFocusOfTheFirstBeforeAnythingElse) {
  Make(m_edit, kEditTestEdit);
  Make(m_other, kOtherEdit);
  m_user.Type(kEditTestEdit, "1");
  // Drops the notifications of the first box's typing, so the log starts with the change of focus.
  m_spy.Clear();
  m_user.Type(kOtherEdit, "2");
  EXPECT_THAT(m_spy.Log(), ElementsAre(Notified(kEditTestEdit, "EN_KILLFOCUS"), Notified(kOtherEdit, "EN_SETFOCUS"),
                                       Notified(kOtherEdit, "EN_UPDATE"), Notified(kOtherEdit, "EN_CHANGE")));
}

TEST_F(EditTest, DisablingTheFocusedBoxLeavesTheFocusNowhere) {
  Make(m_edit, kEditTestEdit);
  m_edit.SetFocus();
  m_spy.Clear();
  m_edit.EnableWindow(FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_THAT(m_spy.Log(), ElementsAre(Notified(kEditTestEdit, "EN_KILLFOCUS")));
}

TEST_F(EditTest, DisabledOrHiddenBoxTakesNoInput) {
  Make(m_edit, kEditTestEdit);
  Make(m_other, kOtherEdit);
  m_edit.EnableWindow(FALSE);
  m_other.ShowWindow(SW_HIDE);
  m_user.Type(kEditTestEdit, "x");
  m_user.Type(kOtherEdit, "y");
  EXPECT_EQ(WindowText(m_edit), "");
  EXPECT_EQ(WindowText(m_other), "");
  // Nothing was cleared before this, so disabling and hiding unfocused boxes must be silent too,
  // and the refused input must not move the focus.
  EXPECT_THAT(m_spy.Log(), IsEmpty());
}

}  // namespace
