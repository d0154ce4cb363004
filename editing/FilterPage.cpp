// The tree filter page: template IDD_FILTERPAGE, activation and deactivation, the sheet's Cancel
// and the user's changes that enable Apply.
#include "editing/FilterPage.h"

#include <algorithm>
#include <iterator>
#include <string>

// Connects a property page to the tree editor base: the framework's calls on the page run the
// base's operations, while WindowProc watches the same messages for edits. It classifies each
// message before CPropertyPage dispatches it, and afterwards marks the page modified if a field
// was edited or the tree's items differ. Deactivation goes through ProcessOK, which can veto it,
// and the sheet's Cancel goes through TakeBackWorkingTree.
IMPLEMENT_DYNCREATE(CFilterPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CFilterPage, CPropertyPage)
  ORVA_FILTER_EDITOR_MESSAGE_ENTRIES()
END_MESSAGE_MAP()

CFilterPage::CFilterPage(DRubric* rubric, CCondition* condition, CRelationsArray* relations)
    : CPropertyPage(IDD_FILTERPAGE), CFilterDlgBase(rubric, condition, relations, this) {}

// A null counter or a page without a template sets the growth back to 0, so a later call undoes an
// earlier one.
void CFilterPage::SetMatchCounter(orva::MatchCounter* counter) {
  CFilterDlgBase::SetMatchCounter(counter);
  const orva::DialogTemplate* pageTemplate = Template();
  SetTemplateGrowth(counter && pageTemplate ? orva::LiveMatchCount::TemplateGrowth(*pageTemplate) : 0);
}

BOOL CFilterPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  ProcessInitDialog();
  return TRUE;
}

BOOL CFilterPage::OnSetActive() {
  ProcessSetActive();
  return CPropertyPage::OnSetActive();
}

BOOL CFilterPage::OnKillActive() {
  // A refusal returns before the base class is told, so the page stays the active one.
  if (!ProcessOK()) return FALSE;
  return CPropertyPage::OnKillActive();
}

void CFilterPage::OnReset() {
  TakeBackWorkingTree();
  CPropertyPage::OnReset();
}

BOOL CFilterPage::PreTranslateMessage(MSG* message) {
  if (ProcessPreTranslateMessage(message)) return TRUE;
  return CPropertyPage::PreTranslateMessage(message);
}

void CFilterPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  ExchangeControls(exchange, DialogButtons::kNone);
}

namespace {

struct FieldChange {
  WORD code;
  int id;
};

// Notifications that only a user's doing sends (a change by code sends none of them), each a
// change of the selected condition's fields.
constexpr FieldChange kFieldChanges[] = {
    {BN_CLICKED, IDC_ISTEST},           {BN_CLICKED, IDC_ISCONJ},
    {CBN_SELCHANGE, IDC_VARIABLE},      {CBN_SELCHANGE, IDC_RELATION},
    {CBN_SELCHANGE, IDC_PARAMCOMBOLIST}, {CBN_SELCHANGE, IDC_PARAMCOMBOEDIT},
};
// Boxes whose text changes by code too: a change counts while the box has the focus (typing).
constexpr FieldChange kTypedChanges[] = {
    {EN_CHANGE, IDC_INDEX},          {EN_CHANGE, IDC_PARAMEDIT},       {EN_CHANGE, IDC_PARAMINTEDIT},
    {EN_CHANGE, IDC_PARAMDATEEDIT},  {EN_CHANGE, IDC_PARAMTIMEEDIT},   {EN_CHANGE, IDC_PARAMPICEDIT},
    {EN_CHANGE, IDC_PARAMFLOATEDIT}, {CBN_EDITCHANGE, IDC_PARAMCOMBOEDIT},
};
// Commands and tree notifications after which the tree may have changed.
constexpr int kTreeCommands[] = {IDC_ADD, IDC_DELETE, IDC_CHANGECONJ};
constexpr UINT kTreeNotifications[] = {TVN_ENDLABELEDIT, TVN_KEYDOWN, NM_CLICK};

template <typename Table, typename Value>
bool Holds(const Table& table, const Value& value) {
  // Linear search with ==; for FieldChange, std::find reaches the operator below through
  // argument-dependent lookup.
  return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

bool operator==(const FieldChange& left, const FieldChange& right) { return left.code == right.code && left.id == right.id; }

}  // namespace

CFilterPage::UserEdit CFilterPage::UserEditOf(UINT message, WPARAM wParam, LPARAM lParam) const {
  switch (message) {
    case WM_COMMAND: {
      const FieldChange change{HIWORD(wParam), int(LOWORD(wParam))};
      if (Holds(kFieldChanges, change)) return UserEdit::kField;
      // For WM_COMMAND from a control, lParam is that control's handle. Text set by code in a box
      // without the focus fails this test and ends as kNone.
      if (Holds(kTypedChanges, change) && ::GetFocus() == reinterpret_cast<HWND>(lParam)) return UserEdit::kField;
      // Matched by id alone, whatever the notification code.
      return Holds(kTreeCommands, int(LOWORD(wParam))) ? UserEdit::kTree : UserEdit::kNone;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      return header && header->idFrom == UINT_PTR(IDC_FILTERTREE) && Holds(kTreeNotifications, header->code)
                 ? UserEdit::kTree
                 : UserEdit::kNone;
    }
    case WM_VSCROLL:  // a step of the index's up-down control
      return UserEdit::kField;
    case WM_LBUTTONUP:  // the end of a drag
      return UserEdit::kTree;
    default:
      return UserEdit::kNone;
  }
}

// Writes one line per item, in tree order: a root "A" with image 2 and a child "B" with image 0
// give "0 2 A" and "1 0 B". The depth makes a move to another level show even when texts and order
// stay the same. Without a tree window the result is empty.
std::string CFilterPage::TreeItems() const {
  std::string items;
  // A lambda cannot name itself, so it receives itself as `self`; siblings are walked by the loop
  // and only children by recursion.
  const auto add = [&](const auto& self, HTREEITEM item, int depth) -> void {
    for (; item; item = m_tree.GetNextSiblingItem(item)) {
      int image = 0, selectedImage = 0;
      m_tree.GetItemImage(item, image, selectedImage);
      items += std::to_string(depth) + ' ' + std::to_string(image) + ' ' + m_tree.GetItemText(item).str() + '\n';
      self(self, m_tree.GetChildItem(item), depth + 1);
    }
  };
  if (m_tree.m_hWnd) add(add, m_tree.GetRootItem(), 0);
  return items;
}

LRESULT CFilterPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const UserEdit edit = UserEditOf(message, wParam, lParam);
  // Must be taken before the dispatch below, which may change the tree. Other messages skip the
  // walk through the tree.
  const std::string before = edit == UserEdit::kTree ? TreeItems() : std::string();
  // A handler may destroy the window during the dispatch, so the handle is kept in a local and
  // tested before any member is used again.
  const HWND page = m_hWnd;
  const LRESULT result = CPropertyPage::WindowProc(message, wParam, lParam);
  if (::IsWindow(page) && (edit == UserEdit::kField || (edit == UserEdit::kTree && TreeItems() != before)))
    SetModified(TRUE);
  return result;
}
