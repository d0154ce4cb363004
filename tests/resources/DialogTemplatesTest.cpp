// The six dialog templates as the dialogs need them: every control with its id, kind, place,
// captions, initial state and style, in tab order, in French and in Swiss German. The expected
// rows are written from the dialogs' description, not from the library's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "platform/Encoding.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "tests/support/NotificationSpy.h"

namespace {

using orva::ControlClass;
using orva::DialogItemTemplate;
using orva::DialogRect;
using orva::DialogTemplate;

// Compares the dialog templates with a hand-written table, first as template data, then as the
// windows created from them. Dialogs() holds the table, AllCases() pairs each entry with both
// languages, and the fixture sets the language and the resource chain before each of those tests.
// Rows are matched to controls by position, so their order in the table is itself part of what is
// checked. The remaining tests check radio groups, mnemonics and untranslated captions across the
// library's templates, and the order and language fallback of the chain lookup.
struct Row {
  // -1 marks a control without an id of its own, so it may occur more than once in a dialog.
  int id;
  // One of the words KindOf returns; the two are compared as text.
  const char* kind;
  const char* french;  // null: no caption
  const char* german;  // null: as French
  DialogRect rect;
  DialogRect germanRect;  // all zero: as French
  const char* traits;     // style tokens, see kTraits
};

// One expected dialog; its rows stand in tab order.
struct Dialog {
  const char* name;
  UINT id;
  const char* french;
  const char* german;
  // The size is in dialog units and is the same for both languages; only single controls may have
  // a German rectangle.
  SHORT cx;
  SHORT cy;
  // A page is expected to be a child window; the other dialogs need the full popup frame.
  bool page;
  // Compared only when page is false.
  bool hidden;
  std::vector<Row> rows;
};

// Maps each style token to its bits. "disabled" and "hidden" are left out because the tests
// compare them separately, in both directions. The check walks this map rather than the words of a
// row, so a word that is not a key here is not checked by it.
const std::map<std::string, DWORD> kTraits = {
    {"border", WS_BORDER},         {"readonly", ES_READONLY},       {"digits", ES_NUMBER},
    {"autoscroll", ES_AUTOHSCROLL}, {"sorted", CBS_SORT},            {"vscroll", WS_VSCROLL},
    {"multiline", BS_MULTILINE},   {"tvbuttons", TVS_HASBUTTONS},   {"tvlines", TVS_HASLINES},
    {"tvroot", TVS_LINESATROOT},   {"tvedit", TVS_EDITLABELS},      {"tvshowsel", TVS_SHOWSELALWAYS},
    {"report", LVS_REPORT},        {"single", LVS_SINGLESEL},       {"lvshowsel", LVS_SHOWSELALWAYS},
    {"lvedit", LVS_EDITLABELS},    {"nohead", LVS_NOCOLUMNHEADER},  {"nosort", LVS_NOSORTHEADER},
    {"autobuddy", UDS_AUTOBUDDY},  {"right", UDS_ALIGNRIGHT},       {"buddyint", UDS_SETBUDDYINT},
    {"arrows", UDS_ARROWKEYS},     {"nothousands", UDS_NOTHOUSANDS},
};

constexpr const char* kTree = "border tvbuttons tvlines tvroot tvedit tvshowsel";
constexpr const char* kSpin = "disabled autobuddy right buddyint arrows nothousands";
constexpr const char* kListView = "report single lvshowsel lvedit nohead nosort";
// The all-zero rectangle that stands for "as French" in a row's German place.
constexpr DialogRect kSame{};

// The value controls at one place; the German template may put them at `german` x and width
// (zero: as French), to give the longer German choices their room.
std::vector<Row> ValueControls(SHORT x, SHORT y, SHORT width, SHORT dateWidth, SHORT comboY,
                               SHORT germanX = 0, SHORT germanWidth = 0) {
  // A zero germanX yields kSame whatever the width, so a caller that leaves out the last two
  // arguments gets the French places in both languages.
  auto german = [&](SHORT top, SHORT cx, SHORT cy) {
    return germanX ? DialogRect{germanX, top, cx, cy} : kSame;
  };
  // Nine controls share one spot, and only 1003 starts visible. For the filter dialog, called with
  // x 250, y 158, width 82 and German 273 and 97, control 1003 is expected at {250, 158, 82, 13}
  // in French and {273, 158, 97, 13} in German, while 1015 keeps its width of 58 in both. The two
  // combo boxes take comboY, and their height of 59 includes the drop-down list.
  return {
      {1003, "edit", nullptr, nullptr, {x, y, width, 13}, german(y, germanWidth, 13), "disabled readonly border autoscroll"},
      {1016, "edit", nullptr, nullptr, {x, y, width, 13}, german(y, germanWidth, 13), "hidden disabled"},
      {1015, "edit", nullptr, nullptr, {x, y, dateWidth, 13}, german(y, dateWidth, 13), "hidden disabled"},
      {1005, "edit", nullptr, nullptr, {x, y, width, 13}, german(y, germanWidth, 13), "hidden border autoscroll"},
      {1010, "list", nullptr, nullptr, {x, comboY, width, 59}, german(comboY, germanWidth, 59), "hidden disabled"},
      {1019, "combo", nullptr, nullptr, {x, comboY, width, 59}, german(comboY, germanWidth, 59), "hidden disabled"},
      {1014, "edit", nullptr, nullptr, {x, y, width, 13}, german(y, germanWidth, 13), "hidden disabled"},
      {1017, "edit", nullptr, nullptr, {x, y, width, 13}, german(y, germanWidth, 13), "hidden disabled"},
      {1018, "edit", nullptr, nullptr, {x, y, width, 13}, german(y, germanWidth, 13), "hidden disabled"},
  };
}

// The editors' status label, last, hidden, at the dialog's bottom edge: shown (and the dialog
// grown by it) only when the host gives the editor a match counter.
Row StatusLabel(SHORT y, SHORT width) { return {1030, "label", nullptr, nullptr, {7, y, width, 8}, kSame, "hidden"}; }

// The head is taken by value, so it can be extended and returned without touching the caller's
// list. Appending keeps tab order: the head's controls come before the tail's.
std::vector<Row> Join(std::vector<Row> head, const std::vector<Row>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

const std::vector<Dialog>& Dialogs() {
  // Built once and kept until the program ends, because each Case holds a pointer to an element.
  // The filter dialog, for example, gets 18 rows of its own, 9 value controls and the status
  // label, 28 in all.
  static const std::vector<Dialog> dialogs = {
      {"FilterDialog", 10500, "Filtre", "Filter", 391, 183, false, false,
       Join({
                {1000, "tree", nullptr, nullptr, {7, 7, 322, 100}, kSame, kTree},
                {1008, "push", "Ajo&uter", "Hinz&ufügen", {7, 109, 76, 14}, kSame, "disabled"},
                {1004, "push", "Re&nommer", "Umbe&nennen", {130, 109, 76, 14}, kSame, "disabled"},
                {1009, "push", "&Supprimer", "L&öschen", {253, 109, 76, 14}, kSame, "disabled"},
                {1, "default", "&OK", nullptr, {334, 7, 50, 14}, kSame, ""},
                {2, "push", "&Annuler", "&Abbrechen", {334, 24, 50, 14}, kSame, ""},
                {-1, "group", "Condition sélectionnée", "Gewählte Bedingung", {7, 127, 330, 49}, {7, 127, 368, 49}, ""},
                {-1, "label", "Type ", "Art", {17, 136, 26, 10}, kSame, ""},
                {1007, "radio", "Une &condition", "Eine B&edingung", {51, 136, 85, 10}, kSame, "disabled"},
                {1006, "radio", "&Groupe de conditions", "&Gruppe von Bedingungen", {146, 136, 93, 10},
                 {146, 136, 102, 10}, "disabled"},
                {1023, "label", "&Index", nullptr, {148, 149, 18, 8}, kSame, "disabled"},
                {1020, "edit", nullptr, nullptr, {148, 158, 27, 13}, kSame, "disabled digits border autoscroll"},
                {1022, "updown", nullptr, nullptr, {171, 158, 6, 13}, kSame, kSpin},
                {1011, "label", "Varia&ble", "&Variable", {11, 149, 26, 8}, kSame, "disabled"},
                {1001, "combo-ex", nullptr, nullptr, {11, 158, 135, 212}, kSame, "disabled sorted vscroll"},
                {1012, "label", "&Relation", "Be&ziehung", {177, 149, 27, 8}, {177, 149, 40, 8}, "disabled"},
                {1002, "list", nullptr, nullptr, {177, 158, 71, 210}, {177, 158, 94, 210}, "disabled sorted vscroll"},
                {1013, "label", "&Valeur", "&Wert", {250, 149, 21, 8}, {273, 149, 21, 8}, "disabled"},
            },
            Join(ValueControls(250, 158, 82, 58, 158, 273, 97), {StatusLabel(183, 377)}))},
      {"FilterPage", 10503, "Filtre", "Filter", 350, 157, true, false,
       Join({
                {1000, "tree", nullptr, nullptr, {7, 7, 336, 71}, kSame, kTree},
                {1008, "push", "Ajo&uter", "Hinz&ufügen", {7, 80, 68, 14}, kSame, "disabled"},
                {1004, "push", "Re&nommer", "Umbe&nennen", {140, 80, 68, 14}, kSame, "disabled"},
                {1009, "push", "&Supprimer", "L&öschen", {275, 80, 68, 14}, kSame, "disabled"},
                {1007, "radio", "Une &condition", "Eine &Bedingung", {8, 109, 81, 13}, kSame, "disabled multiline"},
                {1006, "radio", "&Groupe de conditions", "&Gruppe von Bedingungen", {7, 129, 81, 13},
                 {7, 129, 81, 17}, "disabled multiline"},
                {1011, "label", "Varia&ble", "&Variable", {152, 106, 33, 8}, {148, 106, 33, 8}, "disabled"},
                {1001, "combo-ex", nullptr, nullptr, {187, 104, 127, 266}, kSame, "disabled sorted vscroll"},
                {1023, "label", "&Index", nullptr, {317, 95, 18, 8}, kSame, "hidden disabled"},
                {1020, "edit", nullptr, nullptr, {316, 104, 27, 13}, kSame, "disabled digits border autoscroll"},
                {1022, "updown", nullptr, nullptr, {332, 104, 11, 13}, kSame, kSpin},
                {1012, "label", "&Relation", "Be&ziehung", {152, 123, 33, 8}, {148, 123, 37, 8}, "disabled"},
                {1002, "list", nullptr, nullptr, {187, 120, 156, 249}, kSame, "disabled sorted vscroll"},
                {1013, "label", "&Valeur", "&Wert", {152, 138, 33, 8}, {148, 138, 33, 8}, "disabled"},
            },
            Join(ValueControls(187, 137, 156, 139, 136), {StatusLabel(157, 336)}))},
      {"SimpleFilterDialog", 10504, "Filtre", "Filter", 320, 130, false, false,
       {
           {1000, "tree", nullptr, nullptr, {7, 7, 247, 100}, kSame, kTree},
           {1008, "push", "Ajo&uter", "Hinz&ufügen", {7, 109, 53, 14}, kSame, "disabled"},
           {1004, "push", "Re&nommer", "Umbe&nennen", {136, 109, 53, 14}, kSame, "disabled"},
           {1009, "push", "&Supprimer", "L&öschen", {201, 109, 53, 14}, kSame, "disabled"},
           {1, "default", "&OK", nullptr, {263, 7, 50, 14}, kSame, ""},
           {2, "push", "&Annuler", "&Abbrechen", {263, 24, 50, 14}, kSame, ""},
           {1005, "push", "&Modifier...", "&Ändern", {71, 109, 53, 14}, kSame, "disabled"},
           StatusLabel(130, 306),
       }},
      {"ConditionDialog", 10505, "Condition", "&Bedingung", 391, 71, false, false,
       Join(Join({
                     {1, "default", "&OK", nullptr, {334, 7, 50, 14}, kSame, ""},
                     {2, "push", "&Annuler", "&Abbrechen", {334, 24, 50, 14}, kSame, ""},
                     {-1, "label", "Type ", "Art", {7, 27, 26, 10}, kSame, ""},
                     {1007, "radio", "Une seule &condition", "&Eine einzige Bedingung", {56, 27, 85, 10},
                      {56, 27, 90, 10}, ""},
                     {1006, "radio", "&Groupe de conditions", "&Gruppe von Bedingungen", {146, 27, 93, 10},
                      {146, 27, 98, 10}, ""},
                     {1023, "label", "&Index", nullptr, {143, 40, 18, 8}, kSame, "disabled"},
                     {1020, "edit", nullptr, nullptr, {143, 49, 27, 13}, kSame, "disabled digits border autoscroll"},
                     {1022, "updown", nullptr, nullptr, {166, 49, 6, 13}, kSame, kSpin},
                     {1011, "label", "Varia&ble", "&Variable", {7, 40, 26, 8}, {7, 40, 30, 8}, "disabled"},
                     {1001, "combo-ex", nullptr, nullptr, {7, 49, 135, 319}, kSame, "disabled sorted vscroll"},
                     {1012, "label", "&Relation", "Be&ziehung", {172, 40, 27, 8}, {172, 40, 41, 8}, "disabled"},
                     {1002, "list", nullptr, nullptr, {172, 49, 71, 202}, {172, 49, 94, 202}, "disabled sorted vscroll"},
                     {1013, "label", "&Valeur", "&Wert", {245, 40, 21, 8}, {268, 40, 21, 8}, "disabled"},
                 },
                 ValueControls(245, 49, 82, 58, 49, 268, 97)),
            {
                {-1, "label", "Condition", "&Bedingung", {7, 10, 33, 8}, {7, 10, 41, 8}, ""},
                {1027, "edit", nullptr, nullptr, {55, 7, 265, 14}, kSame, "border autoscroll"},
                StatusLabel(71, 377),
            })},
      {"FilterListDialog", 10501, "Filtres disponibles", "Verfügbare Filter", 246, 148, false, true,
       {
           {1, "default", "&OK", nullptr, {189, 7, 50, 14}, kSame, ""},
           {2, "push", "&Annuler", "&Abbrechen", {189, 24, 50, 14}, kSame, ""},
           {12602, "push", "&Editer...", "&Bearbeiten", {189, 51, 50, 14}, kSame, "disabled"},
           {12603, "push", "&Nouveau...", "&Neuer...", {189, 127, 50, 14}, kSame, ""},
           {1009, "push", "&Supprimer...", "&Löschen...", {189, 93, 50, 14}, kSame, "disabled"},
           {1004, "push", "Re&nommer", "Umben&ennen", {189, 69, 50, 14}, kSame, "disabled"},
           {1006, "listview", nullptr, nullptr, {7, 7, 173, 134}, kSame, kListView},
           {12604, "push", "&Dupliquer...", "&Duplizieren...", {189, 110, 50, 14}, kSame, "disabled"},
       }},
      {"FilterListPage", 10502, "Filtres", "Filter", 291, 156, true, false,
       {
           {1028, "check", "&Utiliser un filtre", "Einen F&ilter benutzen", {7, 8, 277, 10}, kSame, "disabled"},
           {-1, "label", "&Filtres disponibles", "Verfügbare &Filter", {7, 23, 277, 8}, kSame, ""},
           {1006, "listview", nullptr, nullptr, {7, 33, 277, 96}, kSame, kListView},
           {12602, "push", "&Editer...", "&Bearbeiten...", {7, 135, 50, 14}, kSame, "disabled"},
           {1004, "push", "Re&nommer", "Umben&ennen", {64, 135, 50, 14}, kSame, "disabled"},
           {1009, "push", "&Supprimer...", "&Löschen...", {121, 135, 50, 14}, kSame, "disabled"},
           {12604, "push", "&Dupliquer...", "&Duplizieren...", {177, 135, 50, 14}, kSame, "disabled"},
           {12603, "push", "&Nouveau...", "&Neuer...", {234, 135, 50, 14}, kSame, ""},
       }},
  };
  return dialogs;
}

// Turns class and style back into the table's words. An unexpected style gives a word that no row
// uses, so the comparison fails with a readable text.
std::string KindOf(const DialogItemTemplate& item) {
  switch (item.controlClass) {
    case ControlClass::kButton:
      // Button types are numbers within the masked bits, not separate flags: BS_AUTORADIOBUTTON is
      // 9 and BS_DEFPUSHBUTTON is 1, so testing single bits would take a radio button for a
      // default button.
      switch (item.style & BS_TYPEMASK) {
        case BS_PUSHBUTTON: return "push";
        case BS_DEFPUSHBUTTON: return "default";
        case BS_AUTORADIOBUTTON: return "radio";
        case BS_CHECKBOX: return "check";
        case BS_GROUPBOX: return "group";
        default: return "other button";
      }
    case ControlClass::kStatic: return "label";
    case ControlClass::kEdit: return "edit";
    case ControlClass::kComboBox:
      // CBS_DROPDOWNLIST (3) contains the bit of CBS_DROPDOWN (2), so the masked value is compared
      // as a whole.
      return (item.style & CBS_TYPEMASK) == CBS_DROPDOWNLIST ? "list"
             : (item.style & CBS_TYPEMASK) == CBS_DROPDOWN   ? "combo"
                                                              : "other combo";
    case ControlClass::kComboBoxEx: return "combo-ex";
    case ControlClass::kTreeView: return "tree";
    case ControlClass::kListView: return "listview";
    case ControlClass::kUpDown: return "updown";
  }
  // Reached when the class is none of those in the switch.
  return "unknown";
}

// Splits at white space and compares whole words, so the order of the tokens does not matter and
// an empty string has no trait.
bool HasTrait(const char* traits, const std::string& wanted) {
  std::istringstream words(traits);
  for (std::string word; words >> word;)
    if (word == wanted) return true;
  return false;
}

struct Case {
  // Points into the static list of Dialogs(), which outlives the tests.
  const Dialog* dialog;
  LANGID language;
};

// Test names must be unique and free of spaces, so the dialog's name is joined to the language, as
// in "FilterDialogFrench".
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.dialog->name) + (info.param.language == kLangFrench ? "French" : "German");
}

// Six dialogs in two languages give twelve cases, the French one of each dialog first.
std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Dialog& dialog : Dialogs())
    for (LANGID language : {kLangFrench, kLangSwissGerman}) cases.push_back({&dialog, language});
  return cases;
}

class DialogTemplatesTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // Must come before the language is changed, or TearDown would restore the test's own language.
    m_savedLanguage = orva::GetUILanguage();
    orva::SetUILanguage(GetParam().language);
    orva::AddToResourceChain(orva::LibraryModule());
  }
  void TearDown() override {
    orva::RemoveFromResourceChain(orva::LibraryModule());
    orva::SetUILanguage(m_savedLanguage);
  }

  bool German() const { return GetParam().language == kLangSwissGerman; }
  // Picks the German text when the case is German and one is given, otherwise the French,
  // otherwise the empty string. "&OK" with a null German caption is thus expected as "&OK" in both
  // languages, and an edit field with two nulls as "". The result is converted because the
  // templates hold their captions in the ANSI code page.
  std::string Expected(const char* french, const char* german) const {
    return orva::Utf8ToAnsi(German() && german ? german : french ? french : "");
  }

 private:
  LANGID m_savedLanguage = kLangFrench;
};

TEST_P(DialogTemplatesTest, DialogHasItsCaptionSizeFontAndFrame) {
  const Dialog& expected = *GetParam().dialog;
  const DialogTemplate* dialog = orva::FindResourceDialogTemplate(expected.id);
  ASSERT_NE(dialog, nullptr);
  // The lookup falls back to French when a language is missing, so this check is what shows that a
  // German template was really found.
  EXPECT_EQ(dialog->language, GetParam().language);
  EXPECT_EQ(dialog->caption, Expected(expected.french, expected.german));
  EXPECT_EQ(dialog->rect.cx, expected.cx);
  EXPECT_EQ(dialog->rect.cy, expected.cy);
  EXPECT_EQ(dialog->fontName, "MS Sans Serif");
  EXPECT_EQ(dialog->pointSize, 8);
  // Pages are checked for the child style alone; the frame and the initial visibility matter for
  // the stand-alone dialogs.
  if (expected.page) {
    EXPECT_TRUE(dialog->style & WS_CHILD);
  } else {
    // The whole mask is compared because WS_CAPTION is itself made of two bits, and a test for
    // non-zero would pass with just one of the four styles.
    EXPECT_EQ(dialog->style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    EXPECT_EQ((dialog->style & WS_VISIBLE) == 0, expected.hidden);
  }
}

TEST_P(DialogTemplatesTest, ControlsComeInTabOrderWithTheirKindPlaceCaptionAndState) {
  const Dialog& expected = *GetParam().dialog;
  const DialogTemplate* dialog = orva::FindResourceDialogTemplate(expected.id);
  ASSERT_NE(dialog, nullptr);
  // Fatal, since the loop below uses one index for both lists.
  ASSERT_EQ(dialog->items.size(), expected.rows.size());
  for (std::size_t index = 0; index < expected.rows.size(); ++index) {
    const Row& row = expected.rows[index];
    const DialogItemTemplate& item = dialog->items[index];
    // The position is given along with the id because several controls may have the id -1.
    SCOPED_TRACE(testing::Message() << "position " << index << ", control " << row.id);
    EXPECT_EQ(item.id, row.id);
    EXPECT_EQ(KindOf(item), row.kind);
    EXPECT_EQ(item.text, Expected(row.french, row.german));
    // Uses the German rectangle only where the row gives one: radio button 1006 of the filter
    // dialog is 102 wide in German instead of 93, while the OK button keeps its French place.
    EXPECT_EQ(item.rect, German() && row.germanRect != kSame ? row.germanRect : row.rect);
    // This and the next check work both ways: a control that is disabled or hidden without the row
    // saying so fails too.
    EXPECT_EQ((item.style & WS_DISABLED) != 0, HasTrait(row.traits, "disabled"));
    EXPECT_EQ((item.style & WS_VISIBLE) == 0, HasTrait(row.traits, "hidden"));
    EXPECT_TRUE(item.style & WS_CHILD);
    for (const auto& [name, bits] : kTraits) {
      // Only the named tokens are checked, and extra bits pass. The reverse would not work across
      // control classes, as the same bit means different things: ES_NUMBER and BS_MULTILINE are
      // both 0x2000.
      if (HasTrait(row.traits, name)) {
        EXPECT_EQ(item.style & bits, bits) << name;
      }
    }
    const std::string kind = row.kind;
    // Labels, group boxes, radio buttons and up-down controls are expected without a tab stop; the
    // other kinds need one even while they are hidden or disabled.
    const bool tabStop = kind != "label" && kind != "group" && kind != "radio" && kind != "updown";
    EXPECT_EQ((item.style & WS_TABSTOP) != 0, tabStop);
  }
}

// CaseName supplies the last part of each test name, so a failure names its dialog and language
// rather than an index.
INSTANTIATE_TEST_SUITE_P(Templates, DialogTemplatesTest, testing::ValuesIn(AllCases()), CaseName);

// The dialogs as the window layer creates them from their templates: one child window per
// control, in tab order, with its id, caption and initial state.
using DialogCreationTest = DialogTemplatesTest;

std::string WindowText(HWND window) {
  char text[512];
  // GetWindowText cuts the text to fit and keeps room for the terminating zero, so up to 511
  // characters come back; the captions expected here are far shorter.
  GetWindowText(window, text, sizeof text);
  return text;
}

TEST_P(DialogCreationTest, EveryControlIsAChildWindowInTabOrderWithItsCaptionAndState) {
  const Dialog& expected = *GetParam().dialog;
  // Declared before the dialog and so destroyed after it: the owner is still there while the
  // dialog's window exists.
  orva::test::NotificationSpy owner;
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(expected.id, &owner));
  EXPECT_EQ(WindowText(dialog), Expected(expected.french, expected.german));
  // GW_CHILD gives the first child and GW_HWNDNEXT the one after it, so the walk meets the
  // controls in the order in which the rows list them.
  HWND child = GetWindow(dialog, GW_CHILD);
  for (const Row& row : expected.rows) {
    SCOPED_TRACE(testing::Message() << "control " << row.id);
    // Ends the test when the dialog has fewer controls than rows, before the null handle is used.
    ASSERT_NE(child, nullptr);
    // A control id of -1 is read back as its low 16 bits, 0xFFFF.
    EXPECT_EQ(GetDlgCtrlID(child), row.id == -1 ? 0xFFFF : row.id);
    EXPECT_EQ(WindowText(child), Expected(row.french, row.german));
    // The child's own style bit is read, not whether it shows on screen, since the children of a
    // dialog that starts hidden are not on screen either.
    const LONG_PTR style = GetWindowLongPtr(child, GWL_STYLE);
    EXPECT_EQ((style & WS_DISABLED) != 0, HasTrait(row.traits, "disabled"));
    EXPECT_EQ((style & WS_VISIBLE) == 0, HasTrait(row.traits, "hidden"));
    child = GetWindow(child, GW_HWNDNEXT);
  }
  // After the last row the walk must have run out; together with the check in the loop this proves
  // the number of controls.
  EXPECT_EQ(child, nullptr) << "no other control";
  dialog.DestroyWindow();
}

// The fixture is an alias, but the suite has its own name and therefore needs its own
// instantiation.
INSTANTIATE_TEST_SUITE_P(Templates, DialogCreationTest, testing::ValuesIn(AllCases()), CaseName);

// The radio buttons of a template form one group: the first carries the group style and the
// control after the last ends the group, so that clicking one clears only the other.
TEST(DialogTemplateGroupsTest, RadioButtonsFormOneGroupOfTwo) {
  // These are the three templates with the radio buttons 1007 and 1006. They are asked of the
  // library module directly with a language, so neither the chain nor the current language plays a
  // part.
  for (UINT id : {10500u, 10503u, 10505u}) {
    const DialogTemplate* dialog = orva::LibraryModule().FindDialogTemplate(id, kLangFrench);
    ASSERT_NE(dialog, nullptr);
    std::size_t first = 0;
    while (first < dialog->items.size() && dialog->items[first].id != 1007) ++first;
    // Covers two cases at once: 1007 not found, when first equals the number of items, and too few
    // controls after it for the checks below.
    ASSERT_LT(first + 2, dialog->items.size()) << id;
    EXPECT_TRUE(dialog->items[first].style & WS_GROUP) << id;
    EXPECT_EQ(dialog->items[first + 1].id, 1006) << id;
    EXPECT_FALSE(dialog->items[first + 1].style & WS_GROUP) << id;
    // WS_GROUP starts a new group, so the group of 1007 and 1006 ends just before the control that
    // carries it next.
    EXPECT_TRUE(dialog->items[first + 2].style & WS_GROUP) << id;
  }
}

// Every template of the library in both languages, for the checks that read them all.
std::vector<const DialogTemplate*> LibraryTemplates(LANGID language) {
  // A template that is not found is left out, so callers may dereference each entry but have to
  // compare list sizes before pairing two languages by index.
  std::vector<const DialogTemplate*> templates;
  for (const Dialog& dialog : Dialogs())
    if (const DialogTemplate* found = orva::LibraryModule().FindDialogTemplate(dialog.id, language))
      templates.push_back(found);
  return templates;
}

// The mnemonic of a Windows-1252 caption, upper-cased as the dialog keyboard compares them;
// 0 when it has none ("&&" is a plain ampersand).
char Mnemonic(const std::string& text) {
  // Stopping one short of the end keeps the look at the next character in range; an empty text or
  // a single trailing ampersand gives 0.
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    if (text[at] != '&') continue;
    if (text[at + 1] == '&') {
      // Skips the second ampersand as well, or it would be taken for the start of a mnemonic:
      // "A&&B&C" gives C, not B.
      ++at;
      continue;
    }
    // Accented letters are negative where char is signed, which would spoil the range test and is
    // not allowed as an argument of std::toupper.
    const auto letter = static_cast<unsigned char>(text[at + 1]);
    // In Windows-1252 the small accented letters from 0xE0 lie 0x20 above their capitals, so the ö
    // of "L&öschen", 0xF6, becomes 0xD6. 0xF7 is the division sign, and the capital of 0xFF lies
    // elsewhere.
    const bool accentedSmall = letter >= 0xE0 && letter != 0xF7 && letter != 0xFF;
    return char(accentedSmall ? letter - 0x20 : std::toupper(letter));
  }
  return 0;
}

// Two controls of one dialog never share a mnemonic: the key would reach only the first. The
// French filter list dialog and page keep their own texts, whose New and Rename share N.
TEST(DialogTemplateMnemonicsTest, EachMnemonicNamesOneControlOfItsDialog) {
  struct Known {
    UINT dialog;
    LANGID language;
    char mnemonic;
  };
  // An entry permits a repeated letter in that dialog and language only; it does not demand one.
  const Known known[] = {{10501, kLangFrench, 'N'}, {10502, kLangFrench, 'N'}};
  for (LANGID language : {kLangFrench, kLangSwissGerman}) {
    for (const DialogTemplate* dialog : LibraryTemplates(language)) {
      // Starts empty for each dialog, as a mnemonic has to be unique only within its own dialog.
      std::map<char, std::string> owners;
      for (const DialogItemTemplate& item : dialog->items) {
        const char mnemonic = Mnemonic(item.text);
        // Controls without a mnemonic would otherwise all collide on the key 0.
        if (!mnemonic) continue;
        // emplace leaves an existing entry alone, so on a clash owner still refers to the earlier
        // control's caption and the message can name both.
        const auto [owner, inserted] = owners.emplace(mnemonic, item.text);
        const bool isKnown = std::any_of(std::begin(known), std::end(known), [&](const Known& entry) {
          return entry.dialog == dialog->id && entry.language == language && entry.mnemonic == mnemonic;
        });
        EXPECT_TRUE(inserted || isKnown) << "dialog " << dialog->id << " language " << language << ": \""
                                         << orva::AnsiToUtf8(item.text) << "\" and \""
                                         << orva::AnsiToUtf8(owner->second) << "\" share a mnemonic";
      }
    }
  }
}

// A German dialog shows no French caption: a German text equal to the French one is a word of
// both languages.
TEST(DialogTemplateLanguagesTest, GermanCaptionsAreGermanWords) {
  // Written without ampersands, because they are stripped from the caption before it is looked up
  // here.
  const std::set<std::string> sharedWords = {"OK", "Index", "Variable"};
  const std::vector<const DialogTemplate*> french = LibraryTemplates(kLangFrench);
  const std::vector<const DialogTemplate*> german = LibraryTemplates(kLangSwissGerman);
  // Both lists are walked with one index, so they must be equally long; the same holds for the
  // items of each pair below.
  ASSERT_EQ(french.size(), german.size());
  for (std::size_t dialog = 0; dialog < french.size(); ++dialog) {
    ASSERT_EQ(french[dialog]->items.size(), german[dialog]->items.size());
    for (std::size_t index = 0; index < french[dialog]->items.size(); ++index) {
      const std::string& text = german[dialog]->items[index].text;
      std::string word = text;
      std::erase(word, '&');
      // The captions are compared with their ampersands, the shared words without. "&OK" is equal
      // in both languages and passes as the shared word OK; "Varia&ble" and "&Variable" already
      // differ. Controls without a caption are skipped.
      if (text.empty() || text != french[dialog]->items[index].text || sharedWords.count(word)) continue;
      // Not fatal, so one run lists all such captions.
      ADD_FAILURE() << "dialog " << german[dialog]->id << ", control " << german[dialog]->items[index].id
                    << ": the German template shows the French \"" << orva::AnsiToUtf8(text) << "\"";
    }
  }
}

// A host module ahead of the library in the resource chain brings its own German template,
// which the dialogs then use instead of the library's.
TEST(DialogTemplateLookupTest, AHostTemplateAheadInTheChainWins) {
  orva::ResourceModule host("host-with-its-own-simple-filter");
  orva::DialogTemplate own{10504, kLangSwissGerman, "Eigener Filter", {0, 0, 100, 50}, WS_POPUP, "MS Sans Serif", 8, {}};
  host.AddDialogTemplate(own);
  // The chain is searched in the order in which modules were added, so the library is taken out
  // and added again behind the host.
  orva::RemoveFromResourceChain(orva::LibraryModule());
  orva::AddToResourceChain(host);
  orva::AddToResourceChain(orva::LibraryModule());
  const LANGID saved = orva::GetUILanguage();
  orva::SetUILanguage(kLangSwissGerman);
  const DialogTemplate* found = orva::FindResourceDialogTemplate(10504);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->caption, "Eigener Filter");
  // The host still comes first but has only a Swiss German template for this id, so the French one
  // of the library is found.
  orva::SetUILanguage(kLangFrench);
  found = orva::FindResourceDialogTemplate(10504);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->caption, "Filtre") << "the host has no French one";
  orva::SetUILanguage(saved);
  // The host is a local object and has to leave the chain before it is destroyed.
  orva::RemoveFromResourceChain(host);
}

// A template missing in the current language comes from French; one missing everywhere is null.
TEST(DialogTemplateLookupTest, FallsBackToFrenchAndAnswersNullForAnUnknownId) {
  orva::ResourceModule host("host-with-french-only");
  // The id 42 lies outside the library's dialog ids, 10500 to 10505, so the template found can
  // only be the host's.
  orva::DialogTemplate french{42, kLangFrench, "Seul", {0, 0, 10, 10}, WS_POPUP, "MS Sans Serif", 8, {}};
  host.AddDialogTemplate(french);
  orva::AddToResourceChain(host);
  const LANGID saved = orva::GetUILanguage();
  orva::SetUILanguage(kLangSwissGerman);
  const DialogTemplate* found = orva::FindResourceDialogTemplate(42);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->caption, "Seul");
  EXPECT_EQ(orva::FindResourceDialogTemplate(43), nullptr);
  // The handle lookup falls back as well: the current language is Swiss German, and the module
  // with only a French template is still named.
  EXPECT_EQ(orva::FindResourceHandle(42, orva::ResourceType::kDialog), host.Handle());
  orva::SetUILanguage(saved);
  orva::RemoveFromResourceChain(host);
}

}  // namespace
