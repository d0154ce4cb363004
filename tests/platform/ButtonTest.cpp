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
using orva::test::Notified;
using testing::ElementsAre;
using testing::IsEmpty;

// The ids of the controls the tests make.
constexpr int kTestRadio = 1007;
constexpr int kGroupRadio = 1006;
constexpr int kOtherRadio = 1030;
constexpr int kOutsideRadio = 1031;
constexpr int kPlainCheckBox = 1028;
constexpr int kAutoCheckBox = 1040;
constexpr int kGroupBox = 1041;
constexpr int kButtonTestEdit = 1005;
constexpr int kDisabledButton = 1008;
constexpr int kHiddenCheckBox = 1009;

// The spy is the parent window of all the controls and logs what they send, while m_user clicks
// and types by control id under that same window. m_spy has to stay declared before m_user, whose
// initializer reads its handle.
class ButtonTest : public testing::Test {
 protected:
  // Buttons are stacked 20 apart and 14 high, so they never overlap: the third one spans 40 to 54.
  // The order of the calls is also the order of the child windows, which decides the radio groups.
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

// WS_GROUP starts a new group at the button that has it, so creation order gives two groups here:
// test with group, and other with outside. Clicking group therefore clears test but leaves other
// checked, which reads as 0, 1, 1, 0.
TEST_F(ButtonTest, AutomaticRadioChecksItselfAndClearsOnlyItsGroup) {
  CButton test, group, other, outside;
  Make(test, kTestRadio, BS_AUTORADIOBUTTON | WS_GROUP);
  Make(group, kGroupRadio, BS_AUTORADIOBUTTON);
  Make(other, kOtherRadio, BS_AUTORADIOBUTTON | WS_GROUP);
  Make(outside, kOutsideRadio, BS_AUTORADIOBUTTON);
  test.SetCheck(BST_CHECKED);
  other.SetCheck(BST_CHECKED);
  EXPECT_THAT(m_spy.Log(), IsEmpty()) << "BM_SETCHECK does not notify";
  m_user.Click(kGroupRadio);
  EXPECT_EQ(Checks({&test, &group, &other, &outside}), (std::vector<int>{0, 1, 1, 0}));
  EXPECT_THAT(m_spy.Log(), ElementsAre(Notified(kGroupRadio, "BN_CLICKED")));
  m_spy.Clear();
  m_user.Click(kGroupRadio);
  EXPECT_THAT(m_spy.Log(), ElementsAre(Notified(kGroupRadio, "BN_CLICKED"))) << "a checked radio button still notifies";
  EXPECT_EQ(group.GetCheck(), BST_CHECKED);
}

// Neither button has WS_GROUP, so the group can only begin at the first child of the parent. The
// click on the second button still has to clear the first.
TEST_F(ButtonTest, FirstChildStartsAGroupWithoutTheStyle) {
  CButton first, second;
  Make(first, 1, BS_AUTORADIOBUTTON);
  Make(second, 2, BS_AUTORADIOBUTTON);
  first.SetCheck(BST_CHECKED);
  m_user.Click(2);
  EXPECT_EQ(Checks({&first, &second}), (std::vector<int>{0, 1}));
}

// BS_CHECKBOX only sends BN_CLICKED and expects the parent to set the mark. The spy just logs, so
// the plain box stays unchecked, while the automatic one toggles with each click.
TEST_F(ButtonTest, PlainCheckBoxLeavesItsStateToTheParent) {
  CButton plain, automatic;
  Make(plain, kPlainCheckBox, BS_CHECKBOX);
  Make(automatic, kAutoCheckBox, BS_AUTOCHECKBOX);
  m_user.Click(kPlainCheckBox);
  m_user.Click(kAutoCheckBox);
  EXPECT_EQ(plain.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(automatic.GetCheck(), BST_CHECKED);
  EXPECT_THAT(m_spy.Log(), ElementsAre(Notified(kPlainCheckBox, "BN_CLICKED"), Notified(kAutoCheckBox, "BN_CLICKED")));
  m_user.Click(kAutoCheckBox);
  EXPECT_EQ(automatic.GetCheck(), BST_UNCHECKED);
}

TEST_F(ButtonTest, ClickMovesTheFocusFirstSoTheEditReportsBeforeTheClick) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_TABSTOP, CRect(0, 100, 80, 114), &m_spy, kButtonTestEdit));
  CButton ok;
  Make(ok, IDOK, BS_DEFPUSHBUTTON, "&OK");
  m_user.Type(kButtonTestEdit, "100");
  // Typing has put the focus in the edit and logged messages of its own; clearing them leaves only
  // what the click on OK causes. A dialog that reads its field on EN_KILLFOCUS relies on that
  // message coming before BN_CLICKED.
  m_spy.Clear();
  m_user.Click(IDOK);
  EXPECT_THAT(m_spy.Log(), ElementsAre(Notified(kButtonTestEdit, "EN_KILLFOCUS"), Notified(IDOK, "BN_CLICKED")));
  EXPECT_EQ(GetFocus(), ok.m_hWnd);
}

TEST_F(ButtonTest, DisabledOrHiddenButtonIgnoresClicks) {
  CButton disabled, hidden;
  Make(disabled, kDisabledButton, BS_PUSHBUTTON | WS_DISABLED);
  Make(hidden, kHiddenCheckBox, BS_AUTOCHECKBOX);
  // Make adds WS_VISIBLE to every button, so hiding has to happen after creation.
  hidden.ShowWindow(SW_HIDE);
  m_user.Click(kDisabledButton);
  m_user.Click(kHiddenCheckBox);
  EXPECT_THAT(m_spy.Log(), IsEmpty());
  EXPECT_EQ(hidden.GetCheck(), BST_UNCHECKED);
  // No control had the focus before, so null shows that neither click moved it.
  EXPECT_EQ(GetFocus(), nullptr);
}

// The key goes to whichever window has the focus, hence the SetFocus first. The single log entry
// comes from the space bar; the click on the group box adds none and leaves the focus on the check
// box.
TEST_F(ButtonTest, SpaceOnTheFocusedButtonClicksItAndGroupBoxesTakeNoClick) {
  CButton box, frame;
  Make(box, kAutoCheckBox, BS_AUTOCHECKBOX);
  Make(frame, kGroupBox, BS_GROUPBOX);
  box.SetFocus();
  m_user.Key(VK_SPACE);
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);
  m_user.Click(kGroupBox);
  EXPECT_THAT(m_spy.Log(), ElementsAre(Notified(kAutoCheckBox, "BN_CLICKED")));
  EXPECT_EQ(GetFocus(), box.m_hWnd);
}

// A view that follows the check marks: the button's id and its new state, whoever changed it.
class CheckSeam : public orva::WindowObserver {
 public:
  // Registration lasts exactly as long as the object, so no observer stays registered after its
  // destruction. In the test the seam is declared after the buttons and is therefore destroyed
  // before them.
  CheckSeam() { orva::AddWindowObserver(*this); }
  ~CheckSeam() override { orva::RemoveWindowObserver(*this); }
  void OnWindowEvent(const orva::WindowEvent& event) override {
    // Other kinds of window change are skipped; for this one, item carries the new check state.
    if (event.change == orva::WindowChange::kChecked)
      events.push_back(Entry(GetDlgCtrlID(event.window), int(event.item)));
  }
  static std::string Entry(int id, int check) { return std::to_string(id) + "=" + std::to_string(check); }
  std::vector<std::string> events;
};

// The order of events is part of the check: the clicked radio button reports 1006=1 before its
// neighbour reports 1007=0. WS_GROUP on the plain box ends the radio group in front of it. Its two
// SetCheck calls give one event, because the second finds the state already set.
TEST_F(ButtonTest, TheViewSeamIsToldOfEveryCheckChange) {
  CButton test, group, plain;
  Make(test, kTestRadio, BS_AUTORADIOBUTTON | WS_GROUP);
  Make(group, kGroupRadio, BS_AUTORADIOBUTTON);
  Make(plain, kPlainCheckBox, BS_CHECKBOX | WS_GROUP);
  CheckSeam seam;
  test.SetCheck(BST_CHECKED);
  m_user.Click(kGroupRadio);
  m_user.Click(kPlainCheckBox);
  plain.SetCheck(BST_CHECKED);
  plain.SetCheck(BST_CHECKED);
  EXPECT_THAT(seam.events,
              ElementsAre(CheckSeam::Entry(kTestRadio, BST_CHECKED), CheckSeam::Entry(kGroupRadio, BST_CHECKED),
                          CheckSeam::Entry(kTestRadio, BST_UNCHECKED), CheckSeam::Entry(kPlainCheckBox, BST_CHECKED)))
      << "a click on a plain check box changes nothing; setting the same state again is no change";
}

}  // namespace
