// What the tree filter editor tests share: the sample dictionary's ORDERS rubric, a pinned
// language and regional settings, the scripted modal driver, and readers of what the tree
// control shows (items, texts, images, states), as a person reads the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/DictionaryFile.h"
#include "platform/Encoding.h"
#include "platform/RegionalSettings.h"
#include "platform/Resources.h"
#include "platform/TreeView.h"
#include "platform/UserInput.h"
#include "resources/ResourceIds.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/ScriptedModalDriver.h"

namespace orva::test {

constexpr WORD kAllRecords = 1;  // "<Tous>", the relation offered for every variable

// A test that needs no variable and is valid as it stands, with a manual name.
inline CCondition* Named(const char* name) { return MakeTest(name, "", 0, kAllRecords).release(); }

inline DRubric* SampleOrders() {
  static DDictionary* dictionary = [] {
    auto* loaded = new DDictionary;
    const orva::Result result = LoadDictionaryFile(ORVA_SOURCE_DIR "/samples/dictionary.xml", *loaded);
    EXPECT_TRUE(result) << result.message;
    return loaded;
  }();
  return dictionary->FindRubric("ORDERS");
}

// The tree control of the dialog or page that `user` acts on.
class TreeReader {
 public:
  explicit TreeReader(const UserInput& user) : m_tree(user.Control(IDC_FILTERTREE)) {}

  HWND Window() const { return m_tree; }
  HTREEITEM Root() const { return Next(nullptr, TVGN_ROOT); }
  HTREEITEM Selected() const { return Next(nullptr, TVGN_CARET); }
  // Child `index` of `parent` (0 the first), or null.
  HTREEITEM Child(HTREEITEM parent, int index = 0) const {
    HTREEITEM child = Next(parent, TVGN_CHILD);
    for (; child && index > 0; --index) child = Next(child, TVGN_NEXT);
    return child;
  }
  int ChildCount(HTREEITEM parent) const {
    int count = 0;
    for (HTREEITEM child = Next(parent, TVGN_CHILD); child; child = Next(child, TVGN_NEXT)) ++count;
    return count;
  }
  std::string Text(HTREEITEM item) const {
    char buffer[256] = {};
    TVITEM query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = buffer;
    query.cchTextMax = int(sizeof buffer);
    SendMessage(m_tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&query));
    return AnsiToUtf8(buffer);
  }
  int Image(HTREEITEM item) const {
    TVITEM query{};
    query.mask = TVIF_IMAGE;
    query.hItem = item;
    SendMessage(m_tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&query));
    return query.iImage;
  }
  bool Expanded(HTREEITEM item) const {
    return (SendMessage(m_tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  }
  // The texts of the items as an outline: "text" per item, children indented by two spaces.
  std::vector<std::string> Outline() const {
    std::vector<std::string> lines;
    AddOutline(Root(), "", lines);
    return lines;
  }

 private:
  HTREEITEM Next(HTREEITEM item, UINT code) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(m_tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  void AddOutline(HTREEITEM item, const std::string& indent, std::vector<std::string>& lines) const {
    for (; item; item = Next(item, TVGN_NEXT)) {
      lines.push_back(indent + Text(item));
      AddOutline(Next(item, TVGN_CHILD), indent + "  ", lines);
    }
  }
  HWND m_tree;
};

// The text the control shows, the check of a button, whether a control is visible and enabled.
inline std::string ShownText(const UserInput& user, int id) { return AnsiToUtf8(WindowText(user.Control(id)).str()); }
inline bool IsChecked(const UserInput& user, int id) { return SendMessage(user.Control(id), BM_GETCHECK) == BST_CHECKED; }
inline bool IsShown(const UserInput& user, int id) { return IsWindowVisible(user.Control(id)) != FALSE; }
inline bool IsEnabled(const UserInput& user, int id) { return IsWindowEnabled(user.Control(id)) != FALSE; }

// The id of the control that has the focus.
inline int FocusId() { return GetDlgCtrlID(GetFocus()); }
// The ids of the controls that Tab visits from the focus until it comes back to it.
inline std::vector<int> TabRound(UserInput& user) {
  const HWND start = GetFocus();
  std::vector<int> visited;
  for (int i = 0; i < 64; ++i) {
    user.Key(VK_TAB);
    if (GetFocus() == start) break;
    visited.push_back(FocusId());
  }
  return visited;
}

// How many of the value controls (the four in use and the five spare boxes) show.
inline int VisibleValueControls(const UserInput& user) {
  int visible = 0;
  for (int id : {IDC_PARAMNONE, IDC_PARAMEDIT, IDC_PARAMCOMBOLIST, IDC_PARAMCOMBOEDIT, IDC_PARAMTIMEEDIT,
                 IDC_PARAMDATEEDIT, IDC_PARAMINTEDIT, IDC_PARAMPICEDIT, IDC_PARAMFLOATEDIT})
    if (IsShown(user, id)) ++visible;
  return visible;
}

// The caption rule of the filter editors' dialogs: a title set, else string IDS_FILTERTITLE with the
// rubric's header, else the template's caption, in both languages.
struct FilterCaptionCase {
  const char* name;
  LANGID language;
  const char* title;
  bool withRubric;
  const char* caption;
};

inline const FilterCaptionCase kFilterCaptionCases[] = {
    {"TitleInFrench", kLangFrench, "Modification du filtre", true, "Modification du filtre"},
    {"RubricInFrench", kLangFrench, "", true, "Filtre sur la table Commandes"},
    {"NeitherInFrench", kLangFrench, "", false, "Filtre"},
    {"TitleInGerman", kLangSwissGerman, "Neuer Filter", false, "Neuer Filter"},
    {"RubricInGerman", kLangSwissGerman, "", true, "Filter auf Tabelle Bestellungen"},
    {"NeitherInGerman", kLangSwissGerman, "", false, "Filter"},
};

// A pinned language and the regional settings of that language, put back afterwards.
class EditorEnvironment {
 public:
  explicit EditorEnvironment(LANGID language = kLangFrench) : m_savedLanguage(GetUILanguage()) {
    SetUILanguage(language);
    SetRegionalSettings(RegionalSettingsForLanguage(language));
  }
  ~EditorEnvironment() {
    SetUILanguage(m_savedLanguage);
    ResetRegionalSettings();
  }
  EditorEnvironment(const EditorEnvironment&) = delete;
  EditorEnvironment& operator=(const EditorEnvironment&) = delete;

 private:
  LANGID m_savedLanguage;
};

// Makes the selected item a test on `variable` with `relation` and, when given, `value` typed
// into the value box, as a person does with the fields below the tree.
inline void EditTest(UserInput& user, const char* variable, const char* relation, const char* value = nullptr) {
  user.Click(IDC_ISTEST);
  user.ChooseLine(IDC_VARIABLE, Utf8ToAnsi(variable).c_str());
  user.ChooseLine(IDC_RELATION, Utf8ToAnsi(relation).c_str());
  if (value) user.Type(IDC_PARAMEDIT, Utf8ToAnsi(value).c_str());
}

// The names of a condition tree as an outline, children indented by two spaces, as
// TreeReader::Outline shows the items.
inline void AddConditionOutline(const CCondition& condition, const std::string& indent, std::vector<std::string>& lines) {
  lines.push_back(indent + AnsiToUtf8(condition.GetName().str()));
  const CCondition* first = condition.m_firstChild;
  for (const CCondition* child = first; child; child = child->m_next == first ? nullptr : child->m_next)
    AddConditionOutline(*child, indent + "  ", lines);
}
inline std::vector<std::string> ConditionOutline(const CCondition& condition) {
  std::vector<std::string> lines;
  AddConditionOutline(condition, "", lines);
  return lines;
}

}  // namespace orva::test
