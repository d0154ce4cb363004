// Buttons through the user-input API: radio groups, plain and automatic check boxes, the focus
// move that comes before BN_CLICKED, and what code changes without notifying.
#include "platform/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Edit.h"
#include "platform/UserInput.h"
#include "platform/WindowObserver.h"
#include "tests/support/NotificationSpy.h"

namespace {

using orva::test::NotificationSpy;
using testing::ElementsAre;
using testing::IsEmpty;

class ButtonTest : public testing::Test {
 protected:
  CButton& Make(CButton& button, UINT id, DWORD style, const char* caption = "") {
    const int top = 20 * int(m_made++);
    EXPECT_TRUE(button.Create(caption, style | WS_VISIBLE | WS_TABSTOP, CRect(0, top, 80, top + 14), &m_spy, id));
    return button;
  }
  std::vector<int> Checks(std::initializer_list<CButton*> buttons) {
    std::vector<int> checks;
    for (CButton* button : buttons) checks.push_back(button->GetCheck());
    return checks;
  }

  NotificationSpy m_spy;
  orva::UserInput m_user{m_spy.m_hWnd};
  unsigned m_made = 0;
};

TEST_F(ButtonTest, AutomaticRadioChecksItselfAndClearsOnlyItsGroup) {
  CButton test, group, other, outside;
  Make(test, 1007, BS_AUTORADIOBUTTON | WS_GROUP);
  Make(group, 1006, BS_AUTORADIOBUTTON);
  Make(other, 1030, BS_AUTORADIOBUTTON | WS_GROUP);
  Make(outside, 1031, BS_AUTORADIOBUTTON);
  test.SetCheck(BST_CHECKED);
  other.SetCheck(BST_CHECKED);
  EXPECT_THAT(m_spy.Log(), IsEmpty()) << "BM_SETCHECK does not notify";
  m_user.Click(1006);
  EXPECT_EQ(Checks({&test, &group, &other, &outside}), (std::vector<int>{0, 1, 1, 0}));
  EXPECT_THAT(m_spy.Log(), ElementsAre("1006:BN_CLICKED"));
  m_spy.Clear();
  m_user.Click(1006);
  EXPECT_THAT(m_spy.Log(), ElementsAre("1006:BN_CLICKED")) << "a checked radio button still notifies";
  EXPECT_EQ(group.GetCheck(), BST_CHECKED);
}

TEST_F(ButtonTest, FirstChildStartsAGroupWithoutTheStyle) {
  CButton first, second;
  Make(first, 1, BS_AUTORADIOBUTTON);
  Make(second, 2, BS_AUTORADIOBUTTON);
  first.SetCheck(BST_CHECKED);
  m_user.Click(2);
  EXPECT_EQ(Checks({&first, &second}), (std::vector<int>{0, 1}));
}

TEST_F(ButtonTest, PlainCheckBoxLeavesItsStateToTheParent) {
  CButton plain, automatic;
  Make(plain, 1028, BS_CHECKBOX);
  Make(automatic, 1040, BS_AUTOCHECKBOX);
  m_user.Click(1028);
  m_user.Click(1040);
  EXPECT_EQ(plain.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(automatic.GetCheck(), BST_CHECKED);
  EXPECT_THAT(m_spy.Log(), ElementsAre("1028:BN_CLICKED", "1040:BN_CLICKED"));
  m_user.Click(1040);
  EXPECT_EQ(automatic.GetCheck(), BST_UNCHECKED);
}

TEST_F(ButtonTest, ClickMovesTheFocusFirstSoTheEditReportsBeforeTheClick) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_TABSTOP, CRect(0, 100, 80, 114), &m_spy, 1005));
  CButton ok;
  Make(ok, IDOK, BS_DEFPUSHBUTTON, "&OK");
  m_user.Type(1005, "100");
  m_spy.Clear();
  m_user.Click(IDOK);
  EXPECT_THAT(m_spy.Log(), ElementsAre("1005:EN_KILLFOCUS", "1:BN_CLICKED"));
  EXPECT_EQ(GetFocus(), ok.m_hWnd);
}

TEST_F(ButtonTest, DisabledOrHiddenButtonIgnoresClicks) {
  CButton disabled, hidden;
  Make(disabled, 1008, BS_PUSHBUTTON | WS_DISABLED);
  Make(hidden, 1009, BS_AUTOCHECKBOX);
  hidden.ShowWindow(SW_HIDE);
  m_user.Click(1008);
  m_user.Click(1009);
  EXPECT_THAT(m_spy.Log(), IsEmpty());
  EXPECT_EQ(hidden.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(ButtonTest, SpaceOnTheFocusedButtonClicksItAndGroupBoxesTakeNoClick) {
  CButton box, frame;
  Make(box, 1040, BS_AUTOCHECKBOX);
  Make(frame, 1041, BS_GROUPBOX);
  box.SetFocus();
  m_user.Key(VK_SPACE);
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);
  m_user.Click(1041);
  EXPECT_THAT(m_spy.Log(), ElementsAre("1040:BN_CLICKED"));
  EXPECT_EQ(GetFocus(), box.m_hWnd);
}

// A view that follows the check marks: the button's id and its new state, whoever changed it.
class CheckSeam : public orva::WindowObserver {
 public:
  CheckSeam() { orva::AddWindowObserver(*this); }
  ~CheckSeam() override { orva::RemoveWindowObserver(*this); }
  void OnWindowEvent(const orva::WindowEvent& event) override {
    if (event.change == orva::WindowChange::Checked)
      events.push_back(std::to_string(GetDlgCtrlID(event.window)) + "=" + std::to_string(int(event.item)));
  }
  std::vector<std::string> events;
};

TEST_F(ButtonTest, TheViewSeamIsToldOfEveryCheckChange) {
  CButton test, group, plain;
  Make(test, 1007, BS_AUTORADIOBUTTON | WS_GROUP);
  Make(group, 1006, BS_AUTORADIOBUTTON);
  Make(plain, 1028, BS_CHECKBOX | WS_GROUP);
  CheckSeam seam;
  test.SetCheck(BST_CHECKED);
  m_user.Click(1006);
  m_user.Click(1028);
  plain.SetCheck(BST_CHECKED);
  plain.SetCheck(BST_CHECKED);
  EXPECT_THAT(seam.events, ElementsAre("1007=1", "1006=1", "1007=0", "1028=1"))
      << "a click on a plain check box changes nothing; setting the same state again is no change";
}

}  // namespace
