// The "SysTabControl32" window class that shows the sheet's tabs, CPropertyPage and
// CPropertySheet.
#include "platform/PropertySheet.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Button.h"
#include "platform/ModalLoop.h"
#include "platform/Modality.h"
#include "platform/Resources.h"
#include "platform/WindowObserver.h"

namespace {

// ---- Tabs --------------------------------------------------------------------------------------

struct TabState : orva::WindowExtra {
  std::vector<std::string> texts;
  // Index into texts, or -1 while no tab is chosen; inserting the first tab does not choose it.
  int current = -1;
};

// Tells the observers only, and only of a real change. The parent hears of a choice through
// kTabChooseItem, which calls this between its two notifications.
void SelectTab(HWND tabs, TabState& state, int index) {
  if (index == state.current) return;
  state.current = index;
  orva::NotifyWindowObservers({orva::WindowChange::kSelection, tabs, index});
}

constexpr int kTabRowLeft = 2;
constexpr int kTabPadding = 12;

// Estimated from the text's length in bytes, not measured: at 6 pixels a character, five
// characters take 5 * 6 + 2 * 12 = 54 pixels.
int TabWidth(const std::string& text) { return int(text.size()) * int(orva::ControlFontUnits().cx) + 2 * kTabPadding; }

// Adds up the widths of the tabs before it: after a first tab of 54 pixels, the second starts at 2
// + 54 = 56. The index must be within texts.
RECT TabRect(const TabState& state, std::size_t index) {
  int left = kTabRowLeft;
  for (std::size_t before = 0; before < index; ++before) left += TabWidth(state.texts[before]);
  return {left, 0, left + TabWidth(state.texts[index]), orva::kSheetTabRowHeight};
}

// The tab under a point of the control's client area, or -1.
int TabAt(const TabState& state, CPoint point) {
  for (std::size_t index = 0; index < state.texts.size(); ++index)
    if (CRect(TabRect(state, index)).PtInRect(point)) return int(index);
  return -1;
}

LRESULT TabProcedure(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = orva::ClassStateFor<TabState>(tabs, message);
  if (!state) return DefWindowProc(tabs, message, wParam, lParam);
  // Going through INT_PTR keeps a negative index negative, so a step left from the first tab
  // arrives as -1 and counts as invalid.
  const int index = int(INT_PTR(wParam));
  const bool valid = index >= 0 && index < int(state->texts.size());
  switch (message) {
    case TCM_INSERTITEM: {
      // An index past the end appends, and a negative one inserts in front.
      const int at = std::clamp(index, 0, int(state->texts.size()));
      state->texts.insert(state->texts.begin() + at, lParam ? reinterpret_cast<const char*>(lParam) : "");
      // A tab put at or before the current one moves it up by one; the selection stays on the same
      // tab, and no selection (-1) stays as it is.
      if (state->current >= at) ++state->current;
      orva::NotifyWindowObservers({orva::WindowChange::kItems, tabs, at});
      return at;
    }
    case TCM_DELETEALLITEMS:
      state->texts.clear();
      // The texts are gone before this, so an observer of the selection change already finds an
      // empty control.
      SelectTab(tabs, *state, -1);
      orva::NotifyWindowObservers({orva::WindowChange::kItems, tabs, -1});
      return TRUE;
    case TCM_GETITEMCOUNT:
      return LRESULT(state->texts.size());
    case TCM_GETITEMTEXT:
      if (!valid || !lParam) return FALSE;
      *reinterpret_cast<CString*>(lParam) = state->texts[std::size_t(index)].c_str();
      return TRUE;
    case TCM_GETITEMRECT:
      if (!valid || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = TabRect(*state, std::size_t(index));
      return TRUE;
    case TCM_GETCURSEL:
      return state->current;
    // Moves the selection without asking or telling the parent, and returns the former index, or
    // -1 for an invalid one.
    case TCM_SETCURSEL: {
      const int old = state->current;
      if (valid) SelectTab(tabs, *state, index);
      return valid ? old : -1;
    }
    case WM_LBUTTONDOWN: {
      // The press on a tab chooses it, as the user's choice (the parent may refuse).
      if (GetFocus() != tabs) SetFocus(tabs);
      const int pressed = TabAt(*state, CPoint(lParam));
      if (pressed >= 0 && IsWindow(tabs)) SendMessage(tabs, orva::kTabChooseItem, WPARAM(pressed));
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      // The arrows choose the tab beside the current one, as a click on it would; no wrapping.
      const int step = wParam == VK_LEFT || wParam == VK_UP ? -1 : wParam == VK_RIGHT || wParam == VK_DOWN ? 1 : 0;
      // A step off either end gives -1 or the tab count, which kTabChooseItem rejects as invalid;
      // that is what prevents wrapping.
      if (step) SendMessage(tabs, orva::kTabChooseItem, WPARAM(state->current + step));
      return 0;
    }
    // The common path of clicks, arrow keys and the sheet's TurnPage. A nonzero answer to
    // TCN_SELCHANGING refuses the choice, and its handler may destroy the control, hence the
    // IsWindow test. The selection moves before TCN_SELCHANGE, because the sheet reads the new
    // index back with TCM_GETCURSEL.
    case orva::kTabChooseItem: {
      if (!valid || index == state->current) return 0;
      NMHDR header{};
      if (orva::NotifyParent(tabs, header, TCN_SELCHANGING) || !IsWindow(tabs)) return 0;
      SelectTab(tabs, *state, index);
      orva::NotifyParent(tabs, header, TCN_SELCHANGE);
      return 0;
    }
    default:
      return DefWindowProc(tabs, message, wParam, lParam);
  }
}

// Registered during static initialisation, so that the class exists before a sheet creates its tab
// control.
const BOOL kTabClass = RegisterWindowClass(WC_TABCONTROL, &TabProcedure);

// Sheet layout in pixels: margins, the tab row, the button row.
constexpr int kMargin = 7;
constexpr int kTabRow = orva::kSheetTabRowHeight;
constexpr int kTabBorder = 4;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// The sheet's own labels are the library's strings, whatever the resource chain holds.
CString LoadLabel(UINT id) {
  const std::string* label = orva::FindModuleString(orva::LibraryModule(), id);
  return label ? CString(*label) : CString();
}

CString LoadChainString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// ---- CPropertyPage -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId) {}

// A caption id takes precedence; without one the template's own caption is used, and without a
// template the result is empty.
CString CPropertyPage::GetCaption() const {
  if (m_captionId) return LoadChainString(m_captionId);
  const orva::DialogTemplate* pageTemplate = Template();
  return pageTemplate ? CString(pageTemplate->caption) : CString();
}

CSize CPropertyPage::TemplateSize() const {
  const orva::DialogTemplate* pageTemplate = Template();
  if (!pageTemplate) return {};
  const SIZE baseUnits = orva::DialogBaseUnits(pageTemplate->fontName, pageTemplate->pointSize);
  // The growth is in dialog units, so it is added to the height before the conversion to pixels.
  const RECT size = orva::DialogUnitsToPixels({0, 0, pageTemplate->rect.cx, SHORT(pageTemplate->rect.cy + m_templateGrowth)}, baseUnits);
  return {size.right, size.bottom};
}

// Works on a copy of the template, so the shared one keeps its style and position. The page is
// created hidden and then moved to `place`; Activate shows it once it has been told that it is
// active.
BOOL CPropertyPage::CreatePage(CWnd* sheet, const RECT& place) {
  const orva::DialogTemplate* pageTemplate = Template();
  if (!pageTemplate) return FALSE;
  orva::DialogTemplate child = *pageTemplate;
  // Page templates are written disabled (as resource editors make them); the sheet makes its
  // pages enabled, or nothing on them would take input.
  child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_DISABLED)) | WS_CHILD;
  child.rect.x = 0;
  child.rect.y = 0;
  // Set before creation, so that the first OnSetActive of this window skips the refresh.
  m_firstSetActive = true;
  if (!CreateFromTemplate(child, sheet, Visibility::kHidden)) return FALSE;
  MoveWindow(&place);
  return TRUE;
}

BOOL CPropertyPage::OnSetActive() {
  // The first activation only clears the flag; each later one writes the members back into the
  // controls, which picks up what other pages have changed meanwhile.
  if (!std::exchange(m_firstSetActive, false)) UpdateData(FALSE);
  return TRUE;
}

// Moves the controls' values into the members; when that fails, the FALSE travels back through
// OnNotify as a refusal and the page stays active.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

// The page's window handle goes along as the key under which the sheet records it as modified.
void CPropertyPage::SetModified(BOOL changed) {
  ::SendMessage(::GetParent(m_hWnd), changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

void CPropertyPage::CancelToClose() { ::SendMessage(::GetParent(m_hWnd), PSM_CANCELTOCLOSE); }

BOOL CPropertyPage::PreTranslateMessage(MSG* message) {
  // As a child window the page leaves the message alone; the sheet's PreTranslateMessage deals
  // with page-turning and dialog keys for the whole sheet.
  if (GetStyle() & WS_CHILD) return FALSE;
  return CDialog::PreTranslateMessage(message);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Only notifications whose sender is the sheet itself are page events; those of the page's own
  // controls go on to CDialog.
  if (!header || header->hwndFrom != ::GetParent(m_hWnd)) return CDialog::OnNotify(wParam, lParam, result);
  switch (header->code) {
    case PSN_SETACTIVE: *result = OnSetActive() ? 0 : -1; return TRUE;
    // The sense is inverted: nonzero tells the sheet to stay, so a failed OnKillActive gives TRUE.
    // PSN_QUERYCANCEL works the same way.
    case PSN_KILLACTIVE: *result = OnKillActive() ? FALSE : TRUE; return TRUE;
    // A refusal is reported as the no-change-page kind, so PressOK stops without turning to this
    // page.
    case PSN_APPLY: *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; return TRUE;
    case PSN_RESET: OnReset(); return TRUE;
    case PSN_QUERYCANCEL: *result = OnQueryCancel() ? FALSE : TRUE; return TRUE;
    default: return CDialog::OnNotify(wParam, lParam, result);
  }
}

// ---- CPropertySheet ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : m_caption(caption), m_pParentWnd(parent), m_startPage(selectPage) {}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_caption(LoadChainString(captionId)), m_pParentWnd(parent), m_startPage(selectPage) {}

// Keeps the pointer itself, so the page must stay alive as long as the sheet uses it. When the
// sheet is already open, the new tab goes at the end, matching the page's index in m_pages.
void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  m_pages.push_back(page);
  if (m_hWnd) ::SendMessage(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL), TCM_INSERTITEM, m_pages.size() - 1,
                            reinterpret_cast<LPARAM>(page->GetCaption().GetString()));
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[std::size_t(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

BOOL CPropertySheet::SetActivePage(int index) {
  // Before the window exists the index is only remembered, unchecked; DoModal falls back to page 0
  // when it is out of range.
  return m_hWnd ? Activate(index, Leaving::kAskActivePage) : (m_startPage = UINT(index), TRUE);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
  const auto at = std::find(m_pages.begin(), m_pages.end(), page);
  return at == m_pages.end() ? FALSE : SetActivePage(int(at - m_pages.begin()));
}

void CPropertySheet::SetTitle(LPCTSTR title) {
  m_caption = title;
  if (m_hWnd) SetWindowText(title);
}

// Takes the largest width and the largest height separately: pages of 200 x 100 and 150 x 180 give
// 200 x 180. A page without a template counts as zero.
CSize CPropertySheet::PageSize() const {
  CSize page;
  for (const CPropertyPage* each : m_pages) {
    const CSize size = each->TemplateSize();
    page = {std::max(page.cx, size.cx), std::max(page.cy, size.cy)};
  }
  return page;
}

CRect CPropertySheet::PageArea() const {
  const CSize page = PageSize();
  const CPoint topLeft(kMargin + kTabBorder, kMargin + kTabRow + kTabBorder);
  return {topLeft, page};
}

// Creates the frame, the buttons and the tabs, but no page windows: Activate creates each page
// when it is first shown. All sizes follow from PageSize, so pages must be added before this to
// count in the layout.
BOOL CPropertySheet::CreateSheet() {
  const CSize page = PageSize();
  const int width = page.cx + 2 * (kMargin + kTabBorder);
  const int buttonsTop = kMargin + kTabRow + page.cy + 2 * kTabBorder + kMargin;
  const int height = buttonsTop + kButtonHeight + kMargin;
  const HWND owner = ::GetAncestorTopLevel(m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow());
  if (!CreateEx(WS_EX_CONTROLPARENT, WC_DIALOG, m_caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                orva::CentredPlace(CSize(width, height), owner), CWnd::FromHandle(owner), 0))
    return FALSE;
  struct ButtonPlace {
    int id;
    UINT label;
    DWORD style;
  };
  // Apply starts disabled; UpdateApply enables it once a page reports a change.
  constexpr ButtonPlace kButtons[] = {{IDOK, orva::kIdsSheetOK, BS_DEFPUSHBUTTON | WS_GROUP},
                                      {IDCANCEL, orva::kIdsSheetCancel, BS_PUSHBUTTON},
                                      {ID_APPLY_NOW, orva::kIdsSheetApply, BS_PUSHBUTTON | WS_DISABLED}};
  // Right-aligns the three buttons. For a width of 322 the first starts at 322 - 7 - 225 - 12 = 78
  // and the others at 159 and 240, so the last ends at 315, one margin from the edge.
  int left = width - kMargin - 3 * kButtonWidth - 2 * kButtonGap;
  for (const ButtonPlace& button : kButtons) {
    ::CreateWindowEx(0, WC_BUTTON, LoadLabel(button.label), WS_CHILD | WS_VISIBLE | WS_TABSTOP | button.style, left,
                     buttonsTop, kButtonWidth, kButtonHeight, m_hWnd, UINT_PTR(button.id), nullptr, nullptr);
    left += kButtonWidth + kButtonGap;
  }
  ::SendMessage(m_hWnd, DM_SETDEFID, IDOK);
  // Made after the buttons and before the pages, so that Tab runs from the active page's
  // controls to OK, Cancel, Apply, the tabs and back to the page.
  const HWND tabs = ::CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP, kMargin,
                                     kMargin, width - 2 * kMargin, kTabRow + page.cy + 2 * kTabBorder, m_hWnd,
                                     UINT_PTR(AFX_IDC_TAB_CONTROL), nullptr, nullptr);
  for (std::size_t i = 0; i < m_pages.size(); ++i)
    ::SendMessage(tabs, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(m_pages[i]->GetCaption().GetString()));
  return TRUE;
}

// Sends a page event with the sheet as sender, which is what CPropertyPage::OnNotify looks for. A
// page whose window was never created answers 0, which means no objection to PSN_KILLACTIVE and
// success for PSN_APPLY, so unvisited pages hold nothing up.
LRESULT CPropertySheet::AskPage(int index, UINT code) {
  CPropertyPage* page = GetPage(index);
  if (!page || !page->m_hWnd) return 0;
  PSHNOTIFY notification{{m_hWnd, 0, code}, 0};
  return ::SendMessage(page->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notification));
}

BOOL CPropertySheet::Activate(int index, Leaving leaving) {
  CPropertyPage* page = GetPage(index);
  if (!page) return FALSE;
  if (index == m_active) return TRUE;
  // Skipped when the active page has already been asked, as after TCN_SELCHANGING or in PressOK;
  // asking again would run its validation twice.
  if (leaving == Leaving::kAskActivePage && AskPage(m_active, PSN_KILLACTIVE)) return FALSE;
  // Created before the old page is hidden, so a failure here leaves the old page showing.
  if (!page->m_hWnd && !page->CreatePage(this, PageArea())) return FALSE;
  if (CPropertyPage* old = GetActivePage(); old && old->m_hWnd) old->ShowWindow(SW_HIDE);
  m_active = index;
  ::SendMessage(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL), TCM_SETCURSEL, WPARAM(index));
  // Sent while the page is still hidden, so that OnSetActive fills the controls before they
  // appear.
  AskPage(index, PSN_SETACTIVE);
  if (page->m_hWnd) page->ShowWindow(SW_SHOW);
  return TRUE;
}

// Serves both OK and Apply. The active page must first agree to be left; then every page applies
// in tab order, up to the first that refuses. Pages before that one stay applied, the sheet stays
// open and the modified list is kept.
void CPropertySheet::PressOK(AfterApply after) {
  if (AskPage(m_active, PSN_KILLACTIVE)) return;
  for (int index = 0; index < GetPageCount(); ++index) {
    const LRESULT applied = AskPage(index, PSN_APPLY);
    if (applied == PSNRET_NOERROR) continue;
    if (applied == PSNRET_INVALID) Activate(index, Leaving::kWithoutAsking);
    return;
  }
  m_modified.clear();
  UpdateApply();
  if (after == AfterApply::kEndDialog) orva::EndDialog(m_hWnd, IDOK);
}

void CPropertySheet::PressCancel() {
  // Only the active page can veto the cancel; after that each created page is told to reset,
  // without a say.
  if (AskPage(m_active, PSN_QUERYCANCEL)) return;
  for (int index = 0; index < GetPageCount(); ++index) AskPage(index, PSN_RESET);
  orva::EndDialog(m_hWnd, IDCANCEL);
}

void CPropertySheet::UpdateApply() { ::EnableWindow(::GetDlgItem(m_hWnd, ID_APPLY_NOW), !m_modified.empty()); }

// Returns -1 without a driver, without pages, while the window already exists, or when the window
// or its start page cannot be created. The window lives only for this call, so the sheet can be
// run again afterwards.
INT_PTR CPropertySheet::DoModal() {
  if (!orva::CurrentModalDriver() || m_hWnd || m_pages.empty()) return -1;
  // Read before CreateSheet, since creating and activating windows can move the focus.
  const HWND restoreFocus = ::GetFocus();
  if (!CreateSheet()) return -1;
  const int start = m_startPage < m_pages.size() ? int(m_startPage) : 0;
  if (!Activate(start, Leaving::kWithoutAsking)) {
    DestroyWindow();
    return -1;
  }
  if (HWND first = GetNextDlgTabItem(GetActivePage()->m_hWnd, nullptr, FALSE)) ::SetFocus(first);
  const INT_PTR result = orva::RunModalDialog(m_hWnd, restoreFocus);
  // Without this, the next run's Activate could take its start page for the active one and return
  // before creating it.
  m_active = -1;
  m_modified.clear();
  DestroyWindow();
  return result;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* message) {
  // Page-turning keys are taken before IsDialogMessage, which would otherwise handle Tab as a move
  // between controls.
  if (message->message == WM_KEYDOWN && (message->hwnd == m_hWnd || ::IsChild(m_hWnd, message->hwnd)))
    if (const int step = PageStep(UINT(message->wParam))) {
      TurnPage(step);
      return TRUE;
    }
  return ::IsDialogMessage(m_hWnd, message);
}

int CPropertySheet::PageStep(UINT key) {
  // The high bit of GetKeyState is set while the key is down. Without Ctrl no key turns the page.
  if (!(::GetKeyState(int(VK_CONTROL)) & 0x8000)) return 0;
  const bool shift = (::GetKeyState(int(VK_SHIFT)) & 0x8000) != 0;
  if (key == VK_TAB) return shift ? -1 : 1;
  if (key == VK_NEXT) return 1;
  if (key == VK_PRIOR) return -1;
  return 0;
}

// Wraps round at both ends, unlike the arrow keys on the tabs. The count is added because C++
// remainders keep the sign: from page 0 of 3 with step -1, (-1 % 3 + 3) % 3 = 2. Going through
// kTabChooseItem lets the active page refuse, as with a click.
void CPropertySheet::TurnPage(int step) {
  const int count = GetPageCount();
  const HWND tabs = ::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL);
  CPropertyPage* left = GetActivePage();
  if (!count || !tabs || !left) return;
  // Determined before the turn, because hiding the old page may move the focus.
  const bool focusOnPage = ::IsChild(left->m_hWnd, ::GetFocus());
  ::SendMessage(tabs, orva::kTabChooseItem, WPARAM(((m_active + step) % count + count) % count));
  // The focus does not stay on a page that is no longer shown.
  if (CPropertyPage* shown = GetActivePage(); shown != left && focusOnPage)
    if (HWND first = GetNextDlgTabItem(shown->m_hWnd, nullptr, FALSE)) orva::GotoDialogControl(first);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto page = reinterpret_cast<HWND>(wParam);
  switch (message) {
    case PSM_CHANGED:
      // A page is listed once however often it reports a change, and Apply stays enabled until the
      // list is empty.
      if (std::find(m_modified.begin(), m_modified.end(), page) == m_modified.end()) m_modified.push_back(page);
      UpdateApply();
      return 0;
    case PSM_UNCHANGED:
      m_modified.erase(std::remove(m_modified.begin(), m_modified.end(), page), m_modified.end());
      UpdateApply();
      return 0;
    case PSM_CANCELTOCLOSE:
      ::SetWindowText(::GetDlgItem(m_hWnd, IDCANCEL), LoadLabel(orva::kIdsSheetClose));
      return 0;
    case PSM_SETCURSEL:
      return Activate(int(INT_PTR(wParam)), Leaving::kAskActivePage);
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDOK: PressOK(AfterApply::kEndDialog); return TRUE;
    case IDCANCEL: PressCancel(); return TRUE;
    case ID_APPLY_NOW: PressOK(AfterApply::kStayOpen); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
  }
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == UINT_PTR(AFX_IDC_TAB_CONTROL)) {
    if (header->code == TCN_SELCHANGING) {
      *result = AskPage(m_active, PSN_KILLACTIVE) ? TRUE : FALSE;
      return TRUE;
    }
    if (header->code == TCN_SELCHANGE) {
      // The tab control has already moved and the old page has agreed, so nobody is asked again;
      // the TCM_SETCURSEL that Activate sends back finds the same index and changes nothing.
      Activate(int(::SendMessage(header->hwndFrom, TCM_GETCURSEL)), Leaving::kWithoutAsking);
      return TRUE;
    }
  }
  return CWnd::OnNotify(wParam, lParam, result);
}
