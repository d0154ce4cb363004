// Combo boxes through their wrapper and the user-input API: sorted insertion, searching,
// selection, and which calls notify the parent.
#include "platform/ComboBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ComboBoxEx.h"
#include "platform/UserInput.h"
#include "platform/WindowObserver.h"
#include "tests/support/NotificationSpy.h"

namespace {

using orva::test::NotificationSpy;
using orva::test::Notified;
using orva::test::WindowText;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Create hands this id to the control, and the expectations name it again through Notified, so a
// log line from another control would not match.
constexpr UINT kComboId = 1002;
constexpr UINT kExtendedComboId = 1001;

// Creation is left to each test because the rules depend on the style. A test calls Create first,
// before it uses m_combo or sends input to kComboId.
class ComboBoxTest : public testing::Test {
 protected:
  // The rectangle is 100 wide and 190 high, and the height includes the dropped list; the closed
  // box is only 21 high. An ASSERT in a helper returns from the helper alone, so a test goes on
  // after a failed creation.
  void Create(DWORD style) {
    ASSERT_TRUE(m_combo.Create(style | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 110, 200), &m_spy, kComboId));
  }
  // Reads the list back through the public calls, in index order, so a test compares what a caller
  // would see.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < m_combo.GetCount(); ++i) {
      CString text;
      m_combo.GetLBText(i, text);
      lines.push_back(text.str());
    }
    return lines;
  }

  // The order of these members matters. m_user takes the spy's window handle in its initializer,
  // so the spy must be constructed first, and the box is destroyed before the parent that receives
  // its notifications.
  NotificationSpy m_spy;
  CComboBox m_combo;
  orva::UserInput m_user{m_spy.m_hWnd};
};

// One list filled line by line. `positions` holds what each AddString returned at that moment, not
// where the line ends up: a later line that sorts earlier pushes it down.
struct SortedCase {
  const char* name;
  std::vector<const char*> added;
  std::vector<int> positions;
  std::vector<std::string> order;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
  // instead of its raw bytes.
  friend void PrintTo(const SortedCase& row, std::ostream* out) { *out << row.name; }
};

class SortedInsertion : public ComboBoxTest, public testing::WithParamInterface<SortedCase> {};

// In CaseIgnored, "beta" lands at 0, "Alpha" goes before it at 0, "gamma" goes last at 2, and
// "ALPHA" equals "Alpha" and so goes right after it, at 1. Checking both the returned index and
// the final order catches a box that inserts correctly but reports the wrong place.
TEST_P(SortedInsertion, LinesTakeTheirPlaceWithoutRegardToCase) {
  Create(CBS_DROPDOWNLIST | CBS_SORT);
  std::vector<int> positions;
  for (const char* line : GetParam().added) positions.push_back(m_combo.AddString(line));
  EXPECT_EQ(positions, GetParam().positions);
  EXPECT_EQ(Lines(), GetParam().order);
}

// In the accent row "Égal à" goes to 0 because g comes before s once the accent is set aside, and
// "Est après" then takes 1 because p comes before v. In the punctuation row "_x" goes between
// "<Aucun>" and "10" at 1, and "2" follows "10" at 3, since digits are compared as characters and
// not as numbers.
INSTANTIATE_TEST_SUITE_P(
    ComboBox, SortedInsertion,
    testing::Values(
        SortedCase{"CaseIgnored", {"beta", "Alpha", "gamma", "ALPHA"}, {0, 0, 2, 1}, {"Alpha", "ALPHA", "beta", "gamma"}},
        SortedCase{"EqualLineGoesAfterTheOnesThere", {"est", "Est", "EST"}, {0, 1, 2}, {"est", "Est", "EST"}},
        SortedCase{"AccentSortsWithItsLetter", {"Est avant", "Exact", "\xC9gal \xE0", "Est apr\xE8s"}, {0, 1, 0, 1},
                   {"\xC9gal \xE0", "Est apr\xE8s", "Est avant", "Exact"}},
        SortedCase{"AccentDecidesOnlyBetweenEqualLetters", {"\xE9t\xE9", "ete", "etf"}, {0, 0, 2}, {"ete", "\xE9t\xE9", "etf"}},
        SortedCase{"PunctuationBeforeDigitsBeforeLetters", {"b", "10", "<Aucun>", "_x", "2"}, {0, 0, 0, 1, 3},
                   {"<Aucun>", "_x", "10", "2", "b"}},
        SortedCase{"PrefixBeforeLongerLine", {"Montant total", "Montant"}, {0, 0}, {"Montant", "Montant total"}}),
    [](const testing::TestParamInfo<SortedCase>& info) { return info.param.name; });

// Index 1 puts "z" between "b" and "a", and -1 appends, here at 3. Index 9 lies past the end of
// four lines, so the call returns CB_ERR and adds nothing, as the final list shows.
TEST_F(ComboBoxTest, UnsortedAppendsAndInsertStringKeepsItsPlace) {
  Create(CBS_DROPDOWNLIST);
  EXPECT_EQ(m_combo.AddString("b"), 0);
  EXPECT_EQ(m_combo.AddString("a"), 1);
  EXPECT_EQ(m_combo.InsertString(1, "z"), 1);
  EXPECT_EQ(m_combo.InsertString(-1, "end"), 3);
  EXPECT_EQ(m_combo.InsertString(9, "beyond"), CB_ERR);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"b", "z", "a", "end"}));
}

// Only AddString looks for the sorted place. InsertString obeys its index even when that leaves
// the list out of order, as "z" before "a" does here.
TEST_F(ComboBoxTest, InsertStringIgnoresTheSortStyle) {
  Create(CBS_DROPDOWNLIST | CBS_SORT);
  m_combo.AddString("a");
  m_combo.AddString("c");
  EXPECT_EQ(m_combo.InsertString(0, "z"), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"z", "a", "c"}));
}

// The selection belongs to a line and not to an index. "b" is selected at 1, moves to 2 when
// "first" goes in above it, and returns to 1 when that line is deleted. Deleting "b" itself leaves
// no selection instead of passing it to a neighbour. DeleteString returns the number of lines
// left: 3, then 2.
TEST_F(ComboBoxTest, SelectionIsNegativeUntilSetAndFollowsInsertionsAndDeletions) {
  Create(CBS_DROPDOWNLIST);
  EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
  for (const char* line : {"a", "b", "c"}) m_combo.AddString(line);
  EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(m_combo.SetCurSel(1), 1);
  EXPECT_EQ(WindowText(m_combo), "b");
  m_combo.InsertString(0, "first");
  EXPECT_EQ(m_combo.GetCurSel(), 2);
  EXPECT_EQ(m_combo.DeleteString(0), 3);
  EXPECT_EQ(m_combo.GetCurSel(), 1);
  EXPECT_EQ(m_combo.DeleteString(1), 2);
  EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
  // Two lines are left, so both indexes are out of range; neither call may change the empty
  // selection.
  EXPECT_EQ(m_combo.DeleteString(7), CB_ERR);
  EXPECT_EQ(m_combo.SetCurSel(5), CB_ERR);
  EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
}

// "b" gets 20 while it stands at 0; adding "a" then moves it to 1. Its data must move with it, or
// the value 20 would be read for the wrong line.
TEST_F(ComboBoxTest, ItemDataBelongsToItsLine) {
  Create(CBS_DROPDOWNLIST | CBS_SORT);
  const int b = m_combo.AddString("b");
  m_combo.SetItemData(b, 20);
  const int a = m_combo.AddString("a");
  m_combo.SetItemData(a, 10);
  EXPECT_EQ(m_combo.GetItemData(0), 10u);
  EXPECT_EQ(m_combo.GetItemData(1), 20u);
  EXPECT_EQ(m_combo.SetItemData(2, 1), CB_ERR);
  // GetItemData returns an unsigned value, so the result is cast back to a signed one before it is
  // compared with the negative CB_ERR.
  EXPECT_EQ(LRESULT(m_combo.GetItemData(2)), CB_ERR);
}

// `startAfter` is the index just before the first line looked at, so -1 starts at the top of the
// list.
struct SearchCase {
  const char* name;
  int startAfter;
  const char* text;
  int found;
  friend void PrintTo(const SearchCase& row, std::ostream* out) { *out << row.name; }
};

class SelectString : public ComboBoxTest, public testing::WithParamInterface<SearchCase> {};

// A search looks at each line once, starting after the given one and ending with it. A match
// becomes the selection.
TEST_P(SelectString, SearchesPrefixesFromTheLineAfterStartAndWraps) {
  Create(CBS_DROPDOWNLIST);
  for (const char* line : {"Date", "Est \xE9gal \xE0", "Est avant", "Montant", "date de cr\xE9" "ation"})
    m_combo.AddString(line);
  m_combo.SetCurSel(3);
  EXPECT_EQ(m_combo.SelectString(GetParam().startAfter, GetParam().text), GetParam().found);
  EXPECT_EQ(m_combo.GetCurSel(), GetParam().found == CB_ERR ? 3 : GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    ComboBox, SelectString,
    testing::Values(SearchCase{"FromTheFirst", -1, "est", 1}, SearchCase{"CaseIgnored", -1, "EST AV", 2},
                    SearchCase{"StartLineItselfComesLast", 0, "date", 4}, SearchCase{"Wraps", 4, "DATE", 0},
                    SearchCase{"AccentedCaseFolded", -1, "EST \xC9", 1}, SearchCase{"WholeLine", -1, "Montant", 3},
                    SearchCase{"NotFoundKeepsSelection", -1, "Zebra", CB_ERR},
                    SearchCase{"LongerThanEveryLine", -1, "Montants", CB_ERR}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

TEST_F(ComboBoxTest, FindStringExactComparesWholeLinesWithoutRegardToCase) {
  Create(CBS_DROPDOWNLIST);
  for (const char* line : {"Montant total", "montant", "Montant"}) m_combo.AddString(line);
  EXPECT_EQ(m_combo.FindStringExact(-1, "MONTANT"), 1);
  EXPECT_EQ(m_combo.FindStringExact(1, "MONTANT"), 2);
  EXPECT_EQ(m_combo.FindStringExact(-1, "Mont"), CB_ERR);
  EXPECT_EQ(m_combo.FindString(-1, "Mont"), 0);
}

// The text "typed" matches no line, so clearing the selection alone would leave it in the edit
// part. ResetContent has to empty that text as well.
TEST_F(ComboBoxTest, ResetContentEmptiesLinesSelectionAndEditText) {
  Create(CBS_DROPDOWN);
  m_combo.AddString("a");
  m_combo.SetCurSel(0);
  m_combo.SetWindowText("typed");
  EXPECT_EQ(WindowText(m_combo), "typed");
  m_combo.ResetContent();
  EXPECT_EQ(m_combo.GetCount(), 0);
  EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(WindowText(m_combo), "");
}

// Without an edit part, setting the text means selecting the line that has it. A text that no line
// has leaves the selection at 1, and removing the selection empties the text.
TEST_F(ComboBoxTest, DropDownListTextIsTheSelectedLine) {
  Create(CBS_DROPDOWNLIST);
  m_combo.AddString("one");
  m_combo.AddString("two");
  m_combo.SetWindowText("two");
  EXPECT_EQ(m_combo.GetCurSel(), 1);
  m_combo.SetWindowText("none such");
  EXPECT_EQ(m_combo.GetCurSel(), 1);
  m_combo.SetCurSel(-1);
  EXPECT_EQ(WindowText(m_combo), "");
}

// A parent can fill and change a box without hearing its own changes come back as if the user had
// made them. Both the edit part and the sort style are on, so changes to text, lines and selection
// are all covered.
TEST_F(ComboBoxTest, ChangesByCodeDoNotNotify) {
  Create(CBS_DROPDOWN | CBS_SORT);
  m_combo.AddString("b");
  m_combo.InsertString(0, "a");
  m_combo.SetItemData(0, 5);
  m_combo.SetCurSel(1);
  m_combo.SelectString(-1, "a");
  m_combo.SetWindowText("text");
  m_combo.DeleteString(1);
  m_combo.ResetContent();
  EXPECT_THAT(m_spy.Log(), IsEmpty());
}

// The lines sort to a, b, c, so "b" is index 1. The box reports the new selection while the list
// is still open, and only then the accepted choice and the closing.
TEST_F(ComboBoxTest, UserChoiceNotifiesSelectionChangeAfterFocus) {
  Create(CBS_DROPDOWNLIST | CBS_SORT);
  for (const char* line : {"b", "a", "c"}) m_combo.AddString(line);
  m_user.ChooseLine(kComboId, "b");
  EXPECT_EQ(m_combo.GetCurSel(), 1);
  EXPECT_EQ(WindowText(m_combo), "b");
  EXPECT_THAT(m_spy.Log(), ElementsAreArray(Notified(kComboId, {"CBN_SETFOCUS", "CBN_DROPDOWN", "CBN_SELCHANGE",
                                                                "CBN_SELENDOK", "CBN_CLOSEUP"})));
  // Clearing the log limits the next check to the second choice. CBN_SETFOCUS is missing there
  // because the box already has the focus.
  m_spy.Clear();
  m_user.ChooseLine(kComboId, 1);
  EXPECT_THAT(m_spy.Log(), ElementsAreArray(Notified(kComboId, {"CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP"})))
      << "choosing the line already selected changes nothing";
}

// Typing may bring several edit notifications, so the log is only required to contain the listed
// ones, in no fixed order.
TEST_F(ComboBoxTest, EditableBoxTakesTheChosenLineAsItsText) {
  Create(CBS_DROPDOWN);
  for (const char* line : {"Lundi", "Mardi"}) m_combo.AddString(line);
  m_user.Type(kComboId, "Jeudi");
  EXPECT_FALSE(m_combo.GetDroppedState()) << "a click in the edit part does not open the list";
  m_user.ChooseLine(kComboId, "Mardi");
  EXPECT_EQ(WindowText(m_combo), "Mardi");
  EXPECT_THAT(m_spy.Log(),
              testing::IsSupersetOf(Notified(kComboId, {"CBN_EDITCHANGE", "CBN_DROPDOWN", "CBN_SELCHANGE"})));
}

// The parts are in the box's own coordinates and meet without a gap: the item starts at (0, 0) and
// ends where the button begins, and the button ends at (100, 21), although the box was created 190
// high.
TEST_F(ComboBoxTest, TheClosedBoxIsOneLineHighWithItsArrowAtTheRightEnd) {
  Create(CBS_DROPDOWN);
  COMBOBOXINFO parts;
  ASSERT_TRUE(m_combo.GetComboBoxInfo(&parts));
  const CRect item(parts.rcItem), button(parts.rcButton);
  EXPECT_EQ(item.TopLeft(), CPoint(0, 0));
  EXPECT_EQ(button.BottomRight(), CPoint(100, 21)) << "the window's rectangle holds the dropped list too";
  EXPECT_EQ(item.right, button.left);
  EXPECT_EQ(item.bottom, button.bottom);
  EXPECT_GT(item.Width(), button.Width());
  EXPECT_EQ(parts.stateButton, 0u);
  m_combo.ShowDropDown();
  ASSERT_TRUE(m_combo.GetComboBoxInfo(&parts));
  EXPECT_EQ(parts.stateButton, STATE_SYSTEM_PRESSED);
  // A structure whose size field is 0 must be refused, even though the same box has just answered.
  parts.cbSize = 0;
  EXPECT_FALSE(m_combo.GetComboBoxInfo(&parts));
  COMBOBOXINFO other;
  EXPECT_FALSE(GetComboBoxInfo(m_spy.m_hWnd, &other)) << "not a combo box";
}

// Points of and beside a rectangle, in its coordinates.
POINT FirstPixel(const RECT& rect) { return {rect.left, rect.top}; }
// The right and bottom edges of a RECT lie outside it. For a button that ends at (100, 21) the
// last pixel inside is (99, 20).
POINT LastPixel(const RECT& rect) { return {rect.right - 1, rect.bottom - 1}; }
// One column left of the button is the last column of the item part, since the two parts touch.
POINT LeftOf(const RECT& rect) { return {rect.left - 1, rect.top}; }
// The bottom edge is itself the first row outside. For the closed box that is y = 21, still within
// the 190 rows it was created with.
POINT Below(const RECT& rect) { return {rect.right - 1, rect.bottom}; }

// The point is given as a function because the button's rectangle is known only after the box has
// been created.
struct PressCase {
  const char* name;
  DWORD style;
  POINT (*at)(const RECT& button);  // where the press lands
  bool drops;
  friend void PrintTo(const PressCase& row, std::ostream* out) { *out << row.name; }
};

class PressOnTheClosedBox : public ComboBoxTest, public testing::WithParamInterface<PressCase> {};

// A press on the arrow drops an editable box's list down; a press beside it is one in the edit
// part, which takes the focus and leaves the list closed. A drop-down list opens anywhere.
TEST_P(PressOnTheClosedBox, DropsTheListDownWhereTheLayerPutsTheArrow) {
  Create(GetParam().style);
  COMBOBOXINFO parts;
  ASSERT_TRUE(m_combo.GetComboBoxInfo(&parts));
  // The rectangle is relative to the box, so the click is aimed at the box's window and not at its
  // parent.
  m_user.ClickAt(m_combo.m_hWnd, GetParam().at(parts.rcButton));
  EXPECT_EQ(GetFocus(), m_combo.m_hWnd);
  EXPECT_EQ(bool(m_combo.GetDroppedState()), GetParam().drops);
  // The focus arrives with each of these presses and is reported first; CBN_DROPDOWN follows only
  // where the list opens. The exact match also rules out a selection change from the press alone.
  std::vector<std::string> expected = Notified(kComboId, {"CBN_SETFOCUS"});
  if (GetParam().drops) expected.push_back(Notified(kComboId, "CBN_DROPDOWN"));
  EXPECT_THAT(m_spy.Log(), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(ComboBox, PressOnTheClosedBox,
                         testing::Values(PressCase{"ArrowFirstPixel", CBS_DROPDOWN, &FirstPixel, true},
                                         PressCase{"ArrowLastPixel", CBS_DROPDOWN, &LastPixel, true},
                                         PressCase{"LeftOfTheArrow", CBS_DROPDOWN, &LeftOf, false},
                                         PressCase{"BelowTheArrow", CBS_DROPDOWN, &Below, false},
                                         PressCase{"DropDownListBesideTheArrow", CBS_DROPDOWNLIST, &LeftOf, true}),
                         [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

TEST_F(ComboBoxTest, ArrowKeysMoveTheSelectionAndNotify) {
  Create(CBS_DROPDOWNLIST);
  for (const char* line : {"a", "b"}) m_combo.AddString(line);
  m_combo.SetFocus();
  // Drops the notification that SetFocus caused, which would otherwise stand before those of the
  // keys.
  m_spy.Clear();
  m_user.Key(VK_DOWN);
  m_user.Key(VK_DOWN);
  m_user.Key(VK_DOWN);
  EXPECT_EQ(m_combo.GetCurSel(), 1);
  EXPECT_THAT(m_spy.Log(), ElementsAreArray(Notified(kComboId, {"CBN_SELCHANGE", "CBN_SELCHANGE"})));
}

// The empty log shows that the disabled box did not even take the focus or open its list.
TEST_F(ComboBoxTest, DisabledComboTakesNoChoice) {
  Create(CBS_DROPDOWNLIST);
  m_combo.AddString("a");
  m_combo.EnableWindow(FALSE);
  m_user.ChooseLine(kComboId, 0);
  EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
  EXPECT_THAT(m_spy.Log(), IsEmpty());
}

// The limit binds the user, not the code: the typed "12345" stops at "123", while SetWindowText
// stores a longer text whole. A limit of 0 lifts the restriction, so ten characters then go in and
// replace the old text.
TEST_F(ComboBoxTest, EditableTextObeysTheLimitWhenTyped) {
  Create(CBS_DROPDOWN);
  m_combo.LimitText(3);
  m_user.Type(kComboId, "12345");
  EXPECT_EQ(WindowText(m_combo), "123");
  m_combo.SetWindowText("code may exceed it");
  EXPECT_EQ(WindowText(m_combo), "code may exceed it");
  m_combo.LimitText(0);
  m_user.Type(kComboId, "1234567890");
  EXPECT_EQ(WindowText(m_combo), "1234567890");
  EXPECT_THAT(m_spy.LogOf(kComboId), testing::Contains(Notified(kComboId, "CBN_EDITCHANGE")));
}

// The search ignores case and starts after the selected line: "b" finds "beta" at 1, and "B" goes
// on to "Bravo" at 2. LimitText fails because this style has no edit part to limit.
TEST_F(ComboBoxTest, TypingInADropDownListSelectsByFirstLetter) {
  Create(CBS_DROPDOWNLIST);
  for (const char* line : {"Alpha", "beta", "Bravo"}) m_combo.AddString(line);
  m_combo.SetFocus();
  m_user.TypeKeys("b");
  EXPECT_EQ(m_combo.GetCurSel(), 1);
  m_user.TypeKeys("B");
  EXPECT_EQ(m_combo.GetCurSel(), 2);
  EXPECT_EQ(m_combo.LimitText(4), CB_ERR);
}

// Registers itself for its own lifetime and keeps only changes of lines and of selection. Created
// after the box, it does not see the events of the box's creation.
class Recorder : public orva::WindowObserver {
 public:
  Recorder() { orva::AddWindowObserver(*this); }
  ~Recorder() override { orva::RemoveWindowObserver(*this); }
  void OnWindowEvent(const orva::WindowEvent& event) override {
    if (event.change == orva::WindowChange::kItems || event.change == orva::WindowChange::kSelection)
      events.push_back((event.change == orva::WindowChange::kItems ? "items " : "selection ") + std::to_string(event.item));
  }
  std::vector<std::string> events;
};

TEST_F(ComboBoxTest, ViewsSeeEveryChangeOfLinesAndSelection) {
  Create(CBS_DROPDOWNLIST | CBS_SORT);
  Recorder recorder;
  m_combo.AddString("b");
  m_combo.AddString("a");
  m_combo.SetCurSel(1);
  m_combo.SetCurSel(1);
  m_combo.DeleteString(0);
  m_combo.ResetContent();
  EXPECT_THAT(recorder.events, ElementsAre("items 0", "items 0", "selection 1", "items 0", "selection -1", "items -1"));
}

// A parent that destroys the control that notifies it, as a dialog closing on a choice may.
class DestroyingSpy : public NotificationSpy {
 protected:
  // The base class records the message before the window is destroyed. Destruction sends further
  // notifications from inside this call, and they would otherwise stand in the log before the
  // selection change that caused them.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT result = NotificationSpy::WindowProc(message, wParam, lParam);
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) ::DestroyWindow(reinterpret_cast<HWND>(lParam));
    return result;
  }
};

// The box goes away in the middle of the choice, so CBN_SELENDOK is not sent. Its place is taken
// by the notifications of a cancelled list and a lost focus, and the wrapper's handle is null
// afterwards.
TEST(ComboBox, ControlDestroyedByItsNotificationStopsThere) {
  DestroyingSpy spy;
  CComboBox combo;
  ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(0, 0, 100, 100), &spy, kComboId));
  combo.AddString("a");
  orva::UserInput(spy.m_hWnd).ChooseLine(kComboId, 0);
  EXPECT_EQ(combo.m_hWnd, nullptr);
  EXPECT_THAT(spy.Log(), ElementsAreArray(Notified(kComboId, {"CBN_SETFOCUS", "CBN_DROPDOWN", "CBN_SELCHANGE",
                                                              "CBN_SELENDCANCEL", "CBN_CLOSEUP", "CBN_KILLFOCUS"})))
      << "the destroyed box loses the focus with its list open, and sends nothing after";
}

class ComboBoxExTest : public testing::Test {
 protected:
  // The sort style is set on purpose, so that the tests can show that it has no effect on where
  // items go.
  void SetUp() override {
    ASSERT_TRUE(
        m_combo.Create(CBS_DROPDOWNLIST | CBS_SORT | WS_VISIBLE, CRect(0, 0, 100, 200), &m_spy, kExtendedComboId));
  }
  // An index of -1 appends. The selected image is one more than the normal one, so that a mix-up
  // of the two fields would show. The text is only read on insertion, but the structure's pointer
  // is not const.
  int Insert(const char* text, int image, int index = -1) {
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = index;
    item.pszText = const_cast<char*>(text);
    item.iImage = image;
    item.iSelectedImage = image + 1;
    return m_combo.InsertItem(&item);
  }
  NotificationSpy m_spy;
  CComboBoxEx m_combo;
};

// "zeta" and "alpha" stay in the order given, and "mid" at 1 pushes "alpha" to 2, which is the
// item read back. Index 7 is past the end and is refused.
TEST_F(ComboBoxExTest, ItemsGoWhereInsertedWithTheirImages) {
  EXPECT_EQ(Insert("zeta", 30), 0);
  EXPECT_EQ(Insert("alpha", 31), 1) << "the sort style does not apply";
  EXPECT_EQ(Insert("mid", 32, 1), 1);
  EXPECT_EQ(Insert("far", 1, 7), -1);
  char buffer[16];
  COMBOBOXEXITEM item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
  item.iItem = 2;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  ASSERT_TRUE(m_combo.GetItem(&item));
  EXPECT_STREQ(buffer, "alpha");
  EXPECT_EQ(item.iImage, 31);
  EXPECT_EQ(item.iSelectedImage, 32);
  // Insert leaves the item's data out of its mask, so reading it must give 0.
  EXPECT_EQ(item.lParam, 0);
}

TEST_F(ComboBoxExTest, SelectionRulesAreTheComboBoxOnes) {
  Insert("Montant", 30);
  Insert("<Aucun>", -1);
  m_combo.SetItemData(0, 77);
  EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(m_combo.SelectString(-1, "<aucun"), 1);
  EXPECT_EQ(m_combo.GetItemData(0), 77u);
  EXPECT_EQ(m_combo.DeleteItem(1), 1);
  EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
  m_combo.ResetContent();
  EXPECT_EQ(m_combo.GetCount(), 0);
  EXPECT_THAT(m_spy.Log(), IsEmpty());
}

}  // namespace
