// Property sheets and pages. A sheet is a dialog with a row of tabs (one per page), the pages
// and the OK, Cancel and Apply buttons; a page is a child dialog made from its template when it
// is first activated. Leaving a page asks it (PSN_KILLACTIVE, which may refuse); OK asks the
// active page, then applies every page made (PSN_APPLY); Cancel resets every page made. Every
// page fills the area of the largest. Tab runs through the active page's controls, OK, Cancel,
// Apply and the tabs (whose arrows change page); Ctrl+Tab, Ctrl+PageDown, Ctrl+Shift+Tab and
// Ctrl+PageUp change page. User-interface thread only.
#pragma once

#include <vector>

#include "platform/Dialog.h"

constexpr const char* WC_TABCONTROL = "SysTabControl32";

constexpr UINT TCM_GETITEMCOUNT = 0x1304;
constexpr UINT TCM_INSERTITEM = 0x1307;
constexpr UINT TCM_DELETEALLITEMS = 0x1309;
// wParam index, lParam RECT*: the tab's rectangle in the control's client coordinates; FALSE
// when there is no such tab. Drawing and hit tests both go by it.
constexpr UINT TCM_GETITEMRECT = 0x130A;
constexpr UINT TCM_GETCURSEL = 0x130B;
constexpr UINT TCM_SETCURSEL = 0x130C;
constexpr UINT TCM_GETITEMTEXT = 0x13F0;  // the layer's own: wParam index, lParam CString*
constexpr UINT TCN_SELCHANGE = 0u - 551u;
constexpr UINT TCN_SELCHANGING = 0u - 552u;

constexpr UINT PSN_SETACTIVE = 0u - 200u;
constexpr UINT PSN_KILLACTIVE = 0u - 201u;
constexpr UINT PSN_APPLY = 0u - 202u;
constexpr UINT PSN_RESET = 0u - 203u;
constexpr UINT PSN_QUERYCANCEL = 0u - 209u;
constexpr LRESULT PSNRET_NOERROR = 0;
constexpr LRESULT PSNRET_INVALID = 1;
constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;

constexpr UINT PSM_SETCURSEL = WM_USER + 101;
constexpr UINT PSM_CHANGED = WM_USER + 104;
constexpr UINT PSM_CANCELTOCLOSE = WM_USER + 107;
constexpr UINT PSM_UNCHANGED = WM_USER + 109;

constexpr int ID_APPLY_NOW = 0x3021;
constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};

namespace orva {
// A user's click on tab `wParam` (sent by the user-input layer): TCN_SELCHANGING to the parent,
// which may refuse, then the change and TCN_SELCHANGE.
constexpr UINT kTabChooseItem = WM_USER + 0x301;
// The labels of the sheet's buttons, from the library's strings; Close replaces Cancel after
// CancelToClose.
constexpr UINT kIdsSheetOK = 0xF010;
constexpr UINT kIdsSheetCancel = 0xF011;
constexpr UINT kIdsSheetApply = 0xF012;
constexpr UINT kIdsSheetClose = 0xF013;
// The height of a tab control's row of tabs, in pixels, above the page's frame. The tabs stand
// side by side from the control's left edge (2 pixels in), each as wide as its text at the
// controls' average character width plus its padding.
constexpr int kSheetTabRowHeight = 21;
}  // namespace orva

class ORVA_EXPORT CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  CPropertyPage() = default;
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);

  // The tab text: the caption string when given, else the template's caption.
  CString GetCaption() const;
  // Default: UpdateData(FALSE) from the second activation on; TRUE.
  virtual BOOL OnSetActive();
  // Default: UpdateData(TRUE); FALSE keeps the page active.
  virtual BOOL OnKillActive();
  // Default: OnOK(); TRUE. FALSE keeps the sheet open on this page.
  virtual BOOL OnApply();
  // Default: OnCancel().
  virtual void OnReset();
  // Default: TRUE. FALSE keeps the sheet open.
  virtual BOOL OnQueryCancel();
  void OnOK() override {}
  void OnCancel() override {}

  // Enables or disables the sheet's Apply button for this page.
  void SetModified(BOOL changed = TRUE);
  // The sheet's Cancel button becomes Close: changes already made cannot be taken back.
  void CancelToClose();

  // Inside a sheet the dialog keys belong to the sheet.
  BOOL PreTranslateMessage(MSG* message) override;
  // Creates the page window as a child of `sheet`, hidden, at `place`.
  BOOL CreatePage(CWnd* sheet, const RECT& place);
  // The size of the page in pixels, from its template (grown by SetTemplateGrowth); empty
  // without one.
  CSize TemplateSize() const;
  // Makes the page taller than its template by `dialogUnits`, before the sheet is created (a
  // page that shows a control below its template's edge).
  void SetTemplateGrowth(SHORT dialogUnits) { m_templateGrowth = dialogUnits; }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  UINT m_captionId = 0;
  bool m_firstSetActive = true;
  SHORT m_templateGrowth = 0;
};

class ORVA_EXPORT CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  explicit CPropertySheet(LPCTSTR caption = "", CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

  // The sheet does not own its pages.
  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return int(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const { return m_active; }
  // Asks the active page first; FALSE when it refused or the index is out of range.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(LPCTSTR title);

  // Creates the sheet and the first page, runs it through the modal driver and destroys it;
  // IDOK or IDCANCEL, or -1 when it could not be created or no driver runs modal windows.
  virtual INT_PTR DoModal();
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  BOOL CreateSheet();
  // The largest page's size; every page fills the area of that size below the tabs.
  CSize PageSize() const;
  CRect PageArea() const;
  // Ctrl+Tab and Ctrl+PageDown go one page on (1), Ctrl+Shift+Tab and Ctrl+PageUp one back
  // (-1), wrapping; 0 for other keys.
  static int PageStep(UINT key);
  // Changes page as a click on the tab would (the page left may refuse).
  void TurnPage(int step);
  LRESULT AskPage(int index, UINT code);
  // Whether the active page is asked (PSN_KILLACTIVE) before another one is shown; not when the
  // sheet opens, after a page refused its values, or when the tab row has asked already.
  enum class Leaving { kAskActivePage, kWithoutAsking };
  BOOL Activate(int index, Leaving leaving);
  // OK and Apply both apply every page; only OK then closes the sheet.
  enum class AfterApply { kEndDialog, kStayOpen };
  void PressOK(AfterApply after);
  void PressCancel();
  void UpdateApply();

  CString m_caption;
  CWnd* m_pParentWnd;
  std::vector<CPropertyPage*> m_pages;
  std::vector<HWND> m_modified;
  int m_active = -1;
  UINT m_startPage;
};
